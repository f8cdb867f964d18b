/*
 * Gives the toolkit tests a run that is the same every time: fixed texts, files and clock go in,
 * and readable text comes out. SetUp fills the text map, writes the two numbered files and calls
 * Start, which hands them to the toolkit with a display in memory. A test queues keys by name,
 * then compares the present screen or those kept at key reads. The text map and the hook's
 * counters are global, so SetUp resets them before each fixture test.
 */
#include "toolkit_harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quentaro::toolkit::testing {

int ToolkitTest::hookCalls_ = 0;
int ToolkitTest::lastHookCode_ = -1;

namespace {

// Bytes are taken as code page 437: corners and tees, single or double, become +, so expected
// frames need only ASCII. A byte outside 0x20 to 0x7E without a case of its own, such as 0x82,
// becomes ?, which keeps one character per cell.
char ReadableByte(std::uint8_t b) {
  switch (b) {
    case 0xDA: case 0xBF: case 0xC0: case 0xD9: case 0xC3: case 0xB4:
    case 0xC9: case 0xBB: case 0xC8: case 0xBC: case 0xCC: case 0xB9:
      return '+';
    case 0xC4: return '-';
    case 0xCD: return '=';
    case 0xB3: case 0xBA: return '|';
    case 0x18: return '^';
    case 0x19: return 'v';
    default: return b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '?';
  }
}

}  // namespace

// Trailing blanks go, so an empty row equals "" and expected rows need no padding to the screen's
// width.
std::string ReadableRow(const ScreenImage& screen, int row) {
  std::string text;
  for (int col = 0; col < screen.cols(); ++col) text.push_back(ReadableByte(screen.cell(row, col).ch));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Readable(const ScreenImage& screen) {
  std::string text;
  for (int row = 0; row < screen.rows(); ++row) text += ReadableRow(screen, row) + "\n";
  return text;
}

std::vector<std::string> ReadableScreensSeen(const MemoryDisplay& screen) {
  std::vector<std::string> seen;
  for (const ScreenImage& image : screen.screensAtKeyReads()) seen.push_back(Readable(image));
  return seen;
}

bool AnySeenShows(const MemoryDisplay& screen, const std::string& text) {
  for (const ScreenImage& image : screen.screensAtKeyReads()) {
    if (Readable(image).find(text) != std::string::npos) return true;
  }
  return false;
}

std::map<int, std::string>& FixtureTexts() {
  static std::map<int, std::string> texts;
  return texts;
}

// The pointer reaches into the map's own string, so it holds only until that entry is changed or
// erased, or SetUp refills the map. An unknown number gives an empty text, not null.
const char* FixtureText(int number) {
  const auto found = FixtureTexts().find(number);
  return found != FixtureTexts().end() ? found->second.c_str() : "";
}

namespace {

std::map<int, std::string> DefaultTexts() {
  return {
      {28, "QUENTARO"},
      {31, "Alerts"},
      {32, "QUENTARO program"},
      {0x8000, "The window cannot be opened."},
      {0x8001, "The box does not fit on the screen."},
      {0x8004, "Too many lists are open."},
      {0x8008, "No memory for another item."},
      {0x8009, "No"},
      {0x800D, "Please wait..."},
      {0x800E, "Yes"},
      {0x80C6, "Too many colour schemes saved."},
      {0x80C7, "No colour scheme to restore."},
      {0x810F, "Toolkit error"},
      {0x8162, "The title is too long for the title line."},
      {0x81C4, "Quit without saving?"},
      {0x8300, "No memory for another choice list."},
      {0x8301, "Help"},
      {0x8302, "The help file cannot be read."},
      {0x8303, "No help for this screen."},
  };
}

std::time_t FixedClock() { return 1700000000; }

void Hook(int code);

}  // namespace

std::map<int, std::string> FixtureHelpTexts() {
  return {
      {0, "Everywhere\n@F1 Show the help\n@Quit Leave without saving"},
      {1, "Menu keys\n@Up,Down Move the bar\n@Enter Choose"},
      {2, "List keys\n@PgUp,PgDn Page"},
  };
}

// An 11-byte header, a 4-byte offset (low byte first) for each number from 0 to the highest, then
// the zero-ended texts. Offsets count from the start of the index. With texts 1 and 9 of five
// characters each, the index has 10 entries, 40 bytes: text 1 is at 40 + 1 = 41, text 9 at 40 + 7
// = 47, and the unused numbers point at the empty text at 40. Numbers must not be negative.
std::vector<unsigned char> NumberedFileBytes(const std::map<int, std::string>& texts) {
  const int count = texts.empty() ? 1 : texts.rbegin()->first + 1;
  std::vector<unsigned char> bytes = {'T', 'E', 'S', 'T', 0x1A, 0, 0, 0, 0, 0, 0};
  const std::size_t indexStart = bytes.size();
  std::string body(1, '\0');  // offset of the shared empty text: right after the index
  std::vector<std::size_t> offsets(static_cast<std::size_t>(count), 0);
  for (const auto& [number, text] : texts) {
    offsets[static_cast<std::size_t>(number)] = body.size();
    body += text;
    body.push_back('\0');
  }
  const std::size_t indexSize = 4 * static_cast<std::size_t>(count);
  for (const std::size_t offset : offsets) {
    const std::size_t value = indexSize + offset;
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
  }
  bytes.insert(bytes.end(), body.begin(), body.end());
  EXPECT_EQ(bytes.size(), indexStart + indexSize + body.size());
  return bytes;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quentaro-toolkit-XXXXXX").string();
  // mkdtemp writes the unique name into pattern itself, so pattern is the path to return; the
  // caller removes the directory.
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch directory";
  return pattern;
}

namespace {

struct KeyName {
  const char* name;
  Key key;
  std::uint8_t modifiers;
};

// The position in the table is the logical key code that PushLogicalKey indexes with: Esc is 0,
// Enter 7, F10 33. Moving an entry changes the key that is sent.
constexpr KeyName kKeyNames[] = {
    {"Esc", Key::kEscape, 0},          {"Alt F10", Key::kF10, kAlt},
    {"F7", Key::kF7, 0},               {"Backspace", Key::kBackspace, 0},
    {"Ins", Key::kInsert, 0},          {"Del", Key::kDelete, 0},
    {"F3", Key::kF3, 0},               {"Enter", Key::kEnter, 0},
    {"F1", Key::kF1, 0},               {"F5", Key::kF5, 0},
    {"Tab", Key::kTab, 0},             {"F9", Key::kF9, 0},
    {"Up", Key::kUp, 0},               {"Down", Key::kDown, 0},
    {"Left", Key::kLeft, 0},           {"Right", Key::kRight, 0},
    {"Ctrl PgUp", Key::kPageUp, kCtrl}, {"Ctrl PgDn", Key::kPageDown, kCtrl},
    {"Home", Key::kHome, 0},           {"End", Key::kEnd, 0},
    {"PgUp", Key::kPageUp, 0},         {"PgDn", Key::kPageDown, 0},
    {"Ctrl Left", Key::kLeft, kCtrl},  {"Ctrl Right", Key::kRight, kCtrl},
    {"Shift F1", Key::kF1, kShift},    {"F2", Key::kF2, 0},
    {"Shift F3", Key::kF3, kShift},    {"F4", Key::kF4, 0},
    {"Shift F5", Key::kF5, kShift},    {"F6", Key::kF6, 0},
    {"Shift F7", Key::kF7, kShift},    {"F8", Key::kF8, 0},
    {"Shift F9", Key::kF9, kShift},    {"F10", Key::kF10, 0},
};

}  // namespace

void PushLogicalKey(MemoryDisplay& screen, int logicalKey) {
  const KeyName& name = kKeyNames[logicalKey];
  screen.PushKey(name.key, name.modifiers);
}

// Only an exact match with a table name is sent as a key; anything else is typed, so a misspelt
// name arrives as characters.
void PushKeys(MemoryDisplay& screen, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    bool found = false;
    for (const KeyName& name : kKeyNames) {
      if (key == name.name) {
        screen.PushKey(name.key, name.modifiers);
        found = true;
        break;
      }
    }
    if (!found) screen.PushText(key);  // typed text
  }
}

