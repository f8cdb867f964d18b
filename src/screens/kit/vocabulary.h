#pragma once
// The words every screen shares: its texts by message number, the flags of its fields and
// forms, how a form asks before it throws a change away, and the sets of keys the key-help line
// names, built from the line's flags.

#include "frame/common_screen.h"
#include "frame/form_keys.h"

namespace quentaro::screens {

using frame::Text;
using frame::TextLength;

// The forms' asking and the flags of the forms and their fields (frame/form_keys.h).
using frame::kAskIfChanged;
using frame::kEnterFormKeyFlags;
using frame::kEntryFormKeyFlags;
using frame::kPlainFieldFlags;
using frame::kVerifiedFieldFlags;

// Key-help sets. A form or menu always offers Escape, Enter, F1 and the arrows
// (frame::kKeyHelpMenus); an editor of entries adds the keys that insert and delete one and
// those that page from entry to entry.
inline constexpr int kKeyHelpInsertDelete = frame::kKeyHelpInsert | frame::kKeyHelpDelete;
inline constexpr int kKeyHelpPaging = frame::kKeyHelpPrevious | frame::kKeyHelpNext;
inline constexpr int kKeyHelpFirstLast = frame::kKeyHelpTop | frame::kKeyHelpBottom;
// The only entry of a list, or a menu whose items can be inserted and deleted.
inline constexpr int kKeyHelpOneEntry = frame::kKeyHelpMenus | kKeyHelpInsertDelete;
// One entry of several.
inline constexpr int kKeyHelpEntries = kKeyHelpOneEntry | kKeyHelpPaging;
// A new entry: it can be given up (Del) but not paged from.
inline constexpr int kKeyHelpNewEntry = frame::kKeyHelpMenus | frame::kKeyHelpDelete;
// A form that pages to the other entries of a chain it cannot change.
inline constexpr int kKeyHelpPagedForm = frame::kKeyHelpMenus | kKeyHelpPaging;
// A code-point grid: PgUp and PgDn go to the first and the last field.
inline constexpr int kKeyHelpGrid = kKeyHelpOneEntry | kKeyHelpFirstLast;
// A count window: Enter goes to the entries, Ins adds one.
inline constexpr int kKeyHelpCountWindow =
    frame::kKeyHelpEscape | frame::kKeyHelpEnter | frame::kKeyHelpInsert;

}  // namespace quentaro::screens
