/*
 * Drives the toolkit on a screen held in memory and checks what it draws. A fixture starts the
 * toolkit with an environment whose display, clock and exit function belong to the test; scripts
 * then queue keys on the display before the code that reads them runs. The display keeps the
 * screens it had at key reads, and these are turned into plain text for searching or compared as
 * regions of characters. The fixture texts, the exit hook's counters and some toolkit settings
 * outlive a single test, so the fixtures set them back.
 */
#include "support/screen_test.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "messages/message_files.h"
#include "messages/program_messages.h"
#include "toolkit/core/colour_schemes.h"
#include "toolkit/platform/cp437.h"
#include "toolkit/forms/forms.h"
#include "toolkit/core/item_lists.h"
#include "toolkit/core/portals.h"
#include "toolkit/core/toolkit_messages.h"

namespace quentaro::test_support {

using toolkit::MemoryDisplay;
using toolkit::ScreenImage;

// ---------------------------------------------------------------------------------------------
// The toolkit on a memory screen.

toolkit::ToolkitEnvironment MemoryScreenEnvironment(toolkit::Display& display,
                                                    toolkit::MessageLookup lookup) {
  toolkit::ToolkitEnvironment environment;
  environment.display = &display;
  environment.lookupMessage = lookup;
  environment.runFile = "";
  environment.helpFile = "";
  environment.errorFile = "";
  // Captures nothing and returns a constant, so whatever is drawn from the clock is the same in
  // every run until a fixture puts in another clock.
  environment.clock = [] { return std::time_t{0}; };
  // The throw unwinds through the toolkit's own frames up to the test, so code placed after the
  // toolkit's call of its exit function does not run here either.
  environment.exitProcess = [](int code) { throw Exited{code}; };
  return environment;
}

// Takes the environment by value and moves it on, so a caller can adjust its own first and then
// give it up. The three numbers are looked up as messages, which is why DefaultTexts must hold
// texts for them.
void StartToolkit(toolkit::ToolkitEnvironment environment, toolkit::ExitHook hook) {
  toolkit::ToolkitInit(msg::kTitle, msg::kSubtitle, msg::kProgramId, 0, hook,
                       std::move(environment));
}

// ---------------------------------------------------------------------------------------------
// Key scripts.

namespace {

// Each logical key's name and the key a keyboard sends for it, in the order of the logical keys.
// The scripts send these keys, not the ones the key table binds, so a binding that goes astray
// shows in the tests.
struct NamedKey {
  const char* name;
  toolkit::Key key;
  // Zero for a plain key. Shift F1 and F1 share Key::kF1 and differ only in this field.
  std::uint8_t modifiers;
};

using toolkit::kAlt;
using toolkit::kCtrl;
using toolkit::Key;
using toolkit::kShift;

// An entry's position is its logical key number, because KeyName and QueueLogicalKey index the
// table directly. The fixed size turns a surplus entry into a compile error, but a forgotten one
// leaves null names at the end and shifts the entries after the gap, so a new logical key needs
// its row at the matching place.
constexpr NamedKey kNamedKeys[toolkit::kLogicalKeyCount] = {
    {"Esc", Key::kEscape, 0},
    {"Alt F10", Key::kF10, kAlt},
    {"F7", Key::kF7, 0},
    {"Backspace", Key::kBackspace, 0},
    {"Ins", Key::kInsert, 0},
    {"Del", Key::kDelete, 0},
    {"F3", Key::kF3, 0},
    {"Enter", Key::kEnter, 0},
    {"F1", Key::kF1, 0},
    {"F5", Key::kF5, 0},
    {"Tab", Key::kTab, 0},
    {"F9", Key::kF9, 0},
    {"Up", Key::kUp, 0},
    {"Down", Key::kDown, 0},
    {"Left", Key::kLeft, 0},
    {"Right", Key::kRight, 0},
    {"Ctrl PgUp", Key::kPageUp, kCtrl},
    {"Ctrl PgDn", Key::kPageDown, kCtrl},
    {"Home", Key::kHome, 0},
    {"End", Key::kEnd, 0},
    {"PgUp", Key::kPageUp, 0},
    {"PgDn", Key::kPageDown, 0},
    {"Ctrl Left", Key::kLeft, kCtrl},
    {"Ctrl Right", Key::kRight, kCtrl},
    {"Shift F1", Key::kF1, kShift},
    {"F2", Key::kF2, 0},
    {"Shift F3", Key::kF3, kShift},
    {"F4", Key::kF4, 0},
    {"Shift F5", Key::kF5, kShift},
    {"F6", Key::kF6, 0},
    {"Shift F7", Key::kF7, kShift},
    {"F8", Key::kF8, 0},
    {"Shift F9", Key::kF9, kShift},
    {"F10", Key::kF10, 0},
};

}  // namespace

// Accepts any number, since it serves failure messages: the range check comes first, so the table
// is not indexed outside its bounds, and an unknown number such as 99 past the end is shown as
// "key 99".
std::string KeyName(int logicalKey) {
  if (logicalKey >= 0 && logicalKey < toolkit::kLogicalKeyCount)
    return kNamedKeys[logicalKey].name;
  if (logicalKey == toolkit::kKeyNothing)
    return "(nothing)";
  return "key " + std::to_string(logicalKey);
}

// Joins the steps' names with single spaces; the separator is left out while the name is still
// empty, so it does not start with a blank.
std::string ScriptName(const Script& script) {
  std::string name;
  for (const In& step : script)
    name.append(name.empty() ? "" : " ").append(step.Name());
  return name;
}

// The assertion leaves only this function. When QueueKeys calls it with a number out of range, the
// failure is recorded and the remaining steps are still queued.
void QueueLogicalKey(MemoryDisplay& screen, int logicalKey) {
  ASSERT_TRUE(logicalKey >= 0 && logicalKey < toolkit::kLogicalKeyCount)
      << "no such key: " << logicalKey;
  const NamedKey& named = kNamedKeys[logicalKey];
  screen.PushKey(named.key, named.modifiers);
}

void QueueKeys(MemoryDisplay& screen, const Script& script) {
  for (const In& step : script) {
    // A negative key marks a step of typed text; zero is already a valid logical key, the first
    // row of the table.
    if (step.key < 0) {
      screen.PushText(step.text);
    } else {
      QueueLogicalKey(screen, step.key);
    }
  }
}

// The name must match a table entry exactly, including case and the blank in "Ctrl PgUp". Anything
// else counts as typed text, so a misspelt "Pgup" raises no failure and arrives as four letters.
void QueueKeysByName(MemoryDisplay& screen, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    const auto* const found =
        std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                     [&](const NamedKey& named) { return key == named.name; });
    if (found != std::end(kNamedKeys)) {
      screen.PushKey(found->key, found->modifiers);
    } else {
      screen.PushText(key);  // typed text
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Screens as text.

std::vector<std::string> ScreenTexts(const std::vector<ScreenImage>& screens) {
  std::vector<std::string> texts;
  texts.reserve(screens.size());
  for (const ScreenImage& screen : screens)
    texts.push_back(screen.ScreenText());
  return texts;
}

namespace {

// Gives exactly one ASCII character for each screen byte, so columns stay aligned in the readable
// text. Corners and joints of single and double frames both become '+', and every byte without a
// mapping outside 0x20 to 0x7E becomes '?', including accented letters.
char ReadableByte(std::uint8_t b) {
  switch (b) {
    case 0xDA:
    case 0xBF:
    case 0xC0:
    case 0xD9:
    case 0xC3:
    case 0xB4:
    case 0xC9:
    case 0xBB:
    case 0xC8:
    case 0xBC:
    case 0xCC:
    case 0xB9:
      return '+';
    case 0xC4:
      return '-';
    case 0xCD:
      return '=';
    case 0xB3:
    case 0xBA:
      return '|';
    case 0x18:
      return '^';
    case 0x19:
      return 'v';
    default:
      return b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '?';
  }
}

}  // namespace

std::string ReadableRow(const ScreenImage& screen, int row) {
  std::string text;
  for (int col = 0; col < screen.cols(); ++col)
    text.push_back(ReadableByte(screen.cell(row, col).ch));
  // Trailing blanks are cut, so a blank row becomes an empty string, and Readable still gives it
  // its own line: line numbers remain row numbers.
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

std::string Readable(const ScreenImage& screen) {
  std::string text;
  for (int row = 0; row < screen.rows(); ++row)
    text += ReadableRow(screen, row) + "\n";
  return text;
}

std::string AllSeen(const std::vector<std::string>& seen) {
  std::string all;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // Counts from 1, while FirstShowing returns an index from 0: a result of 2 there is the screen
    // headed "before key 3" here.
    all += "--- before key " + std::to_string(i + 1) + "\n" + seen[i] + "\n";
  }
  return all;
}

// Returns the earliest match only, or -1 when no screen shows the text, so test for a negative
// result before using it as an index.
int FirstShowing(const std::vector<std::string>& seen, const std::string& text) {
  for (std::size_t i = 0; i < seen.size(); ++i) {
    if (Shows(seen[i], text))
      return static_cast<int>(i);
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// The region check.

std::u32string Characters(std::string_view utf8) {
  std::u32string characters;
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Reset on each pass because the decoder reports through it how many bytes it consumed. A
    // sequence that cannot be decoded still adds one replacement character, so bad input shows up
    // in a comparison instead of vanishing.
    std::size_t length = 1;
    const std::optional<char32_t> character = toolkit::DecodeUtf8(utf8.substr(i), length);
    characters.push_back(character.value_or(U'\uFFFD'));
    i += length;
  }
  return characters;
}

namespace {

// A screen as rows of characters, so that a column is one character whatever its UTF-8 length.
using CharacterRows = std::vector<std::u32string>;

std::string Utf8(const std::u32string& characters) {
  std::string text;
  for (const char32_t character : characters)
    toolkit::AppendUtf8(character, text);
  return text;
}

CharacterRows RowsOf(const ScreenImage& screen) {
  CharacterRows rows(static_cast<std::size_t>(screen.rows()));
  for (int row = 0; row < screen.rows(); ++row) {
    for (int col = 0; col < screen.cols(); ++col) {
      // Converts cell by cell to Unicode, so that a frame character on the screen equals the same
      // character written as UTF-8 in a test's expected lines.
      rows[static_cast<std::size_t>(row)].push_back(
          toolkit::Cp437ToUnicode(screen.cell(row, col).ch));
    }
  }
  return rows;
}

CharacterRows RowsOf(const std::string& screenText) {
  CharacterRows rows;
  std::istringstream lines(screenText);
  std::string line;
  // The line feed that ends the last row does not produce an extra empty row.
  while (std::getline(lines, line))
    rows.push_back(Characters(line));
  return rows;
}

// Row row of rows from col, width characters wide; what lies beyond the screen reads as blanks
// (a screen text has its trailing blanks cut).
std::u32string Cut(const CharacterRows& rows, int row, int col, std::size_t width) {
  // Starts as all blanks and is then overwritten, so the result has the asked width in every case.
  // With col 78 and width 5 on a row of 80 characters, two characters are copied and three blanks
  // remain.
  std::u32string cut(width, U' ');
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size() || col < 0)
    return cut;
  const std::u32string& whole = rows[static_cast<std::size_t>(row)];
  for (std::size_t i = 0; i < width && static_cast<std::size_t>(col) + i < whole.size(); ++i) {
    cut[i] = whole[static_cast<std::size_t>(col) + i];
  }
  return cut;
}

// The bars at both ends make leading and trailing blanks visible in a failure message.
std::string Framed(const std::vector<std::u32string>& lines) {
  std::string text;
  for (const std::u32string& line : lines)
    text += "  |" + Utf8(line) + "|\n";
  return text;
}

::testing::AssertionResult RegionIs(const CharacterRows& rows, int row, int col,
                                    const std::vector<std::string>& lines,
                                    const std::string& wholeScreen) {
  std::vector<std::u32string> expected;
  std::size_t width = 0;
  for (const std::string& line : lines) {
    expected.push_back(Characters(line));
    // The longest expected line sets the width for all of them. Shorter lines are padded below, so
    // they also demand blanks: for "ab" and "c" the second row must show "c" followed by a blank.
    width = std::max(width, expected.back().size());
  }
  for (std::u32string& line : expected)
    line.resize(width, U' ');
  std::vector<std::u32string> found;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    found.push_back(Cut(rows, row + static_cast<int>(i), col, width));
  }
  if (found == expected)
    return ::testing::AssertionSuccess();
  std::string differing;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (found[i] == expected[i])
      continue;
    // Each row number is preceded by a blank, giving " 3 5" for rows 3 and 5. The message looks
    // for a blank after position 0 to choose between "row" and "rows". These are screen rows, not
    // indexes into the expected lines.
    differing.append(" ").append(std::to_string(row + static_cast<int>(i)));
  }
  return ::testing::AssertionFailure()
         << "the screen from row " << row << ", column " << col << " (" << width << " wide)"
         << " differs in row" << (differing.find(' ', 1) == std::string::npos ? "" : "s")
         << differing << ".\nExpected:\n"
         << Framed(expected) << "Found:\n"
         << Framed(found) << "The whole screen:\n"
         << wholeScreen;
}

}  // namespace

