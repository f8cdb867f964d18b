#pragma once
// The editor of the cause undetermined subvector X'97': one list of up to twenty recommended
// actions with their detail, in the code-point grid with twenty fields.

#include "screens/kit/editor_links.h"
#include "store/alert_model.h"

namespace quentaro::screens {

// Edits entry's cause undetermined subvector, creating it when the definition has none. Returns
// the number of bytes it takes in the file (46 + 50 per detailed data element + 4 per product
// index element), or 0 when the list was left empty: the subvector is then released and the
// body's pointer null.
store::Word EditCauseUndetermined(store::AlertEntry& entry, const kit::DetailEditors& details);

}  // namespace quentaro::screens
