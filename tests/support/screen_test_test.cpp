// The region check of the screen-test support: what it accepts, what it refuses and what its
// failure shows, on screens built cell by cell.

#include <gtest/gtest.h>

#include <string>

#include "support/screen_test.h"
#include "toolkit/testing/memory_display.h"

namespace quentaro::test_support {
namespace {

using toolkit::Cell;
using toolkit::ScreenImage;

// A 4 x 12 screen with a small double-line box at row 1, column 2, and text beside it.
ScreenImage SmallScreen() {
  ScreenImage screen(4, 12);
  const char* rows[] = {"", "  \xC9\xCD\xCD\xBB ab", "  \xBA\x4F\x4B\xBA", "  \xC8\xCD\xCD\xBC"};
  for (int row = 0; row < 4; ++row) {
    // Row 0 is an empty string, so none of its cells are set; like the cells right of each shorter
    // row, they keep what the ScreenImage constructor gave them, which the checks below expect to
    // read as blanks.
    const std::string bytes = rows[row];
    for (std::size_t col = 0; col < bytes.size(); ++col) {
      screen.SetCell(row, static_cast<int>(col), Cell{static_cast<std::uint8_t>(bytes[col]), 0x07});
    }
  }
  return screen;
}

// The box starts at column 2 and is four cells wide, so the blank at column 6 and "ab" at 7 and 8
// make the first line seven wide. The two shorter lines pass because the cells after them, up to
// column 8, are blank.
TEST(ScreenRegion, MatchesTheCellsAsTheOperatorSeesThem) {
  const ScreenImage screen = SmallScreen();
  EXPECT_SCREEN_REGION(screen, 1, 2, {"╔══╗ ab", "║OK║", "╚══╝"});
  EXPECT_SCREEN_REGION(screen.ScreenText(), 1, 2, {"╔══╗ ab", "║OK║", "╚══╝"})
      << "the text of a kept screen reads the same";
  EXPECT_SCREEN_REGION(screen, 2, 3, {"OK"});
  // The screen is 12 columns wide, so four blanks from column 8 end exactly at column 11, the last
  // one.
  EXPECT_SCREEN_REGION(screen, 3, 8, {"    "}) << "blanks up to the right edge";
}

struct Refused {
  const char* name;
  int row;
  int col;
  std::vector<std::string> lines;
  const char* differing;  // the rows the failure names
};

TEST(ScreenRegion, RefusesAnyCellThatDiffers) {
  const ScreenImage screen = SmallScreen();
  const Refused cases[] = {
      {"one character", 2, 2, {"║OX║"}, "differs in row 2."},
      {"a shorter line must end in blanks", 1, 2, {"╔══╗ ab", "║O"}, "differs in row 2."},
      {"single line for double", 1, 2, {"┌──┐"}, "differs in row 1."},
      {"one column off", 2, 3, {"║OK"}, "differs in row 2."},
      {"two rows", 1, 2, {"╔══╗ ax", "║OK║", "    "}, "differs in rows 1 3."},
      {"below the screen", 3, 2, {"╚══╝", "x"}, "differs in row 4."},
  };
  for (const Refused& c : cases) {
    const ::testing::AssertionResult result = ScreenRegionIs(screen, c.row, c.col, c.lines);
    EXPECT_FALSE(result) << c.name;
    // The full stop in the expected text matters: "differs in row 2." cannot match a message that
    // names further rows.
    EXPECT_NE(std::string(result.message()).find(c.differing), std::string::npos)
        << c.name << ":\n"
        << result.message();
  }
}

TEST(ScreenRegion, FailureShowsExpectedFoundAndTheWholeScreen) {
  const ::testing::AssertionResult result = ScreenRegionIs(SmallScreen(), 2, 2, {"║NO║"});
  ASSERT_FALSE(result);
  EXPECT_EQ(std::string(result.message()),
            "the screen from row 2, column 2 (4 wide) differs in row 2.\n"
            "Expected:\n  |║NO║|\n"
            "Found:\n  |║OK║|\n"
            "The whole screen:\n" +
                SmallScreen().ScreenText());
}

}  // namespace
}  // namespace quentaro::test_support
