#pragma once
// What the cause editors share besides the grid: the read-back of a list's grid texts that moves
// each code point's detail with it, and the grids' field action. The sizes the detail rule gives
// the lists are the store's (store/derived_counts.h).

#include "screens/kit/code_point_grid.h"
#include "screens/kit/editor_links.h"
#include "store/alert_model.h"

namespace quentaro::screens {

// Reads a list's twenty grid texts back into it (texts is the first of twenty texts of five
// bytes each). A text that is empty or holds the placeholder is passed over, so the code points
// are packed to the front in grid order; a code point that moves takes its detail slot with it,
// and the place it leaves becomes all zero (code point and slot). Sets codePointBytes and
// returns the number of code points.
int ReadBackCodePoints(store::CodePointList& list, const char* texts);

// The field action of the cause and cause-undetermined grids. titleMsg is the pop-up's title.
//   Del    after the question: empties the place and releases its detail;
//   Ins    makes a free place before the field (nothing when the list is full) and opens the
//          pop-up on it;
//   Enter  (or a character) the pop-up; a code point kept there gets the detail its third digit
//          asks for through the detail editors before the grid takes it.
// A pop-up or detail editor that gives up leaves the code point and its detail as they were.
int CauseFieldAction(kit::CodePointGrid& grid, int titleMsg, int action,
                     kit::GridFieldDescriptor& descriptor, const kit::DetailEditors& details);

}  // namespace quentaro::screens
