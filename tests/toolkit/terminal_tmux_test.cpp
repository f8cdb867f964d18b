// The real terminal backend under tmux: the key probe runs in a tmux pane, tmux sends it keys the
// way it sends a user's, and the logical keys that arrive are read from the probe's log. Then the
// probe ends, by the quit key or by SIGTERM, and tmux and the tty tell whether the terminal was
// put back.
//
// Skipped, with a message, when tmux is not installed. Every wait polls the probe's files and gives
// up only after a generous bound, so a slow machine is never a failure.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace {

using quentaro::test_support::TmuxSession;

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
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
  explicit ProbeInTmux(const std::string& term) : tmux_(std::make_unique<TmuxSession>()) {
    static int counter = 0;
    dir_ = testing::TempDir() + "quentaro-probe-" + std::to_string(getpid()) + "-" +
           std::to_string(++counter);
    std::filesystem::create_directories(dir_);
    // No core files from the crash signals.
    const std::string script = "ulimit -c 0; stty -g > " + Path("before") + "; " +
                               "env TERM=" + term + " LC_ALL=C.UTF-8 ESCDELAY=25 " +
                               ShellQuote(QUENTARO_KEY_PROBE) + " " + Path("log") + " 2> " +
                               Path("stderr") + "; " + "echo \"exit $?\" > " + Path("status.tmp") +
                               "; " + "stty -g > " + Path("after") + "; " + "mv " +
                               Path("status.tmp") + " " + Path("status") + "; " + "exec sleep 600";
    started_ = tmux_->Start("sh -c " + ShellQuote(script), 100, 30);
  }

  ~ProbeInTmux() {
    tmux_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  ProbeInTmux(const ProbeInTmux&) = delete;
  ProbeInTmux& operator=(const ProbeInTmux&) = delete;

  bool started() const { return started_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::vector<std::string> Log() const { return Lines(ReadFile(Path("log"))); }

  bool WaitForReady() {
    return TmuxSession::WaitUntil([this] {
      const auto log = Log();
      return !log.empty() && log[0].rfind("ready ", 0) == 0;
    });
  }

  bool WaitForLogLines(std::size_t count) {
    return TmuxSession::WaitUntil([this, count] { return Log().size() >= count; });
  }

  bool WaitForStatus() {
    return TmuxSession::WaitUntil([this] { return !ReadFile(Path("status")).empty(); });
  }

  std::string Status() const { return ReadFile(Path("status")); }

  // Sends one key by tmux's name of it, or literal text with "-l", or bytes with "-H".
  void Send(const std::vector<std::string>& keys) { EXPECT_TRUE(tmux_->Send(keys)); }

  // A format of tmux's about the pane ("#{alternate_on}").
  std::string Ask(const std::string& format) { return tmux_->Ask(format); }

  int ProbePid() const {
    const auto log = Log();
    if (log.empty())
      return -1;
    const std::size_t at = log[0].find("pid=");
    return at == std::string::npos ? -1 : std::atoi(log[0].c_str() + at + 4);
  }

 private:
  std::unique_ptr<TmuxSession> tmux_;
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
      {{"F1"}, "command 8 Help"},
      {{"F2"}, "command 25 F2"},
      {{"F3"}, "command 6 F3"},
      {{"F4"}, "command 27 F4"},
      {{"F5"}, "command 9 F5"},
      {{"F6"}, "command 29 F6"},
      {{"F7"}, "command 2 F7"},
      {{"F8"}, "command 31 F8"},
      {{"F9"}, "command 11 F9"},
      {{"F10"}, "command 33 F10"},
      {{"S-F1"}, "command 24 ShiftF1"},
      {{"S-F3"}, "command 26 ShiftF3"},
      {{"S-F5"}, "command 28 ShiftF5"},
      {{"S-F7"}, "command 30 ShiftF7"},
      {{"S-F9"}, "command 32 ShiftF9"},
      {{"C-PPage"}, "command 16 CtrlPgUp"},
      {{"C-NPage"}, "command 17 CtrlPgDn"},
      {{"C-Left"}, "command 22 CtrlLeft"},
      {{"C-Right"}, "command 23 CtrlRight"},
      {{"Home"}, "command 18 Home"},
      {{"End"}, "command 19 End"},
      {{"PPage"}, "command 20 PgUp"},
      {{"NPage"}, "command 21 PgDn"},
      {{"IC"}, "command 4 Insert"},
      {{"DC"}, "command 5 Delete"},
      {{"Up"}, "command 12 Up"},
      {{"Down"}, "command 13 Down"},
      {{"Left"}, "command 14 Left"},
      {{"Right"}, "command 15 Right"},
      {{"BSpace"}, "command 3 Backspace"},
      {{"Enter"}, "command 7 Enter"},
      {{"Tab"}, "command 10 Tab"},
      {{"Escape"}, "command 0 Escape"},
      {{"M-1"}, "command 8 Help"},
      {{"M-2"}, "command 25 F2"},
      {{"M-5"}, "command 9 F5"},
      {{"M-9"}, "command 11 F9"},
      {{"M-0"}, "command 33 F10"},
      {{"M-<"}, "command 16 CtrlPgUp"},
      {{"M->"}, "command 17 CtrlPgDn"},
      {{"M-b"}, "command 22 CtrlLeft"},
      {{"M-f"}, "command 23 CtrlRight"},
      {{"a"}, "character 97"},
      {{"-l", "é"}, "character 130"},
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
    if (!TmuxSession::Installed())
      GTEST_SKIP() << "tmux is not installed; the terminal tests need it";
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
    EXPECT_EQ(log[lines], c.arrives)
        << "TERM=" << GetParam() << ", sent " << testing::PrintToString(c.send);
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
    ASSERT_TRUE(tmux.WaitForReady())
        << "the probe did not start: " << ReadFile(tmux.Path("stderr"));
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
                             if (c == '-')
                               c = '_';
                           }
                           return name;
                         });

}  // namespace
