#include "door/supervision/error_log.h"
