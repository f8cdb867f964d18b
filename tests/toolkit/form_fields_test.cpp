// The ready-made field kinds: their display, choice fields and their pop-up, Yes/No fields, and
// the release of choice lists.
#include <gtest/gtest.h>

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

// Runs the ready-made field kinds, mostly inside a real form on the memory screen. A test builds
// its fields over local variables, queues the whole key script and only then calls RunPlainForm,
// which reads the script until its closing Escape. What happened is read afterwards from the
// variables, the form's result and the screens kept before each key read. The display tests go
// without a form and call StandardTextDisplay directly. Choice tests also follow the number of
// open lists, because a list can be released by the test or by the fields over it.
constexpr int kTop = 4;
constexpr int kLeft = 10;

// The frame takes one row and one column on each side, so 10 by 50 outside leaves the 8 by 48
// given as virtual size and nothing has to scroll. With the defaults Escape leaves without a
// question.
int RunPlainForm(int askIfChanged = 0, int keyFlags = 0, const FormKeyRoutine& keyRoutine = {}) {
  return RunForm({.place = {.top = kTop,
                            .left = kLeft,
                            .height = 10,
                            .width = 50,
                            .virtualRows = 8,
                            .virtualCols = 48},
                  .askIfChanged = askIfChanged,
                  .keyFlags = keyFlags,
                  .keyRoutine = keyRoutine});
}

// Skips the frame and counts from the form's inside: field row 0, column 1 is screen row 5, byte
// 12. The offset works as a column because a row holds one code page 437 byte for each cell.
std::string FieldText(const ScreenImage& screen, int row, int col, int width) {
  return screen.RowBytes(kTop + 1 + row)
      .substr(static_cast<std::size_t>(kLeft + 1 + col), static_cast<std::size_t>(width));
}

// ---------------------------------------------------------------------------------------------
// The standard text display (no toolkit needed).

struct DisplayCase {
  const char* text;
  int width;
  int flags;
  // As long as width in each case, so missing or surplus blanks fail the comparison too.
  const char* shown;
};

// For 11 characters in a width of 10, 10 - 4 = 6 characters stay and the four of " ..." fill the
// rest. Centring "ABC" in 6 leaves three blanks, one before and two after: the odd one goes to the
// right.
TEST(StandardTextDisplay, CutsMarksAndAligns) {
  const DisplayCase cases[] = {
      {"ABCDEFGHIJKLMNOP", 10, 0x84, "ABCDEF ..."},  // longer: width - 4 and the mark
      {"ABCDEFGHIJK", 10, 0x84, "ABCDEF ..."},       // one too long
      {"ABCDEFGHIJ", 10, 0x84, "ABCDEFGHIJ"},        // exactly the width
      {"ABC", 6, 0x84, "ABC   "},                    // 0x80 to 0xBF: left
      {"ABC", 6, 0x00, "ABC   "},
      {"ABC", 6, 0x40, "   ABC"},  // 0x40 to 0x7F: right
      {"ABC", 6, 0x7F, "   ABC"},
      {"ABC", 7, 0xC0, "  ABC  "},  // 0xC0 to 0xFF: centred
      {"ABC", 6, 0xC4, " ABC  "},
      {"ABCDEF", 3, 0x84, "ABC"},  // too narrow for the mark: the start
      {"", 4, 0x84, "    "},
  };
  for (const DisplayCase& c : cases) {
    FormField field;
    field.data = const_cast<char*>(c.text);
    field.width = static_cast<std::uint8_t>(c.width);
    field.flags = static_cast<std::uint16_t>(c.flags);
    char out[64];
    // 64 bytes hold the widest case, 10 characters and the end mark, so here the field's width
    // does the cutting and not the size of the buffer.
    StandardTextDisplay(field, out, sizeof out);
    EXPECT_EQ(std::string(out), c.shown)
        << "\"" << c.text << "\" in " << c.width << " with flags 0x" << std::hex << c.flags;
  }
}

