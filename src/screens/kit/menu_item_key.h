#pragma once
// Which item of a menu the operator stands on, told by its text: the editor menu and the
// hierarchy editor's menu both find their items this way.

#include "toolkit/core/item_lists.h"

namespace quentaro::screens {

// The key of a menu item, from its text: the subvector key of the editor menu's items (X'92',
// X'93', X'10', X'94', X'95', X'96', X'97', X'05', X'98', X'31', X'FE', whether shown as
// defined or not), 16 and 17 for the two items of the hierarchy editor's menu (messages 123 or
// 242, 124 or 243), 0 for any other text (the identification item) and for a null item. The
// texts are compared exactly, in a fixed order; the first match decides.
int MenuItemKey(const toolkit::Item* item);

}  // namespace quentaro::screens
