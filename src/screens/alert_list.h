#pragma once
// The list of alert definitions, the first command of the main menu.

#include "frame/program.h"

namespace quentaro::screens {

void RunAlertList(frame::Session& session);

}  // namespace quentaro::screens
