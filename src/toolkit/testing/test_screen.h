#pragma once
// The scripted screen that a test build of the program runs on in place of the terminal, chosen
// through the program's environment:
//
//   QUENTARO_TEST_SCREEN=<script file>       the keys, in the script language of memory_display.h;
//                                            setting it selects the in-memory screen
//   QUENTARO_TEST_SCREEN_DUMP=<output file>  where the script's dumps go (created or emptied);
//                                            without it they are dropped
//   QUENTARO_TEST_SCREEN_SIZE=<rows>x<cols>  the screen's size, 25x80 when not set
//
// Nothing but tests sets them, and only the test build of the program (quentaro_test_program)
// and the tests' own programs read them: the shipped program does not link this library.

#include <memory>
#include <string>

#include "toolkit/platform/display.h"

namespace quentaro::toolkit {

// The in-memory screen the variables above describe, its script loaded; null with problem empty
// when QUENTARO_TEST_SCREEN is not set, null with problem set when the size is no ROWSxCOLS or is
// smaller than 80 x 24, or the script or the dump file cannot be used.
std::unique_ptr<Display> OpenTestScreen(std::string& problem);

// Makes OpenProgramDisplay open the test screen when QUENTARO_TEST_SCREEN is set.
void UseTestScreenWhenAsked();

}  // namespace quentaro::toolkit
