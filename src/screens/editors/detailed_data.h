#pragma once
// The detailed data of a definition (subvector X'98'): an ordered list of detailed data
// elements, each filled in with the detailed data entry form.
//
// The editor has two levels. A small window shows how many elements the list holds and waits
// for one key: Ins adds an element in front of the others, Enter pages through them, Esc
// leaves. While paging, each element has its form: PgUp and PgDn go to its neighbours, Ins adds
// an element after it, Del deletes it after a question.

#include "screens/kit/editor_links.h"
#include "store/alert_model.h"

namespace quentaro::screens {

// The list holds at most this many elements: its count is one byte in the file.
inline constexpr std::size_t kMaxDetailedDataElements = 255;

// Runs the editor on the definition's detailed data until the operator leaves it. On a
// definition without detailed data it starts with the form of a new first element. Returns the
// bytes the subvector takes in the file, 3 + 50 x its elements, or 0 when the definition has no
// detailed data on leaving (the subvector goes with its last element).
int EditDetailedDataSubvector(store::AlertEntry& entry, kit::ElementEditor editElement);

}  // namespace quentaro::screens
