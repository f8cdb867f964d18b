#pragma once
// The screens in a test: the toolkit started on a memory screen with the program's built message
// files (so the screens show the texts the operator sees), the common windows ready, and key
// scripts queued by name.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "frame/common_services.h"
#include "frame/frame_test_support.h"
#include "messages/message_files.h"
#include "support/memory_toolkit.h"
#include "toolkit/backends/memory_display.h"
#include "toolkit/logical_keys.h"
#include "toolkit/toolkit.h"

namespace quentaro::screens::testing {

using frame::testing::In;
using frame::testing::Script;
using frame::testing::ScriptName;
using frame::testing::Shows;

// The answers to the program's confirmation (No comes first and is current).
inline const Script kYes = {toolkit::kKeyDown, toolkit::kKeyEnter};
inline const Script kNo = {toolkit::kKeyEnter};
// Escape on a changed form, and Yes (the first answer) to keeping the changes.
inline const Script kKeepChanges = {toolkit::kKeyEscape, toolkit::kKeyEnter};

inline Script Join(std::initializer_list<Script> parts) {
  Script all;
  for (const Script& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    messages::CloseMessageFiles();
    messages::ConfigureMessageFiles(messages::kWholeFileMode, nullptr, 2048);
    messages::SetLoadDirectory(self.c_str());
    std::string error;
    ASSERT_EQ(messages::OpenMessageFile(messages::kProgramSlot, "dorakmsg.msg", &error),
              messages::kProgramSlot)
        << error;
    messages::SetMessageSlot(messages::kProgramSlot);
    display_.KeepScreensAtKeyReads();
    toolkit::ToolkitEnvironment environment = test_support::MemoryScreenEnvironment(display_);
    environment.helpFile.reset();
    environment.errorFile.reset();
    test_support::StartToolkit(std::move(environment));
    frame::StartCommonScreen();
  }
  void TearDown() override {
    frame::CloseCommonWindows();
    toolkit::ToolkitEnd();
    messages::CloseMessageFiles();
  }

  void Keys(const Script& script) {
    script_ = ScriptName(script);
    frame::testing::QueueKeys(display_, script);
  }

  // Every screen seen at a key read so far, as text.
  std::vector<std::string> Seen() const {
    return frame::testing::ScreenTexts(display_.screensAtKeyReads());
  }
  std::string AllSeen() const { return frame::testing::AllSeen(Seen()); }
  std::string LastSeen() const {
    const std::vector<std::string> seen = Seen();
    return seen.empty() ? std::string() : seen.back();
  }

  void ExpectScriptUsedUp() const {
    EXPECT_EQ(display_.pendingEvents(), 0u) << "keys left of " << script_ << "\n" << AllSeen();
  }

  static const char* Text(int msg) { return toolkit::ToolkitText(msg); }

  toolkit::MemoryDisplay display_;
  std::string script_;
};

}  // namespace quentaro::screens::testing
