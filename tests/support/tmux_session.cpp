/*
 * Drives a program inside a private tmux server, so that a test can send it keys and read its
 * terminal as text. Every request becomes one tmux command line, which Tmux() completes with the
 * session's own socket and Run() executes in a child process. Start() must succeed before keys are
 * sent or the pane is read. Because the program reacts in its own time, the waiting methods poll
 * the pane or the session until a condition holds or the patience runs out.
 */
#include "support/tmux_session.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace quentaro::test_support {
namespace {

constexpr const char* kSession = "test";

// Runs argv (found on PATH) and returns its exit status; out receives its standard output. Without
// out, the standard output and the error output go to /dev/null.
int Run(const std::vector<std::string>& argv, std::string* out) {
  int pipeFds[2] = {-1, -1};
  if (out != nullptr && pipe(pipeFds) != 0)
    return -1;
  const pid_t child = fork();
  if (child < 0)
    return -1;
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(out != nullptr ? pipeFds[1] : null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // If the parent had a standard stream closed, open() may have returned 0, 1 or 2, and closing
    // that would undo the redirection.
    if (null > STDERR_FILENO)
      close(null);
    if (out != nullptr) {
      close(pipeFds[0]);
      close(pipeFds[1]);
    }
    unsetenv("TMUX");  // the tests may themselves run inside tmux
    std::vector<char*> args;
    for (const std::string& arg : argv)
      args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // _exit skips the exit handlers and buffered output inherited from the test process; 127 is
    // also what a shell returns for a command it cannot find.
    _exit(127);
  }
  if (out != nullptr) {
    // While the parent held its own write end, read() would never report the end of the output.
    close(pipeFds[1]);
    out->clear();
    char buffer[4096];
    ssize_t got = 0;
    // Drained before waitpid, since a child with more output than the pipe holds would block and
    // never exit.
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
      out->append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal has no exit status and gives -1, as a failed pipe or fork does.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;)
    words.push_back(word);
  return words;
}

}  // namespace

bool TmuxSession::Installed() { return Run({"tmux", "-V"}, nullptr) == 0; }

TmuxSession::TmuxSession() {
  static int counter = 0;
  // The process id separates test processes running at once and the counter separates sessions
  // within one, for example quentaro-tmux-4711-2 for the second session of process 4711.
  socket_ = (std::filesystem::temp_directory_path() /
             ("quentaro-tmux-" + std::to_string(getpid()) + "-" + std::to_string(++counter)))
                .string();
}

TmuxSession::~TmuxSession() {
  Tmux({"kill-server"});
  // The server may leave its socket behind.
  std::error_code ignored;
  std::filesystem::remove(socket_, ignored);
}

bool TmuxSession::Start(const std::string& command, int columns, int rows) {
  return Tmux({"new-session", "-d", "-s", kSession, "-x", std::to_string(columns), "-y",
               std::to_string(rows), command}) == 0;
}

int TmuxSession::Tmux(std::vector<std::string> arguments, std::string* out) const {
  // No configuration file of the user's: every test sees tmux's defaults.
  arguments.insert(arguments.begin(), {"tmux", "-S", socket_, "-f", "/dev/null"});
  return Run(arguments, out);
}

// Splits at white space, so "Down Down Enter" sends three keys; a blank has to be written as
// tmux's key name Space.
bool TmuxSession::Keys(const std::string& keys) { return Send(Words(keys)); }

bool TmuxSession::Send(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"send-keys", "-t", kSession};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return Tmux(command) == 0;
}

// With -l tmux takes the text literally: "Enter" arrives as five letters, not as the key.
bool TmuxSession::Type(const std::string& text) { return Send({"-l", text}); }

bool TmuxSession::Resize(int columns, int rows) {
  return Tmux({"resize-window", "-t", kSession, "-x", std::to_string(columns), "-y",
               std::to_string(rows)}) == 0;
}

std::string TmuxSession::Pane() const {
  std::string pane;
  Tmux({"capture-pane", "-p", "-t", kSession}, &pane);
  return pane;
}

std::vector<std::string> TmuxSession::PaneRows() const {
  std::vector<std::string> rows;
  std::istringstream stream(Pane());
  for (std::string row; std::getline(stream, row);)
    rows.push_back(row);
  return rows;
}

std::string TmuxSession::Ask(const std::string& format) const {
  std::string out;
  Tmux({"display-message", "-p", "-t", kSession, format}, &out);
  // tmux ends its answer with a line feed; "80\n" becomes "80", ready to compare.
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
    out.pop_back();
  return out;
}

bool TmuxSession::Running() const { return Tmux({"has-session", "-t", kSession}) == 0; }

bool TmuxSession::WaitFor(const std::string& text) const {
  bool shown = false;
  WaitUntil([&] {
    shown = Pane().find(text) != std::string::npos;
    // Also stops once the session is gone, rather than waiting out the full time for a text that
    // can no longer appear; the result is then still false.
    return shown || !Running();
  });
  return shown;
}

bool TmuxSession::WaitForEnd() const {
  return WaitUntil([this] { return !Running(); });
}

bool TmuxSession::WaitUntil(const std::function<bool()>& ready) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  // The condition is tested before the deadline, so it is tried at least once, and once more after
  // the last sleep.
  while (!ready()) {
    if (std::chrono::steady_clock::now() > giveUp)
      return false;
    std::this_thread::sleep_for(kPollStep);
  }
  return true;
}

}  // namespace quentaro::test_support
