/*
 * Drives a LineEditor, which edits a copy of a field's text, and checks the copy, the cursor and
 * the outcome it reports for a key. A table of cases goes through Feed, which turns each step into
 * Command or Type calls and keeps the last outcome. Separate tests cover reverting, text longer
 * than the field and double-byte characters, where calls are made directly if a character must
 * arrive whole. A random run closes the set by checking the limits after every key.
 */
#include "toolkit/forms/line_editor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor_steps.h"

namespace quentaro::toolkit {
namespace {

using testing::K;
using testing::LogicalKeyName;
using testing::Step;
using testing::T;
using Outcome = LineEditor::Outcome;
using Start = LineEditor::Start;

// Gives outcomes readable names, so that a failed comparison prints "beep" or "end" and not a bare
// enumerator value.
const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::kEdited:
      return "edited";
    case Outcome::kIgnored:
      return "ignored";
    case Outcome::kBeep:
      return "beep";
    case Outcome::kAskRevert:
      return "ask revert";
    case Outcome::kEnd:
      return "end";
    case Outcome::kEndQuiet:
      return "end quietly";
  }
  // Reached only by a value outside the enumerators above; the switch has no default, so compilers
  // that check switches can point out an enumerator added later.
  return "?";
}

// Feeds the steps to the editor; returns the outcome of the last key.
Outcome Feed(LineEditor& editor, const std::vector<Step>& steps) {
  // An empty step list returns this value, which is why the cases without keys expect kIgnored.
  Outcome last = Outcome::kIgnored;
  for (const Step& step : steps) {
    // A key of zero or more marks a command step, so its text is not looked at; a negative key
    // marks a step of typed text.
    if (step.key >= 0) {
      last = editor.Command(step.key);
      continue;
    }
    // Typing goes byte by byte, so only the last byte decides the result: "ABCD" into a width of 3
    // gives three edits and then a beep, and the beep is returned. A double-byte character would
    // be split here, so the tests for those call Type themselves.
    for (const char ch : step.text)
      last = editor.Type(std::string(1, ch));
  }
  return last;
}

// One row of the table: the editor's starting state, the keys to feed it and what must be true
// afterwards. The rows are filled in by position, so a member added or moved here shifts the
// values of every row.
struct EditCase {
  const char* what;
  // The text of the field itself. It stays the reference for Escape and Revert however the copy
  // starts or changes.
  const char* fieldText;
  // The limit of the copy in bytes. A longer field text starts cut to it: "ABCDEFG" with 4 starts
  // as "ABCD", cursor at 4.
  int width;
  const char* allowed;
  // kWithText starts with the field text and the cursor at its end; kEmpty starts with nothing. An
  // empty start over "ABC" already counts as a difference, so Escape as the first key asks before
  // reverting.
  Start start;
  std::vector<Step> steps;
  std::string text;    // the copy afterwards
  std::size_t cursor;  // the cursor afterwards
  // Earlier outcomes are not checked. Typing "A B" where only "A..Z" is allowed drops the blank,
  // yet the row expects kEdited because B came last.
  Outcome last;        // the outcome of the last key
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a case
// would be shown as a dump of its raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

// Holds no state of its own; it exists to hand an EditCase to the parameterized test below.
class LineEditorTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditorTest, KeysGiveTheCopyCursorAndOutcome) {
  const EditCase& c = GetParam();
  const AllowedCharacters allowed(c.allowed);
  LineEditor editor(c.fieldText, c.width, allowed, c.start);
  const Outcome last = Feed(editor, c.steps);
  // The key script goes into each message, so that a failure can be replayed by hand from the
  // output alone.
  const std::string script = testing::ScriptName(c.steps);
  EXPECT_EQ(editor.text(), c.text) << c.what << ": " << script;
  EXPECT_EQ(editor.cursor(), c.cursor) << c.what << ": " << script;
  // Making one side a std::string compares the characters; two plain char pointers would be
  // compared by address.
  EXPECT_EQ(OutcomeName(last), std::string(OutcomeName(c.last))) << c.what << ": " << script;
}

// Two ranges written without a separator. Under this set a typed "a" is stored as "A", while "g"
// has no allowed form and is ignored.
constexpr const char* kHex = "0..9A..F";
// A range from the blank with no upper end written. The cases rely on it to take blanks, capitals
// and small letters as they are, so "x" stays "x".
constexpr const char* kAny = " ..";