namespace {

void Hook(int code) {
  ++ToolkitTest::hookCalls_;
  ToolkitTest::lastHookCode_ = code;
}

}  // namespace

void ToolkitTest::SetUp() {
  FixtureTexts() = DefaultTexts();
  scratch_ = ScratchDirectory();
  helpFile_ = scratch_ + "/SYS$HELP.HEP";
  errorFile_ = scratch_ + "/SYS$ERR.IDX";
  WriteFile(helpFile_, NumberedFileBytes(FixtureHelpTexts()));
  // An entry's text names the message to show for that error: entry 9 leads error 0x8009 to
  // message 0x8300.
  WriteFile(errorFile_, NumberedFileBytes({{0x001, "0x001"}, {0x009, "0x300"}}));
  hookCalls_ = 0;
  lastHookCode_ = -1;
  Start();
}

void ToolkitTest::Start(int rows, int cols) {
  // The old run has to end while its display still exists; the next line destroys that display.
  ToolkitEnd();
  display_ = std::make_unique<MemoryDisplay>(rows, cols);
  display_->KeepScreensAtKeyReads();
  ToolkitEnvironment environment = test_support::MemoryScreenEnvironment(*display_, &FixtureText);
  environment.helpFile = helpFile_;
  environment.errorFile = errorFile_;
  environment.clock = &FixedClock;
  test_support::StartToolkit(std::move(environment), &Hook);
}

void ToolkitTest::TearDown() {
  ToolkitEnd();
  // These settings live outside the fixture object, so a change made by one test would carry over
  // into the next.
  ReleaseAllItemLists();
  SetLeadByteRanges({});
  SetCollatingTable(&CodePage437Collating());
  std::filesystem::remove_all(scratch_);
}

}  // namespace quentaro::toolkit::testing
