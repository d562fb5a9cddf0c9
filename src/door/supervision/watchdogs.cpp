#include "door/supervision/watchdogs.h"