// Each row becomes a test of its own. Cursors are offsets from 0: in "ONE TWO  SIX" the words
// begin at 0, 4 and 9, so Home and two Ctrl Right stop at 9, past both blanks. F9 switches what
// Left and Right do: after one F9, Left reports kEnd with the cursor still at 3, and after two it
// moves to 2 again. Escape compares the copy with the field text and not the history of keys, so
// typing D and deleting it ends quietly.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorTest,
    ::testing::Values(
        // How the editing starts.
        EditCase{"Enter keeps the text, cursor at its end",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {},
                 "ABC",
                 3,
                 Outcome::kIgnored},
        EditCase{"a typed character replaces the text",
                 "ABC",
                 8,
                 kAny,
                 Start::kEmpty,
                 {T("x")},
                 "x",
                 1,
                 Outcome::kEdited},
        EditCase{"Del starts with an empty copy",
                 "ABC",
                 8,
                 kAny,
                 Start::kEmpty,
                 {},
                 "",
                 0,
                 Outcome::kIgnored},
        // The allowed set.
        EditCase{"lower case stored as its capital",
                 "",
                 4,
                 kHex,
                 Start::kEmpty,
                 {T("a")},
                 "A",
                 1,
                 Outcome::kEdited},
        EditCase{"a character allowed in no form is ignored",
                 "",
                 4,
                 kHex,
                 Start::kEmpty,
                 {T("ag")},
                 "A",
                 1,
                 Outcome::kIgnored},
        EditCase{"a blank becomes _ when only _ is allowed",
                 "",
                 8,
                 "A..Z_",
                 Start::kEmpty,
                 {T("A B")},
                 "A_B",
                 3,
                 Outcome::kEdited},
        EditCase{"a blank is itself when allowed",
                 "",
                 8,
                 kAny,
                 Start::kEmpty,
                 {T("A B")},
                 "A B",
                 3,
                 Outcome::kEdited},
        EditCase{"a blank with neither allowed is ignored",
                 "",
                 8,
                 "A..Z",
                 Start::kEmpty,
                 {T("A B")},
                 "AB",
                 2,
                 Outcome::kEdited},
        EditCase{"accented small letter stored as its capital",
                 "",
                 4,
                 "\x90",
                 Start::kEmpty,
                 {T("\x82")},
                 "\x90",
                 1,
                 Outcome::kEdited},
        // The width.
        EditCase{"a full copy beeps and ignores the key",
                 "",
                 3,
                 kAny,
                 Start::kEmpty,
                 {T("ABCD")},
                 "ABC",
                 3,
                 Outcome::kBeep},
        EditCase{"a text longer than the field starts cut to it",
                 "ABCDEFG",
                 4,
                 kAny,
                 Start::kWithText,
                 {},
                 "ABCD",
                 4,
                 Outcome::kIgnored},
        // Moving.
        EditCase{"Left moves inside the text",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {K(kKeyLeft)},
                 "ABC",
                 2,
                 Outcome::kEdited},
        EditCase{"Left at the start leaves the field",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {K(kKeyHome), K(kKeyLeft)},
                 "ABC",
                 0,
                 Outcome::kEnd},
        EditCase{"Right at the end leaves the field",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {K(kKeyRight)},
                 "ABC",
                 3,
                 Outcome::kEnd},
        EditCase{"after F9 Left leaves at once",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {K(kKeyF9), K(kKeyLeft)},
                 "ABC",
                 3,
                 Outcome::kEnd},
        EditCase{"a second F9 moves again",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {K(kKeyF9), K(kKeyF9), K(kKeyLeft)},
                 "ABC",
                 2,
                 Outcome::kEdited},
        EditCase{"Home, then typing inserts at the start",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {K(kKeyHome), T("X")},
                 "XABC",
                 1,
                 Outcome::kEdited},
        EditCase{"End after Home",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {K(kKeyHome), K(kKeyEnd)},
                 "ABC",
                 3,
                 Outcome::kEdited},
        EditCase{"Ctrl Right to the next word",
                 "ONE TWO  SIX",
                 20,
                 kAny,
                 Start::kWithText,
                 {K(kKeyHome), K(kKeyCtrlRight), K(kKeyCtrlRight)},
                 "ONE TWO  SIX",
                 9,
                 Outcome::kEdited},
        EditCase{"Ctrl Right on the last word goes to the end",
                 "ONE TWO",
                 20,
                 kAny,
                 Start::kWithText,
                 {K(kKeyHome), K(kKeyCtrlRight), K(kKeyCtrlRight)},
                 "ONE TWO",
                 7,
                 Outcome::kEdited},
        EditCase{"Ctrl Left to the start of the word",
                 "ONE TWO  SIX",
                 20,
                 kAny,
                 Start::kWithText,
                 {K(kKeyCtrlLeft), K(kKeyCtrlLeft)},
                 "ONE TWO  SIX",
                 4,
                 Outcome::kEdited},
        EditCase{"Ctrl Left inside a word",
                 "ONE TWO",
                 20,
                 kAny,
                 Start::kWithText,
                 {K(kKeyLeft), K(kKeyCtrlLeft)},
                 "ONE TWO",
                 4,
                 Outcome::kEdited},
        // Deleting.
        EditCase{"Backspace deletes before the cursor",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {K(kKeyLeft), K(kKeyBackspace)},
                 "AC",
                 1,
                 Outcome::kEdited},
        EditCase{"Backspace at the start beeps",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {K(kKeyHome), K(kKeyBackspace)},
                 "ABC",
                 0,
                 Outcome::kBeep},
        EditCase{"Del deletes at the cursor",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {K(kKeyHome), K(kKeyDelete)},
                 "BC",
                 0,
                 Outcome::kEdited},
        EditCase{"Del at the end beeps",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {K(kKeyDelete)},
                 "ABC",
                 3,
                 Outcome::kBeep},
        // Questions and ends.
        EditCase{"F7 asks",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {K(kKeyF7)},
                 "ABC",
                 3,
                 Outcome::kAskRevert},
        EditCase{"Escape without a change ends quietly",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {K(kKeyEscape)},
                 "ABC",
                 3,
                 Outcome::kEndQuiet},
        EditCase{"Escape after typing asks",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {T("D"), K(kKeyEscape)},
                 "ABCD",
                 4,
                 Outcome::kAskRevert},
        EditCase{"Escape on a copy typed back to the text ends quietly",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {T("D"), K(kKeyBackspace), K(kKeyEscape)},
                 "ABC",
                 3,
                 Outcome::kEndQuiet},
        EditCase{"Escape after Del's empty start asks",
                 "ABC",
                 8,
                 kAny,
                 Start::kEmpty,
                 {K(kKeyEscape)},
                 "",
                 0,
                 Outcome::kAskRevert},
        EditCase{"Enter ends",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {K(kKeyEnter)},
                 "ABC",
                 3,
                 Outcome::kEnd},
        EditCase{"Up ends", "ABC", 8, kAny, Start::kWithText, {K(kKeyUp)}, "ABC", 3, Outcome::kEnd},
        EditCase{
            "Down ends", "ABC", 8, kAny, Start::kWithText, {K(kKeyDown)}, "ABC", 3, Outcome::kEnd},
        EditCase{
            "PgUp ends", "ABC", 8, kAny, Start::kWithText, {K(kKeyPgUp)}, "ABC", 3, Outcome::kEnd},
        EditCase{
            "PgDn ends", "ABC", 8, kAny, Start::kWithText, {K(kKeyPgDn)}, "ABC", 3, Outcome::kEnd},
        EditCase{
            "F10 ends", "ABC", 8, kAny, Start::kWithText, {K(kKeyF10)}, "ABC", 3, Outcome::kEnd},
        EditCase{"other command keys are ignored",
                 "ABC",
                 8,
                 kAny,
                 Start::kWithText,
                 {K(kKeyTab), K(kKeyF2), K(kKeyInsert)},
                 "ABC",
                 3,
                 Outcome::kIgnored}));

