// The tmux session the terminal tests drive: what is typed reaches the pane's program and shows
// in the pane, a resize reaches the pane, and a wait for a text ends as soon as the program has.
#include "support/tmux_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quentaro::test_support {
namespace {

class TmuxSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Installed())
      GTEST_SKIP() << "tmux is missing";
  }
};

TEST_F(TmuxSessionTest, KeysAndTypedTextReachTheProgramAndShowInThePane) {
  TmuxSession tmux;
  // The shell echoes each line it reads back with a mark, so the pane shows what arrived.
  ASSERT_TRUE(tmux.Start("while read line; do echo \"got:$line\"; done", 60, 10));
  ASSERT_TRUE(tmux.Running());
  ASSERT_TRUE(tmux.Type("two  words 'quoted'"));
  ASSERT_TRUE(tmux.Keys("Enter"));
  EXPECT_TRUE(tmux.WaitFor("got:two  words 'quoted'")) << tmux.Pane();
  // Several keys by name in one call; a word that names no key arrives as its characters.
  ASSERT_TRUE(tmux.Keys("abc Space X Enter"));
  EXPECT_TRUE(tmux.WaitFor("got:abc X")) << tmux.Pane();

  ASSERT_TRUE(tmux.Resize(70, 12));
  EXPECT_TRUE(TmuxSession::WaitUntil([&tmux] { return tmux.PaneRows().size() == 12u; }))
      << tmux.Pane();
  EXPECT_EQ(tmux.Ask("#{pane_width}"), "70");
}

TEST_F(TmuxSessionTest, AWaitEndsWithThePanesProgram) {
  TmuxSession tmux;
  ASSERT_TRUE(tmux.Start("echo shown; sleep 1"));
  EXPECT_TRUE(tmux.WaitFor("shown")) << tmux.Pane();
  EXPECT_TRUE(tmux.WaitForEnd());
  EXPECT_FALSE(tmux.Running());
  EXPECT_FALSE(tmux.WaitFor("never shown")) << "the program has ended: nothing more can show";
}

TEST_F(TmuxSessionTest, SessionsOfTheSameProcessAreApart) {
  TmuxSession first;
  TmuxSession second;
  ASSERT_TRUE(first.Start("echo first; sleep 30"));
  ASSERT_TRUE(second.Start("echo second; sleep 30"));
  EXPECT_TRUE(first.WaitFor("first"));
  EXPECT_TRUE(second.WaitFor("second"));
  EXPECT_EQ(first.Pane().find("second"), std::string::npos) << first.Pane();
}

}  // namespace
}  // namespace quentaro::test_support
