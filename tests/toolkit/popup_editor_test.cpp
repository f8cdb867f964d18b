// RunPopup: the multi-line editor in its box, its limits and its Escape question.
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

class Popup : public FormsFixture {
 protected:
  // A box of 3 rows of 10 columns, titled, centred on (12, 40).
  int RunBox(char* buffer, int size, int titleMsg = 117, int cols = 10) {
    // The result is 1 when the text was written back, 0 when nothing was written and 2 when the
    // buffer was refused. Title message 117 is "Text", and -1 asks for a box without a title.
    return RunPopup(12, 40, 3, cols, titleMsg, buffer, size);
  }
  // Searches every screen seen during the run, because a message or question is already gone from
  // the last one when the editor ends.
  bool EverShown(const char* text) const {
    for (const auto& screen : Seen()) {
      if (Shows(screen, text))
        return true;
    }
    return false;
  }
};

TEST_F(Popup, TypedTextAndLineBreaksAreWrittenBackOnF10) {
  char buffer[16];
  // The filler makes stale bytes visible: the result has 6 characters, so the 10 bytes from index
  // 6 to 15 must all have been cleared by the write-back.
  std::memset(buffer, 'Z', sizeof buffer);
  std::strcpy(buffer, "AB");
  // The C lands behind AB, so the cursor starts at the end of the text. Enter is stored as a
  // single newline.
  Keys({"C", kKeyEnter, "DE", kKeyF10});
  EXPECT_EQ(RunBox(buffer, 16), 1);
  ExpectScriptUsedUp();
  EXPECT_EQ(std::string(buffer), "ABC\nDE");
  for (std::size_t i = std::strlen(buffer); i < sizeof buffer; ++i) {
    EXPECT_EQ(buffer[i], '\0') << "byte " << i << " after the text";
  }
}

TEST_F(Popup, F10WithoutAChangeWritesNothing) {
  char buffer[8] = "AB";
  buffer[5] = 'Q';  // left alone when nothing is written back
  // Typing and deleting one character brings the text back to what it was, and that counts as no
  // change.
  Keys({"X", kKeyBackspace, kKeyF10});
  EXPECT_EQ(RunBox(buffer, 8), 0);
  EXPECT_EQ(buffer[5], 'Q');
}

TEST_F(Popup, TextHoldsAtMostSizeMinusOneAndAFullTextIsRefused) {
  char buffer[5] = "";
  // The fifth character does not fit: the message waits for a key (the Up), then F10.
  Keys({"ABCDE", kKeyUp, kKeyF10});
  // A size of 5 leaves room for 4 characters and the terminator. Refusing the E does not undo
  // ABCD, so the result is still 1.
  EXPECT_EQ(RunBox(buffer, 5), 1);
  ExpectScriptUsedUp();
  EXPECT_STREQ(buffer, "ABCD");
  EXPECT_TRUE(EverShown("The text is full"));
}

TEST_F(Popup, OverLongBufferIsRefusedAndLeftAsItIs) {
  char buffer[8] = "ABCDEFG";  // 7 characters where size 4 allows 3
  Keys({kKeyEnter});           // the message waits for a key
  // The array is larger than the size passed, so the text runs past the limit while staying inside
  // real memory.
  EXPECT_EQ(RunBox(buffer, 4), 2);
  ExpectScriptUsedUp();
  EXPECT_STREQ(buffer, "ABCDEFG");
  EXPECT_TRUE(EverShown("The text is too long to edit"));
}

TEST_F(Popup, UnterminatedBufferIsRefused) {
  char buffer[4] = {'A', 'B', 'C', 'D'};  // no terminator within size
  Keys({kKeyEnter});
  EXPECT_EQ(RunBox(buffer, 4), 2);
  // The length is given explicitly because the array has no terminator, and a plain string
  // comparison would read past its end.
  EXPECT_EQ(std::string(buffer, 4), "ABCD");
}

struct EscapeCase {
  const char* what;
  std::vector<In> keys;
  int result;
  const char* bufferAfter;
  bool asked;
};

// GoogleTest prints the parameter of a failing case through this, so the failure shows the
// description instead of raw bytes.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.what; }

class PopupEscape : public Popup, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(PopupEscape, AsksOnlyAfterAChange) {
  const EscapeCase& c = GetParam();
  char buffer[16] = "AB";
  // Each call adds to the script, so the keys are played in the order of the case.
  for (const In& step : c.keys)
    Keys({step});
  EXPECT_EQ(RunBox(buffer, 16), c.result);
  ExpectScriptUsedUp();
  EXPECT_STREQ(buffer, c.bufferAfter);
  EXPECT_EQ(EverShown("Keep the changes?"), c.asked);
}

