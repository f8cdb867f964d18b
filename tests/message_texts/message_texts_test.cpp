// Properties of the built message files that the program relies on beyond their wording: which
// numbers must hold a text, texts that are compared with each other, file-name extensions, the
// allowed-character sets and the defaults typed under them, and texts whose length decides
// where something is drawn.
//
// The files are the ones the build produced in share/quentaro, read through the messages
// library exactly as the program reads them (whole-file mode, the program's file in slot 1,
// the toolkit's in slot 0).

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "messages/message_files.h"

namespace quentaro::messages {
namespace {

constexpr int kToolkit = 0x8000;

std::string Text(int number) { return GetMessage(number); }
int Length(int number) { return static_cast<int>(Text(number).size()); }

std::string Shown(int number) {
  char label[16];
  if (number >= kToolkit) {
    std::snprintf(label, sizeof label, "0x%04X", static_cast<unsigned>(number));
  } else {
    std::snprintf(label, sizeof label, "%d", number);
  }
  return std::string("message ") + label + " \"" + Text(number) + "\"";
}

class BuiltMessageFiles : public testing::Environment {
 public:
  void SetUp() override {
    const std::filesystem::path binDir = QUENTARO_TEST_BIN_DIR;
    const std::filesystem::path dataDir = QUENTARO_TEST_DATA_DIR;
    SetLoadDirectory((binDir / "message_texts_test").string().c_str());
    ConfigureMessageFiles(1, nullptr, 256);
    Open(1, dataDir / "dorakmsg.msg");
    Open(0, dataDir / "SYS$MSG.MSG");
  }
  void TearDown() override { CloseMessageFiles(); }

