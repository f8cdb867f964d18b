#pragma once
// The identification form of a definition's three names: the alert list asks it for a new
// definition, the editor menu for one it edits.

#include "store/alert_model.h"

namespace quentaro::screens {

// The identification form over the entry's names. Returns 1 when the operator accepted changed
// names that passed the checks (the second name is given, and no other definition of the list
// has the same first and second names); the entry's names are then replaced, each zero-filled
// after its text. Returns 0 when nothing was changed or the changes were declined, -1 when the
// form cannot be shown; the entry is then unchanged. The entry need not be in the list.
int RunIdentificationForm(const store::AlertList& alerts, store::AlertEntry& entry);

}  // namespace quentaro::screens
