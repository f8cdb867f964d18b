// The terminal backend on a pseudo-terminal of the test's own: keys written into it as a terminal
// would send them, and the bytes the backend writes read back.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include "toolkit/platform/backends/terminal_display.h"
#include "toolkit/platform_printers.h"

namespace quentaro::toolkit {
namespace {

// Written after a refresh and read back: everything before it is the refresh's output.
constexpr char kMarker[] = "\x01<marker>\x01";

// Owns both ends of the pair. The display works on the slave end but does not own it, so a test
// declares this object before the display: the display is then destroyed first, while its
// descriptors are still open.
class PseudoTerminal {
 public:
  PseudoTerminal(int rows, int cols) {
    // The size is given at creation because the backend judges it when it opens: a terminal that
    // is too small is refused there.
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
      // A failure that lets the test run on, since gtest's fatal assertions cannot be used in a
      // constructor.
      ADD_FAILURE() << "openpty failed";
    }
  }
  ~PseudoTerminal() {
    // HangUp leaves -1 here, so the master end is not closed a second time.
    if (master_ >= 0)
      close(master_);
    if (slave_ >= 0)
      close(slave_);
  }

  // Returns null when the backend refuses the terminal, with the reason in problem.
  std::unique_ptr<Display> Open(const std::string& term, std::string& problem) {
    TerminalOptions options;
    options.term = term;
    options.inputFd = slave_;
    options.outputFd = slave_;
    options.ownsProcess = false;
    return OpenTerminalDisplay(options, problem);
  }

  void Type(const std::string& bytes) {
    // What is written to the master end reaches the backend as typed input. A failed assertion
    // returns from this method only; the calling test goes on.
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // What the backend wrote since the last call, up to the marker written now.
  std::string Output() {
    // The marker takes the same way as the backend's own output, so it arrives behind everything
    // written earlier. The - 1 leaves out the string's terminator.
    EXPECT_EQ(write(slave_, kMarker, sizeof kMarker - 1), static_cast<ssize_t>(sizeof kMarker - 1));
    std::string bytes;
    // A read may return part of the output or split the marker, so the search covers all bytes
    // gathered so far.
    while (bytes.find(kMarker) == std::string::npos) {
      pollfd poller{master_, POLLIN, 0};
      // A generous bound only against a hang; the marker normally follows at once.
      if (poll(&poller, 1, 5000) <= 0) {
        ADD_FAILURE() << "the terminal's output stopped before the marker";
        break;
      }
      char buffer[4096];
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0)
        break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    // When the loop ended without a marker, find gives npos and substr returns everything that was
    // read.
    return bytes.substr(0, bytes.find(kMarker));
  }

  void Resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    // The new size must be in place before the signal goes out, or the backend could look at the
    // old one.
    ioctl(master_, TIOCSWINSZ, &size);
    // The pseudo-terminal is no controlling terminal of this process: say it ourselves.
    std::raise(SIGWINCH);
  }

