#pragma once
// The words every screen shares: its texts by message number, the flags of its fields and
// forms, how a form asks before it throws a change away, and the sets of keys the key-help line
// names, built from the line's flags.

#include "frame/common_screen.h"
#include "toolkit/forms/forms.h"

namespace quentaro::screens {

using frame::Text;
using frame::TextLength;

// RunForm's asking: a form left with Escape after a change asks whether to keep it.
inline constexpr int kAskIfChanged = 16;

// The flags of an entry field: its standard display left-aligned (0x80), and for a field whose
// check routine must agree before its form is accepted, kFieldVerified too.
inline constexpr int kPlainFieldFlags = 0x80;
inline constexpr int kVerifiedFieldFlags = kPlainFieldFlags | toolkit::kFieldVerified;

// RunForm's key flags for the forms that show one entry of a list, and for the small forms that
// Enter ends. Neither sets a bit that lets a typed function key end the form: only the keys the
// form key filter makes of Ins, Del, Enter, PgUp and PgDn end them.
inline constexpr int kEntryFormKeyFlags = 0x3F;
inline constexpr int kEnterFormKeyFlags = 0x1D;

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
