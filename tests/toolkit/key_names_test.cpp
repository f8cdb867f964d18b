/*
 * Checks the translation between written key names and PhysicalKey values, and between logical key
 * codes and their names. Each accepted spelling is parsed, then printed in two forms: a short one
 * for files, which must parse back to the same key, and a longer one for help. Refused names must
 * leave the caller's key untouched.
 */
#include <gtest/gtest.h>

#include "toolkit/platform/key_names.h"
#include "toolkit/platform/logical_keys.h"
#include "toolkit/platform_printers.h"

namespace quentaro::toolkit {
namespace {

struct NameCase {
  const char* written;  // what a file or script says
  PhysicalKey key;
  const char* fileName;  // how KeyFileName writes it back
  const char* helpName;  // how KeyName shows it
};

PhysicalKey K(Key key, std::uint8_t modifiers = 0, std::uint16_t value = 0) {
  return PhysicalKey{key, modifiers, value};
}
// Meant for ASCII characters: where char is signed, byte 0x82 would widen to 0xFF82, so the é case
// builds its key directly.
PhysicalKey Char(std::uint8_t modifiers, char c) {
  return PhysicalKey{Key::kCharacter, modifiers, static_cast<std::uint16_t>(c)};
}

TEST(KeyNames, NamesParseAndPrintBothWays) {
  // Several spellings may lead to one key, but each key has one file name: S-C-F1 is written back
  // as C-S-F1. Letters are stored in lower case and shown as capitals in help. In "M--" the second
  // dash is the character itself.
  const NameCase cases[] = {
      {"F10", K(Key::kF10), "F10", "F10"},
      {"f10", K(Key::kF10), "F10", "F10"},
      {"S-F1", K(Key::kF1, kShift), "S-F1", "Shift-F1"},
      {"Shift-F9", K(Key::kF9, kShift), "S-F9", "Shift-F9"},
      {"M-F10", K(Key::kF10, kAlt), "M-F10", "Alt-F10"},
      {"Alt-F10", K(Key::kF10, kAlt), "M-F10", "Alt-F10"},
      {"C-PgUp", K(Key::kPageUp, kCtrl), "C-PgUp", "Ctrl-PgUp"},
      {"ctrl-pagedown", K(Key::kPageDown, kCtrl), "C-PgDn", "Ctrl-PgDn"},
      {"C-Left", K(Key::kLeft, kCtrl), "C-Left", "Ctrl-Left"},
      {"C-S-F1", K(Key::kF1, kCtrl | kShift), "C-S-F1", "Ctrl-Shift-F1"},
      {"S-C-F1", K(Key::kF1, kCtrl | kShift), "C-S-F1", "Ctrl-Shift-F1"},
      {"Esc", K(Key::kEscape), "Esc", "Esc"},
      {"Escape", K(Key::kEscape), "Esc", "Esc"},
      {"Return", K(Key::kEnter), "Enter", "Enter"},
      {"BS", K(Key::kBackspace), "Backspace", "Backspace"},
      {"Insert", K(Key::kInsert), "Ins", "Ins"},
      {"Del", K(Key::kDelete), "Del", "Del"},
      {"M-0", Char(kAlt, '0'), "M-0", "Alt-0"},
      {"M-1", Char(kAlt, '1'), "M-1", "Alt-1"},
      {"M-<", Char(kAlt, '<'), "M-<", "Alt-<"},
      {"M->", Char(kAlt, '>'), "M->", "Alt->"},
      {"M-b", Char(kAlt, 'b'), "M-b", "Alt-B"},
      {"M-B", Char(kAlt, 'b'), "M-b", "Alt-B"},
      {"Alt-x", Char(kAlt, 'x'), "M-x", "Alt-X"},
      {"M--", Char(kAlt, '-'), "M--", "Alt--"},
      {"M-Space", Char(kAlt, ' '), "M-Space", "Alt-Space"},
      {"M-é", PhysicalKey{Key::kCharacter, kAlt, 0x82}, "M-é", "Alt-\x82"},
      {"C-q", Char(kCtrl, 'q'), "C-q", "Ctrl-Q"},
      {"C-M-q", Char(kCtrl | kAlt, 'q'), "C-M-q", "Ctrl-Alt-Q"},
  };
  for (const NameCase& c : cases) {
    PhysicalKey parsed;
    // The checks below read the parsed key, so a refused name ends the test here.
    ASSERT_TRUE(ParseKeyName(c.written, parsed)) << c.written;
    EXPECT_EQ(parsed, c.key) << c.written;
    EXPECT_EQ(KeyFileName(parsed), c.fileName) << c.written;
    EXPECT_EQ(KeyName(parsed), c.helpName) << c.written;
    PhysicalKey again;
    ASSERT_TRUE(ParseKeyName(KeyFileName(parsed), again)) << KeyFileName(parsed);
    EXPECT_EQ(again, parsed) << c.written;
  }
}

TEST(KeyNames, NamesOfNoKeyThisToolkitReceivesAreRefused) {
  // Ctrl with h, i, j, m or [ gives the bytes 8, 9, 10, 13 and 27, which a terminal also sends for
  // Backspace, Tab, Enter and Escape. A repeated modifier, a bare character and Shift with a
  // character are refused too, as is 0xC3, only the first half of é in UTF-8.
  const char* cases[] = {
      "",    "F13", "F0",  "PgUpp", "M-",  "C-",   "M-M-x", "a",    "S-a",    "M-S-a",    "C-h",
      "C-m", "C-j", "C-i", "C-[",   "C-1", "M-ab", "M-€",   "Ctrl", "M-\x01", "Hyper-F1", "M-\xC3",
  };
  for (const char* name : cases) {
    // Starting from F5 rather than an empty key makes a partial write by a failed parse visible.
    PhysicalKey key{Key::kF5, 0, 0};
    EXPECT_FALSE(ParseKeyName(name, key)) << '"' << name << '"';
    EXPECT_EQ(key, (PhysicalKey{Key::kF5, 0, 0})) << "a refused name changed the key: " << name;
  }
}

TEST(KeyNames, LogicalKeysHaveNamesAndNumbers) {
  for (int code = 0; code < kLogicalKeyCount; ++code) {
    const char* name = LogicalKeyName(code);
    ASSERT_NE(name, nullptr) << code;
    EXPECT_EQ(ParseLogicalKeyName(name), code) << name;
    EXPECT_EQ(ParseLogicalKeyName(std::to_string(code)), code);
  }
  EXPECT_EQ(ParseLogicalKeyName("ctrlpgup"), kKeyCtrlPgUp);
  EXPECT_EQ(ParseLogicalKeyName("Help"), kKeyHelp);
  EXPECT_EQ(ParseLogicalKeyName("F1"), kKeyHelp);
  EXPECT_EQ(ParseLogicalKeyName("AltF10"), kKeyQuit);
  // The loop demands a name for each code below kLogicalKeyCount, while 34 must have none, so a
  // new key with code 34 means changing these lines.
  EXPECT_EQ(ParseLogicalKeyName("34"), -1);
  EXPECT_EQ(ParseLogicalKeyName("-1"), -1);
  EXPECT_EQ(ParseLogicalKeyName("F11"), -1);
  EXPECT_EQ(LogicalKeyName(34), nullptr);
  EXPECT_EQ(LogicalKeyName(-1), nullptr);
}

}  // namespace
}  // namespace quentaro::toolkit
