#pragma once
// Screens in tests: the toolkit started on a memory screen, key scripts, the screens as text and a
// check that compares a region of a screen with the lines it should show.
//
// The toolkit ends the process through the environment's exit function (toolkit.h); the tests'
// function throws Exited instead, so a test survives the quit key's Yes, the end of its key
// script and a start-up failure, and may start the toolkit again afterwards.
//
// A region check reads like the screen it tests:
//
//   EXPECT_SCREEN_REGION(display_, 10, 20, {"╔══ Leave ═══╗",
//                                           "║ Save       ║"});
//
// compares the cells from row 10, column 20 with the lines, as wide as the longest line (a
// shorter line must be followed by blanks up to that width). The screen may be a MemoryDisplay
// (what it holds now), a ScreenImage (one it kept) or the text of a screen (ScreenTexts, Seen()).
// On a failure the message shows the region expected, the region found and the whole screen.
//
// The fixtures below (ToolkitTest, FormsFixture, BuiltFilesToolkitTest) start the toolkit alone;
// support/program_test.h adds the program's screens and the whole program on top of this.

#include <gtest/gtest.h>

#include <ctime>
#include <initializer_list>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/testing/memory_display.h"
#include "toolkit/platform/logical_keys.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::test_support {

// ---------------------------------------------------------------------------------------------
// The toolkit on a memory screen.

// Thrown by the tests' exit function: the program would have ended here with code.
struct Exited {
  int code;
};

// The environment of a test's toolkit: the display given (not owned, it must outlive the run),
// the message lookup given (null: the toolkit opens its message file through the message
// library, as the program does), no run-time, help or error file, the clock stopped at 0, and
// an exit function that throws Exited. A test changes what it needs before starting the toolkit.
toolkit::ToolkitEnvironment MemoryScreenEnvironment(toolkit::Display& display,
                                                    toolkit::MessageLookup lookup = nullptr);

// Starts the toolkit as the program does: its title, subtitle and identifier messages, a title
// line of one row. A start-up failure throws Exited (code 1).
void StartToolkit(toolkit::ToolkitEnvironment environment, toolkit::ExitHook hook = nullptr);

// ---------------------------------------------------------------------------------------------
// Key scripts.

// The name of a logical key as the key-help line and the README write it ("Esc", "Ctrl PgDn"),
// so that failures print keys, not numbers.
std::string KeyName(int logicalKey);

// One step of a key script: a logical key (kKey... of logical_keys.h) or characters typed.
struct In {
  In(int logicalKey) : key(logicalKey) {}           // NOLINT: scripts read best this way
  In(const char* characters) : text(characters) {}  // NOLINT
  int key = -1;
  std::string text;

  std::string Name() const { return key < 0 ? "\"" + text + "\"" : KeyName(key); }
};

using Script = std::vector<In>;

std::string ScriptName(const Script& script);

// Queues the steps on the screen: each logical key as the key a keyboard sends for it (its name
// says which: "Ctrl PgDn" is PgDn with Ctrl), characters one by one.
void QueueKeys(toolkit::MemoryDisplay& screen, const Script& script);
void QueueLogicalKey(toolkit::MemoryDisplay& screen, int logicalKey);

// Queues keys given by their names (KeyName); any other string is typed as characters.
void QueueKeysByName(toolkit::MemoryDisplay& screen, const std::vector<std::string>& keys);

// ---------------------------------------------------------------------------------------------
// Screens as text.

// Screens a memory display kept (at its key reads or refreshes) as text: UTF-8, trailing blanks
// cut, in the order they were kept.
std::vector<std::string> ScreenTexts(const std::vector<toolkit::ScreenImage>& screens);

// A screen in plain ASCII, one line per row, trailing blanks cut: box bytes drawn as + - = |
// and the scroll arrows as ^ v, any other byte outside printable ASCII as '?'.
std::string Readable(const toolkit::ScreenImage& screen);
std::string ReadableRow(const toolkit::ScreenImage& screen, int row);
inline std::string Readable(const toolkit::MemoryDisplay& screen) {
  return Readable(screen.image());
}
inline std::string ReadableRow(const toolkit::MemoryDisplay& screen, int row) {
  return ReadableRow(screen.image(), row);
}

