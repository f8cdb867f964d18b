#pragma once
// The forms of one product identifier (X'11') of a definition's product set: the hardware form
// for classifications 3 and 9, the software form for 14 and 12.
//
// Inside a form the operator pages to the previous or next identifier (PgUp, PgDn), inserts one
// after the current identifier (Ins), deletes the current one (Del) or stores what was typed.
// When paging or inserting reaches an identifier of the other kind, the form hands it back to
// EditProductIdentifiers of the product set editor, which opens the other form on it.

#include "store/alert_model.h"

namespace quentaro::screens {

// current: the identifier shown (n its position, 1 for the set's first); the form may make
// another one current. newPending: set while current is a new identifier handed over by
// EditProductIdentifiers and not yet stored; the forms clear it once the identifier is stored or
// removed.
//
// Returns 0 when the operator leaves the identifier forms, or the position of the identifier of
// the other kind that is then current.
//
// An identifier that is new (newPending, or inserted by the form itself) and never stored is
// removed again when its form is left without storing it; while it is new, PgUp, PgDn and Ins
// do not act on the set.
int EditHardwareIdentifier(store::ProductSetId& set, store::ProductIdentifier*& current, int n,
                           int& newPending);
int EditSoftwareIdentifier(store::ProductSetId& set, store::ProductIdentifier*& current, int n,
                           int& newPending);

// The room an identifier form needs in the set's 128 bytes before it inserts another identifier:
// the most a new identifier of that kind can take, and the zero byte after the set.
inline constexpr int kHardwareInsertRoom = 54;
inline constexpr int kSoftwareInsertRoom = 58;

// The longest encoded product set: the area holds 128 bytes and the byte after the last
// identifier must be zero.
inline constexpr int kMaxProductSetLength = store::kProductSetAreaBytes - 1;

// The encoded length of one identifier as its form stores it: its 3 header bytes, the identity
// subfield (19 bytes for hardware, its length byte for software), and each optional subfield that
// is written (the X'04' level 8 bytes, X'0E' and X'0F' their length bytes).
int IdentifierLength(const store::ProductIdentifier& identifier);

}  // namespace quentaro::screens
