#include "screens/kit/menu_item_key.h"

#include "messages/program_messages.h"
#include "screens/kit/vocabulary.h"

namespace quentaro::screens {

int MenuItemKey(const toolkit::Item* item) {
  struct TextPair {
    int first;
    int second;
    int key;
  };
  static constexpr TextPair kPairs[] = {
      {msg::kMenuGenericAlert, msg::kMenuGenericAlertDefined, 0x92},
      {msg::kMenuProbableCauses, msg::kMenuProbableCausesDefined, 0x93},
      {msg::kMenuProductSet, msg::kMenuProductSetDefined, 0x10},
      {msg::kMenuUserCauses, msg::kMenuUserCausesDefined, 0x94},
      {msg::kMenuInstallCauses, msg::kMenuInstallCausesDefined, 0x95},
      {msg::kMenuFailureCauses, msg::kMenuFailureCausesDefined, 0x96},
      {msg::kMenuCauseUndetermined, msg::kMenuCauseUndeterminedDefined, 0x97},
      {msg::kMenuHierarchy, msg::kMenuHierarchyDefined, 0x05},
      {msg::kMenuDetailedData, msg::kMenuDetailedDataDefined, 0x98},
      {msg::kMenuSelfDefiningText, msg::kMenuSelfDefiningTextDefined, 0x31},
      {msg::kMenuAdditionalSubvectors, msg::kMenuAdditionalSubvectorsDefined, 0xFE},
      // The two items of the hierarchy editor's menu.
      {msg::kNamesListTitle, msg::kNamesListDefined, 16},
      {msg::kResourceListTitle, msg::kResourceListDefined, 17},
  };
  if (item == nullptr)
    return 0;
  for (const TextPair& pair : kPairs) {
    if (item->text == Text(pair.first) || item->text == Text(pair.second))
      return pair.key;
  }
  return 0;
}

}  // namespace quentaro::screens
