// The Yes/No field: a choice field of two choices, edited in place.
#include "toolkit/forms/forms.h"
#include "toolkit/forms/forms_internal.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::toolkit {

namespace {

int ValueOf(const Item* choice) {
  const MenuValue* value = DataOf<MenuValue>(choice);
  return value != nullptr ? value->value : 0;
}

// The first choice whose text begins with ch, letters compared as capitals; null when none does.
Item* ChoiceStartingWith(const ChoiceList& list, int ch) {
  const std::uint8_t wanted = CapitalOf(static_cast<std::uint8_t>(ch));
  for (Item* item = list.head; item != nullptr; item = item->next) {
    if (!item->text.empty() && CapitalOf(static_cast<std::uint8_t>(item->text[0])) == wanted) {
      return item;
    }
  }
  return nullptr;
}

// Left and Right switch between the choices (round the list, so with two choices either key
// shows the other one).
Item* OtherChoice(const ChoiceList& list, Item* shown, int key) {
  if (key == kKeyRight)
    return shown->next != nullptr ? shown->next : list.head;
  return shown->prev != nullptr ? shown->prev : list.tail;
}

int EditYesNoInPlace(FormField& field, int action, int& redraw, int& changed) {
  (void)redraw;
  const std::shared_ptr<ChoiceList> list = field.choices.lock();
  int* value = static_cast<int*>(field.data);
  if (list == nullptr || list->head == nullptr || value == nullptr || action == kActionInsert) {
    return kKeyNothing;
  }
  Item* shown = forms_internal::ChoiceOfValue(*list, *value);
  if (shown == nullptr)
    shown = list->head;
  const auto store = [&] {
    if (ValueOf(shown) != *value) {
      *value = ValueOf(shown);
      changed = 1;
    }
  };
  bool leavesAtOnce = false;
  HelpContextScope help(forms_internal::HelpContextFor(&field, kHelpYesNoField));
  // A typed character that started the editing waits in the key queue and is read first.
  for (;;) {
    char text[256];
    forms_internal::FormatForField(shown->text.c_str(), field.width, field.flags, text,
                                   static_cast<int>(sizeof text));
    forms_internal::DrawFieldText(field, text, kAttrHighlight);
    int key = 0;
    const int read = forms_internal::ReadFormKey(key);
    if (read < 0)
      continue;  // a lost keyboard: the next read ends the program
    if (read == 0) {
      if (Item* found = ChoiceStartingWith(*list, key)) {
        shown = found;
      } else {
        Beep();
      }
      continue;
    }
    switch (key) {
      case kKeyLeft:
      case kKeyRight:
        if (!leavesAtOnce) {
          shown = OtherChoice(*list, shown, key);
          break;
        }
        store();
        return key;
      case kKeyEnter:
      case kKeyUp:
      case kKeyDown:
        store();
        return key;
      case kKeyEscape:
        if (ValueOf(shown) == *value)
          return kKeyNothing;
        store();
        return key;
      case kKeyF7:
        if (forms_internal::AskBesideField(field, kMsgRestoreStored) == 1) {
          shown = forms_internal::ChoiceOfValue(*list, *value);
          if (shown == nullptr)
            shown = list->head;
        }
        break;
      case kKeyF9:
        leavesAtOnce = !leavesAtOnce;
        break;
      default:
        break;
    }
  }
}

}  // namespace

FormField* AppendYesNoField(const YesNoFieldSetup& setup) {
  ChoiceList* list = NewChoiceList({.titleMsg = -1, .popupRow = 0, .popupCol = 0});
  if (list == nullptr)
    return nullptr;
  if (AddChoice(list, setup.yesMsg, 1) == 0 || AddChoice(list, setup.noMsg, 0) == 0) {
    FreeChoiceList(list);
    return nullptr;
  }
  return forms_internal::AppendOwnListField({.row = setup.row,
                                             .col = setup.col,
                                             .flags = setup.flags,
                                             .value = setup.value,
                                             .list = list,
                                             .helpContext = setup.helpContext,
                                             .pointerHint1 = setup.pointerHint1,
                                             .pointerHint2 = setup.pointerHint2},
                                            EditYesNoInPlace);
}

}  // namespace quentaro::toolkit
