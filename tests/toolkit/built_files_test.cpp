// The toolkit started the program's way: its message, help and error files found beside the
// executable (build/share/quentaro next to build/bin) through the message library.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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
    for (const std::string& line : lines)
      text += line + "\n";
    EXPECT_EQ(lines[0], c.heading) << text;
    EXPECT_NE(text.find("Alt-F10"), std::string::npos) << "the quit key from entry 0\n" << text;
    EXPECT_NE(text.find("Ctrl-PgUp"), std::string::npos) << text;
    EXPECT_EQ(text.find('@'), std::string::npos) << "every key line expanded\n" << text;
  }
}

// The words of lines, in order.
std::vector<std::string> Words(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    for (std::string word; in >> word;)
      words.push_back(word);
  }
  return words;
}

TEST_F(BuiltFiles, EveryHelpLineFitsTheHelpWindowAtEightyColumnsWithEveryWord) {
  // The help window at 80 columns holds lines of 76 characters.
  constexpr int kWidth = 76;
  const std::string noHelp = ToolkitText(kMsgNoHelpHere);
  int contexts = 0;
  for (int context = 0; context < 1000; ++context) {
    const std::vector<std::string> whole = HelpLines(context);
    if (context != 0 && !whole.empty() && whole[0] == noHelp)
      continue;
    ++contexts;
    const std::vector<std::string> wrapped = HelpLines(context, kWidth);
    for (const std::string& line : wrapped) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(kWidth))
          << "context " << context << ": " << line;
    }
    EXPECT_EQ(Words(wrapped), Words(whole)) << "context " << context;
  }
  EXPECT_GE(contexts, 7) << "the help file's contexts were found";
}

}  // namespace
}  // namespace quentaro::toolkit::testing
