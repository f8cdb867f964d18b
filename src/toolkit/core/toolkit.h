#pragma once
// The screen toolkit: start and end, the logical keys, and the way in for tests.
//
// Everything the program's screens call lives in the headers included at the end of this one;
// including toolkit.h gives the whole toolkit.
//
// Lifecycle: nothing of the toolkit that draws or reads keys may be used before ToolkitInit
// completes or after ToolkitEnd; such calls do nothing and return their failure value. Item
// lists (item_lists.h) and the string steps (string_steps.h) are plain data and work at any
// time.
//
// Ways out of the process. The toolkit ends the process itself in three cases, always through
// the process-exit function of the environment (std::exit unless a test replaces it):
//   - a start-up failure: the problem is printed on the standard output, exit code 1;
//   - Yes to the quit key's question: the hook given to ToolkitInit with 0, ToolkitEnd, exit 0;
//   - a keyboard that cannot be read: ReadKey reports it once (result -1, key 128) so that a
//     caller waiting for one key can finish; the next ReadKey ends the program exactly as the
//     quit key's Yes does (nothing is saved). So no loop of the program can spin on a lost
//     keyboard.
//
// Testing. A test hands ToolkitInit an environment with a MemoryDisplay (not owned), a message
// lookup of its own (so no message file is needed), fixed help and error files and a clock, and
// an exit function that throws; it catches the exception to survive the quit key and the end of
// its key script:
//
//     struct Exited { int code; };
//     ToolkitEnvironment env;
//     env.display = &memoryDisplay;
//     env.lookupMessage = &FixtureText;
//     env.exitProcess = [](int code) { throw Exited{code}; };
//     ToolkitInit(28, 31, 32, 0, nullptr, std::move(env));
//     ...
//     EXPECT_THROW(RunMenu(...), Exited);   // the script ran out: the program ended
//
// The toolkit is released (ToolkitEnd) before the exit function runs, so a test may start the
// toolkit again afterwards.

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/platform/display.h"
#include "toolkit/platform/logical_keys.h"
#include "toolkit/platform/run_settings.h"

