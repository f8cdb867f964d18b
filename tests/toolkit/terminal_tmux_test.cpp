// The real terminal backend under tmux: the key probe runs in a tmux pane, tmux sends it keys the
// way it sends a user's, and the logical keys that arrive are read from the probe's log. Then the
// probe ends, by the quit key or by SIGTERM, and tmux and the tty tell whether the terminal was
// put back.
//
// Skipped, with a message, when tmux is not installed. Every wait polls the probe's files and gives
// up only after a generous bound, so a slow machine is never a failure.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto kPatience = std::chrono::seconds(20);
constexpr auto kPollStep = std::chrono::milliseconds(10);

// Runs argv (found on PATH) and returns its exit status; out receives its standard output.
int Run(const std::vector<std::string>& argv, std::string* out = nullptr) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    unsetenv("TMUX");  // the tests may themselves run inside tmux
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(pipeFds[1]);
  std::string text;
  char buffer[1024];
  ssize_t got = 0;
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (out != nullptr) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool TmuxInstalled() { return Run({"tmux", "-V"}) == 0; }

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Polls until ready() holds; false when the patience ran out.
bool WaitFor(const std::function<bool()>& ready) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(kPollStep);
  }
  return true;
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// One tmux server of its own (its own socket), one pane of 100 x 30 that runs the probe between
// two snapshots of the tty's modes, then stays open so that tmux can be asked about it.
class ProbeInTmux {
 public:
  explicit ProbeInTmux(const std::string& term) {
    static int counter = 0;
    socket_ = "quentaro-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    dir_ = testing::TempDir() + socket_;
    Run({"mkdir", "-p", dir_});
    // No core files from the crash signals.
    const std::string script =
        "ulimit -c 0; stty -g > " + Path("before") + "; " +
        "env TERM=" + term + " LC_ALL=C.UTF-8 ESCDELAY=25 " + ShellQuote(QUENTARO_KEY_PROBE) + " " +
        Path("log") + " 2> " + Path("stderr") + "; " +
        "echo \"exit $?\" > " + Path("status.tmp") + "; " +
        "stty -g > " + Path("after") + "; " +
        "mv " + Path("status.tmp") + " " + Path("status") + "; " +
        "exec sleep 600";
    started_ = Tmux({"-f", "/dev/null", "new-session", "-d", "-s", "probe", "-x", "100", "-y", "30",
                     "sh", "-c", script}) == 0;
  }

  ~ProbeInTmux() {
    Tmux({"kill-server"});
    Run({"rm", "-rf", dir_});
  }

  ProbeInTmux(const ProbeInTmux&) = delete;
  ProbeInTmux& operator=(const ProbeInTmux&) = delete;

