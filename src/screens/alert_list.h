#pragma once
// The list of alert definitions, the first command of the main menu.

#include "frame/program.h"
#include "store/alert_model.h"

namespace quentaro::screens {

// The list of every definition by its names, until the operator presses Escape: Enter opens the
// definition under the cursor in its editor menu, Ins adds a definition through the
// identification form, Del deletes the one under the cursor after a question. The list opens
// on the list's currentEntry and keeps it on the definition last acted on.
void RunAlertList(frame::Session& session);

// One line of the list: name1 cut to 16 characters in columns 0-15, name2 cut to 16 in columns
// 17-32, name3 cut to 42 in columns 34-75, blanks elsewhere; 76 characters (in bytes, fewer
// when a cut would split a double-byte character).
void BuildListLine(const store::AlertEntry& entry, std::string& line);

}  // namespace quentaro::screens
