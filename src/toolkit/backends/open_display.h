#pragma once
// The display the program runs on.
//
// Normally the real terminal (terminal_display.h). Tests run the whole program on the in-memory
// screen instead by setting, in the program's environment:
//
//   QUENTARO_TEST_SCREEN=<script file>       the keys, in the script language of memory_display.h;
//                                            setting it selects the in-memory screen
//   QUENTARO_TEST_SCREEN_DUMP=<output file>  where the script's dumps go (created or emptied);
//                                            without it they are dropped
//   QUENTARO_TEST_SCREEN_SIZE=<rows>x<cols>  the screen's size, 25x80 when not set
//
// Nothing but tests sets them.

#include <memory>
#include <string>

#include "toolkit/display.h"
#include "toolkit/run_settings.h"

namespace quentaro::toolkit {

// The real terminal, or the in-memory screen when a test asks for it through the environment.
// Teaches the keyboard the raw sequences of settings (renumbering their bindings to the display's
// numbers). Returns null with problem set (one line for the operator, to be printed before the
// program ends with exit code 1) when no display can be had: no terminal, an unknown terminal
// type, a screen smaller than 80 x 24, a raw sequence the terminal cannot tell apart from its
// keys ("file:line: what"), or a test script that cannot be read. The screen is at most 255 x 255:
// a larger terminal shows the program in its top left part.
std::unique_ptr<Display> OpenProgramDisplay(RunSettings& settings, std::string& problem);

constexpr int kMinScreenRows = 24;
constexpr int kMinScreenCols = 80;
constexpr int kMaxScreenRows = 255;
constexpr int kMaxScreenCols = 255;

}  // namespace quentaro::toolkit
