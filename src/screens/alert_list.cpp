#include "screens/alert_list.h"

namespace quentaro::screens {

// The alert list and its editors are not built yet: the command returns to the main menu.
void RunAlertList(frame::Session& /*session*/) {}

}  // namespace quentaro::screens
