#include "screens/kit/form_scope.h"

#include <cstdint>
#include <vector>

#include "toolkit/core/toolkit.h"

namespace quentaro::screens::kit {

void RelinkItemList(std::span<toolkit::Item* const> order) {
  if (order.empty())
    return;
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i]->prev = i > 0 ? order[i - 1] : nullptr;
    order[i]->next = i + 1 < order.size() ? order[i + 1] : nullptr;
  }
  toolkit::SetItemListHead(order.front());
  toolkit::SetItemListTail(order.back());
}

void StartFormOn(const toolkit::FormField* field) {
  if (field == nullptr || field->item == nullptr)
    return;
  std::vector<toolkit::FormField*> fields;
  bool found = false;
  for (toolkit::Item* item = toolkit::CurrentItemList().head; item != nullptr; item = item->next) {
    if (toolkit::FormField* f = toolkit::DataOf<toolkit::FormField>(item))
      fields.push_back(f);
    found = found || item == field->item;
  }
  if (!found)
    return;
  // The mark moves the cursor's start only: the list keeps its order, so PgUp and PgDn still go
  // to the form's first and last field.
  for (toolkit::FormField* f : fields) {
    if (f == field) {
      f->flags |= toolkit::kFieldStartHere;
    } else {
      f->flags = static_cast<std::uint16_t>(f->flags & ~toolkit::kFieldStartHere);
    }
  }
}

void MarkFormChanged() {
  for (toolkit::Item* item = toolkit::CurrentItemList().head; item != nullptr; item = item->next) {
    if (toolkit::FormField* field = toolkit::DataOf<toolkit::FormField>(item)) {
      field->flags |= toolkit::kFieldChanged;
      return;
    }
  }
}

}  // namespace quentaro::screens::kit
