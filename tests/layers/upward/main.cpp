#include "frame/program.h"
