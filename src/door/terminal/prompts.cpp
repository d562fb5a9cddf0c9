#include "door/terminal/prompts.h"
