// Putting the disk back: the steps, carried out in order or from a signal handler.
#include "frame/put_back.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/ending_signals.h"
#include "frame/program.h"

namespace quentaro::frame {

namespace {

// The signals whose default action ends the process without a crash, besides the real-time
// signals, which EndingSignals adds. A crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS,
// SIGTRAP) is left alone: the memory the steps live in may be what failed, and the backup is on
// disk in any case. SIGXFSZ is not here: the program ignores it, so that a write beyond a size
// limit fails and says so instead.
constexpr std::array kFixedEndingSignals = {
    SIGHUP,    SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
    SIGPIPE,   SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

constexpr int kSignalSlots = 65;

// The ready copy of the steps: fixed storage, written only with the signals held off, read only
// by the handler.
constexpr std::size_t kMaxSteps = 8;
constexpr std::size_t kMaxName = 4096;
struct ReadyStep {
  bool rename;
  char from[kMaxName];
  char to[kMaxName];
};
struct ReadyCopy {
  std::array<ReadyStep, kMaxSteps> steps;
  std::size_t count;
};
ReadyCopy g_ready{};
volatile std::sig_atomic_t g_readyCount = 0;

struct sigaction g_saved[kSignalSlots];
bool g_savedValid[kSignalSlots];

bool Slot(int signal) { return signal > 0 && signal < kSignalSlots; }

// Made once, before any handler is installed.
const std::vector<int>& EndingSignals() {
  static const std::vector<int> signals =
      common::WithRealTimeSignals(kFixedEndingSignals, kSignalSlots);
  return signals;
}

void CopyName(char (&target)[kMaxName], const std::string& name) {
  const std::size_t length = std::min(name.size(), kMaxName - 1);
  std::memcpy(target, name.data(), length);
  target[length] = '\0';
}

// Async-signal-safe: unlink, rename, sigaction, raise.
extern "C" void PutBackAndEnd(int signal) {
  const std::size_t count = static_cast<std::size_t>(g_readyCount);
  g_readyCount = 0;
  bool failed[kMaxSteps] = {};
  for (std::size_t i = 0; i < count && i < kMaxSteps; ++i) {
    const ReadyStep& step = g_ready.steps[i];
    if (!step.rename) {
      ::unlink(step.from);
      continue;
    }
    bool occupied = false;
    for (std::size_t j = 0; j < i; ++j) {
      occupied = occupied || (failed[j] && std::strcmp(g_ready.steps[j].from, step.to) == 0);
    }
    failed[i] = occupied || ::rename(step.from, step.to) != 0;
  }
  if (Slot(signal) && g_savedValid[signal] && g_saved[signal].sa_handler != PutBackAndEnd) {
    sigaction(signal, &g_saved[signal], nullptr);
  } else {
    std::signal(signal, SIG_DFL);
  }
  std::raise(signal);
}

sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : EndingSignals())
    sigaddset(&set, signal);
  return set;
}

int RunStep(DiskOperations& disk, const PutBackStep& step) {
  errno = 0;
  if (step.kind == PutBackStep::Kind::kRename)
    return disk.renameFile(step.from.c_str(), step.to.c_str());
  return disk.removeFile(step.from.c_str());
}

}  // namespace

std::vector<PutBackStep> PutBackSteps(const Session& session) {
  std::vector<PutBackStep> steps;
  auto remove = [&steps](const std::string& name) {
    if (!name.empty())
      steps.push_back({PutBackStep::Kind::kRemove, name, {}});
  };
  auto rename = [&steps](const std::string& from, const std::string& to) {
    steps.push_back({PutBackStep::Kind::kRename, from, to});
  };
  if (!session.saved) {
    remove(session.pendingSaveName);
    if (session.workingFileCreated)
      remove(session.workingFileName);
    if (session.loadedFileMoved)
      rename(session.backupFileName, session.loadedFileName);
    if (session.earlierBackupMoved)
      rename(session.olderBackupFileName, session.backupFileName);
    if (!session.heldOlderBackupName.empty()) {
      rename(session.heldOlderBackupName, session.olderBackupFileName);
    }
  }
  if (session.chosenLock.held())
    remove(session.chosenLock.lockFileName());
  if (session.lock.held())
    remove(session.lock.lockFileName());
  return steps;
}