// The copy starts empty here, so Revert must bring back the field's own text and not the state the
// editing began with. The cursor lands at the end, at 3.
TEST(LineEditor, RevertGoesBackToTheFieldText) {
  const AllowedCharacters allowed(kAny);
  LineEditor editor("ABC", 8, allowed, Start::kEmpty);
  Feed(editor, {T("xy")});
  // Without this check the last expectation would prove little, since changed() might have been
  // false all along.
  ASSERT_TRUE(editor.changed());
  editor.Revert();
  EXPECT_EQ(editor.text(), "ABC");
  EXPECT_EQ(editor.cursor(), 3u);
  EXPECT_FALSE(editor.changed());
}

TEST(LineEditor, TextLongerThanTheFieldIsNoChangeUntilEdited) {
  const AllowedCharacters allowed(kAny);
  LineEditor editor("ABCDEFG", 4, allowed, Start::kWithText);
  // The copy is "ABCD" and the field holds seven characters, yet cutting to the width is no edit.
  // Comparing the copy with the full field text would wrongly report a change before any key.
  EXPECT_FALSE(editor.changed());
  // Backspace removes the D, the last character that survived the cut, and from here on the copy
  // counts as changed.
  Feed(editor, {K(kKeyBackspace)});
  EXPECT_TRUE(editor.changed());
  EXPECT_EQ(editor.text(), "ABC");
}

// A made-up double-byte table: 0x81 to 0x9F lead a two-byte character.
int MadeUpByteCount(std::uint8_t lead) { return lead >= 0x81 && lead <= 0x9F ? 2 : 1; }

