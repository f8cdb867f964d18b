// The built help and message files hold what forms show: the help of every context that forms
// set, and every toolkit message they use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_steps.h"
#include "support/screen_test.h"
#include "toolkit/forms.h"

namespace quentaro::toolkit {
namespace {

using FormBuiltFiles = test_support::BuiltFilesToolkitTest;

TEST_F(FormBuiltFiles, HelpHoldsEveryContextOfForms) {
  ASSERT_TRUE(ToolkitRunning());
  struct Case {
    int context;
    const char* heading;
  };
  for (const Case& c : {Case{kHelpForm, "Form"}, Case{kHelpTextField, "Text field"},
                        Case{kHelpYesNoField, "Yes/No field"},
                        Case{kHelpPopupEditor, "Text editor"}}) {
    const std::vector<std::string> lines = HelpLines(c.context);
    ASSERT_GT(lines.size(), 3u) << c.heading;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    EXPECT_EQ(lines[0], c.heading) << text;
    EXPECT_NE(text.find("Esc"), std::string::npos) << text;
    EXPECT_EQ(text.find('@'), std::string::npos) << "every key line expanded\n" << text;
  }
}

TEST_F(FormBuiltFiles, EveryToolkitMessageOfFormsHasAText) {
  ASSERT_TRUE(ToolkitRunning());
  for (const int message : {kMsgTextTooLong, kMsgRestoreStored, kMsgKeepChanges, kMsgNoBlock,
                            kMsgTextFull, kMsgBlockImpossible, kMsgFieldLocked, kMsgUndoField,
                            kMsgYes, kMsgNo}) {
    EXPECT_STRNE(ToolkitText(message), "") << "message 0x" << std::hex << message;
  }
}

}  // namespace
}  // namespace quentaro::toolkit