namespace quentaro::toolkit {

// Looks up message number n (0x8000 + k: message k of the toolkit's file). Never null.
using MessageLookup = const char* (*)(int number);

// Called with 0 before the quit key ends the process, with 1 before a start-up failure does.
using ExitHook = void (*)(int code);

// What the toolkit takes from the world at start-up. The program leaves every member at its
// default; tests replace some.
struct ToolkitEnvironment {
  // The screen and keyboard, not owned; it must outlive the toolkit's run. Null: the program's
  // display (OpenProgramDisplay: the terminal, or in a test build of the program the test screen
  // of toolkit/testing/test_screen.h).
  Display* display = nullptr;
  // Null: messages::GetMessage, with SYS$MSG.MSG opened into slot 0 at start-up. Given: the
  // toolkit's message file is not opened and every text comes from this lookup.
  MessageLookup lookupMessage = nullptr;
  // The run-time, help and error files. Unset: found through FindSupportFile by their names
  // $RUN.OVL, SYS$HELP.HEP and SYS$ERR.IDX. An empty path: no such file.
  std::optional<std::string> runFile;
  std::optional<std::string> helpFile;
  std::optional<std::string> errorFile;
  // The time shown on the title line. Null: the system clock.
  std::time_t (*clock)() = nullptr;
  // Ends the process. Null: std::exit. A replacement may throw; when it returns, std::exit
  // follows. It stays in force after ToolkitEnd, until the next ToolkitInit.
  std::function<void(int code)> exitProcess;
};

// Starts the toolkit: loads the toolkit's message file into slot 0, the run-time file (colour
// schemes and key bindings; none: the built-in ones), the help and error files (missing ones
// are not fatal: help then says so, and error boxes show the toolkit message of the error's own
// number); opens the display; keeps the first eight characters of message programIdMsg as the
// program's identifier; blanks the screen and draws the title line: message titleMsg from
// column 1, message subtitleMsg two blanks after it (each cut to 36 bytes; when their lengths
// plus 2 exceed 36, toolkit message 0x8162 is shown) and the date and time at the right end.
// titleLineKind 0 gives a one-row title line, any other value a framed one of three rows.
// A failure prints its text and ends the process with exit code 1 (hook called with 1 first):
// the toolkit's message file missing or unreadable, a run-time file that cannot be used, no
// display (a screen smaller than 80 x 24).
void ToolkitInit(int titleMsg, int subtitleMsg, int programIdMsg, int titleLineKind,
                 ExitHook hook = nullptr, ToolkitEnvironment environment = {});

// The text ToolkitInit prints (before "Program initialization failure - Execution terminated.")
// when opening the toolkit's message file gave openResult (-1 to -7).
std::string MessageFileFailureText(int openResult);

// Blanks the screen, puts the cursor at the top-left corner, closes the help and error files
// and the message files, releases every portal and every item list (the current one and those
// saved on the stack) and the display the toolkit opened. Does nothing when ToolkitInit has not
// completed.
void ToolkitEnd();

bool ToolkitRunning();

// The screen's row and column count; 0, 0 outside the toolkit's run.
void GetScreenSize(int& rows, int& cols);

// The smallest screen the toolkit can have now: every open portal on it (those that follow the
// screen's edges, SetPortalFollowsScreen, do not count), and never less than kMinScreenRows x
// kMinScreenCols (24 x 80, open_display.h).
void ScreenSizeNeeded(int& rows, int& cols);

// Resizing. ReadKey tells the display the smallest size it may take (ScreenSizeNeeded) before it
// reads. When the terminal takes another size, ReadKey blanks what is new, draws the title line
// for the new width, and then calls the handler, so that the program can lay its own frame out
// again (the windows along the screen's edges); screens opened afterwards see the new size in
// GetScreenSize. The portals open at the time stay where they are.
using ResizeHandler = void (*)();
void SetResizeHandler(ResizeHandler handler);

// The first eight characters of message programIdMsg of ToolkitInit.
const std::string& ProgramIdentifier();

// The text of message number (through the environment's lookup or GetMessage). Never null.
const char* ToolkitText(int number);

// The settings in force: colour schemes and the key table (for the help and for tests).
const RunSettings& CurrentRunSettings();

// Waits for one keystroke, refreshing the screen first and rewriting the title line's clock
// while it waits. Returns 1 with a logical key code (logical_keys.h) in key for a command key,
// 0 with the code page 437 byte for a character key, and -1 with 128 when the keyboard cannot
// be read (the next call then ends the program; see the top of this file). Help (code 8) and
// quit (code 1) are handled inside and never reported: help shows the help of the current help
// context (help.h); quit asks toolkit message 0x81C4 with Yes and No, the cursor on Yes, Escape
// counting as No, and on Yes ends the program without saving.
int ReadKey(int& key);

// Puts a key back: the next ReadKey returns it (result 1 or 0 as ReadKey gives them) before it
// reads the keyboard. Keys put back are read in the reverse order of putting back.
void PutBackKey(int result, int key);

// Whether the keyboard has been reported lost.
bool KeyboardLost();

void Beep();

// Ends the process the way the quit key's Yes does: hook with 0, ToolkitEnd, exit code 0.
[[noreturn]] void EndProgramWithoutSaving();

}  // namespace quentaro::toolkit

#include "toolkit/core/busy_box.h"
#include "toolkit/core/colour_schemes.h"
#include "toolkit/core/error_box.h"
#include "toolkit/core/help.h"
#include "toolkit/core/item_lists.h"
#include "toolkit/core/menus.h"
#include "toolkit/core/placement.h"
#include "toolkit/core/portals.h"
#include "toolkit/core/string_steps.h"
#include "toolkit/core/toolkit_messages.h"
