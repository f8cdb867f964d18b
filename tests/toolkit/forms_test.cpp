// Forms on the memory screen: moving, editing, ending, the questions and the key routine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor_steps.h"
#include "support/screen_test.h"
#include "toolkit/forms/forms.h"

namespace quentaro::toolkit {
namespace {

using test_support::AllRows;
using test_support::FormsFixture;
using test_support::In;
using test_support::Shows;
using testing::LogicalKeyName;

// Every form of these tests: no title, at (kTop, kLeft), framed, so field (r, c) is on the screen
// at (kTop + 1 + r, kLeft + 1 + c).
constexpr int kTop = 4;
constexpr int kLeft = 10;
// The frame takes two rows and two columns, so fields can use rows 0 to 7 and columns 0 to 47 of
// the inside.
constexpr int kHeight = 10;
constexpr int kWidth = 50;

// Gives RunForm's result back as it is: in these tests 1 for an accepted change or a Yes, 0 for no
// change or a No, and -1 when no window could be opened. The defaults ask nothing, let no function
// key end the form and set no key routine.
int RunPlainForm(int askIfChanged = 0, int alwaysAsk = 0, int keyFlags = 0,
                 const FormKeyRoutine& keyRoutine = {}) {
  return RunForm({.place = {.top = kTop,
                            .left = kLeft,
                            .height = kHeight,
                            .width = kWidth,
                            .virtualRows = kHeight - 2,
                            .virtualCols = kWidth - 2},
                  .askIfChanged = askIfChanged,
                  .alwaysAsk = alwaysAsk,
                  .keyFlags = keyFlags,
                  .keyRoutine = keyRoutine});
}

// The position is counted inside the frame, so row 0, column 10 is read from screen row 5, byte
// 21. The blanks that fill the field are part of the result.
std::string FieldText(const ScreenImage& screen, int row, int col, int width) {
  return screen.RowBytes(kTop + 1 + row)
      .substr(static_cast<std::size_t>(kLeft + 1 + col), static_cast<std::size_t>(width));
}

// Looks at one cell only. While a field is being edited, the cell under the cursor has another
// attribute than the rest, so the column decides what a test learns.
std::uint8_t FieldAttr(const ScreenImage& screen, int row, int col) {
  return screen.cell(kTop + 1 + row, kLeft + 1 + col).attr;
}

// The fixture starts the toolkit and an empty item list for each test, and frees the fields after
// it. A test therefore only appends fields, queues keys and runs the form.
class Forms : public FormsFixture {
 protected:
  // The names (A, B, C) of the fields at column 1 of these rows drawn as the current field.
  static std::string Highlighted(const ScreenImage& screen, const int (&rows)[3]) {
    // Collects a letter for each highlighted field instead of stopping at the first. Comparing
    // with one letter thus proves that this field is current and the others are not: two current
    // fields would give "AB", none an empty string.
    std::string current;
    for (int f = 0; f < 3; ++f) {
      if (FieldAttr(screen, rows[f], 1) == Highlight())
        current += static_cast<char>('A' + f);
    }
    return current;
  }
};

TEST_F(Forms, LabelsOnlyEndWithEscapeAndReturnZero) {
  AppendFormLabel({.row = 0, .col = 1}, "First label");
  AppendFormLabel({.row = 2, .col = 1}, "Second label");
  // F10 stands in the middle on purpose. Its bit is set, yet it must not end a form that has
  // nothing to stop on; if it did, Down and Escape would be left unread and ExpectScriptUsedUp
  // would fail.
  Keys({"x", kKeyEnter, kKeyF10, kKeyDown, kKeyEscape});
  EXPECT_EQ(RunPlainForm(16, 0, kFormEndsOnF10), 0);
  ExpectScriptUsedUp();
  const auto& screen = LastSeen();
  EXPECT_EQ(FieldText(screen, 0, 1, 11), "First label") << AllRows(screen);
  EXPECT_EQ(FieldText(screen, 2, 1, 12), "Second label") << AllRows(screen);
  // A form without a stop has the single frame.
  EXPECT_EQ(screen.cell(kTop, kLeft).ch, 0xDA) << AllRows(screen);
}

TEST_F(Forms, FormWithAStopHasTheDoubleFrameAndHighlightsTheCurrentField) {
  char text[9] = "ABC";
  AppendFormLabel({.row = 0, .col = 1}, "Name");
  AppendTextField(
      {.row = 0, .col = 10, .width = 8, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  Keys({kKeyEscape});
  EXPECT_EQ(RunPlainForm(), 0);
  const auto& screen = LastSeen();
  // 0xC9 is the upper left corner of the double frame in code page 437.
  EXPECT_EQ(screen.cell(kTop, kLeft).ch, 0xC9) << AllRows(screen);
  EXPECT_EQ(FieldText(screen, 0, 10, 8), "ABC     ");
  EXPECT_EQ(FieldAttr(screen, 0, 10), Highlight());
  EXPECT_NE(FieldAttr(screen, 0, 1), Highlight()) << "labels are never current";
}

// ---------------------------------------------------------------------------------------------
// Escape and its question.

struct EscapeCase {
  const char* what;
  // Asks on Escape only when a field has changed, while alwaysAsk asks in either case. The cases
  // use 0 for off and 16 for on.
  int askIfChanged;
  int alwaysAsk;
  bool change;              // type "X" and Enter into the field first
  std::vector<int> answer;  // keys after the first Escape
  // With a question this follows the answer, 1 for Yes and 0 for No. Without one it says whether
  // something changed.
  int result;
  bool asked;
  const char* textAfter;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.what; }

class FormEscape : public FormsFixture, public ::testing::WithParamInterface<EscapeCase> {};

// Runs one field with "ABC" in it and leaves by Escape. The result, the question and the text are
// checked separately, since a No changes the result but not the text.
TEST_P(FormEscape, ResultAndQuestion) {
  const EscapeCase& c = GetParam();
  char text[9] = "ABC";
  AppendTextField(
      {.row = 0, .col = 1, .width = 8, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  if (c.change)
    Keys({"X", kKeyEnter});
  Keys({kKeyEscape});
  // The answers must match the questions that really come. One key too many stays unread and is
  // caught below.
  for (const int key : c.answer)
    Keys({key});
  EXPECT_EQ(RunPlainForm(c.askIfChanged, c.alwaysAsk), c.result);
  ExpectScriptUsedUp();
  bool asked = false;
  for (const auto& screen : Seen())
    asked = asked || Shows(screen, "Keep the changes?");
  EXPECT_EQ(asked, c.asked);
  EXPECT_STREQ(text, c.textAfter);
}

// The changed mark is kept in the field and not in the run, so it outlives RunForm. A caller who
// runs a form again over the same fields, say after showing an error, still gets the question for
// the earlier change.
TEST_F(Forms, AFormRunAgainOverAChangedFieldStartsChanged) {
  char text[9] = "ABC";
  FormField* field = AppendTextField(
      {.row = 0, .col = 1, .width = 8, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  Keys({"X", kKeyEnter, kKeyEscape, kKeyEnter});  // changed, Escape, Yes
  EXPECT_EQ(RunPlainForm(16), 1);
  ASSERT_NE(field->flags & kFieldChanged, 0);
  // Run again over the same fields, unchanged by this run: Escape asks all the same; No.
  Keys({kKeyEscape, kKeyDown, kKeyEnter});
  // No gives 0 although the field is still marked as changed, so the result reports the operator's
  // answer and not the state of the fields.
  EXPECT_EQ(RunPlainForm(16), 0);
  ExpectScriptUsedUp();
  EXPECT_TRUE(Shows(Seen().back(), "Keep the changes?")) << AllRows(Seen().back());
}

// After a No the buffer still holds "X": the editing stored it before the question came, and the
// form does not take it back. A caller who needs the old text must keep a copy. In the case with
// Escape in the question, the second Escape closes the question, the third asks again and Enter
// says Yes.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormEscape,
    ::testing::Values(
        EscapeCase{
            "unchanged, no question even with askIfChanged", 16, 0, false, {}, 0, false, "ABC"},
        EscapeCase{
            "changed without askIfChanged: the changed state", 0, 0, true, {}, 1, false, "X"},
        EscapeCase{"changed, askIfChanged, Yes", 16, 0, true, {kKeyEnter}, 1, true, "X"},
        EscapeCase{"changed, askIfChanged, No", 16, 0, true, {kKeyDown, kKeyEnter}, 0, true, "X"},
        EscapeCase{"changed, Escape in the question goes back with the change kept",
                   16,
                   0,
                   true,
                   {kKeyEscape, kKeyEscape, kKeyEnter},
                   1,
                   true,
                   "X"},
        EscapeCase{
            "alwaysAsk asks without a change; Yes", 0, 16, false, {kKeyEnter}, 1, true, "ABC"},
        EscapeCase{"alwaysAsk, No", 0, 16, false, {kKeyDown, kKeyEnter}, 0, true, "ABC"}));

// ---------------------------------------------------------------------------------------------
// Function keys.

struct EndingKeyCase {
  const char* what;
  // The bits of the function keys that may end the form when no field is being edited. Other
  // function keys are dropped, so those cases need an Escape to get out.
  int keyFlags;
  std::vector<In> keys;
  int result;
  const char* textAfter;
};

void PrintTo(const EndingKeyCase& c, std::ostream* os) { *os << c.what; }

class FormEndingKeys : public FormsFixture, public ::testing::WithParamInterface<EndingKeyCase> {};

// ExpectScriptUsedUp tells the two outcomes apart. A key that wrongly ended the form would leave
// the Escape after it unread, even where result and text came out the same.
TEST_P(FormEndingKeys, EndTheFormOrAreDropped) {
  const EndingKeyCase& c = GetParam();
  char text[9] = "ABC";
  AppendTextField(
      {.row = 0, .col = 1, .width = 8, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  for (const In& step : c.keys)
    Keys({step});
  EXPECT_EQ(RunPlainForm(0, 0, c.keyFlags), c.result);
  ExpectScriptUsedUp();
  EXPECT_STREQ(text, c.textAfter);
}

// During editing F10 stores the copy and ends the form in one step, whatever the bits say: "XY" is
// in the buffer and the result is 1. Outside editing the bit decides, and ending that way gives 0
// or 1 just as Escape does, depending on whether a field has changed.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormEndingKeys,
    ::testing::Values(
        EndingKeyCase{"F10 while editing ends the editing and the form without 0x2000",
                      0,
                      {"XY", kKeyF10},
                      1,
                      "XY"},
        EndingKeyCase{
            "F10 not editing is dropped without 0x2000", 0, {kKeyF10, kKeyEscape}, 0, "ABC"},
        EndingKeyCase{
            "F10 not editing ends the form with 0x2000", kFormEndsOnF10, {kKeyF10}, 0, "ABC"},
        EndingKeyCase{"F10 with 0x2000 after a change: result 1",
                      kFormEndsOnF10,
                      {"Z", kKeyEnter, kKeyF10},
                      1,
                      "Z"},
        EndingKeyCase{"F2 with its bit", kFormEndsOnF2, {kKeyF2}, 0, "ABC"},
        EndingKeyCase{"F4 with its bit", kFormEndsOnF4, {kKeyF4}, 0, "ABC"},
        EndingKeyCase{"F6 with its bit", kFormEndsOnF6, {kKeyF6}, 0, "ABC"},
        EndingKeyCase{"F8 with its bit", kFormEndsOnF8, {kKeyF8}, 0, "ABC"},
        EndingKeyCase{
            "F8 with only F6's bit is dropped", kFormEndsOnF6, {kKeyF8, kKeyEscape}, 0, "ABC"}));

// ---------------------------------------------------------------------------------------------
// Text fields in a form.

TEST_F(Forms, TypingStartsWithAnEmptyCopyAndLowerCaseBecomesCapital) {
  char text[5] = "ABC";
  AppendTextField(
      {.row = 0, .col = 1, .width = 4, .flags = 0x84, .buffer = text, .allowed = "0..9A..F"});
  // The first typed character opens the field with an empty copy, so "ABC" is gone as soon as
  // typing starts. Then x is refused, a is taken as A, and g is refused.
  Keys({"xag", kKeyEnter, kKeyEscape});
  EXPECT_EQ(RunPlainForm(), 1);
  EXPECT_STREQ(text, "A") << "x and g are not hexadecimal digits; a is stored as A";
}

// Enter keeps the text and adds to it, unlike typing, which replaces it: "AB" and E give "ABE".
// The Enter that ends editing also moves on, and passes over the label in row 1.
TEST_F(Forms, EnterStartsEditingAtTheEndAndEnterAgainMovesToTheNextStop) {
  char first[9] = "AB";
  char second[9] = "CD";
  AppendTextField(
      {.row = 0, .col = 1, .width = 8, .flags = 0x84, .buffer = first, .allowed = "A..Z"});
  AppendFormLabel({.row = 1, .col = 1}, "label");
  AppendTextField(
      {.row = 2, .col = 1, .width = 8, .flags = 0x84, .buffer = second, .allowed = "A..Z"});
  // Enter edits the first field from its end; Enter again moves to the second; there Enter,
  // typing and Enter again wrap round to the first.
  Keys({kKeyEnter, "E", kKeyEnter, kKeyEnter, "F", kKeyEnter, kKeyEscape});
  EXPECT_EQ(RunPlainForm(), 1);
  EXPECT_STREQ(first, "ABE");
  EXPECT_STREQ(second, "CDF");
  // Before the last Escape the first field is current again.
  EXPECT_EQ(FieldAttr(LastSeen(), 0, 1), Highlight()) << AllRows(LastSeen());
  EXPECT_NE(FieldAttr(LastSeen(), 2, 1), Highlight());
}

// The cursor is visible only as a cell without the highlight. "AB" starts at column 1, so A is at
// column 1, B at 2 and the end of the text at 3. Enter puts the cursor at 3 and Left moves it to
// 2, after which column 3 is highlighted again.
TEST_F(Forms, EditingShowsWhereTheCursorIs) {
  char text[9] = "AB";
  AppendTextField(
      {.row = 0, .col = 1, .width = 8, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  Keys({kKeyEnter, kKeyLeft, kKeyEnter, kKeyEscape});
  RunPlainForm();
  // Before the Left: the cursor after B; before the second Enter: on B.
  const auto& afterEnd = Seen()[1];
  const auto& onB = Seen()[2];
  EXPECT_EQ(FieldAttr(afterEnd, 0, 1), Highlight());
  EXPECT_NE(FieldAttr(afterEnd, 0, 3), Highlight()) << "the cell after the text";
  EXPECT_NE(FieldAttr(onB, 0, 2), Highlight()) << "the cell of B";
  EXPECT_EQ(FieldAttr(onB, 0, 3), Highlight());
  EXPECT_EQ(FieldAttr(Seen()[3], 0, 2), Highlight()) << "the editing ended";
}

// The check routine serves as a probe here: it runs at moments when no key is read, and notes
// which help the operator would get just then.
TEST_F(Forms, HelpContextFollowsWhatIsRunning) {
  char text[9] = "";
  FormField* field = AppendTextField(
      {.row = 0, .col = 1, .width = 8, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  std::vector<int> contexts;
  field->checkRoutine = [&](FormField&, const void*, int&, int) {
    contexts.push_back(CurrentHelpContext());
    // Agreeing with 1 lets the form go on. A 0 would keep the operator in the field.
    return 1;
  };
  // The Enter ends the editing and brings the first check, still under the text field's help. The
  // Escape accepts the form and brings the second, by which time the form's own help must be back.
  Keys({"A", kKeyEnter, kKeyEscape});
  RunPlainForm();
  // Leaving the field while editing it, then accepting the form.
  EXPECT_EQ(contexts, (std::vector<int>{kHelpTextField, kHelpForm}));
}

TEST_F(Forms, DelClearsTheFieldForNewInput) {
  char text[9] = "ABC";
  AppendTextField(
      {.row = 0, .col = 1, .width = 8, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  // Del empties the copy and leaves the field in editing, so it takes the Enter to store the empty
  // text. The result is 1 because "ABC" became "".
  Keys({kKeyDelete, kKeyEnter, kKeyEscape});
  EXPECT_EQ(RunPlainForm(), 1);
  EXPECT_STREQ(text, "");
}

TEST_F(Forms, TextLongerThanItsFieldShowsItsStartAndTheMark) {
  char text[32] = "ABCDEFGHIJKLMNOP";
  AppendTextField(
      {.row = 0, .col = 1, .width = 10, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  Keys({kKeyEscape});
  RunPlainForm();
  // 10 - 4 = 6 characters and the mark of four fill the width. The buffer itself keeps all 16.
  EXPECT_EQ(FieldText(LastSeen(), 0, 1, 10), "ABCDEF ...") << AllRows(LastSeen());
}

// Editing must work on the text and not on what the field shows. A copy taken from the display
// would store "ABCDEF ..." and count as a change, which askIfChanged 16 would turn into a
// question.
TEST_F(Forms, EnterAndEnterOnATextLongerThanItsFieldKeepsItWhole) {
  char text[32] = "ABCDEFGHIJKLMNOP";
  AppendTextField(
      {.row = 0, .col = 1, .width = 10, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  Keys({kKeyEnter, kKeyEnter, kKeyEscape});
  EXPECT_EQ(RunPlainForm(16), 0) << "no change, so no question and result 0";
  EXPECT_STREQ(text, "ABCDEFGHIJKLMNOP");
}

TEST_F(Forms, FullFieldBeeps) {
  char text[4] = "";
  AppendTextField(
      {.row = 0, .col = 1, .width = 3, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  // The width of 3 takes A, B and C. D finds no room and gives the one beep, and the Enter still
  // stores what was taken.
  Keys({"ABCD", kKeyEnter, kKeyEscape});
  const int beepsBefore = Beeps();
  RunPlainForm();
  EXPECT_STREQ(text, "ABC");
  EXPECT_EQ(Beeps() - beepsBefore, 1);
}

struct RevertCase {
  const char* what;
  std::vector<In> keys;
  const char* textAfter;
  bool asked;
};

void PrintTo(const RevertCase& c, std::ostream* os) { *os << c.what; }

class TextFieldQuestions : public FormsFixture, public ::testing::WithParamInterface<RevertCase> {};

// F7 and Escape ask the same question during editing, but Escape asks only when the copy differs
// from the field's text. The loop at the end looks through all screens, as the question is long
// closed when the form ends.
TEST_P(TextFieldQuestions, F7AndEscapeAskToGoBack) {
  const RevertCase& c = GetParam();
  char text[9] = "ABC";
  AppendTextField(
      {.row = 0, .col = 1, .width = 8, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  for (const In& step : c.keys)
    Keys({step});
  Keys({kKeyEscape});  // leaves the form
  RunPlainForm();
  ExpectScriptUsedUp();
  EXPECT_STREQ(text, c.textAfter);
  bool asked = false;
  for (const auto& screen : Seen())
    asked = asked || Shows(screen, "Back to the field's text?");
  EXPECT_EQ(asked, c.asked);
}

// Yes puts "ABC" back into the copy but does not end the editing, so each of these scripts has one
// more Enter or Escape before the one that leaves the form. After the typed "XY", Escape, Yes and
// Escape, the copy equals the field's text again and the second Escape asks nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFieldQuestions,
    ::testing::Values(
        RevertCase{"F7, Yes: the field's text comes back",
                   {"XY", kKeyF7, kKeyEnter, kKeyEnter},
                   "ABC",
                   true},
        RevertCase{
            "F7, No: the typing stays", {"XY", kKeyF7, kKeyDown, kKeyEnter, kKeyEnter}, "XY", true},
        RevertCase{"Escape after a change asks; Yes goes back, a second Escape stops editing",
                   {"XY", kKeyEscape, kKeyEnter, kKeyEscape},
                   "ABC",
                   true},
        RevertCase{"Escape after a change, No: still editing, Enter stores",
                   {"XY", kKeyEscape, kKeyDown, kKeyEnter, kKeyEnter},
                   "XY",
                   true},
        RevertCase{"Escape without a change stops editing at once",
                   {kKeyEnter, kKeyEscape},
                   "ABC",
                   false}));

TEST_F(Forms, CheckRoutineKeepsTheEditorUntilItAgrees) {
  char text[9] = "";
  FormField* field = AppendTextField(
      {.row = 0, .col = 1, .width = 8, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  std::vector<std::string> checked;
  // The routine gets the edited copy in data while the field's own buffer still has the old text,
  // so a refused text is never stored. final is 0 when editing ends and not 0 when the form is
  // accepted.
  field->checkRoutine = [&](FormField&, const void* data, int&, int final) {
    const std::string copy = static_cast<const char*>(data);
    checked.push_back(copy + (final != 0 ? " final" : ""));
    return copy.size() >= 2 ? 1 : 0;
  };
  // The first Enter offers "A", which is too short, so the editor stays open with its text and the
  // B is added to it. The second Enter offers "AB" and is let through. Had the refusal closed the
  // editor, B would have started a new, empty copy.
  Keys({"A", kKeyEnter, "B", kKeyEnter, kKeyEscape});
  EXPECT_EQ(RunPlainForm(), 1);
  EXPECT_STREQ(text, "AB");
  // Flags 0x84 hold 0x0004: the field is checked again when the form is accepted.
  EXPECT_EQ(checked, (std::vector<std::string>{"A", "AB", "AB final"}));
}

TEST_F(Forms, VerifiedFieldsAreCheckedOnAcceptance) {
  char first[9] = "";
  char second[9] = "";
  FormField* a = AppendTextField(
      {.row = 0, .col = 1, .width = 8, .flags = 0x84, .buffer = first, .allowed = "A..Z"});
  AppendTextField(
      {.row = 1, .col = 1, .width = 8, .flags = 0x84, .buffer = second, .allowed = "A..Z"});
  // Asks for the field to be checked at acceptance even if the operator never went into it, which
  // is how an empty field that must be filled gets caught.
  a->flags |= kFieldVerified;
  int finals = 0;
  a->checkRoutine = [&](FormField& field, const void*, int&, int final) {
    // Leaving the field is allowed at any time. Only the checks on acceptance are counted and may
    // refuse.
    if (final == 0)
      return 1;
    ++finals;
    return static_cast<const char*>(field.data)[0] != '\0' ? 1 : 0;
  };
  // The second field changes; Escape and Yes: the first refuses while empty, so the form
  // stays, with the first field current; filled, the form ends with 1.
  Keys({kKeyDown, "Q", kKeyEnter, kKeyEscape, kKeyEnter, "P", kKeyEnter, kKeyEscape, kKeyEnter});
  EXPECT_EQ(RunPlainForm(16), 1);
  ExpectScriptUsedUp();
  // One final check for each Yes: the first refuses the empty text, the second agrees to "P".
  EXPECT_EQ(finals, 2);
  EXPECT_STREQ(first, "P");
  EXPECT_STREQ(second, "Q");
}

// ---------------------------------------------------------------------------------------------
// Moving.

struct MoveCase {
  int key;
  const char* current;  // the field current after the key
};

// The neighbours are not set, so the form links the three fields in list order and as a ring. Down
// and Right go forward, Up, Left and Backspace go back, and PgUp and PgDn go to the ends.
TEST_F(Forms, NeighboursFollowTheListOrderSkipLabelsAndWrap) {
  char a[3] = "A";
  char b[3] = "B";
  char c[3] = "C";
  AppendTextField({.row = 0, .col = 1, .width = 2, .flags = 0x84, .buffer = a, .allowed = "A..Z"});
  AppendFormLabel({.row = 1, .col = 1}, "label");
  AppendTextField({.row = 2, .col = 1, .width = 2, .flags = 0x84, .buffer = b, .allowed = "A..Z"});
  AppendTextField({.row = 3, .col = 1, .width = 2, .flags = 0x84, .buffer = c, .allowed = "A..Z"});
  // Starts on A. The third Down wraps from C to A and the Up after it wraps from A to C, so both
  // ends of the ring are crossed. Each expected letter depends on the move before it, so a new
  // entry must go on from where the last one ended.
  const MoveCase moves[] = {
      {kKeyDown, "B"},  {kKeyDown, "C"},      {kKeyDown, "A"}, {kKeyUp, "C"},   {kKeyLeft, "B"},
      {kKeyRight, "C"}, {kKeyBackspace, "B"}, {kKeyPgDn, "C"}, {kKeyPgUp, "A"}, {kKeyRight, "B"},
  };
  for (const MoveCase& move : moves)
    Keys({move.key});
  Keys({kKeyEscape});
  RunPlainForm();
  // The screen rows of A, B and C. Row 1 holds the label and is left out.
  const int rowOf[] = {0, 2, 3};
  for (std::size_t i = 0; i < std::size(moves); ++i) {
    // Screen 0 was kept before the first key, so the effect of key i is on screen i + 1. The
    // closing Escape makes sure that there is such a screen after the last move too.
    const auto& screen = Seen()[i + 1];  // what was shown after key i
    const std::string current = Highlighted(screen, rowOf);
    EXPECT_EQ(current, moves[i].current)
        << "after key " << i << " " << LogicalKeyName(moves[i].key) << "\n"
        << AllRows(screen);
  }
}

TEST_F(Forms, NeighboursSetByTheCallerAreKept) {
  char a[3] = "A";
  char b[3] = "B";
  char c[3] = "C";
  FormField* fa = AppendTextField(
      {.row = 0, .col = 1, .width = 2, .flags = 0x84, .buffer = a, .allowed = "A..Z"});
  AppendTextField({.row = 0, .col = 5, .width = 2, .flags = 0x84, .buffer = b, .allowed = "A..Z"});
  FormField* fc = AppendTextField(
      {.row = 1, .col = 1, .width = 2, .flags = 0x84, .buffer = c, .allowed = "A..Z"});
  // Set before the form runs, because the run fills in only the links that are still null.
  fa->down = fc;  // as a grid: the field below, not the next one
  Keys({kKeyDown, kKeyEscape});
  RunPlainForm();
  EXPECT_EQ(FieldAttr(LastSeen(), 1, 1), Highlight()) << AllRows(LastSeen());
  // The links are written into the caller's fields and remain there after the run, so a field used
  // again brings its old neighbours along.
  EXPECT_EQ(fa->right->data, b) << "the pointers left null were filled from the list order";
}

TEST_F(Forms, TheCursorStartsOnTheMarkedFieldAndPgUpPgDnStillGoToTheEndsOfTheList) {
  char a[3] = "A";
  char b[3] = "B";
  char c[3] = "C";
  AppendTextField({.row = 0, .col = 1, .width = 2, .flags = 0x84, .buffer = a, .allowed = "A..Z"});
  FormField* fb = AppendTextField(
      {.row = 2, .col = 1, .width = 2, .flags = 0x84, .buffer = b, .allowed = "A..Z"});
  AppendTextField({.row = 3, .col = 1, .width = 2, .flags = 0x84, .buffer = c, .allowed = "A..Z"});
  // Changes where the form begins and nothing else. If PgUp went to the marked field, the last
  // screen would show B instead of A.
  fb->flags |= kFieldStartHere;
  Keys({kKeyPgDn, kKeyPgUp, kKeyEscape});
  RunPlainForm();
  const int rowOf[] = {0, 2, 3};
  const char* expected[] = {"B", "C", "A"};  // first shown, after PgDn, after PgUp
  // Here screen 0 counts as well, since the starting field is what is being tested.
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& screen = Seen()[i];
    EXPECT_EQ(Highlighted(screen, rowOf), expected[i]) << "screen " << i << "\n" << AllRows(screen);
  }
}

// ---------------------------------------------------------------------------------------------
// Edit routines and the key routine.

TEST_F(Forms, EditRoutineResultsAreDispatched) {
  // An edit routine returns the key that ended its editing, and the form then acts on that key as
  // if it had been typed, with Escape and kKeyNothing as the exceptions.
  struct Case {
    const char* what;
    int returned;
    // -1 where the form has already ended and no further key may be queued.
    int key;             // the key typed after the edit routine ran
    int result;          // RunForm's result
    bool secondCurrent;  // the second field is current before the last key
  };
  // Each result is 1 because the routine reports a change every time. What differs is the key:
  // Enter and Down make the second field current, F10 ends the form at once, and the other two
  // leave the first field current, so the form still needs the typed Escape.
  const Case cases[] = {
      {"7 moves to the next field", kKeyEnter, kKeyEscape, 1, true},
      {"127 does nothing", kKeyNothing, kKeyEscape, 1, false},
      {"F10 ends the form", kKeyF10, -1, 1, false},
      {"Down moves", kKeyDown, kKeyEscape, 1, true},
      {"0 does nothing either: it is not the operator's Escape", kKeyEscape, kKeyEscape, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The item list belongs to the whole test, so without this the fields of the last case would
    // still be in the form and take part in the moves.
    FreeFormFields();
    BeginItemList();
    int calls = 0;
    FormField* custom = AppendFormField({.row = 0,
                                         .col = 1,
                                         .width = 4,
                                         .displayRoutine = StandardTextDisplay,
                                         .editRoutine =
                                             [&](FormField&, int action, int&, int& changed) {
                                               ++calls;
                                               // The action tells the routine which key called it.
                                               // Only the Enter bit is set below, so nothing else
                                               // may arrive.
                                               EXPECT_EQ(action, kActionEnter);
                                               // Reported through the reference, apart from the
                                               // returned key. The form turns it into the field's
                                               // changed mark and so into its result.
                                               changed = 1;
                                               return c.returned;
                                             },
                                         .data = const_cast<char*>("CUST"),
                                         .flags = 0x80,
                                         .keyActions = kActionEnter});
    // The second stop, without which a move could not be told from doing nothing.
    char other[3] = "O";
    AppendTextField(
        {.row = 1, .col = 1, .width = 2, .flags = 0x84, .buffer = other, .allowed = "A..Z"});
    Keys({kKeyEnter});
    if (c.key >= 0)
      Keys({c.key});
    // The display keeps screens over all the cases of this test, so the index must start from what
    // was there before. seenBefore is the screen before the Enter and seenBefore + 1 the one after
    // the routine returned.
    const std::size_t seenBefore = Seen().size();
    EXPECT_EQ(RunPlainForm(), c.result);
    ExpectScriptUsedUp();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(custom->flags & kFieldChanged, 0) << "a reported change marks the field";
    if (c.key >= 0) {
      const auto& screen = Seen()[seenBefore + 1];
      EXPECT_EQ(FieldAttr(screen, 1, 1) == Highlight(), c.secondCurrent) << AllRows(screen);
    }
  }
}

TEST_F(Forms, KeysWithoutTheirActionBitAndUnhandledKeys) {
  int calls = 0;
  AppendFormField({.row = 0,
                   .col = 1,
                   .width = 4,
                   .displayRoutine = StandardTextDisplay,
                   .editRoutine =
                       [&](FormField&, int, int&, int&) {
                         ++calls;
                         // Returned without touching the changed flag, so the form can still end
                         // with 0.
                         return kKeyTab;  // a key no form handles
                       },
                   .data = const_cast<char*>("CUST"),
                   .flags = 0x80,
                   .keyActions = kActionDelete});
  // Enter and F3 lack their bits: nothing. Del calls the routine, whose Tab is reported
  // (the error box waits for a key, the Up below), then the form goes on.
  Keys({kKeyEnter, kKeyF3, kKeyDelete, kKeyUp, kKeyEscape});
  EXPECT_EQ(RunPlainForm(), 0);
  ExpectScriptUsedUp();
  EXPECT_EQ(calls, 1);
  bool reported = false;
  for (const auto& screen : Seen())
    reported = reported || Shows(screen, "Key not handled");
  EXPECT_TRUE(reported);
}

// A locked field remains a stop and can be current, but both ways into editing, typing and Enter,
// lead to the message.
TEST_F(Forms, LockedFieldShowsItsMessageInsteadOfEditing) {
  char text[9] = "ABC";
  FormField* field = AppendTextField(
      {.row = 0, .col = 1, .width = 8, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  field->flags |= kFieldLocked;
  // X brings the first message and Enter closes it, the next Enter brings the second and another
  // closes it, then Escape leaves. That makes two messages, and each is on exactly one kept screen
  // because it waits for one key.
  Keys({"X", kKeyEnter, kKeyEnter, kKeyEnter, kKeyEscape});  // each message waits for a key
  EXPECT_EQ(RunPlainForm(), 0);
  EXPECT_STREQ(text, "ABC");
  int shown = 0;
  for (const auto& screen : Seen())
    shown += Shows(screen, "This field cannot be changed") ? 1 : 0;
  EXPECT_EQ(shown, 2);
}

struct KeyRoutineCase {
  const char* what;
  // Negative drops the key, zero takes it as it was read, and positive takes what the routine left
  // in it.
  int verdict;      // what the routine returns for Down
  // Written for every verdict, also where the form must ignore it. That is how the test sees that
  // only a positive result makes the replacement count.
  int replacement;  // what it leaves in the key for Down
  bool ends;        // the form ends on the Down
  // A blank where the form ends, since no screen is kept after the Down.
  char current;     // the field current after the Down
};

void PrintTo(const KeyRoutineCase& c, std::ostream* os) { *os << c.what; }

class FormKeyRoutine : public FormsFixture, public ::testing::WithParamInterface<KeyRoutineCase> {};

TEST_P(FormKeyRoutine, ResultDecidesWhatHappensToTheKey) {
  const KeyRoutineCase& c = GetParam();
  char texts[3][3] = {"A", "B", "C"};
  for (int row = 0; row < 3; ++row) {
    AppendTextField(
        {.row = row, .col = 1, .width = 2, .flags = 0x84, .buffer = texts[row], .allowed = "A..Z"});
  }
  std::vector<std::string> seen;
  const auto routine = [&](int& key, FormField* field) {
    // Noted before the key is replaced, so the list shows what the form passed in.
    seen.push_back(LogicalKeyName(key) + (field != nullptr ? "" : " (no field)"));
    // The Escape must go through unchanged, or the form could not be left.
    if (key != kKeyDown)
      return 0;
    key = c.replacement;
    return c.verdict;
  };
  Keys({kKeyDown});
  // A form that has ended reads nothing more, so these two keys are queued only for the others.
  if (!c.ends)
    Keys({kKeyF6, kKeyEscape});  // F6 has no bit: dropped before the routine
  EXPECT_EQ(RunPlainForm(0, 0, 0, routine), 0);
  ExpectScriptUsedUp();
  const std::vector<std::string> expected =
      c.ends ? std::vector<std::string>{"Down"} : std::vector<std::string>{"Down", "Esc"};
  EXPECT_EQ(seen, expected) << "F6 never reaches the routine";
  if (c.ends)
    return;
  std::string current;
  for (int row = 0; row < 3; ++row) {
    // Screen 1 is the first one after the Down. The Escape would show the same field, but F6 is
    // read in between, and this way it has no part in the result.
    if (FieldAttr(Seen()[1], row, 1) == Highlight())
      current += static_cast<char>('A' + row);
  }
  EXPECT_EQ(current, std::string(1, c.current)) << AllRows(Seen()[1]);
}

// A is current at first. Dropping the Down leaves A, and taking it as read gives B, although the
// routine wrote Up. Taking the replaced Up wraps from A to C. The last case ends the form with no
// F6 bit set: the bits are tested on the key as read, before the routine, and not on what the
// routine makes of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormKeyRoutine,
    ::testing::Values(KeyRoutineCase{"negative drops the key", -1, kKeyDown, false, 'A'},
                      KeyRoutineCase{"zero keeps the key as read", 0, kKeyUp, false, 'B'},
                      KeyRoutineCase{"positive takes the replaced key", 1, kKeyUp, false, 'C'},
                      KeyRoutineCase{"a function key made by the routine ends the form", 1, kKeyF6,
                                     true, ' '}));

// A key routine that makes Enter an action, as the program's forms for a file name or a code
// point do: Enter becomes F6.
int EnterEndsTheForm(int& key, FormField*) {
  // Other keys go on as read.
  if (key != kKeyEnter)
    return 0;
  // Both steps are needed: with a result of 0 the form would ignore the new key and treat the
  // Enter as an Enter.
  key = kKeyF6;
  return 1;
}

// The Enter does two things in order: it stores the copy, then passes through the key routine and
// becomes F6. The result is 1 because the storing comes first. No question appears in spite of
// askIfChanged 16, as ending by a function key does not ask; a question would need a key that the
// script does not have.
TEST_F(Forms, TheEnterThatEndsEditingAlsoGoesToTheKeyRoutine) {
  char code[5] = "";
  AppendFormLabel({.row = 0, .col = 1}, "Code point");
  AppendTextField(
      {.row = 1, .col = 1, .width = 4, .flags = 0x84, .buffer = code, .allowed = "0..9A..F"});
  Keys({"0a01", kKeyEnter});
  EXPECT_EQ(RunPlainForm(16, 0, 0x1D, EnterEndsTheForm), 1) << "one Enter stores and ends";
  ExpectScriptUsedUp();
  EXPECT_STREQ(code, "0A01");
}

// The routine comes first, so the Enter becomes F6 and the form ends with nothing changed. If the
// field got the Enter first, it would open for editing and the form would go on waiting for keys.
TEST_F(Forms, EnterNotEditingGoesToTheKeyRoutineBeforeTheField) {
  char name[36] = "";
  AppendTextField(
      {.row = 0, .col = 1, .width = 35, .flags = 0x84, .buffer = name, .allowed = " .."});
  Keys({kKeyEnter});
  EXPECT_EQ(RunPlainForm(16, 0, 0x1D, EnterEndsTheForm), 0);
  ExpectScriptUsedUp();
}

// Enter is the exception shown above. A Down that ends editing stores "AB" and moves on at once,
// without being offered to the routine, so a routine that counts or replaces keys does not see
// such a move.
TEST_F(Forms, OtherKeysThatEndEditingDoNotPassTheKeyRoutine) {
  char a[5] = "";
  char b[5] = "";
  AppendTextField({.row = 0, .col = 1, .width = 4, .flags = 0x84, .buffer = a, .allowed = "A..Z"});
  AppendTextField({.row = 1, .col = 1, .width = 4, .flags = 0x84, .buffer = b, .allowed = "A..Z"});
  std::vector<std::string> seen;
  const auto routine = [&](int& key, FormField*) {
    seen.push_back(LogicalKeyName(key));
    return 0;
  };
  Keys({"AB", kKeyDown, kKeyEscape});
  EXPECT_EQ(RunPlainForm(0, 0, 0, routine), 1);
  EXPECT_STREQ(a, "AB");
  EXPECT_EQ(seen, std::vector<std::string>{"Esc"})
      << "the Down that ended the editing moved on its own";
  EXPECT_EQ(FieldAttr(LastSeen(), 1, 1), Highlight());
}

// The letter selects Yes without storing it. The Enter then stores 1 and is turned into F6, so the
// operator answers with two keys and needs no Escape. A caller can read the answer from the
// variable as soon as the form has ended.
TEST_F(Forms, YesNoQuestionEndsWithOneEnter) {
  int overwrite = 0;
  AppendFormLabel({.row = 0, .col = 1}, "The file exists.");
  AppendFormLabel({.row = 2, .col = 1}, "Overwrite it?");
  AppendYesNoField(
      {.row = 2, .col = 16, .flags = 0, .value = &overwrite, .yesMsg = 234, .noMsg = 235});
  Keys({"y", kKeyEnter});
  EXPECT_EQ(RunPlainForm(0, 0, 0x1D, EnterEndsTheForm), 1);
  ExpectScriptUsedUp();
  EXPECT_EQ(overwrite, 1);
}

TEST_F(Forms, PortalThatCannotBeOpenedGivesMinusOne) {
  std::vector<int> portals;
  // Takes up every portal, so the form finds none left for its own window.
  for (int i = 0; i < kMaxPortals; ++i) {
    portals.push_back(OpenPortal(
        {.top = 0, .left = 0, .height = 3, .width = 3},
        {.saveUnder = false, .titleAttr = 1, .border = 0, .borderAttr = 1, .direct = false}));
  }
  // Portals are numbered from 0, so this last number shows that all of them were opened. If one
  // had failed, the -1 below would prove nothing.
  ASSERT_EQ(portals.back(), kMaxPortals - 1);
  char text[3] = "A";
  AppendTextField(
      {.row = 0, .col = 1, .width = 2, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  // No keys are queued: the form must give up before it reads one.
  EXPECT_EQ(RunPlainForm(), -1);
  for (auto it = portals.rbegin(); it != portals.rend(); ++it)
    ClosePortal(*it);
}

// An edit routine runs a whole second form, as a field that opens a window of its own does. The
// outer form must find its fields, its current field and its screen as they were.
TEST_F(Forms, FormsNest) {
  char inner[5] = "";
  char outer[5] = "OUT";
  // A value that no form in these tests returns, so a routine that was never called cannot pass
  // for a result.
  int innerResult = -9;
  AppendFormField({.row = 0,
                   .col = 1,
                   .width = 4,
                   .displayRoutine = StandardTextDisplay,
                   .editRoutine =
                       [&](FormField&, int, int&, int& changed) {
                         // The item list is shared by all forms, and without the push the inner
                         // field would be added to the outer form's list while that form is
                         // running. BeginItemList then starts the inner list empty.
                         PushItemList();
                         BeginItemList();
                         AppendTextField({.row = 0,
                                          .col = 1,
                                          .width = 4,
                                          .flags = 0x84,
                                          .buffer = inner,
                                          .allowed = "A..Z"});
                         innerResult = RunForm({.place = {.top = 8,
                                                          .left = 20,
                                                          .height = 5,
                                                          .width = 20,
                                                          .virtualRows = 3,
                                                          .virtualCols = 18}});
                         // Must come before the pop. Afterwards the current list is the outer one
                         // again, and freeing would take away the fields of the form that is still
                         // running.
                         FreeFormFields();
                         PopItemList();
                         // Passes the inner result on, so a change made in the inner form counts
                         // as a change of the outer field.
                         changed = innerResult == 1 ? 1 : 0;
                         // Asks for the next field. This is the only stop, so the cursor comes
                         // back to it.
                         return kKeyEnter;
                       },
                   .data = outer,
                   .flags = 0x80,
                   .keyActions = kActionEnter});
  // Enter opens the inner form, "IN" and Enter fill its field, the first Escape ends the inner
  // form with 1 and the second ends the outer one, also with 1.
  Keys({kKeyEnter, "IN", kKeyEnter, kKeyEscape, kKeyEscape});
  EXPECT_EQ(RunPlainForm(), 1);
  ExpectScriptUsedUp();
  EXPECT_EQ(innerResult, 1);
  EXPECT_STREQ(inner, "IN");
  EXPECT_EQ(FieldText(LastSeen(), 0, 1, 4), "OUT ") << "the outer form is back\n"
                                                    << AllRows(LastSeen());
}

TEST_F(Forms, ScreenIsRestoredAfterTheForm) {
  // Taken before the form opens its window. Only the characters are in it, so the comparison at
  // the end does not cover the colours.
  const std::string before = display_.ScreenBytes();
  char text[5] = "AB";
  AppendTextField(
      {.row = 0, .col = 1, .width = 4, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  Keys({kKeyEscape});
  RunPlainForm();
  RefreshPortal();
  EXPECT_EQ(display_.ScreenBytes(), before);
}

}  // namespace
}  // namespace quentaro::toolkit
