#pragma once
// The list of alert definitions, the first command of the main menu.

#include <string>

#include "frame/program.h"
#include "store/alert_model.h"

namespace quentaro::screens {

// The list of every definition by its names, until the operator presses Escape: Enter opens the
// definition under the cursor in its editor menu, Ins adds a definition through the
// identification form, Del deletes the one under the cursor after a question. F3 finds: it opens
// a one-line search, and the bar jumps to the next definition after it whose names hold the text
// (capitals and small letters alike, round from the top); F3 again on the definition found goes
// on to the next one without the search line; no match says so and leaves the bar where it was.
// F4 copies the definition under the bar: the identification form opens on its names, and the
// copy, with every part of the original, joins the end of the list under a name pair of its own
// and opens in its editor menu. The list opens on the list's currentEntry and keeps it on the
// definition last acted on.
void RunAlertList(frame::Session& session);

// The first definition after `after` (from the top when null), round from the top and up to
// `after` itself, whose name1, name2 or name3 holds text, capitals and small letters alike; null
// when none does or the text is empty.
const store::AlertEntry* FindDefinition(const store::AlertList& alerts,
                                        const store::AlertEntry* after, const char* text);

// One line of the list: name1 cut to 16 characters in columns 0-15, name2 cut to 16 in columns
// 17-32, name3 cut to 42 in columns 34-75, blanks elsewhere; 76 characters (in bytes, fewer
// when a cut would split a double-byte character).
void BuildListLine(const store::AlertEntry& entry, std::string& line);

}  // namespace quentaro::screens
