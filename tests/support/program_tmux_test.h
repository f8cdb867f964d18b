#pragma once
// The built program on the real terminal: a ProgramTest whose tmux session (support/tmux_session.h)
// runs the program in the work directory, as the operator starts it. Skipped when tmux is missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "messages/program_messages.h"
#include "support/program_test.h"
#include "support/tmux_session.h"

namespace quentaro::test_support {

class ProgramInTmuxTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (!TmuxSession::Installed())
      GTEST_SKIP() << "tmux is missing";
    tmux_ = std::make_unique<TmuxSession>();
  }
  void TearDown() override {
    tmux_.reset();
    ProgramTest::TearDown();
  }

  // Starts the program on file in a pane of 80 x 25 (or of the size given); ExitLine() tells how
  // it ended.
  bool StartProgram(const std::string& file, int columns = 80, int rows = 25) {
    const fs::path run = scratch_ / "run.sh";
    WriteFileBytes(run, "cd '" + work_.string() + "' || exit 1\n" + "'" + ProgramPath() + "' " +
                            file + "\n" + "echo exit=$? > '" + ExitFile().string() + "'\n");
    return StartScript(run, columns, rows);
  }
  // Starts a shell script of the test's own in a pane of 80 x 25 (or of the size given).
  bool StartScript(const fs::path& script, int columns = 80, int rows = 25) {
    return tmux_->Start("sh '" + script.string() + "'", columns, rows);
  }

  // The line the run script writes when the program has ended ("exit=0\n").
  fs::path ExitFile() const { return scratch_ / "exit.txt"; }
  std::string ExitLine() const { return ReadFileBytes(ExitFile()); }

  // From the main menu: the leave menu, Save and leave, and the program's orderly end. Call it
  // (and the one below) through ASSERT_NO_FATAL_FAILURE.
  void SaveFromTheMainMenu() {
    Keys("Escape");
    ASSERT_TRUE(WaitFor(BuiltText(msg::kLeaveTitle))) << Pane();
    Keys("Enter");
    ASSERT_TRUE(WaitForEnd()) << Pane();
    EXPECT_EQ(ExitLine(), "exit=0\n");
  }
  // From the editor menu of a definition: leaves it and the alert list, then saves as above.
  void LeaveAndSaveFromTheEditorMenu() {
    Keys("Escape");  // leave the definition
    ASSERT_TRUE(WaitFor(BuiltText(msg::kAlertListTitle))) << Pane();
    Keys("Escape");
    ASSERT_TRUE(WaitFor(BuiltText(msg::kMainMenuTitle))) << Pane();
    SaveFromTheMainMenu();
  }

  TmuxSession& Tmux() { return *tmux_; }
  std::string Pane() const { return tmux_->Pane(); }
  bool WaitFor(const std::string& text) const { return tmux_->WaitFor(text); }
  bool WaitForEnd() const { return tmux_->WaitForEnd(); }
  void Keys(const std::string& keys) { tmux_->Keys(keys); }
  void Type(const std::string& text) { tmux_->Type(text); }

 private:
  std::unique_ptr<TmuxSession> tmux_;
};

}  // namespace quentaro::test_support
