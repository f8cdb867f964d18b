#pragma once
// The editors of the cause subvectors X'94' (user causes), X'95' (install causes) and X'96'
// (failure causes): the code-point grid with forty fields, the causes above and their
// recommended actions below. A code point whose third digit asks for detail gets it at once
// from the detail editors, and its detail moves with it from then on.

#include "screens/kit/code_point_grid.h"
#include "store/alert_model.h"

namespace quentaro::screens {

// Edits the cause subvector of entry that key selects (X'95' install causes, X'96' failure
// causes, any other key user causes), creating it when the definition has none. Returns the
// number of bytes the subvector takes in the file (89 + 50 per detailed data element + 4 per
// product index element), or 0 when both lists were left empty: the subvector is then released
// and the body's pointer null. A subvector with exactly one empty list cannot be left: the grid
// says so (message 211) and comes back on the empty list.
store::Word EditCauseSubvector(store::AlertEntry& entry, store::Byte key);

// The field action of the cause and cause-undetermined grids. titleMsg is the pop-up's title.
//   Del    after the question: empties the place and releases its detail;
//   Ins    makes a free place before the field (nothing when the list is full) and opens the
//          pop-up on it;
//   Enter  (or a character) the pop-up; a code point kept there gets the detail its third digit
//          asks for through the detail editors before the grid takes it.
// A pop-up or detail editor that gives up leaves the code point and its detail as they were.
int CauseFieldAction(kit::CodePointGrid& grid, int titleMsg, int action,
                     kit::GridFieldDescriptor& descriptor);

}  // namespace quentaro::screens
