// The test screen is not for the program: refused; the toolkit is.
#include "toolkit/testing/memory_display.h"
#include "toolkit/core/menus.h"
#include "loose.h"
