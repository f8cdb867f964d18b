#pragma once
// The please-wait box: one small framed box with toolkit message 0x800D on its middle row, shown
// while the program works without reading keys. It is brought to the screen at once.

namespace quentaro::toolkit {

// Shows the box, 5 rows high and the length of message 0x800D plus 4 wide, placed at (row, col)
// by the placement rule; the current portal stays current. Does nothing when the box is already
// shown. A box that cannot be placed or opened shows toolkit error 0x8001 or 0x8000.
void ShowBusyBox(int row, int col);

// Writes text on the box's last inner row, under message 0x800D, cut to the message's length and
// blank after it (an empty text clears the row), and brings it to the screen. Does nothing while
// the box is not shown. For the progress of long work: how much of it is done.
void ShowBusyLine(const char* text);

// Closes the box if it is shown. RunMenu, RunList, RunForm and RunPopup call it when they start.
void HideBusyBox();

bool BusyBoxShown();

}  // namespace quentaro::toolkit
