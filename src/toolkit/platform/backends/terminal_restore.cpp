#include "toolkit/platform/backends/terminal_restore.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "common/ending_signals.h"

namespace quentaro::toolkit {
namespace {

// Every signal whose default action ends the process (SIGKILL and SIGSTOP cannot be caught),
// besides the real-time signals, which EndingSignals adds.
constexpr std::array kFixedEndingSignals = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM,   SIGUSR1, SIGUSR2, SIGALRM,
    SIGPIPE,   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,
    SIGSEGV,   SIGBUS,  SIGFPE,  SIGILL,    SIGABRT, SIGSYS,  SIGTRAP,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Taken by the terminal library; given back on disarming, never handled here.
constexpr std::array<int, 2> kLibrarySignals = {SIGWINCH, SIGTSTP};

constexpr int kSignalSlots = 65;

// The list is made once, before any handler is installed, and never changes.
const std::vector<int>& EndingSignals() {
  static const std::vector<int> signals =
      common::WithRealTimeSignals(kFixedEndingSignals, kSignalSlots);
  return signals;
}

// Everything the handler touches is set up before it is installed and never freed.
struct SavedState {
  struct sigaction actions[kSignalSlots];
  bool saved[kSignalSlots];
  char restoreBytes[512];
  std::size_t restoreLength;
  termios modes;
  int inputFd;
  int outputFd;
};
SavedState g_state{};
volatile std::sig_atomic_t g_armed = 0;

bool Slot(int signal) { return signal > 0 && signal < kSignalSlots; }

// Async-signal-safe: write, tcsetattr.
void PutTerminalBack() {
  std::size_t done = 0;
  while (done < g_state.restoreLength) {
    const ssize_t written =
        ::write(g_state.outputFd, g_state.restoreBytes + done, g_state.restoreLength - done);
    if (written <= 0)
      break;
    done += static_cast<std::size_t>(written);
  }
  ::tcsetattr(g_state.inputFd, TCSANOW, &g_state.modes);
}

extern "C" void RestoreAndRaise(int signal) {
  if (g_armed != 0) {
    g_armed = 0;
    PutTerminalBack();
  }
  // Async-signal-safe: sigaction, raise. The saved action runs with the signal raised again: the
  // default action ends the process, a sanitizer's handler reports first.
  if (Slot(signal) && g_state.saved[signal]) {
    sigaction(signal, &g_state.actions[signal], nullptr);
  } else {
    std::signal(signal, SIG_DFL);
  }
  std::raise(signal);
}

bool WasIgnored(int signal) {
  return Slot(signal) && g_state.saved[signal] && g_state.actions[signal].sa_handler == SIG_IGN;
}

}  // namespace

void SaveSignalActions() {
  for (const int signal : EndingSignals()) {
    g_state.saved[signal] = sigaction(signal, nullptr, &g_state.actions[signal]) == 0;
  }
  for (const int signal : kLibrarySignals) {
    g_state.saved[signal] = sigaction(signal, nullptr, &g_state.actions[signal]) == 0;
  }
}

void ArmTerminalRestore(int inputFd, int outputFd, const termios& modes,
                        const std::string& restoreBytes) {
  g_state.inputFd = inputFd;
  g_state.outputFd = outputFd;
  g_state.modes = modes;
  g_state.restoreLength = std::min(restoreBytes.size(), sizeof g_state.restoreBytes - 1);
  std::memcpy(g_state.restoreBytes, restoreBytes.data(), g_state.restoreLength);
  g_armed = 1;

  struct sigaction action {};
  action.sa_handler = RestoreAndRaise;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked read ends and the handler's raise takes over at once.
  action.sa_flags = SA_NODEFER;
  for (const int signal : EndingSignals()) {
    if (WasIgnored(signal)) {
      std::signal(signal, SIG_IGN);  // the library may have taken it; nohup's wish stands
      continue;
    }
    sigaction(signal, &action, nullptr);
  }
}

void RestoreTerminalNow() {
  if (g_armed == 0)
    return;
  g_armed = 0;
  PutTerminalBack();
}

void DisarmTerminalRestore() {
  g_armed = 0;
  for (const int signal : EndingSignals()) {
    if (g_state.saved[signal])
      sigaction(signal, &g_state.actions[signal], nullptr);
  }
  for (const int signal : kLibrarySignals) {
    if (g_state.saved[signal])
      sigaction(signal, &g_state.actions[signal], nullptr);
  }
}

}  // namespace quentaro::toolkit
