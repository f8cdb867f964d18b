#pragma once
// The hierarchy/resource list of a definition (subvector X'05'): a menu of its two lists, the
// names list (key X'10', at most four entries of a name of up to 8 characters, a type and a
// flag) and the resource list (key X'11', names of up to 56 characters and a type), and one form
// per entry of the list chosen.

#include "store/alert_model.h"

namespace quentaro::screens {

// The keys by which the menu tells its two lists apart (MenuItemKey gives them for its items).
inline constexpr int kHierarchyNamesKey = 16;      // X'10'
inline constexpr int kHierarchyResourcesKey = 17;  // X'11'

// Runs the menu of the two lists on the definition's hierarchy (creating the subvector when it
// has none) until the operator leaves it. Returns the bytes the subvector takes in the file:
// 3 + for each list present (5 + 59 x its entries), or 0 when neither list has an entry, in
// which case the subvector is released.
int EditHierarchySubvector(store::AlertEntry& entry);

// Pages through the entries of one list (key kHierarchyNamesKey or kHierarchyResourcesKey), one
// form per entry, creating the list when it is absent. With insert set (the menu's Ins), or on a
// list without entries, a new entry is put in front first. On leaving, the list's header is
// recomputed from its entries, and a list left without entries is released.
void EditHierarchyList(store::HierarchySubvector& hierarchy, int key, bool insert);

}  // namespace quentaro::screens