// Text and width are both 8, so only the limit of 4 can cut: three characters and the terminating
// null. The buffer starts full of other characters, so a missing null would show up in the
// comparison.
TEST(StandardTextDisplay, WritesAtMostMaxMinusOne) {
  FormField field;
  field.data = const_cast<char*>("ABCDEFGH");
  field.width = 8;
  char out[5] = "####";
  StandardTextDisplay(field, out, 4);
  EXPECT_STREQ(out, "ABC");
}

// ---------------------------------------------------------------------------------------------
// Choice fields.

class ChoiceFields : public FormsFixture {
 protected:
  // The product code choices: Processor 0, Adapter 2, Device 5, Software 9.
  ChoiceList* ProductCodes() {
    // The numbers are message numbers that FixtureTexts turns into words: 65 is the title "Product
    // code", and 68, 78, 69 and 72 are the choices.
    ChoiceList* list = NewChoiceList({.titleMsg = 65, .popupRow = 12, .popupCol = 40});
    EXPECT_NE(list, nullptr);
    // The order of these calls is the order in the pop-up, which the Up and Down cases depend on.
    // The values have gaps, so a value mixed up with a position in the list would be noticed.
    EXPECT_EQ(AddChoice(list, 68, 0), 1);
    EXPECT_EQ(AddChoice(list, 78, 2), 1);
    EXPECT_EQ(AddChoice(list, 69, 5), 1);
    EXPECT_EQ(AddChoice(list, 72, 9), 1);
    return list;
  }
};

TEST_F(ChoiceFields, FieldShowsTheChoiceOfItsValueAsWideAsTheList) {
  ChoiceList* list = ProductCodes();
  EXPECT_EQ(list->width, 9);  // "Processor"
  int value = 5;
  int none = 7;
  // The field takes no width of its own. It gets the list's 9, so "Device" is shown with three
  // blanks after it.
  FormField* shown =
      AppendChoiceField({.row = 0, .col = 1, .flags = 0x84, .value = &value, .list = list});
  AppendChoiceField({.row = 1, .col = 1, .flags = 0x84, .value = &none, .list = list});
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, 9);
  Keys({kKeyEscape});
  RunPlainForm();
  EXPECT_EQ(FieldText(LastSeen(), 0, 1, 9), "Device   ") << AllRows(LastSeen());
  EXPECT_EQ(FieldText(LastSeen(), 1, 1, 9), "         ") << "no choice has the value 7";
  FreeChoiceList(list);
}

struct ChoiceCase {
  const char* what;
  std::vector<In> keys;  // on the field, before the Escape that leaves the form
  int valueAfter;
  int result;  // with askIfChanged 16 and Yes to the question when asked
};

// GoogleTest finds this by its name and prints the description instead of the raw bytes of the
// case when one fails.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.what; }

class ChoicePopup : public ChoiceFields, public ::testing::WithParamInterface<ChoiceCase> {};

// Runs with askIfChanged 16, so the question itself tells whether the form counts a change: a
// question nobody expected, or one that failed to come, upsets the script or the result.
TEST_P(ChoicePopup, ChoosingStoresADifferentValue) {
  const ChoiceCase& c = GetParam();
  ChoiceList* list = ProductCodes();
  int value = 2;
  AppendChoiceField({.row = 0, .col = 1, .flags = 0x84, .value = &value, .list = list});
  // Keys takes an initializer list, which a vector cannot be passed as, so the steps are queued
  // one by one in their order.
  for (const In& step : c.keys)
    Keys({step});
  Keys({kKeyEscape});
  // Queued only where a change is expected. Without a change no question comes, and this Enter
  // would be left unread.
  if (c.result == 1)
    Keys({kKeyEnter});  // Yes to the question
  EXPECT_EQ(RunPlainForm(16), c.result);
  ExpectScriptUsedUp();
  EXPECT_EQ(value, c.valueAfter);
  FreeChoiceList(list);
}