 private:
  static void Open(int slot, const std::filesystem::path& file) {
    std::string error;
    ASSERT_EQ(OpenMessageFile(slot, file.string().c_str(), &error), slot)
        << file << " did not load: " << error;
  }
};

[[maybe_unused]] testing::Environment* const kBuiltFiles =
    testing::AddGlobalTestEnvironment(new BuiltMessageFiles);

// ---------------------------------------------------------------------------------------------
// Every number a screen, the report or the toolkit uses holds a text.

struct Screen {
  const char* name;
  std::vector<int> numbers;
};

const std::vector<Screen>& ScreensAndTheirNumbers() {
  static const std::vector<Screen> screens = {
      {"file names", {0, 5, 18, 181, 212}},
      {"title line", {28, 31, 32}},
      {"header line", {19, 45, 122, 14}},
      {"error and input boxes", {1, 86, 88, 92, 57, 230}},
      {"start-up and reading", {108, 110, 95, 96, 255}},
      {"batch commands", {250}},
      {"files on disk", {300, 301, 302, 303, 304, 305, 306, 307, 308, 309}},
      {"main menu", {25, 23, 24, 215}},
      {"leaving and saving", {17, 16, 15, 20, 209, 237, 4, 89, 90, 234, 235, 91, 87}},
      {"key-help line", {97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 187}},
      {"alert list and identification", {11, 27, 29, 2, 7, 109, 246, 211, 231}},
      {"alert editor menu",
       {33,  160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 171, 172, 173, 174, 175,
        176, 177, 178, 179, 180, 182, 183, 185, 195, 196, 197, 198, 232, 93,  94,  170,
        6,   34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  186}},
      {"generic alert data", {34, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 59, 211, 206, 203,
                              202}},
      {"code-point grids", {35, 37, 38, 39, 40, 58, 60, 61, 63, 56, 59, 233, 6, 202, 203, 211}},
      {"code point details", {63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 78, 77, 204,
                              247}},
      {"detailed data element", {63, 85, 65, 66, 67, 76, 79, 42, 81, 68, 78, 69, 72, 74, 75, 82,
                                 83, 84, 77, 56, 30, 209, 204, 202, 201, 208}},
      {"detailed data", {111, 112, 6}},
      {"self-defining text", {43, 199, 248, 249, 115, 245, 239, 116, 118, 119, 120, 121, 117,
                              114, 62, 240, 206, 208}},
      {"hierarchy and resource list", {41, 123, 124, 242, 243, 125, 131, 126, 127, 128, 129,
                                       130, 200, 56, 236, 207, 202, 6}},
      {"product set", {36, 133, 142, 143, 136, 210, 132, 137, 138, 139, 140, 141}},
      {"product identifiers", {134, 135, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154,
                               155, 156, 157, 158, 159, 30, 209, 205, 203, 201, 207, 62, 6}},
      {"additional subvectors", {186, 144, 145, 191, 189, 241, 193, 82, 188, 244, 184, 190, 192,
                                 194, 85, 56, 30, 211, 202, 201, 238, 6}},
      {"report", {19,  214, 27,  29,  2,   34,  46,  47,  36,  132, 137, 219, 217, 148, 151,
                  149, 150, 218, 152, 220, 153, 221, 155, 222, 157, 158, 159, 35,  37,  38,
                  39,  40,  60,  61,  64,  216, 65,  66,  67,  81,  79,  76,  42,  59,  112,
                  43,  226, 227, 229, 228, 186, 193, 241, 82,  244, 188, 85,  190, 194, 192,
                  41,  223, 225, 123, 126, 128, 129, 130, 127, 224, 124, 213}},
      {"toolkit",
       {kToolkit + 0x000, kToolkit + 0x001, kToolkit + 0x004, kToolkit + 0x006, kToolkit + 0x008,
        kToolkit + 0x009, kToolkit + 0x00D, kToolkit + 0x00E, kToolkit + 0x04F, kToolkit + 0x050,
        kToolkit + 0x051, kToolkit + 0x052, kToolkit + 0x053, kToolkit + 0x054, kToolkit + 0x058,
        kToolkit + 0x079, kToolkit + 0x0C6, kToolkit + 0x0C7, kToolkit + 0x109, kToolkit + 0x10F,
        kToolkit + 0x162, kToolkit + 0x185, kToolkit + 0x1C4, kToolkit + 0x300, kToolkit + 0x301,
        kToolkit + 0x302, kToolkit + 0x303, kToolkit + 0x3F0}},
  };
  return screens;
}

TEST(MessageTexts, EveryNumberInUseHoldsAText) {
  for (const Screen& screen : ScreensAndTheirNumbers()) {
    for (int number : screen.numbers) {
      EXPECT_FALSE(Text(number).empty()) << screen.name << ": " << Shown(number) << " is empty";
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Texts that are compared with each other.

// The alert editor menu finds an item's part by comparing its text with these messages, pair by
// pair, and the hierarchy menu goes through the same table after them; identification (185) is
// whatever matches none. So any two equal texts send the operator to the wrong editor.
TEST(MessageTexts, MenuItemTextsAreAllDifferent) {
  const std::vector<int> items = {172, 160, 175, 161, 176, 162, 179, 163, 174, 164, 171, 165,
                                  178, 166, 173, 167, 180, 168, 177, 169, 183, 182, 185,
                                  123, 242, 124, 243};
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      EXPECT_NE(Text(items[i]), Text(items[j])) << Shown(items[i]) << " and " << Shown(items[j]);
    }
  }
}

char Capital(char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); }

// The report question tells No from Yes by text; Yes/No fields and menus select by first letter.
TEST(MessageTexts, YesAndNoDifferFromTheFirstLetter) {
  for (auto [yes, no] : {std::pair{234, 235}, std::pair{kToolkit + 0x00E, kToolkit + 0x009}}) {
    ASSERT_FALSE(Text(yes).empty() || Text(no).empty()) << Shown(yes) << ", " << Shown(no);
    EXPECT_NE(Capital(Text(yes)[0]), Capital(Text(no)[0])) << Shown(yes) << ", " << Shown(no);
  }
}

// ---------------------------------------------------------------------------------------------
// File names.

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), Capital);
  return text;
}

TEST(MessageTexts, ExtensionsAreTheAgreedOnes) {
  struct Case {
    int number;
    const char* extension;
  };
  const Case cases[] = {{18, ".adf"}, {0, ".bak"}, {181, ".bk2"}, {212, ".rpt"}};
  for (const Case& c : cases) {
    const std::string text = Text(c.number);
    EXPECT_EQ(text, c.extension) << Shown(c.number);
    // A dot and at most four more characters: copied into names five bytes at a time.
    EXPECT_EQ(text.rfind('.'), 0u) << Shown(c.number);
    EXPECT_TRUE(text.size() >= 2 && text.size() <= 5) << Shown(c.number);
    EXPECT_EQ(text.find_first_of("/\\ "), std::string::npos) << Shown(c.number);
  }
  // Names are compared through the country's collating table, which ignores letter case: the
  // backup extension equal to the working one would refuse every name.
  for (const Case& a : cases) {
    for (const Case& b : cases) {
      if (a.number < b.number) {
        EXPECT_NE(Upper(Text(a.number)), Upper(Text(b.number)))
            << Shown(a.number) << " and " << Shown(b.number);
      }
    }
  }
}