  void HangUp() {
    // With the master end gone, the slave end has no more input to wait for. Type and Output
    // cannot be used after this.
    close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// Sets an environment variable, or unsets it for a null value, and puts the former state back at
// the end of the block. Declared before the display, it still holds while the display is opened
// and destroyed.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    // The value is copied, because the setenv or unsetenv below may make getenv's pointer invalid.
    if (old != nullptr)
      old_ = old;
    // Tells a variable that was not set from one that was set to an empty text; both leave old_
    // empty.
    hadOld_ = old != nullptr;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (hadOld_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
  const char* name_;
  std::string old_;
  bool hadOld_ = false;
};

// Whether out holds a select-graphic-rendition sequence with parameter (ESC [ ... ; p ; ... m).
bool HasRendition(const std::string& out, const std::string& parameter) {
  for (std::size_t at = out.find("\x1b["); at != std::string::npos;
       at = out.find("\x1b[", at + 1)) {
    // Takes digits and semicolons up to the first other character. Only an 'm' there makes it a
    // rendition: ESC [ ? 1049 h stops at the '?' and is skipped.
    const std::size_t end = out.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || out[end] != 'm')
      continue;
    // Semicolons at both ends let a parameter match only as a whole: "1;30;46" becomes
    // ";1;30;46;", where ";46;" is found but ";6;" is not.
    const std::string list = ";" + out.substr(at + 2, end - at - 2) + ";";
    if (list.find(";" + parameter + ";") != std::string::npos)
      return true;
  }
  return false;
}

struct KeyCase {
  const char* sent;
  const char* arrives;
};

// What xterm, tmux, screen, rxvt, PuTTY and the Linux console send, under terminfo entries that
// know some of it and entries that know little.
TEST(TerminalPty, KeysDecodeUnderEveryTerminalType) {
  // Some literals are split after "\x1b" because a hex escape would swallow a following digit or a
  // letter from a to f. In the last rows, an unknown sequence is dropped whole, so that only the q
  // behind it arrives (113), and the two UTF-8 bytes of é arrive as its code page 437 byte, 130.
  const KeyCase cases[] = {
      {"\x1b[5;5~", "key C-PgUp"},
      {"\x1b[6;5~", "key C-PgDn"},
      {"\x1b[1;5D", "key C-Left"},
      {"\x1b[1;5C", "key C-Right"},
      {"\x1b[21;3~", "key M-F10"},
      {"\x1b[1;2P", "key S-F1"},
      {"\x1b[1;2R", "key S-F3"},
      {"\x1b[15;2~", "key S-F5"},
      {"\x1b[18;2~", "key S-F7"},
      {"\x1b[20;2~", "key S-F9"},
      {"\x1bOP", "key F1"},
      {"\x1b[11~", "key F1"},
      {"\x1b[[A", "key F1"},
      {"\x1bOS", "key F4"},
      {"\x1b[14~", "key F4"},
      {"\x1b[15~", "key F5"},
      {"\x1b[21~", "key F10"},
      {"\x1b[1~", "key Home"},
      {"\x1b[4~", "key End"},
      {"\x1bOH", "key Home"},
      {"\x1bOF", "key End"},
      {"\x1b[H", "key Home"},
      {"\x1b[F", "key End"},
      {"\x1b[7~", "key Home"},
      {"\x1b[5~", "key PgUp"},
      {"\x1b[6~", "key PgDn"},
      {"\x1b[2~", "key Ins"},
      {"\x1b[3~", "key Del"},
      {"\x1bOA", "key Up"},
      {"\x1b[B", "key Down"},
      {"\x1b[1;3A", "key M-Up"},
      {"\x1bOd", "key C-Left"},
      {"\x1b"
       "1",
       "key M-1"},
      {"\x1b"
       "0",
       "key M-0"},
      {"\x1b<", "key M-<"},
      {"\x1b"
       "b",
       "key M-b"},
      {"\x1bx", "key M-x"},
      {"\x7f", "key Backspace"},
      {"\x08", "key Backspace"},
      {"\r", "key Enter"},
      {"\x1bOM", "key Enter"},
      {"\t", "key Tab"},
      {"\x1b[Z", "key S-Tab"},
      {"\x11", "key C-q"},
      {"\x1b[99;9~q", "character 113"},
      {"\xc3\xa9", "character 130"},
  };
  // One display serves all rows for a terminal type, so each sequence must give exactly one event:
  // a leftover byte would show up as the answer to the next row.
  for (const char* term : {"xterm-256color", "screen", "tmux-256color", "linux", "vt100"}) {
    PseudoTerminal pty(25, 80);
    std::string problem;
    const auto display = pty.Open(term, problem);
    ASSERT_TRUE(display) << term << ": " << problem;
    pty.Output();
    for (const KeyCase& c : cases) {
      pty.Type(c.sent);
      const InputEvent event = display->ReadInput(5000);
      EXPECT_EQ(Describe(event), c.arrives)
          << "TERM=" << term << ", sent " << testing::PrintToString(std::string(c.sent));
    }
  }
}

TEST(TerminalPty, TheEscapeDelayIsTheUsersWhenItIsANumber) {
  struct Case {
    const char* value;  // null: not set
    int delay;
  };
  // Only plain digits with a value from 0 to 10000 count. Anything else gives the default of 25;
  // 10001 is not cut down to 10000.
  const Case cases[] = {{nullptr, 25}, {"", 25},       {"0", 0},    {"10", 10}, {"10000", 10000},
                        {"10001", 25}, {"123456", 25}, {"1e3", 25}, {"-5", 25}, {" 5", 25}};
  for (const Case& c : cases) {
    const ScopedEnvironment escdelay("ESCDELAY", c.value);
    EXPECT_EQ(EscapeDelayFromEnvironment(), c.delay) << (c.value != nullptr ? c.value : "(unset)");
  }
}

TEST(TerminalPty, ALoneEscapeArrivesAsEscape) {
  PseudoTerminal pty(25, 80);
  std::string problem;
  const auto display = pty.Open("xterm-256color", problem);
  ASSERT_TRUE(display) << problem;
  pty.Type("\x1b");
  // Escape also begins the longer sequences, so it can be reported as a key of its own only after
  // nothing has followed it for the escape delay.
  EXPECT_EQ(Describe(display->ReadInput(5000)), "key Esc");
  pty.Type("\x1b");
  pty.Type("a");  // a separate key only when it comes later than the escape delay; here it is Alt
  const std::string next = Describe(display->ReadInput(5000));
  EXPECT_TRUE(next == "key M-a" || next == "key Esc") << next;
}

TEST(TerminalPty, ATaughtSequenceArrivesAsItsKeyAndAPrefixIsRefused) {
  PseudoTerminal pty(25, 80);
  std::string problem;
  const auto display = pty.Open("screen", problem);
  ASSERT_TRUE(display) << problem;
  // The result is the number under which the key arrives later; 0 means the sequence was refused.
  const std::uint16_t number = display->DefineSequence("\x1b[24;5~");
  ASSERT_NE(number, 0);
  EXPECT_EQ(display->DefineSequence("\x1b["), 0) << "a prefix of other keys cannot be a key";
  // A sequence the entry already knows now means the taught key.
  const std::uint16_t second = display->DefineSequence("\x1b[21~");
  ASSERT_NE(second, 0);
  EXPECT_NE(second, number);
  pty.Type("\x1b[24;5~");
  InputEvent event = display->ReadInput(5000);
  EXPECT_EQ(Describe(event), "key Sequence " + std::to_string(number));
  pty.Type("\x1b[21~");
  event = display->ReadInput(5000);
  EXPECT_EQ(Describe(event), "key Sequence " + std::to_string(second));
}

TEST(TerminalPty, OnlyWhatChangedIsWritten) {
  PseudoTerminal pty(25, 80);
  std::string problem;
  const auto display = pty.Open("xterm-256color", problem);
  ASSERT_TRUE(display) << problem;
  // Reading the opening output away matters for the next check, which expects the refresh to add
  // nothing at all.
  const std::string start = pty.Output();
  EXPECT_NE(start.find("\x1b[?1049h"), std::string::npos) << "the alternate screen is on";

  display->Refresh();
  EXPECT_EQ(pty.Output(), "") << "a refresh without changes writes nothing";

  display->SetCell(10, 40, Cell{'Q', 0x07});
  display->SetCell(10, 41, display->cell(10, 41));  // the same cell again is no change
  display->Refresh();
  const std::string one = pty.Output();
  EXPECT_NE(one.find('Q'), std::string::npos);
  // The cursor move, the colours, the character and the return to normal: far from a repaint.
  EXPECT_LT(one.size(), 64u) << testing::PrintToString(one);
}

TEST(TerminalPty, FramesShowAsBoxDrawingOnUtf8AndAsTheLineDrawingSetWithout) {
  {
    // LC_ALL outranks LANG and LC_CTYPE, so the locale of whoever runs the test does not decide
    // the result.
    const ScopedEnvironment locale("LC_ALL", "C.UTF-8");
    PseudoTerminal pty(25, 80);
    std::string problem;
    const auto display = pty.Open("xterm-256color", problem);
    ASSERT_TRUE(display) << problem;
    pty.Output();
    display->SetCell(0, 0, Cell{0xC9, 0x1E});
    // Both cells have the same attribute, so no colour change comes between them and the two
    // characters can be found side by side.
    display->SetCell(0, 1, Cell{0x01, 0x1E});
    display->Refresh();
    const std::string out = pty.Output();
    EXPECT_NE(out.find("╔☺"), std::string::npos) << testing::PrintToString(out);
  }
  {
    const ScopedEnvironment locale("LC_ALL", "C");
    PseudoTerminal pty(25, 80);
    std::string problem;
    const auto display = pty.Open("xterm-256color", problem);
    ASSERT_TRUE(display) << problem;
    pty.Output();
    display->SetCell(0, 0, Cell{0xC9, 0x1E});
    display->SetCell(0, 1, Cell{0xCD, 0x1E});
    display->Refresh();
    const std::string out = pty.Output();
    // xterm's line-drawing set: ESC ( 0 switches to it, "l" is a corner and "q" a line.
    const std::size_t set = out.find("\x1b(0");
    ASSERT_NE(set, std::string::npos) << testing::PrintToString(out);
    // The search starts at the switch to the line-drawing set, so letters sent before it do not
    // count.
    EXPECT_NE(out.find("lq", set), std::string::npos) << testing::PrintToString(out);
  }
}

TEST(TerminalPty, WithoutColoursTheHighlightIsReverseVideo) {
  for (const bool noColour : {false, true}) {
    // The null value unsets NO_COLOR for the first pass, in case it is set where the test runs.
    const ScopedEnvironment colour("NO_COLOR", noColour ? "1" : nullptr);
    PseudoTerminal pty(25, 80);
    std::string problem;
    const auto display = pty.Open("xterm-256color", problem);
    ASSERT_TRUE(display) << problem;
    pty.Output();
    display->SetCell(3, 3, Cell{'H', 0x30});  // black on cyan: the list bar
    display->Refresh();
    const std::string out = pty.Output();
    // 7 is reverse video, 46 a cyan background.
    EXPECT_EQ(HasRendition(out, "7"), noColour) << testing::PrintToString(out);
    // The background of 0x30 is 3, which is 6 on the terminal, and backgrounds start at 40: hence
    // 46.
    EXPECT_EQ(HasRendition(out, "46"), !noColour) << testing::PrintToString(out);
  }
}

TEST(TerminalPty, ATooSmallTerminalIsRefusedAndAHugeOneCapped) {
  {
    // Rows come first here, while the message names columns first. This case is one row short, the
    // next one column short.
    PseudoTerminal pty(23, 80);
    std::string problem;
    EXPECT_FALSE(pty.Open("xterm-256color", problem));
    EXPECT_EQ(problem, "the terminal has 80 x 23 characters; the program needs at least 80 x 24");
  }
  {
    PseudoTerminal pty(24, 79);
    std::string problem;
    EXPECT_FALSE(pty.Open("xterm-256color", problem));
    EXPECT_EQ(problem, "the terminal has 79 x 24 characters; the program needs at least 80 x 24");
  }
  {
    // The most common terminal size is enough.
    PseudoTerminal pty(24, 80);
    std::string problem;
    const auto display = pty.Open("xterm-256color", problem);
    ASSERT_TRUE(display) << problem;
    EXPECT_EQ(display->rows(), 24);
  }
  {
    PseudoTerminal pty(300, 400);
    std::string problem;
    const auto display = pty.Open("xterm-256color", problem);
    ASSERT_TRUE(display) << problem;
    // Rows and columns are each cut to 255; a larger terminal is not refused.
    EXPECT_EQ(display->rows(), 255);
    EXPECT_EQ(display->cols(), 255);
  }
  {
    PseudoTerminal pty(25, 80);
    std::string problem;
    EXPECT_FALSE(pty.Open("no-such-terminal-type", problem));
    EXPECT_EQ(problem, "the terminal type \"no-such-terminal-type\" is not known");
  }
}

TEST(TerminalPty, AResizeTooSmallShowsANoticeAndHoldsKeysUntilLargeEnough) {
  PseudoTerminal pty(25, 80);
  std::string problem;
  const auto display = pty.Open("xterm-256color", problem);
  ASSERT_TRUE(display) << problem;
  // Ten equal cells in a row, which the repaint after the second resize must bring back.
  for (int col = 0; col < 10; ++col)
    display->SetCell(5, col, Cell{'#', 0x1F});
  display->Refresh();
  pty.Output();

  pty.Resize(20, 70);
  // The resize is noticed while input is read, and the notice is on the terminal by the time the
  // event is returned.
  EXPECT_EQ(Describe(display->ReadInput(5000)), "resize");
  const std::string notice = pty.Output();
  EXPECT_NE(notice.find("80 x 24"), std::string::npos) << testing::PrintToString(notice);
  EXPECT_EQ(display->rows(), 25) << "the program's screen keeps its size";

  pty.Type("a");
  // The wait is short because the test always sits it out: no event is expected.
  EXPECT_EQ(Describe(display->ReadInput(300)), "timeout")
      << "a key typed on the notice is held back";
  // The cell goes into the program's screen although the notice covers it, and the repaint below
  // has to show it.
  display->SetCell(5, 20, Cell{'@', 0x1F});
  display->Refresh();
  EXPECT_EQ(pty.Output().find('@'), std::string::npos) << "nothing is drawn over the notice";

  pty.Resize(30, 100);
  EXPECT_EQ(Describe(display->ReadInput(5000)), "resize");
  const std::string repaint = pty.Output();
  EXPECT_NE(repaint.find("##########"), std::string::npos) << testing::PrintToString(repaint);
  EXPECT_NE(repaint.find('@'), std::string::npos) << "what was drawn meanwhile comes too";
  pty.Type("b");
  // The next event is b (98): neither a second resize nor the a typed on the notice comes first.
  EXPECT_EQ(Describe(display->ReadInput(5000)), "character 98") << "one resize, one event";
}

TEST(TerminalPty, AClosedTerminalEndsTheInput) {
  PseudoTerminal pty(25, 80);
  std::string problem;
  const auto display = pty.Open("xterm-256color", problem);
  ASSERT_TRUE(display) << problem;
  // Has to come before HangUp, since it reads from the master end.
  pty.Output();
  pty.HangUp();
  EXPECT_EQ(Describe(display->ReadInput(-1)), "end");
  // The end is a lasting state: a caller that reads again must get it again and not wait for
  // input.
  EXPECT_EQ(Describe(display->ReadInput(-1)), "end") << "and keeps ending it";
}

}  // namespace
}  // namespace quentaro::toolkit
