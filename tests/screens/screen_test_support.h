#pragma once
// The editors of one definition in the tests: the toolkit on a memory screen with the program's
// built message files (so the editors show their real texts), the common windows started, a
// definition to edit, and the keys the operator types.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame/common_services.h"
#include "frame/frame_test_support.h"
#include "messages/message_files.h"
#include "store/alert_model.h"
#include "support/memory_toolkit.h"
#include "toolkit/toolkit.h"

namespace quentaro::screens::testing {

using frame::testing::In;
using frame::testing::Script;
using frame::testing::Shows;

inline const char* Text(int msg) { return toolkit::ToolkitText(msg); }

class EditorScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    messages::SetLoadDirectory(self.c_str());
    messages::ConfigureMessageFiles(messages::kWholeFileMode, nullptr, 256);
    ASSERT_EQ(messages::OpenMessageFile(messages::kProgramSlot, "dorakmsg.msg", nullptr),
              messages::kProgramSlot);
    display_.KeepScreensAtKeyReads();
    test_support::StartToolkit(test_support::MemoryScreenEnvironment(display_));
    ASSERT_TRUE(toolkit::ToolkitRunning());
    frame::StartCommonScreen();
    entry_ = store::NewDefinition();
  }

  void TearDown() override {
    if (std::getenv("SHOW_SCREENS")) std::printf("%s", Screens().c_str());
    frame::CloseCommonWindows();
    toolkit::ToolkitEnd();
    messages::CloseMessageFiles();
  }

  // Runs an editor with the keys of script; the editor must return having read every key.
  template <class Editor>
  void Run(const Script& script, Editor&& editor) {
    frame::testing::QueueKeys(display_, script);
    try {
      editor();
    } catch (const test_support::Exited&) {
      ADD_FAILURE() << "the editor waited for more keys after " << frame::testing::ScriptName(script)
                    << "\n" << Screens();
      return;
    }
    EXPECT_EQ(display_.pendingEvents(), 0u)
        << "keys left unread of " << frame::testing::ScriptName(script) << "\n" << Screens();
  }

  // The screens shown before each key read.
  std::vector<std::string> Seen() const {
    return frame::testing::ScreenTexts(display_.screensAtKeyReads());
  }
  std::string Screens() const { return frame::testing::AllSeen(Seen()); }
  // Whether some screen before a key showed text.
  bool EverShown(const std::string& text) const {
    return frame::testing::FirstShowing(Seen(), text) >= 0;
  }

  store::AlertBody& body() { return *entry_->body; }

  toolkit::MemoryDisplay display_;
  std::unique_ptr<store::AlertEntry> entry_;
};

}  // namespace quentaro::screens::testing
