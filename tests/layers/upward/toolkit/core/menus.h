#pragma once
#include "toolkit/platform/keys.h"