// The value starts at 2, Adapter, the second of four choices. Down from there reaches Device, so 5
// is stored, and Up reaches Processor, 0. Had the pop-up started at the top, Down and Enter would
// choose Adapter again and change nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChoicePopup,
    ::testing::Values(
        ChoiceCase{"choosing the stored value is no change", {kKeyEnter, kKeyEnter}, 2, 0},
        ChoiceCase{"the pop-up starts on the stored value", {kKeyEnter, kKeyDown, kKeyEnter}, 5, 1},
        ChoiceCase{"F3 opens it too", {kKeyF3, kKeyUp, kKeyEnter}, 0, 1},
        ChoiceCase{"Escape in the pop-up changes nothing", {kKeyEnter, kKeyDown, kKeyEscape}, 2, 0},
        ChoiceCase{"a typed character opens it and starts the search", {"s", kKeyEnter}, 9, 1},
        ChoiceCase{"Ins does nothing", {kKeyInsert}, 2, 0}));

TEST_F(ChoiceFields, PopupIsTitledAndPlacedByTheList) {
  ChoiceList* list = ProductCodes();
  int value = 0;
  AppendChoiceField({.row = 0, .col = 1, .flags = 0x84, .value = &value, .list = list});
  Keys({kKeyEnter, kKeyEscape, kKeyEscape});
  RunPlainForm();
  // Screen 0 was kept before the Enter that opens the pop-up, screen 1 before the Escape that
  // closes it.
  const auto& menu = Seen()[1];
  EXPECT_TRUE(Shows(menu, "Product code")) << AllRows(menu);
  EXPECT_TRUE(Shows(menu, "Software")) << AllRows(menu);
}

TEST_F(ChoiceFields, ListIsReleasedOnceWhicheverComesFirst) {
  const int before = OpenChoiceListCount();
  ChoiceList* first = ProductCodes();
  int a = 0;
  AppendChoiceField({.row = 0, .col = 1, .flags = 0x84, .value = &a, .list = first});
  AppendChoiceField(
      {.row = 1, .col = 1, .flags = 0x84, .value = &a, .list = first});  // two fields over one list
  // One list counts once, however many fields stand over it.
  EXPECT_EQ(OpenChoiceListCount(), before + 1);
  // The editors' order: the list, then the fields.
  FreeChoiceList(first);
  EXPECT_EQ(OpenChoiceListCount(), before);
  // The fields still exist after their list is gone, and freeing them must not release it a second
  // time.
  FreeFormFields();
  BeginItemList();
  // The other order: the fields release their list.
  ChoiceList* second = ProductCodes();
  AppendChoiceField({.row = 0, .col = 1, .flags = 0x84, .value = &a, .list = second});
  AppendChoiceField({.row = 1, .col = 1, .flags = 0x84, .value = &a, .list = second});
  FreeFormFields();
  // Two fields shared the list. Had each of them released it, the count would now be below its
  // starting value.
  EXPECT_EQ(OpenChoiceListCount(), before);
  BeginItemList();
}

TEST_F(ChoiceFields, FieldOverAReleasedListShowsBlanks) {
  ChoiceList* list = ProductCodes();
  int value = 2;
  AppendChoiceField({.row = 0, .col = 1, .flags = 0x84, .value = &value, .list = list});
  FreeChoiceList(list);
  Keys({kKeyEnter, kKeyEscape});  // Enter: the list is gone, nothing opens
  // The field outlives its list here. Its value 2 would have shown "Adapter", and result 0 shows
  // that the Enter changed nothing.
  EXPECT_EQ(RunPlainForm(), 0);
  ExpectScriptUsedUp();
  EXPECT_EQ(FieldText(LastSeen(), 0, 1, 9), "         ");
}

// ---------------------------------------------------------------------------------------------
// Yes/No fields.

struct YesNoCase {
  const char* what;
  int start;
  std::vector<In> keys;  // ending with the Escape that leaves the form (askIfChanged 0)
  int valueAfter;
  int beeps;
  bool askedBack;  // the question 0x8050 was shown
};

