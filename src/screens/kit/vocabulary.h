#pragma once
// The words every screen shares: its texts by message number, how a form asks before it throws
// a change away, and the sets of keys the key-help line names, built from the line's flags.

#include "frame/common_screen.h"

namespace quentaro::screens {

using frame::Text;
using frame::TextLength;

// RunForm's asking: a form left with Escape after a change asks whether to keep it.
inline constexpr int kAskIfChanged = 16;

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
