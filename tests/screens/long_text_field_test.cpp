// The long-text field: the pop-up editor on the whole text, the one-line display, and the lock.
#include "screens/kit/long_text_field.h"

#include <array>
#include <cstring>
#include <string>

#include "screen_test_support.h"
#include "screens/kit/form_scope.h"
#include "toolkit/forms/forms.h"

namespace quentaro::screens::kit {
namespace {

using testing::ScreenTest;
using testing::Shows;
using namespace toolkit;  // NOLINT: the key names read best alone

class LongTextFieldTest : public ScreenTest {
 protected:
  // Runs a form of one long-text field over text (at most 40 characters, 10 shown) with keys;
  // returns the form's result and leaves the field's display in display_text.
  int RunField(const std::string& start, const testing::Script& keys) {
    text_.fill(0);
    std::memcpy(text_.data(), start.data(), start.size());
    LongTextDescriptor descriptor{12, 40, 3, 20, -1, text_.data(), static_cast<int>(text_.size()),
                                  10};
    CopyLongTextStart(display_text.data(), text_.data(), descriptor.displayWidth);
    Keys(keys);
    int result = -2;
    {
      const FormScope scope;
      AppendLongTextField(0, 0, display_text.data(), descriptor);
      EXPECT_NO_THROW(result = RunForm({.place = {.top = 5,
                                                  .left = 5,
                                                  .height = 5,
                                                  .width = 30,
                                                  .virtualRows = 5,
                                                  .virtualCols = 30}}))
          << AllSeen();
    }
    ExpectScriptUsedUp();
    return result;
  }
  std::string Text() const { return text_.data(); }

  std::array<char, 41> text_{};
  std::array<char, 16> display_text{};
};

TEST_F(LongTextFieldTest, TypedLineBreaksBecomeBlanksInTheText) {
  EXPECT_EQ(RunField("", {kKeyEnter, "AB", kKeyEnter, "CD", kKeyF10, kKeyEscape}), 1);
  EXPECT_EQ(Text(), "AB CD");
  EXPECT_STREQ(display_text.data(), "AB CD");
}

// A text read from a file may hold line feeds; looking at it in the pop-up without a change
// leaves its bytes alone, while the field shows blanks for them.
TEST_F(LongTextFieldTest, AnUnchangedTextKeepsItsLineFeeds) {
  EXPECT_EQ(RunField("AB\nCD\nEF", {kKeyEnter, kKeyEscape, kKeyEscape}), 1)
      << "the pop-up ran: the form counts as changed";
  EXPECT_EQ(Text(), "AB\nCD\nEF");
  EXPECT_STREQ(display_text.data(), "AB CD EF");
}

TEST_F(LongTextFieldTest, ShowsAtMostItsWidthOfTheText) {
  EXPECT_EQ(RunField("", {kKeyEnter, "0123456789ABCDEF", kKeyF10, kKeyEscape}), 1);
  EXPECT_EQ(Text(), "0123456789ABCDEF");
  EXPECT_STREQ(display_text.data(), "0123456789");
  EXPECT_TRUE(Shows(LastSeen(), "0123456789")) << LastSeen();
  EXPECT_FALSE(Shows(LastSeen(), "0123456789A")) << LastSeen();
}

TEST_F(LongTextFieldTest, ThePopUpTakesNoMoreThanTheBufferHolds) {
  const std::string full(40, 'x');
  // The toolkit says the text is full (a key closes its box); the pop-up is left unchanged.
  EXPECT_EQ(RunField(full, {kKeyEnter, "y", kKeyEscape, kKeyEscape, kKeyEscape}), 1);
  EXPECT_EQ(Text(), full);
}

TEST_F(LongTextFieldTest, WhileLockedATypedCharacterIsDroppedAndNothingChanges) {
  LongTextLocked = 1;
  // Enter on the field does nothing, "Q" typed on it is taken and dropped; Escape leaves an
  // unchanged form.
  const int result = RunField("AB\nCD", {kKeyEnter, "Q", kKeyEscape});
  LongTextLocked = 0;
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Text(), "AB\nCD");
}

TEST_F(LongTextFieldTest, WhileLockedEnterTakesNoFurtherKey) {
  LongTextLocked = 1;
  // Enter selects the locked field and changes nothing; the Escape after it leaves the form.
  const int result = RunField("AB\nCD", {kKeyEnter, kKeyEscape});
  LongTextLocked = 0;
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Text(), "AB\nCD");
}

TEST_F(LongTextFieldTest, TheKeyLineShowsTheEditorsKeysWhileItRuns) {
  frame::ShowKeyHelp(frame::kKeyHelpPrevious);  // the form's: PgUp pages to the previous entry
  RunField("", {kKeyEnter, kKeyF10, kKeyEscape});
  ASSERT_EQ(Seen().size(), 3u);
  const std::string keepKey = ToolkitText(msg::kKeyKeepText);
  const std::string previousKey = ToolkitText(msg::kKeyPageUpPrevious);
  EXPECT_TRUE(Shows(Seen()[1], keepKey)) << Seen()[1];
  EXPECT_FALSE(Shows(Seen()[1], previousKey)) << Seen()[1];
  EXPECT_TRUE(Shows(Seen()[2], previousKey)) << "the form's keys come back\n" << Seen()[2];
  EXPECT_FALSE(Shows(Seen()[2], keepKey)) << Seen()[2];
}

TEST(LongTextStart, StopsAtTheTerminatorAndShowsLineBreaksAsBlanks) {
  std::array<char, 8> display{};
  CopyLongTextStart(display.data(), "A\r\nB", 7);
  EXPECT_STREQ(display.data(), "A  B");
  CopyLongTextStart(display.data(), "ABCDEFGHIJ", 7);
  EXPECT_STREQ(display.data(), "ABCDEFG");
  CopyLongTextStart(display.data(), nullptr, 7);
  EXPECT_STREQ(display.data(), "");
}

}  // namespace
}  // namespace quentaro::screens::kit
