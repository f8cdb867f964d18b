// The built help and message files hold what forms show: the help of every context that forms
// set, and every toolkit message they use.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor_steps.h"
#include "support/screen_test.h"
#include "toolkit/forms/forms.h"

namespace quentaro::toolkit {
namespace {

using FormBuiltFiles = test_support::BuiltFilesToolkitTest;

TEST_F(FormBuiltFiles, HelpHoldsEveryContextOfForms) {
  ASSERT_TRUE(ToolkitRunning());
  struct Case {
    int context;
    const char* heading;
  };
  for (const Case& c :
       {Case{kHelpForm, "Form"}, Case{kHelpTextField, "Text field"},
        Case{kHelpYesNoField, "Yes/No field"}, Case{kHelpPopupEditor, "Text editor"}}) {
    const std::vector<std::string> lines = HelpLines(c.context);
    ASSERT_GT(lines.size(), 3u) << c.heading;
    std::string text;
    for (const std::string& line : lines)
      text += line + "\n";
    EXPECT_EQ(lines[0], c.heading) << text;
    EXPECT_NE(text.find("Esc"), std::string::npos) << text;
    EXPECT_EQ(text.find('@'), std::string::npos) << "every key line expanded\n" << text;
  }
}

TEST_F(FormBuiltFiles, EveryToolkitMessageOfFormsHasAText) {
  ASSERT_TRUE(ToolkitRunning());
  for (const int message :
       {kMsgTextTooLong, kMsgRestoreStored, kMsgKeepChanges, kMsgNoBlock, kMsgTextFull,
        kMsgBlockImpossible, kMsgFieldLocked, kMsgUndoField, kMsgYes, kMsgNo}) {
    EXPECT_STRNE(ToolkitText(message), "") << "message 0x" << std::hex << message;
  }
}

// A key that a form has no use for is named in words, with no error number: the operator reads
// the key, that it does nothing here, and how to go on. Any key closes the box and the form goes
// on as before.
class UnusedKeyBox : public FormBuiltFiles, public ::testing::WithParamInterface<int> {};

TEST_P(UnusedKeyBox, NamesTheKeyAndClosesOnAnyKey) {
  ASSERT_TRUE(ToolkitRunning());
  ASSERT_EQ(PushItemList(), 1);
  BeginItemList();
  int answer = 0;
  AppendYesNoField(
      {.row = 0, .col = 1, .flags = 0, .value = &answer, .yesMsg = kMsgYes, .noMsg = kMsgNo});
  display_.KeepScreensAtKeyReads();
  test_support::QueueKeys(display_, {GetParam(), "x", kKeyEscape});
  EXPECT_EQ(RunForm({.place = {.top = 5,
                               .left = 10,
                               .height = 5,
                               .width = 30,
                               .virtualRows = 3,
                               .virtualCols = 28}}),
            0);
  FreeFormFields();
  PopItemList();

  const std::vector<std::string> seen = test_support::ScreenTexts(display_.screensAtKeyReads());
  ASSERT_EQ(seen.size(), 3u) << test_support::AllSeen(seen);
  const std::string& box = seen[1];
  const std::string name = test_support::KeyName(GetParam());
  const std::size_t at = box.find("Key: " + name);
  ASSERT_NE(at, std::string::npos) << box;
  // Where the heading stands: its row, and its column in characters.
  const int row =
      static_cast<int>(std::count(box.begin(), box.begin() + static_cast<long>(at), '\n'));
  const std::size_t lineStart = box.rfind('\n', at) + 1;
  const int col =
      static_cast<int>(test_support::Characters(box.substr(lineStart, at - lineStart)).size());
  const std::string blanks(20 - name.size(), ' ');
  EXPECT_SCREEN_REGION(box, row - 1, col - 2,
                       {"╔═══════════════════════════╗", "║ Key: " + name + blanks + " ║",
                        "║ This key has no use here. ║", "║                           ║",
                        "║ Press any key.            ║", "╚═══════════════════════════╝"});
  EXPECT_EQ(box.find("Toolkit error"), std::string::npos) << box;
  EXPECT_EQ(seen[2].find("Key: "), std::string::npos) << "the x closed the box\n" << seen[2];
}

INSTANTIATE_TEST_SUITE_P(Keys, UnusedKeyBox, ::testing::Values(kKeyTab, kKeyHome, kKeyF9),
                         [](const ::testing::TestParamInfo<int>& key) {
                           return test_support::KeyName(key.param);
                         });

}  // namespace
}  // namespace quentaro::toolkit
