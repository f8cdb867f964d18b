// The placement of pop-up boxes.
#include "toolkit/core/placement.h"

#include <algorithm>

#include "toolkit/core/toolkit_state.h"

namespace quentaro::toolkit {

namespace {

// One axis: a box of size at the centre (or, with kPlaceDirect, the start) given, in an area of
// areaSize cells from areaStart, whose middle stands for centre 0. The box keeps one cell off
// each end of the area unless it is too large for that, when it starts at the area's start.
int PlaceOnAxis(int size, int at, int areaStart, int areaSize, int middle) {
  int start = 0;
  if (at >= kPlaceDirect) {
    start = at - kPlaceDirect;
  } else {
    const int centre = at == 0 ? middle : at;
    start = (2 * centre - size + 1) / 2;
  }
  if (size >= areaSize - 1)
    return areaStart;
  return std::clamp(start, areaStart + 1, areaStart + areaSize - size - 1);
}

}  // namespace

int TitleLineRows() { return detail::State().titleRows; }

int PlacementFirstRow() { return detail::State().titleRows + detail::State().reservedTopRows; }

int PlacementRowCount() {
  const detail::ToolkitState& state = detail::State();
  if (!state.running)
    return 0;
  return std::max(0, state.display->rows() - PlacementFirstRow() - kReservedBottomRows);
}

void ReservePlacementTopRows(int rows) { detail::State().reservedTopRows = std::max(0, rows); }

bool PlaceBox(int height, int width, int row, int col, int& top, int& left) {
  const detail::ToolkitState& state = detail::State();
  if (!state.running)
    return false;
  const int cols = state.display->cols();
  const int firstRow = PlacementFirstRow();
  const int rowCount = PlacementRowCount();
  if (height <= 0 || width <= 0 || width > cols || height > rowCount)
    return false;
  top = PlaceOnAxis(height, row, firstRow, rowCount, firstRow + rowCount / 2);
  left = PlaceOnAxis(width, col, 0, cols, cols / 2);
  return true;
}

}  // namespace quentaro::toolkit
