// Find and copy in the alert list of the real program under tmux: F3 finds a definition by a
// piece of its comment, F4 copies it under a new second name, and the saved file holds the copy.

#include <gtest/gtest.h>

#include <string>

#include "messages/program_messages.h"
#include "store/alert_file.h"
#include "store/alert_model.h"
#include "support/program_test.h"
#include "support/program_tmux_test.h"
#include "toolkit/core/toolkit_messages.h"

namespace quentaro::screens {
namespace {

using test_support::BuiltText;

class FindCopyTmuxTest : public test_support::ProgramInTmuxTest {};

TEST_F(FindCopyTmuxTest, FindsADefinitionAndCopiesItUnderANewName) {
  test_support::WriteFileBytes(Work("sample.adf"), test_support::SampleFileBytes());
  store::AlertList before;
  ASSERT_TRUE(test_support::ReadBytes(test_support::SampleFileBytes(), before));
  ASSERT_TRUE(StartProgram("sample.adf"));
  ASSERT_TRUE(WaitFor(BuiltText(msg::kEditDefinitions))) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor(BuiltText(msg::kKeyFind))) << Pane();

  // The last definition of the sample, found by a piece of its second name in small letters.
  const store::AlertEntry& last = *before.tail();
  std::string piece(last.name2.data());
  for (char& c : piece)
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  Keys("F3");
  ASSERT_TRUE(WaitFor(BuiltText(msg::kFindLabel))) << Pane();
  Type(piece);
  Keys("Enter");
  ASSERT_TRUE(WaitFor(BuiltText(msg::kKeyCopy))) << Pane();

  // F4 on it: the identification form on its names; a new second name, kept.
  Keys("F4");
  ASSERT_TRUE(WaitFor(BuiltText(msg::kIdentificationTitle))) << Pane();
  Keys("Down");
  Type("TMUXCOPY");
  Keys("Enter Escape");
  ASSERT_TRUE(WaitFor(BuiltText(toolkit::kMsgKeepChanges))) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor(BuiltText(msg::kAlertEditorTitle))) << Pane();
  ASSERT_NO_FATAL_FAILURE(LeaveAndSaveFromTheEditorMenu());

  store::AlertList after;
  ASSERT_TRUE(test_support::ReadBytes(test_support::ReadFileBytes(Work("sample.adf")), after));
  const store::AlertEntry& copy = *after.tail();
  EXPECT_STREQ(copy.name1.data(), last.name1.data());
  EXPECT_STREQ(copy.name2.data(), "TMUXCOPY");
  EXPECT_EQ(copy.body->blockLengths, last.body->blockLengths) << "every part of the original";
  EXPECT_EQ(copy.body->alertData.alertDescriptionCode, last.body->alertData.alertDescriptionCode);
}

}  // namespace
}  // namespace quentaro::screens
