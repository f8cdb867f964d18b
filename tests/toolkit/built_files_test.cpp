// The toolkit started the program's way: its message, help and error files found beside the
// executable (build/share/quentaro next to build/bin) through the message library.
#include <gtest/gtest.h>

#include "toolkit/core/numbered_texts.h"
#include "support/screen_test.h"

namespace quentaro::toolkit::testing {
namespace {

using namespace test_support;  // NOLINT: the screen-test support is this test's vocabulary

using BuiltFiles = test_support::BuiltFilesToolkitTest;

TEST_F(BuiltFiles, EveryToolkitErrorHasAText) {
  ASSERT_TRUE(ToolkitRunning());
  EXPECT_STREQ(ToolkitText(kMsgYes), "Yes");
  for (const int error : {kErrPortal, kErrPlacement, kErrItemListStack, kErrFieldMemory,
                          kErrItemMemory, kErrChoiceListMemory, kErrUnhandledKey}) {
    const int message = ErrorTextMessage(error);
    EXPECT_EQ(message & 0x8000, 0x8000) << std::hex << error;
    if (error != kErrChoiceListMemory) {
      EXPECT_STRNE(ToolkitText(message), "") << "error " << std::hex << error;
    }
  }
  // Error 0x8009 has a text of its own; message 0x8009 is the answer No.
  EXPECT_EQ(ErrorTextMessage(kErrChoiceListMemory), kMsgChoiceListMemory);
}

TEST_F(BuiltFiles, TheHelpFileHoldsTheToolkitsContexts) {
  struct Case {
    int context;
    const char* heading;
  };
  for (const Case& c : {Case{kHelpMenu, "Menu"}, Case{kHelpList, "List"}}) {
    const std::vector<std::string> lines = HelpLines(c.context);
    ASSERT_GT(lines.size(), 3u) << c.heading;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    EXPECT_EQ(lines[0], c.heading) << text;
    EXPECT_NE(text.find("Alt-F10"), std::string::npos) << "the quit key from entry 0\n" << text;
    EXPECT_NE(text.find("Ctrl-PgUp"), std::string::npos) << text;
    EXPECT_EQ(text.find('@'), std::string::npos) << "every key line expanded\n" << text;
  }
}

}  // namespace
}  // namespace quentaro::toolkit::testing
