#include "door/terminal/door_input.h"
