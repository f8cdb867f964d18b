// Choice lists, choice fields and their pop-up menu.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "toolkit/forms/forms.h"
#include "toolkit/forms/forms_internal.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::toolkit {

namespace {

// The lists that exist. A field watches its list through a weak pointer, so a list released by
// FreeChoiceList is seen as gone by every field over it, even when a new list later takes the
// same address. Never destroyed: lists left at the end of the process are simply left.
std::vector<std::shared_ptr<ChoiceList>>& LiveLists() {
  static auto* lists = new std::vector<std::shared_ptr<ChoiceList>>;
  return *lists;
}

std::shared_ptr<ChoiceList> FindLive(const ChoiceList* list) {
  for (const auto& live : LiveLists()) {
    if (live.get() == list)
      return live;
  }
  return nullptr;
}

// Makes a chain of items the current item list for a moment, and puts the current one back.
// No stack level is used, so releasing never fails.
class BorrowedItemList {
 public:
  BorrowedItemList(Item* head, Item* tail) : saved_(CurrentItemList()) {
    CurrentItemList() = ItemList{};
    SetItemListHead(head);
    SetItemListTail(tail);
  }
  ~BorrowedItemList() { CurrentItemList() = saved_; }
  BorrowedItemList(const BorrowedItemList&) = delete;
  BorrowedItemList& operator=(const BorrowedItemList&) = delete;

 private:
  ItemList saved_;
};

using forms_internal::ChoiceOfValue;

void ReleaseWatchedList(FormField& field) {
  if (std::shared_ptr<ChoiceList> list = field.choices.lock())
    FreeChoiceList(list.get());
  field.aux = nullptr;
}

// A choice field of setup over list (the live list behind setup.list).
FormField* AppendFieldOverList(const ChoiceFieldSetup& setup,
                               const std::shared_ptr<ChoiceList>& list, EditRoutine editRoutine) {
  FormField* field = AppendFormField({.row = setup.row,
                                      .col = setup.col,
                                      .width = list->width,
                                      .attrIndex = kAttrNormal,
                                      .displayRoutine = StandardChoiceDisplay,
                                      .editRoutine = std::move(editRoutine),
                                      .releaseRoutine = ReleaseWatchedList,
                                      .data = setup.value,
                                      .aux = list.get(),
                                      .flags = setup.flags,
                                      .keyActions = kActionEnter | kActionF3,
                                      .helpContext = setup.helpContext,
                                      .pointerHint1 = setup.pointerHint1,
                                      .pointerHint2 = setup.pointerHint2});
  if (field != nullptr)
    field->choices = list;
  return field;
}

// The edit routine of choice fields: the list's pop-up menu.
int EditByChoiceMenu(FormField& field, int action, int& redraw, int& changed) {
  (void)redraw;
  if (action == kActionInsert)
    return kKeyNothing;
  const std::shared_ptr<ChoiceList> list = field.choices.lock();
  int* value = static_cast<int*>(field.data);
  if (list == nullptr || value == nullptr)
    return kKeyNothing;

  const int outerPortal = GetCurrentPortal();
  bool chosen = false;
  int chosenValue = 0;
  // The callback tells a chosen value from Escape, whatever the values are.
  const MenuCallback callback = [&](int result) {
    if (list->routine) {
      result = list->routine(result);
      if (result == -1)
        return -1;
    }
    chosen = true;
    chosenValue = result;
    return 0;
  };
  int menuResult = -2;
  {
    BorrowedItemList choices(list->head, list->tail);
    menuResult = RunMenu(list->titleMsg, list->popupRow, list->popupCol,
                         ChoiceOfValue(*list, *value), callback);
  }
  SelectPortal(outerPortal);
  if (menuResult == -2 || !chosen)
    return kKeyNothing;
  if (chosenValue != *value) {
    *value = chosenValue;
    changed = 1;
  }
  forms_internal::DrawField(field, true);
  return kKeyEnter;
}

}  // namespace

ChoiceList::~ChoiceList() {
  BorrowedItemList choices(head, tail);
  FreeItemList();
}

ChoiceList* NewChoiceList(const ChoicePopup& popup) {
  auto list = std::shared_ptr<ChoiceList>(new (std::nothrow) ChoiceList);
  if (list == nullptr) {
    ShowToolkitError(kErrChoiceListMemory);
    return nullptr;
  }
  list->titleMsg = popup.titleMsg;
  list->popupRow = popup.popupRow;
  list->popupCol = popup.popupCol;
  LiveLists().push_back(list);
  return list.get();
}

int AddChoice(ChoiceList* list, int msg, int value, int attr1, int attr2) {
  if (list == nullptr)
    return 0;
  if (PushItemList() == 0) {
    ShowToolkitError(kErrItemListStack);
    return 0;
  }
  Item* item = nullptr;
  {
    BorrowedItemList choices(list->head, list->tail);
    item = AppendMenuItem(msg, value, attr1, attr2);
    if (item != nullptr) {
      list->head = CurrentItemList().head;
      list->tail = CurrentItemList().tail;
    }
  }
  PopItemList();
  if (item == nullptr) {
    ShowToolkitError(kErrItemMemory);
    return 0;
  }
  list->width = std::max(list->width, static_cast<int>(item->text.size()));
  return 1;
}

FormField* AppendChoiceField(const ChoiceFieldSetup& setup) {
  const std::shared_ptr<ChoiceList> live = FindLive(setup.list);
  if (live == nullptr)
    return nullptr;
  return AppendFieldOverList(setup, live, EditByChoiceMenu);
}

void FreeChoiceList(ChoiceList* list) {
  auto& lists = LiveLists();
  const auto found = std::find_if(lists.begin(), lists.end(),
                                  [list](const auto& live) { return live.get() == list; });
  if (found != lists.end())
    lists.erase(found);
}

int OpenChoiceListCount() { return static_cast<int>(LiveLists().size()); }

void StandardChoiceDisplay(const FormField& field, char* out, int max) {
  const std::shared_ptr<ChoiceList> list = field.choices.lock();
  const int* value = static_cast<const int*>(field.data);
  const Item* choice = list != nullptr && value != nullptr ? ChoiceOfValue(*list, *value) : nullptr;
  forms_internal::FormatForField(choice != nullptr ? choice->text.c_str() : "", field.width,
                                 field.flags, out, max);
}

namespace forms_internal {

Item* ChoiceOfValue(const ChoiceList& list, int value) {
  for (Item* item = list.head; item != nullptr; item = item->next) {
    const MenuValue* choice = DataOf<MenuValue>(item);
    if (choice != nullptr && choice->value == value)
      return item;
  }
  return nullptr;
}

FormField* AppendOwnListField(const ChoiceFieldSetup& setup, EditRoutine editRoutine) {
  const std::shared_ptr<ChoiceList> live = FindLive(setup.list);
  if (live == nullptr)
    return nullptr;
  FormField* field = AppendFieldOverList(setup, live, std::move(editRoutine));
  if (field == nullptr)
    FreeChoiceList(setup.list);
  return field;
}

}  // namespace forms_internal

}  // namespace quentaro::toolkit
