#pragma once
// The display the program runs on.

#include <memory>
#include <string>

#include "toolkit/display.h"
#include "toolkit/run_settings.h"

namespace quentaro::toolkit {

// The real terminal, or the in-memory screen when a test asks for it through the environment.
// Returns null with problem set when no display can be had (no terminal, a screen smaller than
// 80 x 25).
std::unique_ptr<Display> OpenProgramDisplay(RunSettings& settings, std::string& problem);

}  // namespace quentaro::toolkit