  bool started() const { return started_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::vector<std::string> Log() const { return Lines(ReadFile(Path("log"))); }

  bool WaitForReady() {
    return WaitFor([this] {
      const auto log = Log();
      return !log.empty() && log[0].rfind("ready ", 0) == 0;
    });
  }

  bool WaitForLogLines(std::size_t count) {
    return WaitFor([this, count] { return Log().size() >= count; });
  }

  bool WaitForStatus() {
    return WaitFor([this] { return !ReadFile(Path("status")).empty(); });
  }

  std::string Status() const { return ReadFile(Path("status")); }

  // Sends one key by tmux's name of it, or literal text with "-l", or bytes with "-H".
  void Send(const std::vector<std::string>& keys) {
    std::vector<std::string> command = {"send-keys", "-t", "probe"};
    command.insert(command.end(), keys.begin(), keys.end());
    EXPECT_EQ(Tmux(command), 0);
  }

  // A format of tmux's about the pane ("#{alternate_on}").
  std::string Ask(const std::string& format) {
    std::string out;
    Tmux({"display-message", "-p", "-t", "probe", format}, &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

  int ProbePid() const {
    const auto log = Log();
    if (log.empty()) return -1;
    const std::size_t at = log[0].find("pid=");
    return at == std::string::npos ? -1 : std::atoi(log[0].c_str() + at + 4);
  }

 private:
  int Tmux(std::vector<std::string> args, std::string* out = nullptr) {
    args.insert(args.begin(), {"tmux", "-L", socket_});
    return Run(args, out);
  }

  std::string socket_;
  std::string dir_;
  bool started_ = false;
};

struct KeyCase {
  std::vector<std::string> send;  // the arguments of tmux send-keys
  const char* arrives;            // the probe's log line
};

// Plain and modified function keys, the cursor and editing keys, the alternative bindings, typed
// characters, and an escape sequence that means nothing.
const std::vector<KeyCase>& KeyCases() {
  static const std::vector<KeyCase> cases = {
      {{"F1"}, "command 8 Help"},          {{"F2"}, "command 25 F2"},
      {{"F3"}, "command 6 F3"},            {{"F4"}, "command 27 F4"},
      {{"F5"}, "command 9 F5"},            {{"F6"}, "command 29 F6"},
      {{"F7"}, "command 2 F7"},            {{"F8"}, "command 31 F8"},
      {{"F9"}, "command 11 F9"},           {{"F10"}, "command 33 F10"},
      {{"S-F1"}, "command 24 ShiftF1"},    {{"S-F3"}, "command 26 ShiftF3"},
      {{"S-F5"}, "command 28 ShiftF5"},    {{"S-F7"}, "command 30 ShiftF7"},
      {{"S-F9"}, "command 32 ShiftF9"},    {{"C-PPage"}, "command 16 CtrlPgUp"},
      {{"C-NPage"}, "command 17 CtrlPgDn"}, {{"C-Left"}, "command 22 CtrlLeft"},
      {{"C-Right"}, "command 23 CtrlRight"}, {{"Home"}, "command 18 Home"},
      {{"End"}, "command 19 End"},         {{"PPage"}, "command 20 PgUp"},
      {{"NPage"}, "command 21 PgDn"},      {{"IC"}, "command 4 Insert"},
      {{"DC"}, "command 5 Delete"},        {{"Up"}, "command 12 Up"},
      {{"Down"}, "command 13 Down"},       {{"Left"}, "command 14 Left"},
      {{"Right"}, "command 15 Right"},     {{"BSpace"}, "command 3 Backspace"},
      {{"Enter"}, "command 7 Enter"},      {{"Tab"}, "command 10 Tab"},
      {{"Escape"}, "command 0 Escape"},    {{"M-1"}, "command 8 Help"},
      {{"M-2"}, "command 25 F2"},          {{"M-5"}, "command 9 F5"},
      {{"M-9"}, "command 11 F9"},          {{"M-0"}, "command 33 F10"},
      {{"M-<"}, "command 16 CtrlPgUp"},    {{"M->"}, "command 17 CtrlPgDn"},
      {{"M-b"}, "command 22 CtrlLeft"},    {{"M-f"}, "command 23 CtrlRight"},
      {{"a"}, "character 97"},             {{"-l", "é"}, "character 130"},
      // ESC [ 9 9 ; 9 ~ matches no key: swallowed whole, only the "z" after it arrives.
      {{"-H", "1b", "5b", "39", "39", "3b", "39", "7e", "7a"}, "character 122"},
  };
  return cases;
}

void ExpectTerminalRestored(ProbeInTmux& tmux) {
  EXPECT_EQ(tmux.Ask("#{alternate_on}"), "0") << "the alternate screen is still on";
  EXPECT_EQ(tmux.Ask("#{cursor_flag}"), "1") << "the cursor is still hidden";
  EXPECT_EQ(tmux.Ask("#{keypad_cursor_flag}"), "0") << "the cursor keys are still in keypad mode";
  EXPECT_EQ(ReadFile(tmux.Path("after")), ReadFile(tmux.Path("before")))
      << "the tty modes were not put back";
}

void ExpectProbeOwnsTheScreen(ProbeInTmux& tmux) {
  EXPECT_EQ(tmux.Ask("#{alternate_on}"), "1");
  EXPECT_EQ(tmux.Ask("#{cursor_flag}"), "0");
}

class TerminalUnderTmux : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed; the terminal tests need it";
  }
};

TEST_P(TerminalUnderTmux, KeysArriveAsTheirLogicalCodesAndTheQuitKeyRestoresTheTerminal) {
  ProbeInTmux tmux(GetParam());
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.WaitForReady()) << "the probe did not start: " << ReadFile(tmux.Path("stderr"));
  ExpectProbeOwnsTheScreen(tmux);
  std::size_t lines = 1;
  for (const KeyCase& c : KeyCases()) {
    tmux.Send(c.send);
    ASSERT_TRUE(tmux.WaitForLogLines(lines + 1))
        << "nothing arrived for " << testing::PrintToString(c.send);
    const auto log = tmux.Log();
    EXPECT_EQ(log[lines], c.arrives) << "TERM=" << GetParam() << ", sent "
                                     << testing::PrintToString(c.send);
    lines = log.size();
  }
  // The quit key: Alt F10 (kf58) under one type, its alternative binding Alt-X under the other.
  tmux.Send({std::string(GetParam()) == "screen" ? "M-x" : "M-F10"});
  ASSERT_TRUE(tmux.WaitForStatus()) << "the quit key did not end the probe";
  EXPECT_EQ(tmux.Log().back(), "command 1 Quit");
  EXPECT_EQ(tmux.Status(), "exit 0\n");
  ExpectTerminalRestored(tmux);
}

// SIGTERM and the other signals that end a process, crashes included: the handler puts the
// terminal back and the probe dies of the signal all the same (the shell sees 128 + signal).
TEST_P(TerminalUnderTmux, EndingSignalsRestoreTheTerminal) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(std::string("TERM=") + GetParam() + ", signal " + strsignal(signal));
    ProbeInTmux tmux(GetParam());
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.WaitForReady()) << "the probe did not start: " << ReadFile(tmux.Path("stderr"));
    ExpectProbeOwnsTheScreen(tmux);
    const int pid = tmux.ProbePid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, signal), 0);
    ASSERT_TRUE(tmux.WaitForStatus()) << "the signal did not end the probe";
    if (signal == SIGSEGV || signal == SIGABRT) {
      // A sanitizer, when built in, reports the crash first and ends the process its own way.
      EXPECT_NE(tmux.Status(), "exit 0\n") << "a crash must not look like success";
    } else {
      EXPECT_EQ(tmux.Status(), "exit " + std::to_string(128 + signal) + "\n")
          << "the probe should die of the signal it got";
    }
    ExpectTerminalRestored(tmux);
  }
}

// A fatal error that ends the process with exit() and never closes the display.
TEST_P(TerminalUnderTmux, AnExitThatSkipsTheDisplaysEndRestoresTheTerminal) {
  ProbeInTmux tmux(GetParam());
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.WaitForReady()) << "the probe did not start: " << ReadFile(tmux.Path("stderr"));
  ExpectProbeOwnsTheScreen(tmux);
  tmux.Send({"!"});
  ASSERT_TRUE(tmux.WaitForStatus()) << "the probe did not end";
  EXPECT_EQ(tmux.Status(), "exit 4\n");
  ExpectTerminalRestored(tmux);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalUnderTmux, testing::Values("xterm-256color", "screen"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           std::string name = param.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
