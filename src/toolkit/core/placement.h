#pragma once
// Where pop-up boxes go (RunMenu, RunList, the pop-up editor, the busy box).
//
// The (row, col) handed to these operations name the box's centre: the box of h rows and w
// columns gets top = (2 x row - h + 1) / 2 and left = (2 x col - w + 1) / 2 (integer division),
// where row 0 stands for the middle row of the area below the title line and col 0 for the
// screen's middle column. The top is then kept at least one row below the first row under the
// title line and the box's last row at least one row above the reserved bottom rows; the left
// column at least 1 and at most screenCols - w - 1. A box as tall as the area less one row or
// more starts right under the title line; one as wide as the screen less one column or more
// starts in column 0.
//
// A coordinate with kPlaceDirect added gives the top row or left column directly (still kept on
// the screen as above). (The flag lies above every screen coordinate, so a screen of more than
// 128 rows or columns cannot mistake a centre for a corner.)

namespace quentaro::toolkit {

constexpr int kPlaceDirect = 0x100;

// The bottom rows that placement leaves free (the key-help line).
constexpr int kReservedBottomRows = 1;

// Places a box of height x width at (row, col). Returns false when the box cannot fit (wider
// than the screen, or taller than the rows between the title line and the reserved bottom rows,
// or the toolkit is not running); the caller then reports toolkit error 0x8001.
bool PlaceBox(int height, int width, int row, int col, int& top, int& left);

// The rows free for pop-ups: from the first row under the title line (and under the rows
// reserved below it), that many rows.
int PlacementFirstRow();
int PlacementRowCount();

// The rows of the title line (1, or 3 when it is framed).
int TitleLineRows();

// Rows right under the title line that pop-ups keep clear of from now on (0: none), so that a
// window the program keeps there (its input-error box) is never covered by a menu, a list, the
// help or a question.
void ReservePlacementTopRows(int rows);

}  // namespace quentaro::toolkit