bool PutFilesBack(Session& session, std::string* failed, int* error) {
  bool allDone = true;
  {
    const EndingSignalsHeld held;
    // A file that could not be moved back still holds its name: nothing may be moved onto it.
    std::vector<std::string> stillThere;
    for (const PutBackStep& step : PutBackSteps(session)) {
      // The lock files go with the locks, below.
      if (step.kind == PutBackStep::Kind::kRemove &&
          (step.from == session.lock.lockFileName() ||
           step.from == session.chosenLock.lockFileName())) {
        continue;
      }
      const bool blocked =
          step.kind == PutBackStep::Kind::kRename &&
          std::find(stillThere.begin(), stillThere.end(), step.to) != stillThere.end();
      if (blocked)
        errno = EEXIST;
      if (!blocked && RunStep(session.disk, step) == 0)
        continue;
      if (step.kind == PutBackStep::Kind::kRename)
        stillThere.push_back(step.from);
      if (allDone) {
        if (failed != nullptr)
          *failed = step.kind == PutBackStep::Kind::kRename ? step.to : step.from;
        if (error != nullptr)
          *error = errno;
      }
      allDone = false;
    }
    session.pendingSaveName.clear();
    session.workingFileCreated = false;
    session.loadedFileMoved = false;
    session.earlierBackupMoved = false;
    session.heldOlderBackupName.clear();
    session.chosenLock.Release();
    session.lock.Release();
    KeepPutBackReady(nullptr);
  }
  return allDone;
}

void KeepPutBackReady(const Session* session) {
  const EndingSignalsHeld held;
  g_readyCount = 0;
  if (session == nullptr)
    return;
  const std::vector<PutBackStep> steps = PutBackSteps(*session);
  std::size_t count = 0;
  for (const PutBackStep& step : steps) {
    if (count == kMaxSteps || step.from.size() >= kMaxName || step.to.size() >= kMaxName)
      break;
    ReadyStep& ready = g_ready.steps[count++];
    ready.rename = step.kind == PutBackStep::Kind::kRename;
    CopyName(ready.from, step.from);
    CopyName(ready.to, step.to);
  }
  g_readyCount = static_cast<std::sig_atomic_t>(count);
}

EndingSignalsScope::EndingSignalsScope() {
  struct sigaction action {};
  action.sa_handler = PutBackAndEnd;
  sigemptyset(&action.sa_mask);
  // The other ending signals wait while the steps run: each step runs once.
  for (const int signal : EndingSignals())
    sigaddset(&action.sa_mask, signal);
  action.sa_flags = 0;
  for (const int signal : EndingSignals()) {
    g_savedValid[signal] = sigaction(signal, nullptr, &g_saved[signal]) == 0;
    // Only a signal whose default action stands ends the process. An ignored one is nohup's
    // wish; one that the host process handles goes on to its handler, which may return: the
    // files put back under a run that goes on would be removed by the run's own end.
    if (g_savedValid[signal] &&
        ((g_saved[signal].sa_flags & SA_SIGINFO) != 0 || g_saved[signal].sa_handler != SIG_DFL)) {
      continue;
    }
    sigaction(signal, &action, nullptr);
  }
}

EndingSignalsScope::~EndingSignalsScope() {
  KeepPutBackReady(nullptr);
  for (const int signal : EndingSignals()) {
    if (g_savedValid[signal])
      sigaction(signal, &g_saved[signal], nullptr);
    g_savedValid[signal] = false;
  }
}

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t set = EndingSignalSet();
  held_ = sigprocmask(SIG_BLOCK, &set, &saved_) == 0;
}

EndingSignalsHeld::~EndingSignalsHeld() {
  if (held_)
    sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace quentaro::frame
