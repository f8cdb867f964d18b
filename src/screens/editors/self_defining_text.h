#pragma once
// The self-defining text of a definition (subvector X'31'): a three-letter value (sub-field
// X'12'), a value chosen from four (X'21') and a text of up to 253 characters (X'30'), edited in
// one form. The character set and code page IDs (X'02') are not edited: a new text takes them
// from the message file, a text read from a file keeps its own.

#include "store/alert_model.h"

namespace quentaro::screens {

// Runs the form on the definition's self-defining text, creating the record for the visit when
// the definition has none. Returns the bytes the subvector takes in the file: 267, + 6 with the
// X'12' sub-field, + 4 with the X'21' sub-field; 0 when the definition has no self-defining text
// on leaving (a record created in this visit and never stored is released again).
int EditSelfDefiningText(store::AlertEntry& entry);

}  // namespace quentaro::screens