TEST(LineEditor, DoubleByteCharactersStepAndCountAsTwoBytes) {
  const AllowedCharacters allowed("A..Z");  // allows no double-byte character
  // The last argument tells the editor how many bytes a character has, judged by its first byte.
  // The width of 5 leaves one byte free after A, one double-byte character and B, which together
  // take 4.
  LineEditor editor("", 5, allowed, Start::kEmpty, MadeUpByteCount);
  EXPECT_EQ(editor.Type("A"), Outcome::kEdited);
  EXPECT_EQ(editor.Type("\x81\x40"), Outcome::kEdited) << "double-byte characters are always taken";
  EXPECT_EQ(editor.Type("B"), Outcome::kEdited);
  // The literal is split because a hex escape takes in every hex digit that follows; B would
  // otherwise become part of \x40.
  EXPECT_EQ(editor.text(),
            "A\x81\x40"
            "B");
  EXPECT_EQ(editor.Type("\x82\x41"), Outcome::kBeep) << "two bytes do not fit into one";
  // The cursor goes from 4 to 3 over B, and the next Left goes from 3 to 1, since stopping at 2
  // would put it between the two bytes of one character.
  editor.Command(kKeyLeft);
  EXPECT_EQ(editor.cursor(), 3u);
  editor.Command(kKeyLeft);
  EXPECT_EQ(editor.cursor(), 1u) << "Left steps over the whole character";
  // Delete at 1 removes both bytes of the character under the cursor. A stray 0x40 would show up
  // in the text if only the lead byte went.
  editor.Command(kKeyDelete);
  EXPECT_EQ(editor.text(), "AB");
  editor.Command(kKeyEnd);
  // End puts the cursor after "AB", so two Backspaces are exactly enough to empty the copy.
  editor.Command(kKeyBackspace);
  editor.Command(kKeyBackspace);
  EXPECT_EQ(editor.text(), "");
}

TEST(LineEditor, DoubleByteTextIsNotCutInsideACharacter) {
  const AllowedCharacters allowed(kAny);
  // Two bytes would hold A and the lead byte 0x81 alone. The cut falls before the character, so
  // the copy is one byte shorter than the width.
  LineEditor editor("A\x81\x40", 2, allowed, Start::kWithText, MadeUpByteCount);
  EXPECT_EQ(editor.text(), "A");
}

// Whatever the keys, the copy stays within the width and holds only what may be typed.
TEST(LineEditor, RandomKeysKeepTheCopyWithinItsLimits) {
  const AllowedCharacters allowed("0..9A..F");
  // The seed is fixed and the sequence of mt19937 is laid down by the C++ standard, so every run
  // feeds the same keys and a failure repeats.
  std::mt19937 random(20240611);
  // Moving and deleting keys, with F9 to switch how Left and Right behave and Tab as a key the
  // editor ignores.
  const int keys[] = {kKeyLeft,   kKeyRight, kKeyHome,     kKeyEnd,       kKeyBackspace,
                      kKeyDelete, kKeyF9,    kKeyCtrlLeft, kKeyCtrlRight, kKeyTab};
  for (int run = 0; run < 200; ++run) {
    // Odd runs start with the field text and even runs with an empty copy. "12AB" itself keeps to
    // the allowed set and the width, so the checks can hold from the first step.
    LineEditor editor("12AB", 6, allowed, run % 2 ? Start::kWithText : Start::kEmpty);
    std::string script;
    for (int step = 0; step < 40; ++step) {
      if (random() % 2) {
        // Gives the codes 32 to 126, the printable ASCII characters. Most are not allowed, and a
        // to f must arrive as capitals.
        const char ch = static_cast<char>(' ' + random() % 95);
        script += std::string("'") + ch + "' ";
        editor.Type(std::string(1, ch));
      } else {
        const int key = keys[random() % std::size(keys)];
        script += LogicalKeyName(key) + " ";
        // The outcome is dropped on purpose of the loop: keys go on after a kEnd, such as Left at
        // the start, and the limits must hold then too.
        editor.Command(key);
      }
      // Checked after each step, so that the script in the message ends with the key that broke
      // the limit.
      ASSERT_LE(editor.text().size(), 6u) << script;
      ASSERT_LE(editor.cursor(), editor.text().size()) << script;
      // The copy is examined byte by byte, and each byte is converted to unsigned because plain
      // char may be signed.
      for (const char ch : editor.text()) {
        ASSERT_TRUE(allowed.Allows(static_cast<std::uint8_t>(ch)))
            << script << "-> " << editor.text();
      }
    }
  }
}

}  // namespace
}  // namespace quentaro::toolkit
