#pragma once
// Putting the terminal back when the process ends without the display's own clean-up.
//
// A signal that ends the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU,
// the real-time signals and every other whose default action ends it) or a crash (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP) would leave the terminal on the program's
// screen, without a cursor and in raw mode. The handler does only what is safe inside a signal
// handler: it writes the restore bytes saved beforehand, puts back the terminal modes saved before
// the display changed them, gives the signal its earlier action back and raises it again, so the
// process ends as it would have (a sanitizer still reports its crash).

#include <string>

#include <termios.h>

namespace quentaro::toolkit {

// Remembers the actions of the signals above before the terminal library installs its own
// (call before it starts).
void SaveSignalActions();

// Installs the handlers. restoreBytes (at most 511 bytes) go to outputFd, modes to inputFd.
// Signals that were ignored stay ignored.
void ArmTerminalRestore(int inputFd, int outputFd, const termios& modes,
                        const std::string& restoreBytes);

// Writes the restore bytes and puts the modes back now, outside a signal handler (the exit()
// fallback uses it when the library's own clean-up cannot run).
void RestoreTerminalNow();

// Gives every signal above, and those the library took (SIGWINCH, SIGTSTP), its saved action.
void DisarmTerminalRestore();

}  // namespace quentaro::toolkit
