#include "door/dropfiles/door_startup.h"
