#include <gtest/gtest.h>

#include "support/screen_test.h"

namespace quentaro::toolkit::testing {
namespace {

using namespace test_support;  // NOLINT: the screen-test support is this test's vocabulary

using Placement = ToolkitTest;

struct PlacementCase {
  const char* what;
  int screenRows, screenCols;
  int height, width, row, col;
  bool fits;
  int top, left;
};

TEST_F(Placement, CentresKeepsMarginsAndRefusesWhatCannotFit) {
  // 25 rows: the title line is row 0, the key-help row 24 is reserved, so boxes live in rows 1
  // to 23 and keep one row off each end unless they are too tall for that.
  const PlacementCase cases[] = {
      {"12 rows at (0, 0): centred below the title line", 25, 80, 12, 20, 0, 0, true, 6, 30},
      {"12 rows at row 3: moved down to one row below the title line", 25, 80, 12, 20, 3, 40, true,
       2, 30},
      {"centre (15, 40): the program's menu anchor", 25, 80, 6, 10, 15, 40, true, 12, 35},
      {"low centre: kept one row above the reserved row", 25, 80, 6, 10, 23, 40, true, 17, 35},
      {"21 rows: exactly fits inside the margins", 25, 80, 21, 20, 0, 0, true, 2, 30},
      {"22 rows (the area less one): right under the title line", 25, 80, 22, 20, 0, 0, true, 1,
       30},
      {"23 rows (the whole area): right under the title line", 25, 80, 23, 20, 0, 0, true, 1, 30},
      {"24 rows: does not fit", 25, 80, 24, 20, 0, 0, false, 0, 0},
      {"78 columns: one column off each side", 25, 80, 5, 78, 0, 0, true, 10, 1},
      {"79 columns (the screen less one): column 0", 25, 80, 5, 79, 0, 0, true, 10, 0},
      {"80 columns: column 0", 25, 80, 5, 80, 0, 0, true, 10, 0},
      {"81 columns: does not fit", 25, 80, 5, 81, 0, 0, false, 0, 0},
      {"left edge: kept at column 1", 25, 80, 5, 20, 0, 2, true, 10, 1},
      {"right edge: kept one column off", 25, 80, 5, 20, 0, 79, true, 10, 59},
      {"direct corner", 25, 80, 5, 20, kPlaceDirect + 4, kPlaceDirect + 7, true, 4, 7},
      {"direct corner off the screen is kept on it", 25, 80, 5, 20, kPlaceDirect + 30,
       kPlaceDirect + 70, true, 18, 59},
      {"a centre beyond 128 on a large screen is a centre", 200, 300, 10, 40, 150, 150, true, 145,
       130},
  };
  for (const PlacementCase& c : cases) {
    Start(c.screenRows, c.screenCols);
    int top = -1;
    int left = -1;
    const bool fits = PlaceBox(c.height, c.width, c.row, c.col, top, left);
    EXPECT_EQ(fits, c.fits) << c.what;
    if (fits && c.fits) {
      EXPECT_EQ(top, c.top) << c.what;
      EXPECT_EQ(left, c.left) << c.what;
    }
  }
}

// Rows reserved under the title line (the input-error box) are kept clear as the title line is:
// 24 rows, two reserved, so boxes live in rows 3 to 22.
TEST_F(Placement, ReservedTopRowsAreKeptClearUntilGivenBack) {
  Start(24, 80);
  ReservePlacementTopRows(2);
  EXPECT_EQ(PlacementFirstRow(), 3);
  EXPECT_EQ(PlacementRowCount(), 20);
  struct Case {
    const char* what;
    int height, row;
    int top;
  };
  const Case cases[] = {
      {"12 rows at row 3: moved down to one row below the reserved rows", 12, 3, 4},
      {"the whole area: right under the reserved rows", 20, 0, 3},
      {"a choice list low down: kept one row above the key-help row", 12, 17, 10},
  };
  for (const Case& c : cases) {
    int top = -1;
    int left = -1;
    ASSERT_TRUE(PlaceBox(c.height, 20, c.row, 40, top, left)) << c.what;
    EXPECT_EQ(top, c.top) << c.what;
  }
  int top = -1;
  int left = -1;
  EXPECT_FALSE(PlaceBox(21, 20, 0, 40, top, left)) << "taller than the rows left";
  ReservePlacementTopRows(0);
  EXPECT_EQ(PlacementFirstRow(), 1);
  ASSERT_TRUE(PlaceBox(21, 20, 0, 40, top, left));
  EXPECT_EQ(top, 1);
}

}  // namespace
}  // namespace quentaro::toolkit::testing