::testing::AssertionResult ScreenRegionIs(const ScreenImage& screen, int row, int col,
                                          const std::vector<std::string>& lines) {
  return RegionIs(RowsOf(screen), row, col, lines, screen.ScreenText());
}

::testing::AssertionResult ScreenRegionIs(const MemoryDisplay& screen, int row, int col,
                                          const std::vector<std::string>& lines) {
  return ScreenRegionIs(screen.image(), row, col, lines);
}

::testing::AssertionResult ScreenRegionIs(const std::string& screenText, int row, int col,
                                          const std::vector<std::string>& lines) {
  return RegionIs(RowsOf(screenText), row, col, lines, screenText);
}

// ---------------------------------------------------------------------------------------------
// Texts and files of our own.

namespace {

// Returns a fresh map each time, so a fixture can restore the texts by assigning it. A message
// number listed twice would keep its first text without any warning.
std::map<int, std::string> DefaultTexts() {
  using namespace toolkit;  // NOLINT: the toolkit's message names read best unqualified here
  return {
      {msg::kSaveAsTitle, "File name"},
      {msg::kTitle, "QUENTARO"},
      {msg::kSubtitle, "Alerts"},
      {msg::kProgramId, "QUENTARO program"},
      {msg::kProductCodeLabel, "Product code"},
      {msg::kProductCode0, "Processor"},
      {msg::kProductCode2, "Adapter"},
      {msg::kProductCode5, "Device"},
      {msg::kProductCode9, "Software"},
      {msg::kTextLabel, "Text"},
      {msg::kYes, "Yes"},
      {msg::kNo, "No"},
      {kErrPortal, "The window cannot be opened."},
      {kErrPlacement, "The box does not fit on the screen."},
      {0x8004, "Too many lists are open."},
      {0x8008, "No memory for another item."},
      {kMsgNo, "No"},
      {kMsgBusy, "Please wait..."},
      {kMsgYes, "Yes"},
      {kMsgTextTooLong, "The text is too long to edit"},
      {kMsgRestoreStored, "Back to the stored answer?"},
      {kMsgKeepChanges, "Keep the changes?"},
      {kMsgNoBlock, "No block is marked"},
      {kMsgTextFull, "The text is full"},
      {kMsgBlockImpossible, "The block does not fit"},
      {kErrUnhandledKey, "Key not handled"},
      {kMsgSchemeStackFull, "Too many colour schemes saved."},
      {kMsgSchemeStackEmpty, "No colour scheme to restore."},
      {kMsgFieldLocked, "This field cannot be changed"},
      {kMsgErrorHeading, "Toolkit error"},
      {kMsgTitleTooLong, "The title is too long for the title line."},
      {kMsgUndoField, "Back to the field's text?"},
      {kMsgQuitQuestion, "Quit without saving?"},
      {kMsgChoiceListMemory, "No memory for another choice list."},
      {kMsgHelpTitle, "Help"},
      {kMsgHelpMissing, "The help file cannot be read."},
      {kMsgNoHelpHere, "No help for this screen."},
  };
}

std::time_t FixedClock() { return 1700000000; }

// A plain function has no test object at hand, so the count and the last code go to static
// members, which SetUp must reset.
void CountHookCall(int code) {
  ++ToolkitTest::hookCalls_;
  ToolkitTest::lastHookCode_ = code;
}

}  // namespace