void PrintTo(const YesNoCase& c, std::ostream* os) { *os << c.what; }

class YesNoField : public FormsFixture, public ::testing::WithParamInterface<YesNoCase> {};

TEST_P(YesNoField, EditsInPlace) {
  const YesNoCase& c = GetParam();
  int value = c.start;
  // A second stop, so that the keys that leave the Yes/No field have somewhere to go.
  char other[3] = "O";
  AppendYesNoField({.row = 0, .col = 1, .flags = 0, .value = &value, .yesMsg = 234, .noMsg = 235});
  AppendTextField(
      {.row = 1, .col = 1, .width = 2, .flags = 0x84, .buffer = other, .allowed = "A..Z"});
  for (const In& step : c.keys)
    Keys({step});
  // The beeps are counted as a difference, so any made before the form ran do not matter.
  const int beepsBefore = Beeps();
  RunPlainForm();
  ExpectScriptUsedUp();
  EXPECT_EQ(value, c.valueAfter);
  EXPECT_EQ(Beeps() - beepsBefore, c.beeps);
  bool asked = false;
  for (const auto& screen : Seen())
    asked = asked || Shows(screen, "Back to the stored answer?");
  EXPECT_EQ(asked, c.askedBack);
}

// In the F7 cases "y" turns the stored 0 into a shown Yes and F7 asks. Enter takes the question's
// Yes and brings No back; Down and Enter take its No and keep the answer. Either way the field is
// still being edited, so one more Enter stores and the Escape leaves the form.
INSTANTIATE_TEST_SUITE_P(
    Cases, YesNoField,
    ::testing::Values(
        YesNoCase{
            "a typed letter selects, Enter stores", 0, {"y", kKeyEnter, kKeyEscape}, 1, 0, false},
        YesNoCase{"capitals and small letters alike", 1, {"N", kKeyEnter, kKeyEscape}, 0, 0, false},
        YesNoCase{
            "a letter no answer begins with beeps", 0, {"x", kKeyEnter, kKeyEscape}, 0, 1, false},
        YesNoCase{
            "Left switches, Down stores", 0, {kKeyF3, kKeyLeft, kKeyDown, kKeyEscape}, 1, 0, false},
        YesNoCase{"Right twice is back",
                  0,
                  {kKeyF3, kKeyRight, kKeyRight, kKeyUp, kKeyEscape},
                  0,
                  0,
                  false},
        // The Escape that ends the editing does not leave the form as well.
        YesNoCase{"Escape with a changed answer stores it",
                  0,
                  {"y", kKeyEscape, kKeyEscape},
                  1,
                  0,
                  false},
        YesNoCase{"Escape without a change stops editing",
                  0,
                  {kKeyF3, kKeyEscape, kKeyEscape},
                  0,
                  0,
                  false},
        YesNoCase{"F7, Yes: the stored answer comes back",
                  0,
                  {"y", kKeyF7, kKeyEnter, kKeyEnter, kKeyEscape},
                  0,
                  0,
                  true},
        YesNoCase{"F7, No: the shown answer stays",
                  0,
                  {"y", kKeyF7, kKeyDown, kKeyEnter, kKeyEnter, kKeyEscape},
                  1,
                  0,
                  true},
        YesNoCase{"F9: Right leaves the field with the answer",
                  0,
                  {"y", kKeyF9, kKeyRight, kKeyEscape},
                  1,
                  0,
                  false}));

// "Yes" has three characters and "No" two, so the width is 3 and changing the answer never needs
// more room.
TEST_F(FormsFixture, YesNoFieldIsAsWideAsItsLongerAnswer) {
  int value = 0;
  FormField* field = AppendYesNoField(
      {.row = 0, .col = 1, .flags = 0, .value = &value, .yesMsg = 234, .noMsg = 235});
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->width, 3);
  EXPECT_EQ(field->keyActions, kActionEnter | kActionF3);
}

}  // namespace
}  // namespace quentaro::toolkit
