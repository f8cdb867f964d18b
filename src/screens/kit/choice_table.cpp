#include "screens/kit/choice_table.h"

namespace quentaro::screens::kit {

toolkit::FormField* AppendChoiceTableField(const ChoiceTableField& field) {
  toolkit::ChoiceList* list = toolkit::NewChoiceList(field.popup);
  if (list == nullptr)
    return nullptr;
  for (const Choice& choice : field.choices)
    toolkit::AddChoice(list, choice.msg, choice.value);
  toolkit::FormField* appended = toolkit::AppendChoiceField({.row = field.row,
                                                             .col = field.col,
                                                             .flags = field.flags,
                                                             .value = field.value,
                                                             .list = list});
  if (appended == nullptr)
    toolkit::FreeChoiceList(list);
  return appended;
}

}  // namespace quentaro::screens::kit