// Handed out by reference so that a test can change or add a text while the toolkit is running.
// The map lives for the whole process; both fixtures that use it assign the defaults again in
// SetUp, which keeps one test's changes out of the next.
std::map<int, std::string>& FixtureTexts() {
  static std::map<int, std::string> texts = DefaultTexts();
  return texts;
}

// The pointer leads into the map's own string, so it holds only until that entry is changed or
// removed or the map is reassigned. An unlisted number yields an empty text, not null.
const char* FixtureText(int number) {
  const auto found = FixtureTexts().find(number);
  return found != FixtureTexts().end() ? found->second.c_str() : "";
}

std::map<int, std::string> FixtureHelpTexts() {
  return {
      {0, "Everywhere\n@F1 Show the help\n@Quit Leave without saving"},
      {1, "Menu keys\n@Up,Down Move the bar\n@Enter Choose"},
      {2, "List keys\n@PgUp,PgDn Page"},
  };
}

// Builds a numbered text file in memory: a header of 11 bytes, an index of four bytes per number,
// then the texts, each ended by a zero byte. The numbers must not be negative, as they index the
// offsets directly.
std::vector<unsigned char> NumberedFileBytes(const std::map<int, std::string>& texts) {
  // The map is sorted, so its last key is the highest number, and the index also covers the gaps
  // below it. Texts 1 and 9 need 10 entries; an empty map still gets one.
  const int count = texts.empty() ? 1 : texts.rbegin()->first + 1;
  std::vector<unsigned char> bytes = {'T', 'E', 'S', 'T', 0x1A, 0, 0, 0, 0, 0, 0};
  const std::size_t indexStart = bytes.size();
  std::string body(1, '\0');  // offset of the shared empty text: right after the index
  // Offset 0 is the lone zero byte at the start of the body, so numbers without a text all read as
  // empty.
  std::vector<std::size_t> offsets(static_cast<std::size_t>(count), 0);
  for (const auto& [number, text] : texts) {
    offsets[static_cast<std::size_t>(number)] = body.size();
    body += text;
    body.push_back('\0');
  }
  const std::size_t indexSize = 4 * static_cast<std::size_t>(count);
  for (const std::size_t offset : offsets) {
    // Index values count from the start of the index, not of the file. For texts 1 "0x001" and 9
    // "0x300" the index takes 40 bytes, so the unused numbers get 40, number 1 gets 41 and number
    // 9 gets 47, because the first text fills six bytes with its terminator.
    const std::size_t value = indexSize + offset;
    // Written lowest byte first by shifting, so the result does not depend on the host's byte
    // order: 41 becomes 29 00 00 00 in hexadecimal.
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<unsigned char>(value >> shift));
  }
  bytes.insert(bytes.end(), body.begin(), body.end());
  EXPECT_EQ(bytes.size(), indexStart + indexSize + body.size());
  return bytes;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quentaro-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so pattern is the result. A failure is
  // recorded but does not stop the caller.
  if (mkdtemp(pattern.data()) == nullptr)
    ADD_FAILURE() << "no scratch directory";
  return pattern;
}