// The name check of start-up and saving for single-byte names: the position at which the
// extension begins (the end when there is none), or npos for a refused name.
std::size_t ExtensionPosition(const std::string& name) {
  if (name.empty()) return std::string::npos;
  if (name[0] == '.' && name.find_first_of("/\\") == std::string::npos) return std::string::npos;
  const std::size_t found = name.find_last_of("./\\");
  if (found == std::string::npos || name[found] != '.') return name.size();
  if (found > 0 && std::string_view("./\\").find(name[found - 1]) != std::string_view::npos) {
    return std::string::npos;
  }
  return found;
}

TEST(MessageTexts, DefaultFileNameIsAValidAlertFileName) {
  const std::string name = Text(5);
  EXPECT_EQ(name, "untitled.adf");
  const std::size_t extension = ExtensionPosition(name);
  ASSERT_NE(extension, std::string::npos) << Shown(5) << " is refused by the name check";
  EXPECT_EQ(name.substr(extension), Text(18)) << Shown(5) << " must keep its extension";
  EXPECT_NE(Upper(name.substr(extension)), Upper(Text(0))) << Shown(5);
  EXPECT_LE(name.size(), 49u) << Shown(5) << " does not fit the working file name";
}

// ---------------------------------------------------------------------------------------------
// Allowed-character sets.

using CharacterSet = std::bitset<256>;

unsigned char ByteAt(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// How a text field reads a set: "x..y" is a range, a set that ends in "x.." allows x upwards.
CharacterSet ReadAsRanges(std::string_view set) {
  CharacterSet allowed;
  std::size_t i = 0;
  while (i < set.size()) {
    const unsigned first = ByteAt(set, i);
    if (i + 2 >= set.size() || set.substr(i + 1, 2) != "..") {
      allowed.set(first);
      i += 1;
    } else if (i + 3 < set.size()) {
      for (unsigned ch = first; ch <= ByteAt(set, i + 3); ++ch) allowed.set(ch);
      i += 4;
    } else {
      for (unsigned ch = first; ch <= 0xFFu; ++ch) allowed.set(ch);
      i += 3;
    }
  }
  return allowed;
}

// How the checks after a form read it: each character looked up in the text as it stands.
CharacterSet ReadLiterally(std::string_view set) {
  CharacterSet allowed;
  for (std::size_t i = 0; i < set.size(); ++i) allowed.set(ByteAt(set, i));
  return allowed;
}

std::string Printable(std::string_view characters) {
  std::string shown;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const unsigned char ch = ByteAt(characters, i);
    if (ch >= 0x20 && ch < 0x7F) {
      shown += static_cast<char>(ch);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", ch);
      shown += escaped;
    }
  }
  return shown;
}

std::string Range(char first, char last) {
  std::string characters;
  for (char ch = first; ch <= last; ++ch) characters += ch;
  return characters;
}

std::string PrintableAscii() { return Range(' ', '~'); }

struct SetCase {
  int number;
  const char* use;
  std::string accepts;
  std::string refuses;
};

const std::vector<SetCase>& AllowedSets() {
  static const std::vector<SetCase> sets = {
      {56, "hexadecimal digits", Range('0', '9') + Range('A', 'F'), "Ga g-."},
      {30, "a decimal number (numbers apart by blanks, a sign)", Range('0', '9') + " -",
       "Aa.x\t"},
      {77, "a product index of three bits", Range('0', '7'), "89-A "},
      {209, "character data and file names", PrintableAscii(), "\t\r\n\x7F\x01"},
      {114, "self-defining text", PrintableAscii(), "\t\r\n\x7F"},
      {200, "hierarchy and resource names", Range('A', 'Z') + Range('0', '9') + "$#@",
       " .-a/"},
      {205, "product common names", Range('A', 'Z') + Range('a', 'z') + Range('0', '9') + " .-/",
       "\t\r\n\x7F"},
      {239, "the three-character value", Range('A', 'Z'), "a1 -"},
  };
  return sets;
}

std::string Members(const CharacterSet& set) {
  std::string members;
  for (unsigned ch = 0; ch < 256; ++ch) {
    if (set.test(ch)) members += static_cast<char>(ch);
  }
  return Printable(members);
}

TEST(MessageTexts, AllowedSetsReadTheSameAsRangesAndLiterally) {
  for (const SetCase& set : AllowedSets()) {
    const CharacterSet inField = ReadAsRanges(Text(set.number));
    const CharacterSet inCheck = ReadLiterally(Text(set.number));
    EXPECT_TRUE(inField == inCheck) << Shown(set.number) << " (" << set.use << ")"
                                << "\n  a field allows only:  \"" << Members(inField & ~inCheck)
                                << "\"\n  a check allows only:  \"" << Members(inCheck & ~inField)
                                << "\"";
  }
}

