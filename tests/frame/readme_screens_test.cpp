// The README's pictures of the main menu, the alert list and the editor menu are the real
// program's screens: the test takes them from the program on the sample file under tmux and
// compares them with the README's blocks. With QUENTARO_UPDATE_README=1 (scripts/readme-screens)
// it writes them into the README instead.
//
// A picture is a block of the README between a marker line and the end of the code block after
// it:
//   <!-- screen: main-menu -->
//   ```text
//   ...the pane, one line a row, blanks at the ends of the rows left out...
//   ```

#include <cstdlib>
#include <regex>

#include "support/program_tmux_test.h"

namespace quentaro::frame {
namespace {

using test_support::BuiltText;
using test_support::ProgramInTmuxTest;

std::string ReadmePath() {
  const char* source = std::getenv("QUENTARO_SOURCE_DIR");
  return std::string(source != nullptr ? source : ".") + "/README.md";
}

// The pane as a picture: the rows without their trailing blanks, trailing empty rows kept (the
// key-help line is the last row), and the title line's clock set to one time, so the picture
// does not change with the hour.
std::string Picture(const std::vector<std::string>& rows) {
  static const std::regex clock(
      "[0-9]{1,4}[./-][0-9]{1,2}[./-][0-9]{1,4} [0-9]{1,2}:[0-9]{2}(:[0-9]{2})?");
  std::string picture;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string row = rows[i];
    if (i == 0)
      row = std::regex_replace(row, clock, "12/24/26 09:30:00");
    row.erase(row.find_last_not_of(' ') + 1);
    picture += row + "\n";
  }
  return picture;
}

struct Block {
  std::size_t begin = std::string::npos;  // the first byte of the picture
  std::size_t end = std::string::npos;    // the "```" that ends it
};

Block FindBlock(const std::string& readme, const std::string& name) {
  Block block;
  const std::string marker = "<!-- screen: " + name + " -->\n```text\n";
  const std::size_t at = readme.find(marker);
  if (at == std::string::npos)
    return block;
  block.begin = at + marker.size();
  block.end = readme.find("```\n", block.begin);
  if (block.end == std::string::npos)
    block.begin = std::string::npos;
  return block;
}

class ReadmeScreensTest : public ProgramInTmuxTest {
 protected:
  // Takes the pane once text shows in it.
  void Take(const std::string& name, const std::string& text) {
    ASSERT_TRUE(WaitFor(text)) << Pane();
    // The screen is drawn in one refresh after the text is there; one more poll lets it settle.
    std::string before;
    ASSERT_TRUE(test_support::TmuxSession::WaitUntil([&] {
      const std::string now = Pane();
      const bool settled = now == before;
      before = now;
      return settled;
    }));
    pictures_.emplace_back(name, Picture(Tmux().PaneRows()));
  }

  std::vector<std::pair<std::string, std::string>> pictures_;
};

TEST_F(ReadmeScreensTest, ThePicturesAreTheProgramsScreens) {
  test_support::WriteFileBytes(Work("sample.adf"), test_support::SampleFileBytes());
  ASSERT_TRUE(StartProgram("sample.adf"));
  ASSERT_NO_FATAL_FAILURE(Take("main-menu", BuiltText(msg::kMainMenuTitle)));
  Keys("Enter");
  ASSERT_NO_FATAL_FAILURE(Take("alert-list", BuiltText(msg::kAlertListTitle)));
  Keys("Enter");
  ASSERT_NO_FATAL_FAILURE(Take("editor-menu", BuiltText(msg::kAlertEditorTitle)));
  ASSERT_NO_FATAL_FAILURE(LeaveAndSaveFromTheEditorMenu());

  std::string readme = test_support::ReadFileBytes(ReadmePath());
  ASSERT_FALSE(readme.empty()) << ReadmePath();
  const bool update = std::getenv("QUENTARO_UPDATE_README") != nullptr;
  for (const auto& [name, picture] : pictures_) {
    const Block block = FindBlock(readme, name);
    ASSERT_NE(block.begin, std::string::npos)
        << "the README has no block \"<!-- screen: " << name << " -->\" followed by a text block";
    const std::string shown = readme.substr(block.begin, block.end - block.begin);
    if (update) {
      readme.replace(block.begin, block.end - block.begin, picture);
    } else {
      EXPECT_EQ(shown, picture) << "the README's picture " << name
                                << " is not the program's screen; scripts/readme-screens BUILD "
                                   "writes the program's screens into the README";
    }
  }
  if (update)
    test_support::WriteFileBytes(ReadmePath(), readme);
}

}  // namespace
}  // namespace quentaro::frame