// ---------------------------------------------------------------------------------------------
// Fixtures.

int ToolkitTest::hookCalls_ = 0;
// -1 stands for a hook that has not run since SetUp.
int ToolkitTest::lastHookCode_ = -1;

void ToolkitTest::SetUp() {
  FixtureTexts() = DefaultTexts();
  scratch_ = ScratchDirectory();
  helpFile_ = scratch_ + "/SYS$HELP.HEP";
  errorFile_ = scratch_ + "/SYS$ERR.IDX";
  // Both files must exist before Start, which passes their paths to the toolkit.
  WriteFile(helpFile_, NumberedFileBytes(FixtureHelpTexts()));
  WriteFile(errorFile_, NumberedFileBytes({{0x001, "0x001"}, {0x009, "0x300"}}));
  hookCalls_ = 0;
  lastHookCode_ = -1;
  Start();
}

// May be called again within a test to get a screen of another size; the screens recorded so far
// go with the old display.
void ToolkitTest::Start(int rows, int cols) {
  // Must come before the display is replaced: the toolkit holds a bare pointer to it, and the
  // assignment below destroys the old one.
  toolkit::ToolkitEnd();
  display_ = std::make_unique<MemoryDisplay>(rows, cols);
  display_->KeepScreensAtKeyReads();
  toolkit::ToolkitEnvironment environment = MemoryScreenEnvironment(*display_, &FixtureText);
  environment.helpFile = helpFile_;
  environment.errorFile = errorFile_;
  environment.clock = &FixedClock;
  StartToolkit(std::move(environment), &CountHookCall);
}

