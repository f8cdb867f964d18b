// The please-wait box.
#include "toolkit/core/busy_box.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "toolkit/core/error_box.h"
#include "toolkit/core/placement.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/core/toolkit_state.h"

namespace quentaro::toolkit {

using detail::State;

void ShowBusyBox(int row, int col) {
  if (!State().running || State().busyBox >= 0)
    return;
  const char* text = ToolkitText(kMsgBusy);
  const int length = static_cast<int>(std::strlen(text));
  // Two frame rows and three inner ones: inner row 0 stays blank, row 1 takes the message and row
  // 2 the text of ShowBusyLine.
  const int height = 5;
  // Two frame columns and one blank on each side of the text, so a message of 20 characters makes
  // a box 24 wide.
  const int width = length + 4;
  int top = 0;
  int left = 0;
  if (!PlaceBox(height, width, row, col, top, left)) {
    ShowToolkitError(kErrPlacement);
    return;
  }
  const int box = OpenPortal({.top = top, .left = left, .height = height, .width = width},
                             {.border = kSingleFrame});
  if (box < 0) {
    ShowToolkitError(kErrPortal, box);
    return;
  }
  // Set only once the box is open: after either failure above it stays negative, and a later call
  // tries again.
  State().busyBox = box;
  // Written through the box without making it current, so the screen's own portal stays so.
  const int remembered = State().currentPortal;
  State().currentPortal = box;
  WriteText(1, 1, text, length);
  State().currentPortal = remembered;
  // The program works without reading keys while the box is up: show it now.
  State().display->Refresh();
}

void ShowBusyLine(const char* text) {
  if (!State().running || State().busyBox < 0)
    return;
  const int room = static_cast<int>(std::strlen(ToolkitText(kMsgBusy)));
  // Starting from blanks wipes what a longer earlier text left behind: with room 20, "50%" is
  // written as 3 characters and 17 blanks.
  std::string line(static_cast<std::size_t>(room), ' ');
  line.replace(0, std::min(std::strlen(text), line.size()), text,
               std::min(std::strlen(text), line.size()));
  const int remembered = State().currentPortal;
  State().currentPortal = State().busyBox;
  WriteText(2, 1, line.c_str(), room);
  State().currentPortal = remembered;
  State().display->Refresh();
}

void HideBusyBox() {
  if (!State().running || State().busyBox < 0)
    return;
  ClosePortal(State().busyBox);
  // Marks the box as not shown; without this the next ShowBusyBox would return at once.
  State().busyBox = -1;
  State().display->Refresh();
}

bool BusyBoxShown() { return State().running && State().busyBox >= 0; }

}  // namespace quentaro::toolkit
