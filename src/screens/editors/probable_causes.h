#pragma once
// The probable causes editor (subvector X'93'): up to twenty code points in a code-point grid.

#include "screens/kit/code_point_grid.h"
#include "store/alert_model.h"

namespace quentaro::screens {

// Edits the entry's probable causes in place. A definition without them gets a record while the
// editor runs; on return probableCauses is null when no code point is left, else it holds the
// code points packed to the front in grid order. Places after the last code point keep the
// bytes they held (an Insert shifts places i to 18 of the record one place on at once).
void EditProbableCauses(store::AlertEntry& entry);

// The field action of every field of the probable-causes grid: Enter or a character opens the
// pop-up for the code point, Ins opens a free place before the field (nothing when the list is
// full), Del empties the field after the question. Returns kit::kGridEnds, or kit::kGridGoesOn
// when the pop-up was cancelled.
int ProbableCauseFieldAction(kit::CodePointGrid& grid, store::ProbableCauseList& list,
                             toolkit::FormField& field, int action,
                             kit::GridFieldDescriptor& descriptor);

}  // namespace quentaro::screens
