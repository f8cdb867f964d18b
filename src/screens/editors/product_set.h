#pragma once
// The product set identification (X'10') of a definition: a small window of its counts of
// hardware, software and all product identifiers, from which the operator goes through the
// identifiers (Enter) or adds one (Ins); the identifiers themselves are edited in the forms of
// product_identifiers.h, which the hub hands in as forms.

#include "screens/kit/editor_links.h"
#include "store/alert_model.h"

namespace quentaro::screens {

// Runs the editor on the definition until the operator leaves it with Escape. Returns the
// encoded length of the product set (3 + the lengths of its identifiers, also left in the set's
// length and the body's productSetLength), or 0 when the definition has no product set.
// A set is never left empty: when its last identifier goes, the set goes too.
store::Word EditProductSet(store::AlertEntry& entry, const kit::IdentifierForms& forms);

// What EditProductIdentifiers did.
enum ProductIdentifiersResult : int {
  kClassificationDeclined = -1,  // a new identifier's classification was not chosen
  kProductSetEmptied = 0,        // the set's length is 0: it holds no identifier any more
  kProductSetHeld = 1,           // the set's length is not 0
};

// Runs the identifier forms on the set, from its first identifier, until the operator leaves
// them. With isNew the first identifier is a new one: its classification is asked first, and
// when the operator declines to choose one nothing else happens (the identifier is left for the
// caller to take out). Sets the body's productSetLength to the set's length afterwards.
int EditProductIdentifiers(store::AlertEntry& entry, store::ProductSetId& set, bool isNew,
                           const kit::IdentifierForms& forms);

// Whether the product set editor may insert another identifier into a set that holds some: the
// set's running length leaves room for the longest identifier of a kind it already holds.
bool ProductSetHasRoom(const store::ProductSetId& set);

}  // namespace quentaro::screens
