#pragma once
// The editors of the cause subvectors X'94' (user causes), X'95' (install causes) and X'96'
// (failure causes): the code-point grid with forty fields, the causes above and their
// recommended actions below. A code point whose third digit asks for detail gets it at once
// from the detail editors, and its detail moves with it from then on.

#include "screens/kit/editor_links.h"
#include "store/alert_model.h"

namespace quentaro::screens {

// Edits the cause subvector of entry that key selects (X'95' install causes, X'96' failure
// causes, any other key user causes), creating it when the definition has none. Returns the
// number of bytes the subvector takes in the file (89 + 50 per detailed data element + 4 per
// product index element), or 0 when both lists were left empty: the subvector is then released
// and the body's pointer null. A subvector with exactly one empty list cannot be left: the grid
// says so (message 211) and comes back on the empty list. details: the editors of the detail
// behind a code point.
store::Word EditCauseSubvector(store::AlertEntry& entry, store::Byte key,
                               const kit::DetailEditors& details);

}  // namespace quentaro::screens