void ToolkitTest::TearDown() {
  toolkit::ToolkitEnd();
  // The item lists, lead byte ranges and collating table are set back separately after the toolkit
  // has ended, so that a test that changed them does not affect the next one.
  toolkit::ReleaseAllItemLists();
  toolkit::SetLeadByteRanges({});
  toolkit::SetCollatingTable(&toolkit::CodePage437Collating());
  std::filesystem::remove_all(scratch_);
}

// Unlike ScreenTexts, this gives the ASCII form, so a text passed to Saw must spell frames with
// '+', '-' and '|' and cannot contain accented letters.
std::vector<std::string> ToolkitTest::Seen() const {
  std::vector<std::string> seen;
  for (const ScreenImage& image : display_->screensAtKeyReads())
    seen.push_back(Readable(image));
  return seen;
}

bool ToolkitTest::Saw(const std::string& text) const {
  const std::vector<std::string> seen = Seen();
  return std::any_of(seen.begin(), seen.end(),
                     [&](const std::string& screen) { return Shows(screen, text); });
}

void FormsFixture::SetUp() {
  FixtureTexts() = DefaultTexts();
  display_.KeepScreensAtKeyReads();
  StartToolkit(MemoryScreenEnvironment(display_, &FixtureText));
  // A failed assertion here keeps the test body from running, yet TearDown still runs, which is
  // why that checks whether the toolkit is running.
  ASSERT_TRUE(toolkit::ToolkitRunning());
  ASSERT_EQ(toolkit::PushItemList(), 1);
  toolkit::BeginItemList();
}