// A kept screen's code page 437 bytes, a line feed after every row, and whether they hold text.
inline std::string AllRows(const toolkit::ScreenImage& screen) {
  return screen.ScreenBytes() + "\n";
}
inline bool Shows(const toolkit::ScreenImage& screen, const std::string& text) {
  return AllRows(screen).find(text) != std::string::npos;
}
inline bool Shows(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

// All screens seen, each under the key it was seen before, for failure messages.
std::string AllSeen(const std::vector<std::string>& seen);

// The index of the first screen seen that shows text, or -1.
int FirstShowing(const std::vector<std::string>& seen, const std::string& text);

// ---------------------------------------------------------------------------------------------
// The region check (see the top of this file).

// The characters of a UTF-8 text, one per screen column (an invalid byte counts as one).
std::u32string Characters(std::string_view utf8);

::testing::AssertionResult ScreenRegionIs(const toolkit::ScreenImage& screen, int row, int col,
                                          const std::vector<std::string>& lines);
::testing::AssertionResult ScreenRegionIs(const toolkit::MemoryDisplay& screen, int row, int col,
                                          const std::vector<std::string>& lines);
::testing::AssertionResult ScreenRegionIs(const std::string& screenText, int row, int col,
                                          const std::vector<std::string>& lines);

// The lines in braces are macro arguments of their own, hence the ... .
#define EXPECT_SCREEN_REGION(screen, row, col, ...) \
  EXPECT_TRUE(::quentaro::test_support::ScreenRegionIs((screen), (row), (col), __VA_ARGS__))
#define ASSERT_SCREEN_REGION(screen, row, col, ...) \
  ASSERT_TRUE(::quentaro::test_support::ScreenRegionIs((screen), (row), (col), __VA_ARGS__))

// ---------------------------------------------------------------------------------------------
// Parameterised tests.

// Names the cases of a parameterised test by their name member.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& param) const {
    return param.param.name;
  }
};

// Prints the cases of a parameterised test by their name member (bring it into the test's
// namespace with a using-declaration so that GoogleTest finds it).
template <class Case>
requires requires(const Case& c) { std::string(c.name); }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// ---------------------------------------------------------------------------------------------
// Texts and files of our own for the toolkit's tests.

// The fixture texts (program and toolkit messages) that ToolkitTest and FormsFixture look up
// instead of a message file. Each fixture's SetUp restores them; a test may add or change texts.
std::map<int, std::string>& FixtureTexts();
const char* FixtureText(int number);

// The help texts of ToolkitTest's help file.
std::map<int, std::string> FixtureHelpTexts();

// A file in the layout of the message files, with the given numbered texts.
std::vector<unsigned char> NumberedFileBytes(const std::map<int, std::string>& texts);
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);

// A new scratch directory; the caller removes it.
std::string ScratchDirectory();

// Takes every window the toolkit has left, so that the next screen cannot be shown; gives them
// back when it goes (before the toolkit ends).
class EveryWindowTaken {
 public:
  EveryWindowTaken();
  ~EveryWindowTaken();
  EveryWindowTaken(const EveryWindowTaken&) = delete;
  EveryWindowTaken& operator=(const EveryWindowTaken&) = delete;

 private:
  std::vector<int> portals_;
};

// ---------------------------------------------------------------------------------------------
// Fixtures.

// The toolkit's core: a memory screen that keeps every screen shown while the toolkit waits for
// a key, the fixture texts, help and error files in a scratch directory, a fixed clock and an
// exit hook that counts its calls.
class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the toolkit (SetUp does it with the defaults; a test may start it again).
  void Start(int rows = 25, int cols = 80);

  void Keys(const std::vector<std::string>& keys) { QueueKeysByName(*display_, keys); }
  void Type(const std::string& text) { display_->PushText(text); }
  toolkit::MemoryDisplay& screen() { return *display_; }
  std::string Screen() { return Readable(display_->image()); }
  std::string Row(int row) { return ReadableRow(display_->image(), row); }
  // What the operator saw before each key, as readable text, and whether any of it shows text.
  std::vector<std::string> Seen() const;
  bool Saw(const std::string& text) const;

  std::unique_ptr<toolkit::MemoryDisplay> display_;
  std::string scratch_;
  std::string helpFile_;
  std::string errorFile_;

 public:
  // The calls of the exit hook given to ToolkitInit.
  static int hookCalls_;
  static int lastHookCode_;
};

// Forms and fields: the fixture texts, an item list pushed for the form's fields, and the
// screens kept at each key read.
class FormsFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Keys(std::initializer_list<In> steps) { QueueKeys(display_, Script(steps)); }

  // Every queued key was read.
  void ExpectScriptUsedUp() { EXPECT_EQ(display_.pendingEvents(), 0u) << "keys left unread"; }

  // The screens seen before each key, in order.
  const std::vector<toolkit::ScreenImage>& Seen() const { return display_.screensAtKeyReads(); }
  const toolkit::ScreenImage& LastSeen() const { return display_.screensAtKeyReads().back(); }
  int Beeps() { return display_.beepCount(); }

  // The attribute byte of highlight (the current field) in the normal scheme.
  static std::uint8_t Highlight();

  toolkit::MemoryDisplay display_;
};

// The toolkit started the program's way on a memory screen: its message, help and error files
// found beside this test executable through the message library (build/share/quentaro next to
// build/bin), and the system clock.
class BuiltFilesToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { toolkit::ToolkitEnd(); }

  toolkit::MemoryDisplay display_;
};

}  // namespace quentaro::test_support
