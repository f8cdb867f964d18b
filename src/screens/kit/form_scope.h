#pragma once
// The item list of one form (or menu) for the life of a scope (toolkit::ItemListScope), and where
// a form's cursor starts.

#include <span>

#include "toolkit/forms/forms.h"
#include "toolkit/forms/item_list_scope.h"
#include "toolkit/core/item_lists.h"

namespace quentaro::screens::kit {

// A form's or menu's own item list, released with its fields when the scope ends.
using FormScope = toolkit::ItemListScope;

// Relinks the current item list in the given order (every item of the list exactly once): prev
// and next follow the order, the head is the first, the tail the last. An empty order changes
// nothing.
void RelinkItemList(std::span<toolkit::Item* const> order);

// Makes the form of the current item list start with its cursor on field (it alone carries
// kFieldStartHere); the list keeps its order, so PgUp and PgDn go to the form's first and last
// field. A null field, or one that is not in the list, changes nothing.
void StartFormOn(const toolkit::FormField* field);

// The help of the editors' own kinds of form (entries of the help file): a form of one entry
// of a list, whose Ins, Del and page keys act on entries, and the code-point grids.
inline constexpr int kHelpEntryForm = 140;
inline constexpr int kHelpCodePointGrid = 150;

// Makes the form of the current item list start changed, so that its Escape asks whether to
// keep the changes: for a form shown again, rebuilt, with input its checks refused.
void MarkFormChanged();

}  // namespace quentaro::screens::kit
