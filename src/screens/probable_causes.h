#pragma once
// The probable causes editor (subvector X'93'): a grid of twenty code points.

#include "store/alert_model.h"

namespace quentaro::screens {

void EditProbableCauses(store::AlertEntry& entry);

}  // namespace quentaro::screens
