/*
 * Opens portals, which are framed boxes, on an in-memory screen and compares the resulting cells.
 * OpenPortal returns a handle, UsePortal makes that portal current, and the writing calls then go
 * to the current portal with coordinates counted from its inner corner. A direct portal shows its
 * output at once, while a buffered one needs RefreshPortal. Closing puts back what was saved
 * underneath, so overlapping portals have to be closed in the reverse of their opening order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/screen_test.h"

namespace quentaro::toolkit::testing {
namespace {

using namespace test_support;  // NOLINT: the screen-test support is this test's vocabulary

using Portals = ToolkitTest;

// Fills the screen below the title line with a pattern, so restoring is visible.
void PaintBackground(MemoryDisplay& screen) {
  for (int row = 1; row < screen.rows(); ++row) {
    for (int col = 0; col < screen.cols(); ++col) {
      // Cells next to each other in a row or column get different letters, so a restored area that
      // is off by one row or one column shows up.
      screen.SetCell(row, col, Cell{static_cast<std::uint8_t>('a' + (row + col) % 26), 0x07});
    }
  }
}

// Copies characters and attributes row by row, so the cell at (row, col) has index row * cols +
// col. The move test relies on that order.
std::vector<Cell> Cells(const MemoryDisplay& screen) {
  std::vector<Cell> cells;
  for (int row = 0; row < screen.rows(); ++row) {
    for (int col = 0; col < screen.cols(); ++col)
      cells.push_back(screen.cell(row, col));
  }
  return cells;
}

TEST_F(Portals, FramesAndTitlesAsDrawn) {
  // The title costs two more rows: frame, title and divider fill rows 3 to 5 and the lower frame
  // row 9, which leaves 3 inner rows of the 7. The two side lines reduce 12 columns to 10.
  const int h = OpenPortal({.top = 3, .left = 10, .height = 7, .width = 12},
                           {.saveUnder = false, .title = "Name"});
  ASSERT_GE(h, 0);
  EXPECT_EQ(Row(3).substr(10), "+==========+");
  EXPECT_EQ(Row(4).substr(10), "|   Name   |");
  EXPECT_EQ(Row(5).substr(10), "+==========+");
  EXPECT_EQ(Row(9).substr(10), "+==========+");
  const Portal* p = FindPortal(h);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->innerTop, 6);
  EXPECT_EQ(p->innerLeft, 11);
  EXPECT_EQ(p->innerHeight, 3);
  EXPECT_EQ(p->innerWidth, 10);

  const int single = OpenPortal({.top = 12, .left = 0, .height = 3, .width = 6},
                                {.saveUnder = false, .border = kSingleFrame});
  EXPECT_EQ(Row(12).substr(0, 6), "+----+");
  EXPECT_EQ(Row(13).substr(0, 6), "|    |");
  // Without a title the inner area begins directly under the top frame.
  EXPECT_EQ(FindPortal(single)->innerTop, 13);
  // Row gives plain characters for the frame, so the stored bytes are checked separately: 0xDA is
  // the single-line corner and 0xC9 the double-line one.
  EXPECT_EQ(screen().cell(12, 0).ch, 0xDA);  // code page 437 box bytes
  EXPECT_EQ(screen().cell(3, 10).ch, 0xC9);
}

// Moving a portal gives its old place back what was under it, keeps what it showed and saves
// what lies under its new place, so that closing it afterwards restores the screen as it was.
TEST_F(Portals, MovingKeepsTheContentsAndWhatLiesUnder) {
  for (const bool direct : {false, true}) {
    PaintBackground(screen());
    const std::vector<Cell> before = Cells(screen());
    const int h = OpenPortal({.top = 2, .left = 2, .height = 4, .width = 12},
                             {.border = kSingleFrame, .direct = direct});
    ASSERT_GE(h, 0);
    UsePortal(h);
    WriteText(0, 0, "kept", 4);
    RefreshPortal();
    // The move also widens the portal from 12 to 16 columns, so the frame has to be drawn anew
    // around the kept text.
    ASSERT_TRUE(MovePortal(h, 10, 20, 4, 16));
    RefreshPortal();
    EXPECT_SCREEN_REGION(
        screen(), 10, 20,
        {"┌──────────────┐", "│kept          │", "│              │", "└──────────────┘"})
        << (direct ? "direct" : "buffered");
    // Columns 2 to 13 are the full old width, frame included, on the row that held the text.
    for (int col = 2; col < 14; ++col) {
      EXPECT_EQ(screen().cell(3, col), before[static_cast<std::size_t>(3 * screen().cols() + col)])
          << "the old place shows what was under it, column " << col;
    }
    // Closing must restore the cells under the new place; putting back those saved at opening
    // would leave the wrong pattern here.
    ClosePortal(h);
    EXPECT_EQ(Cells(screen()), before) << (direct ? "direct" : "buffered") << "\n" << Screen();
  }
}

TEST_F(Portals, ClosingRestoresWhatTheyCoveredInReverseOrder) {
  PaintBackground(screen());
  const std::vector<Cell> before = Cells(screen());
  const int outer = OpenPortal({.top = 2, .left = 2, .height = 10, .width = 30},
                               {.title = "Outer", .direct = false});
  UsePortal(outer);
  FillArea({.row = 0, .col = 0, .rows = 2, .cols = 10}, 'X', kAttrHighlight);
  RefreshPortal();
  // Taken once the outer portal has its contents, because the inner one covers part of it. Closing
  // the inner portal must bring back the outer frame along with the background.
  const std::vector<Cell> withOuter = Cells(screen());
  const int inner =
      OpenPortal({.top = 5, .left = 20, .height = 6, .width = 20}, {.border = kSingleFrame});
  UsePortal(inner);
  WriteText(0, 0, "inner text", 10);
  EXPECT_NE(Cells(screen()), withOuter);
  ClosePortal(inner);
  EXPECT_EQ(Cells(screen()), withOuter) << Screen();
  ClosePortal(outer);
  EXPECT_EQ(Cells(screen()), before) << Screen();
  EXPECT_EQ(OpenPortalCount(), 0);
}

TEST_F(Portals, TheFiftyFirstPortalIsRefusedAndChangesNothing) {
  // Handles are handed out from 0 upwards. The top row cycles through 2 to 21, which keeps these
  // 3-row boxes on the screen.
  for (int i = 0; i < kMaxPortals; ++i) {
    ASSERT_EQ(OpenPortal({.top = 2 + i % 20, .left = i, .height = 3, .width = 5},
                         {.border = kSingleFrame, .direct = false}),
              i);
  }
  const std::vector<Cell> before = Cells(screen());
  EXPECT_EQ(
      OpenPortal({.top = 5, .left = 5, .height = 5, .width = 5}, {.title = "x", .direct = false}),
      -1);
  EXPECT_EQ(Cells(screen()), before);
  // A handle is a slot number and is given out again after closing, so one kept beyond ClosePortal
  // may later name a different portal.
  ClosePortal(17);
  EXPECT_EQ(OpenPortal({.top = 5, .left = 5, .height = 5, .width = 5},
                       {.border = kSingleFrame, .direct = false}),
            17)
      << "a freed slot is used again";
}

TEST_F(Portals, RememberingAndGivingBackTheCurrentPortalLeavesTheScreenAsItWas) {
  const int h = OpenPortal({.top = 4, .left = 4, .height = 8, .width = 30}, {.title = "Title"});
  SelectPortal(h);
  const std::vector<Cell> before = Cells(screen());
  // This call does more than answer: it also redraws the portal as inactive. Each use therefore
  // needs a later SelectPortal to bring the active frame back.
  EXPECT_EQ(GetCurrentPortal(), h);
  // Remembered: the frame and title are shown inactive, in attribute index 0.
  EXPECT_EQ(screen().cell(4, 4).attr, SchemeAttribute(0, kAttrNormal));
  EXPECT_EQ(screen().cell(5, 12).attr, SchemeAttribute(0, kAttrNormal));
  SelectPortal(h);
  EXPECT_EQ(Cells(screen()), before);
  EXPECT_EQ(screen().cell(4, 4).attr, SchemeAttribute(0, kAttrFrame));
}

TEST_F(Portals, InactiveFramesMapTheirAttributeIndexes) {
  struct Case {
    int attr;
    int inactive;
  };
  // Indexes 2 and 5 become 2 when inactive, and the others become 0. Opening alone still draws the
  // frame in the index asked for.
  const Case cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 0}, {4, 0}, {5, 2}};
  for (const Case& c : cases) {
    const int h = OpenPortal({.top = 4, .left = 4, .height = 5, .width = 10},
                             {.border = kSingleFrame, .borderAttr = c.attr});
    EXPECT_EQ(screen().cell(4, 4).attr, SchemeAttribute(0, c.attr)) << "index " << c.attr;
    UsePortal(h);
    GetCurrentPortal();
    EXPECT_EQ(screen().cell(4, 4).attr, SchemeAttribute(0, c.inactive)) << "index " << c.attr;
    ClosePortal(h);
  }
}

TEST_F(Portals, ABufferedPortalShowsItsBufferOnRefreshFollowingTheCursor) {
  // 3 x 10 inner area over a buffer of 10 x 40.
  const int h = OpenPortal(
      {.top = 2, .left = 0, .height = 5, .width = 12, .virtualRows = 10, .virtualCols = 40},
      {.saveUnder = false, .border = kSingleFrame, .cursorShown = true, .direct = false});
  UsePortal(h);
  WriteText(0, 0, "top line", 8);
  EXPECT_EQ(Row(3).substr(1, 8), "        ") << "not shown before RefreshPortal";
  RefreshPortal();
  EXPECT_EQ(Row(3).substr(1, 8), "top line");
  WriteText(8, 30, "far away", 8);
  // The view moves just far enough to hold the cursor: with 3 rows and 10 columns, row 8 gives a
  // first row of 8 - 2 = 6 and column 37 a first column of 37 - 9 = 28. The text from column 30
  // therefore appears after two blanks, and the cursor sits in the last inner row and column.
  SetPortalCursor(8, 37);
  RefreshPortal();
  const Portal* p = FindPortal(h);
  EXPECT_EQ(p->viewRow, 6);
  EXPECT_EQ(p->viewCol, 28);
  EXPECT_EQ(Row(5).substr(1, 10), "  far away");
  EXPECT_TRUE(screen().cursorVisible());
  EXPECT_EQ(screen().cursorRow(), 5);
  EXPECT_EQ(screen().cursorCol(), 1 + 9);
}

TEST_F(Portals, OutputStaysInsideThePortal) {
  const int h = OpenPortal({.top = 2, .left = 0, .height = 4, .width = 10},
                           {.saveUnder = false, .border = kSingleFrame});
  UsePortal(h);
  // Only 3 of the 8 inner columns remain from column 5, so "ove" is shown and the frame stays
  // whole.
  WriteText(0, 5, "overflowing", 11);
  // The area is cut on each side that sticks out: two columns on the left, the rest on the right,
  // and the rows below the second.
  FillArea({.row = 1, .col = -2, .rows = 5, .cols = 20}, '#', kAttrNormal);
  EXPECT_EQ(Row(3), "|     ove|");
  EXPECT_EQ(Row(4), "|########|");
  EXPECT_EQ(Row(5), "+--------+");
  EXPECT_EQ(Row(6), "");
  // A buffered portal drops what lies outside its buffer.
  const int b = OpenPortal(
      {.top = 10, .left = 0, .height = 4, .width = 10, .virtualRows = 2, .virtualCols = 8},
      {.saveUnder = false, .border = kSingleFrame, .direct = false});
  UsePortal(b);
  // The buffer is 8 columns wide, so two characters fit from column 6. The writes to rows -1 and 5
  // lie outside its 2 rows and must change nothing.
  WriteText(1, 6, "abcdef", 6);
  WriteText(-1, 0, "x", 1);
  WriteText(5, 0, "x", 1);
  RefreshPortal();
  EXPECT_EQ(Row(12), "|      ab|");
}

TEST_F(Portals, WriteTextKeepsAttributesAndStopsAtTheTerminator) {
  const int h = OpenPortal({.top = 2, .left = 0, .height = 3, .width = 20},
                           {.saveUnder = false, .border = kSingleFrame});
  UsePortal(h);
  FillArea({.row = 0, .col = 0, .rows = 1, .cols = 18}, '.', kAttrHighlight);
  // The length 10 is only an upper limit: writing stops after "abc" and the dots behind it stay.
  WriteText(0, 1, "abc", 10);
  EXPECT_EQ(Row(3), "|.abc..............|");
  EXPECT_EQ(screen().cell(3, 2).attr, SchemeAttribute(0, kAttrHighlight));
  // PaintArea is the counterpart of WriteText: it changes the attributes and keeps the characters.
  PaintArea({.row = 0, .col = 0, .rows = 1, .cols = 2}, kAttrNormal);
  EXPECT_EQ(screen().cell(3, 2).attr, SchemeAttribute(0, kAttrNormal));
  EXPECT_EQ(screen().cell(3, 2).ch, 'a');
}

TEST_F(Portals, ClosingTheCurrentPortalLeavesNoneCurrent) {
  const int a = OpenPortal({.top = 2, .left = 0, .height = 3, .width = 20},
                           {.border = kSingleFrame, .cursorShown = true});
  UsePortal(a);
  EXPECT_EQ(GetCurrentPortal(), a);
  ClosePortal(a);
  // With no portal current the handle is -1, and the cursor that the portal showed is hidden
  // again.
  EXPECT_EQ(GetCurrentPortal(), -1);
  EXPECT_FALSE(screen().cursorVisible());
  WriteText(0, 0, "lost", 4);  // no portal: nothing happens
  EXPECT_EQ(Row(3), "");
}

TEST_F(Portals, APortalKeepsTheSchemeInForceWhenItWasOpened) {
  PushColourScheme(3);
  const int h = OpenPortal({.top = 2, .left = 0, .height = 3, .width = 20},
                           {.saveUnder = false, .border = kSingleFrame});
  // The scheme is popped before anything is written, so the cells can get scheme 3 only from the
  // portal itself.
  PopColourScheme();
  UsePortal(h);
  FillArea({.row = 0, .col = 0, .rows = 1, .cols = 3}, 'e', kAttrNormal);
  EXPECT_EQ(screen().cell(3, 1).attr, SchemeAttribute(3, kAttrNormal));
  // Guards the check above, which would prove nothing if the two schemes had the same normal
  // attribute.
  EXPECT_NE(SchemeAttribute(3, kAttrNormal), SchemeAttribute(0, kAttrNormal));
}

}  // namespace
}  // namespace quentaro::toolkit::testing
