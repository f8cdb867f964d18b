// Linked into the test build of the program only (quentaro_test_program, the same main as the
// shipped program): before main runs, the QUENTARO_TEST_SCREEN* variables of test_screen.h may
// put the scripted screen in the terminal's place.

#include "toolkit/testing/test_screen.h"

namespace {

const bool kTestScreenInstalled = (quentaro::toolkit::UseTestScreenWhenAsked(), true);

}  // namespace
