#include "door/terminal/boxes.h"
