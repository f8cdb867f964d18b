#include "screens/kit/form_scope.h"

#include <vector>

#include "toolkit/core/toolkit.h"

namespace quentaro::screens::kit {

FormScope::FormScope() : pushed_(toolkit::PushItemList() == 1) {
  if (!pushed_) outer_ = toolkit::CurrentItemList();
  toolkit::BeginItemList();
}

FormScope::~FormScope() {
  // The toolkit has ended (a test's exit function threw out of a key read): it released every
  // item list itself, and the current one may still name the released items.
  if (!toolkit::ToolkitRunning()) return;
  // FreeFormFields runs the fields' release routines and then releases every item of the list.
  toolkit::FreeFormFields();
  if (pushed_) {
    toolkit::PopItemList();
  } else {
    toolkit::CurrentItemList() = outer_;
  }
}

void RelinkItemList(std::span<toolkit::Item* const> order) {
  if (order.empty()) return;
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i]->prev = i > 0 ? order[i - 1] : nullptr;
    order[i]->next = i + 1 < order.size() ? order[i + 1] : nullptr;
  }
  toolkit::SetItemListHead(order.front());
  toolkit::SetItemListTail(order.back());
}

void StartFormOn(const toolkit::FormField* field) {
  if (field == nullptr || field->item == nullptr) return;
  std::vector<toolkit::Item*> items;
  std::size_t start = 0;
  bool found = false;
  for (toolkit::Item* item = toolkit::CurrentItemList().head; item != nullptr; item = item->next) {
    if (item == field->item) {
      start = items.size();
      found = true;
    }
    items.push_back(item);
  }
  if (!found || start == 0) return;
  std::vector<toolkit::Item*> order(items.begin() + static_cast<std::ptrdiff_t>(start), items.end());
  order.insert(order.end(), items.begin(), items.begin() + static_cast<std::ptrdiff_t>(start));
  RelinkItemList(order);
}

}  // namespace quentaro::screens::kit