void FormsFixture::TearDown() {
  // A test may have ended the toolkit itself; the fields and the list pushed in SetUp are released
  // only while it still runs, and before it is ended.
  if (toolkit::ToolkitRunning()) {
    toolkit::FreeFormFields();
    toolkit::PopItemList();
  }
  toolkit::ToolkitEnd();
}

std::uint8_t FormsFixture::Highlight() {
  return toolkit::SchemeAttribute(0, toolkit::kAttrHighlight);
}

void BuiltFilesToolkitTest::SetUp() {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // The path of the running executable makes the search independent of the current directory. Both
  // message settings come before the start because, without a lookup function, the toolkit opens
  // its message file through this library.
  messages::SetLoadDirectory(self.c_str());
  messages::ConfigureMessageFiles(1, nullptr, 256);
  toolkit::ToolkitEnvironment environment = MemoryScreenEnvironment(display_);
  environment.helpFile.reset();
  environment.errorFile.reset();
  environment.clock = nullptr;
  StartToolkit(std::move(environment));
}

EveryWindowTaken::EveryWindowTaken() {
  // Tries as many windows as the toolkit can hold. Those already open make the last attempts fail,
  // which is expected: only handles that were really obtained are kept, so the destructor closes
  // no window of the test's own.
  for (int i = 0; i < toolkit::kMaxPortals; ++i) {
    const int handle = toolkit::OpenPortal(
        {.top = 0, .left = 0, .height = 3, .width = 3},
        {.saveUnder = false, .titleAttr = 1, .border = 0, .borderAttr = 1, .direct = false});
    if (handle >= 0)
      portals_.push_back(handle);
  }
}

EveryWindowTaken::~EveryWindowTaken() {
  // Closes in reverse order of opening, the newest window first.
  for (auto it = portals_.rbegin(); it != portals_.rend(); ++it)
    toolkit::ClosePortal(*it);
}

}  // namespace quentaro::test_support
