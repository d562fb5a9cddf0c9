#include "door/supervision/door_exit.h"
