#include "door/terminal/text_file_display.h"
