#include "screens/kit/product_classification.h"

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screens/kit/form_scope.h"
#include "toolkit/core/menus.h"
#include "toolkit/core/scopes.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens::kit {

int ChooseProductClassification() {
  const toolkit::PortalScope outer;
  int chosen = -1;
  {
    const kit::FormScope menu;
    toolkit::AppendMenuItem(msg::kClassificationX03, 3);
    toolkit::AppendMenuItem(msg::kClassificationX09, 9);
    toolkit::AppendMenuItem(msg::kClassificationX0E, 14);
    toolkit::AppendMenuItem(msg::kClassificationX0C, 12);
    chosen = toolkit::RunMenu(msg::kClassificationTitle, frame::menuRow, frame::menuCol, nullptr);
  }
  return chosen >= 0 ? chosen : -1;
}

}  // namespace quentaro::screens::kit
