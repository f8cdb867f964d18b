/*
 * Drives MultiLineEditor without a screen, through Command for keys and Type for text, and checks
 * text, cursor, outcome, folded rows, scrolling and the marked block. The EditCase table runs key
 * scripts through Feed and compares the result as one readable line from Shown; separate tests
 * follow state that changes from key to key. A last test sends random keys and checks after each
 * that limit, cursor, rows and view still agree. Positions are byte offsets into the text, and a
 * fresh editor has its cursor at the end, so many scripts begin by moving it.
 */
#include "toolkit/forms/multi_line_editor.h"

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
using Outcome = MultiLineEditor::Outcome;

// Turns outcomes into words so that a failed comparison prints them instead of numbers. The switch
// has no default, so a compiler that checks enum switches can point out a new outcome; the
// question mark covers a value outside the enum.
const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::kEdited:
      return "edited";
    case Outcome::kIgnored:
      return "ignored";
    case Outcome::kBeep:
      return "beep";
    case Outcome::kFull:
      return "full";
    case Outcome::kNoBlock:
      return "no block";
    case Outcome::kBlockTooLong:
      return "block too long";
    case Outcome::kAccept:
      return "accept";
    case Outcome::kLeave:
      return "leave";
  }
  return "?";
}

// Returns the outcome of the last key or character, so earlier ones are not seen: ABCD typed with
// a limit of 3 is edited three times and then refused, and kFull is returned. With no steps it is
// kIgnored.
Outcome Feed(MultiLineEditor& editor, const std::vector<Step>& steps) {
  Outcome last = Outcome::kIgnored;
  for (const Step& step : steps) {
    // A negative key marks a step that holds text to type.
    if (step.key >= 0) {
      last = editor.Command(step.key);
      continue;
    }
    // One byte goes in per call. The loop runs over the string's size, so a zero byte is passed on
    // too, which the zero-byte case relies on.
    for (const char ch : step.text)
      last = editor.Type(std::string(1, ch));
  }
  return last;
}

// The text with line feeds shown as '|' and the cursor as '^', for readable failures.
std::string Shown(const MultiLineEditor& editor) {
  std::string shown = editor.text();
  for (char& ch : shown) {
    if (ch == '\n')
      ch = '|';
  }
  // Each line feed was replaced by a single character, so the cursor offset is still valid here. A
  // cursor at the very end is fine, while one past it makes substr throw.
  std::string withCursor = shown.substr(0, editor.cursor());
  withCursor += '^';
  withCursor += shown.substr(editor.cursor());
  return withCursor;
}