TEST(MessageTexts, AllowedSetsAcceptAndRefuseWhatTheyShould) {
  for (const SetCase& set : AllowedSets()) {
    const CharacterSet allowed = ReadAsRanges(Text(set.number));
    for (std::size_t i = 0; i < set.accepts.size(); ++i) {
      EXPECT_TRUE(allowed.test(ByteAt(set.accepts, i)))
          << Shown(set.number) << " (" << set.use << ") refuses '"
          << Printable(set.accepts.substr(i, 1)) << "'";
    }
    for (std::size_t i = 0; i < set.refuses.size(); ++i) {
      EXPECT_FALSE(allowed.test(ByteAt(set.refuses, i)))
          << Shown(set.number) << " (" << set.use << ") allows '"
          << Printable(set.refuses.substr(i, 1)) << "'";
    }
  }
}

bool AllAllowed(const std::string& text, int setNumber) {
  const CharacterSet allowed = ReadAsRanges(Text(setNumber));
  return std::all_of(text.begin(), text.end(),
                     [&](char ch) { return allowed.test(static_cast<unsigned char>(ch)); });
}

// Defaults that the editors copy into fields checked against these sets.
TEST(MessageTexts, DefaultsAreValidWhereTheyAreTyped) {
  struct Case {
    int number;
    std::size_t length;
    int set;
  };
  const Case cases[] = {{248, 4, 56}, {249, 4, 56}, {245, 3, 239}};
  for (const Case& c : cases) {
    EXPECT_EQ(Text(c.number).size(), c.length) << Shown(c.number);
    EXPECT_TRUE(AllAllowed(Text(c.number), c.set))
        << Shown(c.number) << " against " << Shown(c.set);
  }
  EXPECT_TRUE(AllAllowed(Text(5), 209)) << Shown(5) << " against " << Shown(209);
}

// The placeholder marks an empty code-point place; the grid skips every text that contains it,
// so it must be whole in a four-character field and never part of a code the operator can type.
TEST(MessageTexts, PlaceholderIsFourCharactersNoCodeCanHold) {
  const std::string placeholder = Text(59);
  EXPECT_EQ(placeholder.size(), 4u) << Shown(59);
  const CharacterSet hex = ReadAsRanges(Text(56));
  for (char ch : placeholder) {
    EXPECT_FALSE(hex.test(static_cast<unsigned char>(ch))) << Shown(59) << " against " << Shown(56);
  }
}

TEST(MessageTexts, FillCharacterIsABlank) {
  ASSERT_FALSE(Text(1).empty()) << Shown(1);
  EXPECT_EQ(Text(1)[0], ' ') << Shown(1);
}

// ---------------------------------------------------------------------------------------------
// The key-help line: message 97 at column 1, then each entry of the flags two columns after 97
// and one blank after the entry before, on a line of 80 columns.

struct KeyHelpEntry {
  unsigned flag;
  int message;
};
constexpr KeyHelpEntry kKeyHelpOrder[] = {
    {0x001, 98},  {0x008, 99},  {0x002, 100}, {0x004, 101}, {0x010, 102}, {0x020, 103},
    {0x100, 104}, {0x200, 105}, {0x040, 106}, {0x080, 107}, {0x400, 187},
};

std::string KeyHelpLine(unsigned flags) {
  std::string line = " " + Text(97);
  std::size_t column = line.size() + 2;
  for (const KeyHelpEntry& entry : kKeyHelpOrder) {
    if ((flags & entry.flag) == 0) continue;
    line.resize(column, ' ');
    line += Text(entry.message);
    column = line.size() + 1;
  }
  return line;
}

TEST(MessageTexts, KeyHelpLinesFitTheScreenWidth) {
  struct Case {
    const char* screen;
    unsigned flags;
  };
  const Case cases[] = {
      {"menus and forms", 201},
      {"alert list, browsing several entries", 255},
      {"file-name forms, code point pop-up", 9},
      {"count windows", 11},
      {"hierarchy entry form, no entries", 3},
      {"hierarchy menu", 203},
      {"hierarchy entry pending", 205},
      {"browsing one entry", 207},
      {"product identifier forms", 247},
      {"product identifier form, one identifier", 199},
      {"subfield form, several subfields", 249},
      {"detail chain, several elements", 0xF9},
      {"product index form", 0x3C9},
      {"probable causes grid", 0x3CD},
      {"cause grids", 0x3CF},
      {"alert editor menu", 0x4CD},
  };
  for (const Case& c : cases) {
    const std::string line = KeyHelpLine(c.flags);
    EXPECT_LE(line.size(), 80u) << c.screen << " (flags 0x" << std::hex << c.flags << "):\n"
                                << "|" << line << "|";
  }
}

