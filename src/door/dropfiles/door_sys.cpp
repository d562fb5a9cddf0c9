#include "door/dropfiles/door_sys.h"
