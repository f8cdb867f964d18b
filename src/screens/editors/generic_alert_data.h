#pragma once
// The generic alert data form (subvector X'92'): the alert type, chosen from eight values, and the
// alert description code, typed as four hexadecimal digits.

#include "store/alert_model.h"

namespace quentaro::screens {

// Edits alertType and alertDescriptionCode of the entry's body in place; the two flag bytes and
// the alert ID number are neither shown nor changed. The form comes back until the code is
// valid (given, not the placeholder, not 0000, four hexadecimal digits), whichever way the
// operator leaves it; a form left without accepting puts back the values it started with
// (alert type X'01' when the body had none) before the code is checked, so nothing declined is
// stored. On return the body holds the chosen type and a valid code, except when the form
// cannot be shown: then the body is unchanged.
void EditGenericAlertData(store::AlertEntry& entry);

}  // namespace quentaro::screens
