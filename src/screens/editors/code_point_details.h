#pragma once
// The detail behind a cause or recommended-action code point whose third hexadecimal digit asks
// for one: a chain of one to three detailed data elements, or one product index element, in the
// code point's detail slot. The code point field action of the cause editors opens these editors
// as soon as such a code point has been typed.
//
// Both editors build the slot's new content aside and put it into the slot only when their
// result is not -1: a cancelled edit leaves the slot as it was, so that it always matches the
// code point it belongs to.

#include "screens/kit/editor_links.h"
#include "store/alert_model.h"

namespace quentaro::screens {

// Makes slot p (0 to 19) of list hold exactly n (1 to 3) detailed data elements — keeping the
// first n it holds, adding new ones, releasing the rest or a product index element — and runs
// the detailed data entry form on each, paging between them with PgUp and PgDn when n > 1.
// caption is the code point's text. Returns the result of the last form: 1 accepted with a
// change, 0 nothing changed or declined, -1 a form could not be shown (the slot is then left as
// it was). A form left unchanged on a chain that gained no element ends the editing at once.
// editElement is the detailed data entry form.
int EditDetailChain(store::CodePointList& list, int p, const char* caption, int n,
                    kit::ElementEditor editElement);

// Makes slot p of list hold one product index element — the one it holds, or a new one in
// place of nothing or of a chain — and edits it in a small form. Returns the form's result
// (same meaning); the element is stored only when it is 1, the slot changed only when it is not
// -1.
int EditProductIndexElement(store::CodePointList& list, int p, const char* caption);

}  // namespace quentaro::screens
