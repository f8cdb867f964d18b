#pragma once
// The real terminal, on ncursesw, from the terminfo entry of TERM: xterm-compatible emulators,
// tmux and screen, the Linux console.
//
// What it promises:
//   - Only what changed since the last refresh reaches the terminal.
//   - Code page 437 bytes show through the table of cp437.h on a UTF-8 locale, through the
//     terminal's line-drawing set otherwise (terminal_cells.h); attributes map to the terminal's
//     16 (or 8) colours, and without colours or with NO_COLOR set a light background shows in
//     reverse video (run_settings.h).
//   - Keys: the library decodes the sequences of the terminfo entry; modified keys are looked up
//     by their capability names (kPRV5, kNXT5, kLFT5, kRIT5 and the rest, extended names on),
//     Alt F10 is kf58, Shift F1 to F9 kf13 to kf21, and where the entry lacks them the xterm
//     sequences (and the Home/End and rxvt/PuTTY F1-F4 variants) are taught to it. The rest of
//     the decoding is key_decoder.h's. A lone Escape waits ESCDELAY milliseconds when the user
//     set it, else 25.
//   - A resize arrives as a kResize event from ReadInput. A window at least the minimum size
//     (SetMinimumSize; at first the options' minimum) becomes the program's screen at its new
//     size, repainted from the image; while it is smaller, a notice (toolkit message 0x83F0)
//     asks for the minimum size and keys are held back until the window is large enough.
//   - The terminal is restored on every way out: destruction, exit() without it, and, when the
//     display owns the process, SIGINT, SIGTERM, SIGHUP, SIGQUIT and the crash signals.

#include <memory>
#include <string>

#include "toolkit/platform/display.h"

namespace quentaro::toolkit {

struct TerminalOptions {
  std::string term;  // terminal type; empty: $TERM
  int inputFd = 0;   // the keyboard; the display reads through its own duplicate
  int outputFd = 1;  // the screen; likewise
  int minRows = 24;  // a smaller terminal is refused
  int minCols = 80;
  int maxRows = 255;  // the program's screen is the terminal's size, capped here
  int maxCols = 255;
  // Installs the signal handlers that restore the terminal and registers the exit() fallback.
  // Only one display of a process may own it; tests on pseudo-terminals leave it off.
  bool ownsProcess = true;
};

// Opens the terminal. Returns null with problem set (one line, for the operator: no TERM, an
// unknown terminal type, input or output not a terminal, a terminal smaller than the minimum)
// when it cannot be used; nothing has then been drawn.
std::unique_ptr<Display> OpenTerminalDisplay(const TerminalOptions& options, std::string& problem);

// The escape delay in milliseconds: the value of ESCDELAY when it is a number from 0 to 10000,
// else 25.
int EscapeDelayFromEnvironment();

}  // namespace quentaro::toolkit
