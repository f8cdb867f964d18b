#pragma once
// Reaches up into the core: refused.
#include "toolkit/core/menus.h"