// ---------------------------------------------------------------------------------------------
// Texts whose length decides where something is drawn.

int Longest(std::initializer_list<int> numbers) {
  int longest = 0;
  for (int number : numbers) longest = std::max(longest, Length(number));
  return longest;
}

int Shortest(std::initializer_list<int> numbers) {
  int shortest = Length(*numbers.begin());
  for (int number : numbers) shortest = std::min(shortest, Length(number));
  return shortest;
}

TEST(MessageTexts, TextsFitWhereTheyAreDrawn) {
  struct Fit {
    const char* what;
    int needs;
    int room;
  };
  const int feEntryWidth = Length(144) + Length(145) + 12;
  const int feSubfieldWidth = Length(85) + Length(189) + 12;
  const int formats = Longest({82, 188, 244});
  const int yesNo = Longest({234, 235});
  const Fit fits[] = {
      {"title and subtitle on the 36 bytes of the title line", Length(28) + 2 + Length(31), 36},
      {"program identifier (eight characters are kept)", Length(32), 8},
      {"definition line: label 45 and two names inside the header line",
       1 + Length(45) + 1 + 64, 78},
      {"clearing the definition line (14) covers what 45 and the names took",
       Length(45) + 65, Length(14) + 33},
      {"clearing the definition line (14) stays inside the header line", 1 + Length(14) + 33,
       78},
      {"list heading 27 before the heading at column 19", 2 + Length(27), 19},
      {"list heading 29 before the heading at column 36", 19 + Length(29), 36},
      {"list heading 2 inside the heading window", 36 + Length(2), 78},
      {"cause grid: five fields of a row inside a form of 61 + 4 columns", 25, Length(61) + 2},
      {"cause grid form on the screen", 5 + Length(61) + 4, 80},
      {"pop-up label 63 inside the narrowest code point pop-up (title + 4 wide)",
       1 + Length(63), Shortest({35, 37, 38, 39, 40}) + 2},
      {"overwrite question: first line", 1 + Length(89), 37},
      {"overwrite question: label and Yes/No field", Length(90) + 2 + yesNo, 37},
      {"file-name form title", Length(20), 37},
      {"report question: No and Yes inside a list as wide as 215", yesNo, Length(215)},
      {"self-defining text: label 199 and the ID 248", Length(199) + 2 + Length(248), 34},
      {"self-defining text: label 115 and its field", Length(115) + 2 + 3, 34},
      {"self-defining text: label 116 and its choices",
       Length(116) + 2 + Longest({118, 119, 120, 121}), 34},
      {"detailed data count window: title 112", Length(112), Length(111) + 1 + 4},
      {"product set count window: title 133", Length(133), Longest({142, 143, 136}) + 6},
      {"alert editor legend on one row",
       1 + Length(195) + Length(196) + Length(197) + Length(198) + 3 * 2, 80},
      {"additional subvector form: title 186", Length(186), feEntryWidth - 2},
      {"additional subvector form: key label and field", 1 + Length(191) + 1 + 2,
       feEntryWidth - 2},
      {"additional subvector form: subfield label and count", 1 + Length(189) + 1 + 2,
       feEntryWidth - 2},
      {"additional subvector form: format choices", 2 + formats, feEntryWidth - 2},
      {"subfield form: title 184", Length(184), feSubfieldWidth - 2},
      {"subfield form: key label and field", 1 + Length(190) + 1 + 2, feSubfieldWidth - 2},
      {"subfield form: format choices", 2 + formats, feSubfieldWidth - 2},
      {"busy box on the screen", Length(kToolkit + 0x00D) + 4, 80},
  };
  for (const Fit& fit : fits) {
    EXPECT_LE(fit.needs, fit.room) << fit.what;
  }
}

TEST(MessageTexts, ContextTitlesAreNotCut) {
  for (int number : {34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 186, 109, 132, 123, 124}) {
    EXPECT_LE(Length(number), 30) << Shown(number) << " is cut at 30 characters";
  }
}

// The error box is as wide as its text + 4 and must fit the screen.
TEST(MessageTexts, ErrorBoxTextsFitTheScreen) {
  for (int number : {4, 87, 91, 92, 93, 94, 95, 96, 108, 110, 170, 213, 230, 232, 237}) {
    EXPECT_LE(Length(number) + 4, 80) << Shown(number);
  }
}

}  // namespace
}  // namespace quentaro::messages
