#pragma once
// Putting the disk back as it was before start-up: what leaving without saving does, and what a
// run that ends in any other way does too (the quit key, a keyboard that is gone, a signal that
// ends the process), so that no way out leaves the file empty and the operator's data under the
// backup name.
//
// The steps follow from what start-up and saving have done so far (the Session's record of
// them). They are carried out through the disk operations when the program leaves in order,
// and by raw system calls from a copy kept ready in static storage when a signal ends the
// process: that copy is brought up to date, with the ending signals held off, every time a step
// of start-up or saving changes the disk.

#include <csignal>
#include <string>
#include <vector>

namespace quentaro::frame {

struct Session;

struct PutBackStep {
  enum class Kind { kRemove, kRename } kind = Kind::kRemove;
  std::string from;  // the file removed, or the one renamed
  std::string to;    // the name it is renamed to
};

// The steps that undo what the session has done on disk so far, in the order they must run:
// the file of a save under way, the working file start-up created, the backups moved back, the
// lock files.
std::vector<PutBackStep> PutBackSteps(const Session& session);

// Carries the steps out through the session's disk operations. Returns true when each step
// succeeded; otherwise *failed (when given) names the first file that could not be put back and
// *error tells why. Every step is tried, whatever an earlier one gave. Afterwards the session
// records nothing left to undo, and its locks are released.
bool PutFilesBack(Session& session, std::string* failed = nullptr, int* error = nullptr);

// Brings the copy the signal handler uses up to date with the session (none: nothing to do).
void KeepPutBackReady(const Session* session);

// Installs, for the life of the object, the handler of the signals that end the process without
// a crash (SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU,
// SIGVTALRM, SIGPROF, the real-time signals and the like): it carries out the ready copy, then lets
// the signal end the process as it would have. Signals that were ignored stay ignored, and those
// the host process handles stay its own (its handler may let the run go on). Install it
// before the toolkit starts: the terminal's own handler then runs first and hands over to this one.
class EndingSignalsScope {
 public:
  EndingSignalsScope();
  ~EndingSignalsScope();
  EndingSignalsScope(const EndingSignalsScope&) = delete;
  EndingSignalsScope& operator=(const EndingSignalsScope&) = delete;
};

// Holds the ending signals off for the life of the object: a step on disk and the bookkeeping of
// it then happen together, as far as a signal can tell.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  bool held_ = false;
  sigset_t saved_{};  // the mask in force before
};

}  // namespace quentaro::frame