// Yes is preselected in the question, so Enter alone accepts it, and No takes a Down first. Escape
// there only closes the question: C is kept, D is added and F10 writes ABCD.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupEscape,
    ::testing::Values(
        EscapeCase{"unchanged: ends at once", {kKeyEscape}, 0, "AB", false},
        EscapeCase{"changed, Yes: written back", {"C", kKeyEscape, kKeyEnter}, 1, "ABC", true},
        EscapeCase{
            "changed, No: not written", {"C", kKeyEscape, kKeyDown, kKeyEnter}, 0, "AB", true},
        EscapeCase{"changed, Escape: back to the text, F10 then writes",
                   {"C", kKeyEscape, kKeyEscape, "D", kKeyF10},
                   1,
                   "ABCD",
                   true}));

// After the first message is dismissed, F5 at each end of the text marks all 4 characters and F3
// keeps them. Inserting them would make 8 characters where size 6 allows 5. Nothing has changed by
// then, so Escape ends without a question and the result is 0.
TEST_F(Popup, BlockActionsThatAreNotPossibleAreRefused) {
  char buffer[6] = "ABCD";
  // F3 without a block; then the whole text marked and kept, and Ins: it does not fit.
  Keys({kKeyF3, kKeyUp, kKeyCtrlPgUp, kKeyF5, kKeyCtrlPgDn, kKeyF5, kKeyF3, kKeyInsert, kKeyUp,
        kKeyEscape});
  EXPECT_EQ(RunBox(buffer, 6), 0);
  ExpectScriptUsedUp();
  EXPECT_TRUE(EverShown("No block is marked"));
  EXPECT_TRUE(EverShown("The block does not fit"));
}

TEST_F(Popup, BoxShowsFoldedRowsAndTheMarkedBlock) {
  char buffer[32] = "ABCDEFGHIJKLM\nXY";
  // The mark starts at the first character and two steps right extend it over A and B. The
  // character under the cursor, C, is not part of it.
  Keys({kKeyCtrlPgUp, kKeyF5, kKeyRight, kKeyRight, kKeyEscape});
  RunBox(buffer, 32, -1);
  const auto& screen = LastSeen();
  // Without a title the box is 5 rows by 12 columns, its text from the row under the frame.
  int textRow = -1;
  int textCol = -1;
  // The box is found by its first row of text, so the test does not depend on where it was
  // centred. One byte stands for one cell, which makes the byte offset usable as a column. The 13
  // letters fold after 10, leaving KLM for the next row.
  for (int row = 0; row < 25 && textRow < 0; ++row) {
    const auto at = screen.RowBytes(row).find("ABCDEFGHIJ");
    if (at != std::string::npos) {
      textRow = row;
      textCol = static_cast<int>(at);
    }
  }
  ASSERT_GE(textRow, 0) << AllRows(screen);
  const auto rowText = [&](int r) {
    return screen.RowBytes(textRow + r).substr(static_cast<std::size_t>(textCol), 10);
  };
  EXPECT_EQ(rowText(1), "KLM       ") << AllRows(screen);
  EXPECT_EQ(rowText(2), "XY        ") << AllRows(screen);
  const auto attrs = screen.RowAttributes(textRow);
  const std::uint8_t highlight = Highlight();
  EXPECT_EQ(attrs[static_cast<std::size_t>(textCol)], highlight);
  EXPECT_EQ(attrs[static_cast<std::size_t>(textCol + 1)], highlight);
  EXPECT_NE(attrs[static_cast<std::size_t>(textCol + 2)], highlight);
}

TEST_F(Popup, LongTitleWidensTheBox) {
  char buffer[8] = "";
  Keys({kKeyEscape});
  RunPopup(12, 40, 2, 3, 117, buffer, 8);  // "Text" is longer than 3 - 2
  EXPECT_TRUE(Shows(LastSeen(), "Text")) << AllRows(LastSeen());
}

TEST_F(Popup, RoutineRunsTheEditorAgainWhileItAnswersMinusOne) {
  char buffer[8] = "";
  std::vector<int> results;
  Keys({"A", kKeyF10, "B", kKeyF10});
  // The answer -1 opens the editor again on the buffer just written, so B is added to A. The
  // second answer, 7, ends the loop and becomes the result of RunPopup in place of the editor's
  // own.
  const int result = RunPopup(12, 40, 3, 10, 117, buffer, 8, [&](int editorResult) {
    results.push_back(editorResult);
    return results.size() < 2 ? -1 : 7;
  });
  EXPECT_EQ(result, 7);
  EXPECT_EQ(results, (std::vector<int>{1, 1}));
  EXPECT_STREQ(buffer, "AB");
}

TEST_F(Popup, ScreenIsRestoredAfterTheBox) {
  const std::string before = display_.ScreenBytes();
  char buffer[8] = "AB";
  Keys({kKeyEscape});
  RunBox(buffer, 8);
  EXPECT_EQ(display_.ScreenBytes(), before);
}

}  // namespace
}  // namespace quentaro::toolkit