struct EditCase {
  const char* what;
  const char* text;
  // The most bytes the text may hold, line feeds included: Enter on ABC with a limit of 3 is
  // refused.
  std::size_t limit;
  // The width at which a line folds into several rows.
  int cols;
  std::vector<Step> steps;
  std::string shown;  // the text afterwards, '|' for line feeds and '^' for the cursor
  Outcome last;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// EditCase; without it a case would be printed as raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

class MultiLineEditorTest : public ::testing::TestWithParam<EditCase> {};

// F5 puts down one end of a block and a second F5 the other; F3 keeps a copy, Del cuts and keeps,
// Ins puts the kept text in at the cursor. In ABCD, F5 at 1 and at 3 makes F3 keep BC, and Ins at
// the end gives ABCDBC. A block left open ends at the cursor and may run backwards. Ins checks the
// whole length first: 4 kept bytes added to 4 exceed a limit of 6, so nothing goes in.
TEST_P(MultiLineEditorTest, KeysGiveTheTextCursorAndOutcome) {
  const EditCase& c = GetParam();
  // The view height of 3 suits each case, as no script here pages through the box.
  MultiLineEditor editor(c.text, c.limit, c.cols, 3);
  const Outcome last = Feed(editor, c.steps);
  const std::string script = testing::ScriptName(c.steps);
  EXPECT_EQ(Shown(editor), c.shown) << c.what << ": " << script;
  // The std::string on one side makes this compare characters; two plain char pointers would be
  // compared by address.
  EXPECT_EQ(std::string(OutcomeName(last)), OutcomeName(c.last)) << c.what << ": " << script;
}

// Up and Down work on folded rows and remember the column. From the end of LMNOPQ, column 6, Up
// stops at the end of XY, and the next Up is back in column 6, after ABCDEF. With 4 columns
// ABCDEFGHIJ folds to ABCD, EFGH and IJ, and Down from offset 1 gives 5. Tab fills to the next
// multiple of four within the line: 3 blanks after A, 4 after ABCD. With a limit of 3, AB would
// need 2 blanks, so none is added.
INSTANTIATE_TEST_SUITE_P(
    Keys, MultiLineEditorTest,
    ::testing::Values(
        // Typing, line breaks and the limit.
        EditCase{"typing inserts at the cursor",
                 "AB",
                 20,
                 10,
                 {K(kKeyLeft), T("x")},
                 "Ax^B",
                 Outcome::kEdited},
        EditCase{"Enter inserts a line feed",
                 "ABCD",
                 20,
                 10,
                 {K(kKeyLeft), K(kKeyLeft), K(kKeyEnter)},
                 "AB|^CD",
                 Outcome::kEdited},
        EditCase{
            "the text holds at most the limit", "", 3, 10, {T("ABCD")}, "ABC^", Outcome::kFull},
        EditCase{"Enter on a full text is refused",
                 "ABC",
                 3,
                 10,
                 {K(kKeyEnter)},
                 "ABC^",
                 Outcome::kFull},
        EditCase{"a zero byte is never typed",
                 "",
                 9,
                 10,
                 {T(std::string(1, '\0'))},
                 "^",
                 Outcome::kIgnored},
        // Overwriting.
        EditCase{"F9 overwrites",
                 "ABC",
                 9,
                 10,
                 {K(kKeyCtrlPgUp), K(kKeyF9), T("XY")},
                 "XY^C",
                 Outcome::kEdited},
        EditCase{"overwriting a full text replaces",
                 "ABC",
                 3,
                 10,
                 {K(kKeyHome), K(kKeyF9), T("X")},
                 "X^BC",
                 Outcome::kEdited},
        EditCase{"overwriting never eats a line break",
                 "A\nB",
                 9,
                 10,
                 {K(kKeyCtrlPgUp), K(kKeyF9), T("XY")},
                 "XY^|B",
                 Outcome::kEdited},
        EditCase{"overwriting at the end inserts",
                 "A",
                 9,
                 10,
                 {K(kKeyF9), T("B")},
                 "AB^",
                 Outcome::kEdited},
        // Moving.
        EditCase{"Left crosses a line break",
                 "AB\nCD",
                 20,
                 10,
                 {K(kKeyHome), K(kKeyLeft)},
                 "AB^|CD",
                 Outcome::kEdited},
        EditCase{"Home and End act on the line",
                 "AB\nCDE\nF",
                 20,
                 10,
                 {K(kKeyUp), K(kKeyHome), K(kKeyRight), K(kKeyEnd)},
                 "AB|CDE^|F",
                 Outcome::kEdited},
        EditCase{"Up keeps the column over a short line",
                 "ABCDEF\nXY\nLMNOPQ",
                 30,
                 10,
                 {K(kKeyUp), K(kKeyUp)},
                 "ABCDEF^|XY|LMNOPQ",
                 Outcome::kEdited},
        EditCase{"Up onto a short line stops at its end",
                 "ABCDEF\nXY\nLMNOPQ",
                 30,
                 10,
                 {K(kKeyUp)},
                 "ABCDEF|XY^|LMNOPQ",
                 Outcome::kEdited},
        EditCase{"Down on the last row stays",
                 "AB\nCD",
                 20,
                 10,
                 {K(kKeyDown)},
                 "AB|CD^",
                 Outcome::kEdited},
        EditCase{"Down on a folded line goes one row",
                 "ABCDEFGHIJ",
                 20,
                 4,
                 {K(kKeyCtrlPgUp), K(kKeyRight), K(kKeyDown)},
                 "ABCDE^FGHIJ",
                 Outcome::kEdited},
        EditCase{"Up from a short last row onto a full row stops at its last byte",
                 "ABCDEF",
                 20,
                 4,
                 {K(kKeyUp)},
                 "AB^CDEF",
                 Outcome::kEdited},
        EditCase{"Up from column 3 onto a full row",
                 "ABCDEFGH",
                 20,
                 4,
                 {K(kKeyLeft), K(kKeyUp)},
                 "ABC^DEFGH",
                 Outcome::kEdited},
        EditCase{"Ctrl PgUp and Ctrl PgDn",
                 "AB\nCD",
                 20,
                 10,
                 {K(kKeyCtrlPgUp)},
                 "^AB|CD",
                 Outcome::kEdited},
        EditCase{"Ctrl Left crosses lines to the word start",
                 "ONE\nTWO",
                 20,
                 10,
                 {K(kKeyCtrlLeft), K(kKeyCtrlLeft)},
                 "^ONE|TWO",
                 Outcome::kEdited},
        EditCase{"Ctrl Right to the next word's start",
                 "ONE TWO\nSIX",
                 20,
                 10,
                 {K(kKeyCtrlPgUp), K(kKeyCtrlRight), K(kKeyCtrlRight)},
                 "ONE TWO|^SIX",
                 Outcome::kEdited},
        // Deleting.
        EditCase{"Backspace joins two lines",
                 "AB\nCD",
                 20,
                 10,
                 {K(kKeyHome), K(kKeyBackspace)},
                 "AB^CD",
                 Outcome::kEdited},
        EditCase{"Backspace at the start beeps",
                 "AB",
                 20,
                 10,
                 {K(kKeyCtrlPgUp), K(kKeyBackspace)},
                 "^AB",
                 Outcome::kBeep},
        EditCase{"Del at the end beeps", "AB", 20, 10, {K(kKeyDelete)}, "AB^", Outcome::kBeep},
        EditCase{"Del deletes at the cursor",
                 "AB",
                 20,
                 10,
                 {K(kKeyHome), K(kKeyDelete)},
                 "^B",
                 Outcome::kEdited},
        // Tab.
        EditCase{"Tab fills to the next column of four",
                 "A",
                 20,
                 10,
                 {K(kKeyTab), T("B")},
                 "A   B^",
                 Outcome::kEdited},
        EditCase{"Tab on a column of four adds four",
                 "ABCD",
                 20,
                 10,
                 {K(kKeyTab)},
                 "ABCD    ^",
                 Outcome::kEdited},
        EditCase{"Tab counts columns from the line start",
                 "ABCDE\nX",
                 20,
                 10,
                 {K(kKeyTab)},
                 "ABCDE|X   ^",
                 Outcome::kEdited},
        EditCase{"Tab that does not fit is refused whole",
                 "AB",
                 3,
                 10,
                 {K(kKeyTab)},
                 "AB^",
                 Outcome::kFull},
        // Blocks.
        EditCase{"F3 without a block", "AB", 20, 10, {K(kKeyF3)}, "AB^", Outcome::kNoBlock},
        EditCase{"Ins with nothing kept", "AB", 20, 10, {K(kKeyInsert)}, "AB^", Outcome::kNoBlock},
        EditCase{"F5 F5 on one place marks nothing",
                 "AB",
                 20,
                 10,
                 {K(kKeyF5), K(kKeyF5), K(kKeyF3)},
                 "AB^",
                 Outcome::kNoBlock},
        EditCase{"a block copied and put in",
                 "ABCD",
                 20,
                 10,
                 {K(kKeyHome), K(kKeyRight), K(kKeyF5), K(kKeyRight), K(kKeyRight), K(kKeyF5),
                  K(kKeyF3), K(kKeyEnd), K(kKeyInsert)},
                 "ABCDBC^",
                 Outcome::kEdited},
        EditCase{"a block marked backwards",
                 "ABCD",
                 20,
                 10,
                 {K(kKeyF5), K(kKeyLeft), K(kKeyLeft), K(kKeyF3), K(kKeyHome), K(kKeyInsert)},
                 "CD^ABCD",
                 Outcome::kEdited},
        EditCase{"Del cuts the block and Ins puts it back elsewhere",
                 "AB\nCD",
                 20,
                 10,
                 {K(kKeyCtrlPgUp), K(kKeyF5), K(kKeyRight), K(kKeyRight), K(kKeyDelete),
                  K(kKeyCtrlPgDn), K(kKeyInsert)},
                 "|CDAB^",
                 Outcome::kEdited},
        EditCase{"the kept text stays for a second Ins",
                 "AB",
                 20,
                 10,
                 {K(kKeyHome), K(kKeyF5), K(kKeyRight), K(kKeyF3), K(kKeyEnd), K(kKeyInsert),
                  K(kKeyInsert)},
                 "ABAA^",
                 Outcome::kEdited},
        EditCase{"a kept text that does not fit",
                 "ABCD",
                 6,
                 10,
                 {K(kKeyHome), K(kKeyF5), K(kKeyEnd), K(kKeyF3), K(kKeyInsert)},
                 "ABCD^",
                 Outcome::kBlockTooLong},
        EditCase{"typing lets the block go",
                 "ABCD",
                 20,
                 10,
                 {K(kKeyHome), K(kKeyF5), K(kKeyRight), K(kKeyF5), T("x"), K(kKeyF3)},
                 "Ax^BCD",
                 Outcome::kNoBlock},
        // Ends.
        EditCase{"F10 accepts", "AB", 20, 10, {K(kKeyF10)}, "AB^", Outcome::kAccept},
        EditCase{"Escape leaves", "AB", 20, 10, {K(kKeyEscape)}, "AB^", Outcome::kLeave},
        EditCase{"other keys are ignored",
                 "AB",
                 20,
                 10,
                 {K(kKeyF2), K(kKeyF7), K(kKeyShiftF1)},
                 "AB^",
                 Outcome::kIgnored}));

// The present text is compared with the original one; that a key has edited it is not remembered.
// So x followed by Backspace counts as unchanged.
TEST(MultiLineEditor, CursorStartsAtTheEndAndChangedComparesTheText) {
  MultiLineEditor editor("AB", 9, 10, 3);
  EXPECT_EQ(editor.cursor(), 2u);
  EXPECT_FALSE(editor.changed());
  editor.Type("x");
  EXPECT_TRUE(editor.changed());
  editor.Command(kKeyBackspace);
  EXPECT_FALSE(editor.changed()) << "typed back to the original text";
}

struct RowsCase {
  const char* text;
  int cols;
  std::vector<std::pair<std::size_t, std::size_t>> rows;  // start, length
};

// A line feed belongs to no row, so the starts jump over it. In the text with two feeds in a row
// they are at 2 and 3, which gives an empty row at 3 and the next row at 4; CDEFG then folds, and
// its G is alone in a row at 8. An empty text and a final line feed still give a row, so that the
// cursor has one to stand on.
TEST(MultiLineEditor, LinesFoldAtTheBoxWidth) {
  const RowsCase cases[] = {
      {"", 4, {{0, 0}}},
      {"ABC", 4, {{0, 3}}},
      {"ABCD", 4, {{0, 4}, {4, 0}}},  // the cursor after a full row stands on the next
      {"ABCDEFGHIJ", 4, {{0, 4}, {4, 4}, {8, 2}}},
      {"AB\n\nCDEFG", 4, {{0, 2}, {3, 0}, {4, 4}, {8, 1}}},
      {"AB\n", 4, {{0, 2}, {3, 0}}},
  };
  for (const RowsCase& c : cases) {
    // The limit of 99 is far above each text, so it plays no part here.
    MultiLineEditor editor(c.text, 99, c.cols, 3);
    std::vector<std::pair<std::size_t, std::size_t>> rows;
    // Copied into pairs, which can be compared with the table and printed as they are.
    for (const auto& row : editor.Rows())
      rows.emplace_back(row.start, row.length);
    EXPECT_EQ(rows, c.rows) << "text \"" << c.text << "\"";
  }
}

// Offset 4 is shown as column 0 of row 1, not as a fifth column of row 0. The column thus stays
// below the width, a rule the random test checks as well.
TEST(MultiLineEditor, CursorAfterAFullRowStandsOnTheNextRow) {
  MultiLineEditor editor("ABCD", 99, 4, 3);
  editor.Command(kKeyEnd);
  EXPECT_EQ(editor.cursorRow(), 1);
  EXPECT_EQ(editor.cursorCol(), 0);
}

// Eight rows in a box of 3 put the last top row at 5. PgUp and PgDn move the cursor and the top
// row by the box height together: 7 and 5 become 4 and 2, then 1 and 0, as the top cannot go below
// 0. PgDn from there gives 4 and 3, a whole page, where scrolling just far enough to show the
// cursor would give 4 and 2.
TEST(MultiLineEditor, BoxScrollsToKeepTheCursorVisible) {
  MultiLineEditor editor("1\n2\n3\n4\n5\n6\n7\n8", 99, 10, 3);
  EXPECT_EQ(editor.topRow(), 5) << "the box opens on the end of the text";
  editor.Command(kKeyCtrlPgUp);
  EXPECT_EQ(editor.topRow(), 0);
  editor.Command(kKeyCtrlPgDn);
  EXPECT_EQ(editor.cursorRow(), 7);
  EXPECT_EQ(editor.topRow(), 5);
  editor.Command(kKeyPgUp);
  EXPECT_EQ(editor.cursorRow(), 4);
  EXPECT_EQ(editor.topRow(), 2);
  editor.Command(kKeyPgUp);
  EXPECT_EQ(editor.cursorRow(), 1);
  EXPECT_EQ(editor.topRow(), 0);
  editor.Command(kKeyPgDn);
  EXPECT_EQ(editor.cursorRow(), 4);
  EXPECT_EQ(editor.topRow(), 3);
}

// The first F5 sets the anchor at 0, and blockEnd goes along with the cursor to 2. After the
// second F5, Right takes the cursor to 3 while the block stays 0 to 2. The third F5 anchors afresh
// at 3, where both ends are equal, and hasBlock counts that as no block.
TEST(MultiLineEditor, BlockFollowsTheCursorUntilFixed) {
  MultiLineEditor editor("ABCDEF", 99, 10, 3);
  editor.Command(kKeyHome);
  editor.Command(kKeyF5);
  editor.Command(kKeyRight);
  editor.Command(kKeyRight);
  EXPECT_EQ(editor.blockBegin(), 0u);
  EXPECT_EQ(editor.blockEnd(), 2u);
  editor.Command(kKeyF5);
  editor.Command(kKeyRight);
  EXPECT_EQ(editor.blockEnd(), 2u) << "fixed by the second F5";
  editor.Command(kKeyF5);
  EXPECT_FALSE(editor.hasBlock()) << "a third F5 starts a new, empty block";
}

// Bytes 0x81 to 0x9F start a character of two bytes, others stand alone. Handing the rule to the
// editor keeps the test independent of any real character set.
int MadeUpByteCount(std::uint8_t lead) { return lead >= 0x81 && lead <= 0x9F ? 2 : 1; }

TEST(MultiLineEditor, DoubleByteCharactersMoveAndDeleteWhole) {
  // Four bytes: A, a two-byte character and B. Left goes from 4 to 3, and Backspace must then
  // remove offsets 1 and 2 together; taking one byte would leave 0x81 to pair with B. The second
  // byte, 0x40, would pass for a character of its own, so the byte before the cursor is not enough
  // to decide. The literal is split because B would otherwise be read as a digit of the hex
  // escape.
  MultiLineEditor editor(
      "A\x81\x40"
      "B",
      99, 10, 3, MadeUpByteCount);
  editor.Command(kKeyEnd);
  editor.Command(kKeyLeft);
  EXPECT_EQ(editor.cursor(), 3u);
  editor.Command(kKeyBackspace);
  EXPECT_EQ(editor.text(), "AB");
}

// Whatever the keys, the text stays within its limit and the cursor on a row of the box.
TEST(MultiLineEditor, RandomKeysKeepTextCursorAndViewConsistent) {
  // The constant seed gives the same keys on each run, so a failure can be repeated.
  std::mt19937 random(7031);
  // Escape and F10 are left out, as they report leaving and accepting instead of editing.
  const int keys[] = {kKeyEnter,    kKeyTab,      kKeyLeft,     kKeyRight,     kKeyUp,
                      kKeyDown,     kKeyPgUp,     kKeyPgDn,     kKeyHome,      kKeyEnd,
                      kKeyCtrlPgUp, kKeyCtrlPgDn, kKeyCtrlLeft, kKeyCtrlRight, kKeyBackspace,
                      kKeyDelete,   kKeyF9,       kKeyF5,       kKeyF3,        kKeyInsert};
  for (int run = 0; run < 100; ++run) {
    // The text starts with 18 bytes; the limit of 40 and the box of 7 columns by 3 rows are small,
    // so that random keys can run into the limit, the folding and the scrolling.
    MultiLineEditor editor("SOME TEXT\nON LINES", 40, 7, 3);
    std::string script;
    for (int step = 0; step < 80; ++step) {
      // About one step in three types a letter from a to d, and the others send a key from the
      // table. The script collects both, so a failed check prints the way that led to it.
      if (random() % 3 == 0) {
        const char ch = static_cast<char>('a' + random() % 4);
        script += std::string("'") + ch + "' ";
        editor.Type(std::string(1, ch));
      } else {
        const int key = keys[random() % std::size(keys)];
        script += LogicalKeyName(key) + " ";
        editor.Command(key);
      }
      // ASSERT ends the test at the first step that breaks a rule. It is also needed for the row,
      // which must be known to lie within rows before it is used as an index below.
      ASSERT_LE(editor.text().size(), 40u) << script;
      ASSERT_LE(editor.cursor(), editor.text().size()) << script;
      const auto rows = editor.Rows();
      const int row = editor.cursorRow();
      ASSERT_GE(row, 0) << script;
      ASSERT_LT(row, static_cast<int>(rows.size())) << script;
      const auto& shown = rows[static_cast<std::size_t>(row)];
      // Ties row and column to the offset: in an unbroken line folded at 7, offset 7 is row 1 with
      // start 7 and column 0.
      ASSERT_EQ(shown.start + static_cast<std::size_t>(editor.cursorCol()), editor.cursor())
          << script;
      ASSERT_LT(editor.cursorCol(), 7) << script;
      // The cursor's row must be one of the three shown, topRow to topRow + 2.
      ASSERT_LE(editor.topRow(), row) << script;
      ASSERT_LT(row, editor.topRow() + 3) << script;
      // Deleting shortens the text, so a block end set earlier must not be left pointing past it.
      ASSERT_LE(editor.blockEnd(), editor.text().size()) << script;
    }
  }
}

}  // namespace
}  // namespace quentaro::toolkit
