#include "screens/editors/hierarchy.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screens/kit/menu_item_key.h"
#include "screens/kit/chain_cursor.h"
#include "screens/kit/choice_table.h"
#include "screens/kit/entry_pager.h"
#include "screens/kit/form_scope.h"
#include "screens/kit/input_checks.h"
#include "screens/kit/vocabulary.h"
#include "screens/kit/form_run.h"
#include "store/derived_counts.h"
#include "store/hex_text.h"
#include "toolkit/forms/forms.h"
#include "toolkit/core/item_lists.h"
#include "toolkit/core/menus.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens {
namespace {

using store::HierarchyEntry;
using store::HierarchyList;
using store::HierarchySubvector;
using toolkit::ToolkitText;

// Key-help sets of these screens. The menu of the two lists shows Del too, since it takes it.
constexpr int kKeyHelpNoEntry = frame::kKeyHelpEscape | frame::kKeyHelpInsert;

constexpr int kMenuRow = 11;
constexpr int kMenuFlags =
    toolkit::kListEscape | toolkit::kListInsert | toolkit::kListDelete | toolkit::kListEnter;

constexpr int kFormTop = 8;
constexpr int kFormLeft = 10;
constexpr int kNamesFormRows = 10;
constexpr int kNamesFormCols = 35;
constexpr int kResourcesFormRows = 8;
constexpr int kResourcesFormCols = 60;
constexpr int kFlagChoiceRow = 19;
constexpr int kFlagChoiceCol = 35;
constexpr kit::Choice kEntryFlagChoices[] = {{msg::kEntryFlagOff, 0}, {msg::kEntryFlagOn, 1}};

constexpr int kNamesWidth = 8;
constexpr int kResourcesWidth = store::kHierarchyNameBytes;
constexpr std::size_t kMaxNamesEntries = 4;
// The list's content length is one byte in the file.
constexpr int kMaxContentLength = 255;
constexpr int kEmptyNameContent = 3;

bool IsNamesList(int key) { return key == kHierarchyNamesKey; }

std::optional<HierarchyList>& ListOf(HierarchySubvector& hierarchy, int key) {
  return IsNamesList(key) ? hierarchy.namesList : hierarchy.resourcesList;
}

void RecomputeHeader(HierarchyList& list, int key) {
  list.key = static_cast<store::Byte>(IsNamesList(key) ? 0x10 : 0x11);
  store::SettleHierarchyList(list);
}

// Whether a form's ending action is one of the keys that act on the list (Ins, Del, PgUp, PgDn).
bool IsListAction(int action) {
  return action == frame::kFormActionInsert || action == frame::kFormActionDelete ||
         action == frame::kFormActionPrevious || action == frame::kFormActionNext;
}

bool HasEntries(const std::optional<HierarchyList>& list) {
  return list.has_value() && list->count() > 0;
}

// Two hexadecimal digits at most, as the type field holds them; an empty text is 0.
store::Byte ReadTypeText(const char* text) {
  store::Byte value = 0;
  store::ReadHexByte(text, value);
  return value;
}

// ---------------------------------------------------------------------------------------------
// The entries of one list, one form per entry.

class ListEditor : kit::EntryPager {
 public:
  ListEditor(HierarchySubvector& hierarchy, int key)
      : key_(key), list_(OpenList(hierarchy, key)), cursor_(list_->entries) {}

  void Run(bool insert) {
    insertFlag_ = insert;
    if (insertFlag_ || list_->count() == 0)
      InsertOnEntry();
    cursor_.First();
    RunPages(kit::PagerStep::kLoad);
    Finish();
  }

 private:
  static HierarchyList* OpenList(HierarchySubvector& hierarchy, int key) {
    std::optional<HierarchyList>& list = ListOf(hierarchy, key);
    if (!list)
      list.emplace();
    if (IsNamesList(key))
      list->listFlag = 0;
    return &*list;
  }

  bool newEntryOpen() const { return pending_ || insertFlag_; }
  bool namesListFull() const { return IsNamesList(key_) && list_->count() >= kMaxNamesEntries; }
  bool roomForEntry() const {
    return store::HierarchyContentLength(*list_) + kEmptyNameContent <= kMaxContentLength;
  }

  // The menu's insert, or a list opened without entries: a new entry in front.
  void InsertOnEntry() {
    if (namesListFull()) {
      frame::ShowInputError(ToolkitText(msg::kNamesListTitle), ToolkitText(msg::kNamesListFull));
      insertFlag_ = false;
      return;
    }
    if (!roomForEntry()) {
      frame::ShowInputError(ListTitle(), ToolkitText(msg::kListHasNoRoom));
      insertFlag_ = false;
      return;
    }
    const bool wasEmpty = list_->count() == 0;
    cursor_.First();
    HierarchyEntry* created = cursor_.InsertBefore(std::make_unique<HierarchyEntry>());
    if (wasEmpty)
      createdOnEntry_ = created;
  }

  const char* ListTitle() const {
    return ToolkitText(IsNamesList(key_) ? msg::kNamesListTitle : msg::kResourceListTitle);
  }

  // Reloads the form's values from the current entry.
  void LoadEntry() override {
    const HierarchyEntry& entry = *cursor_.current();
    std::memset(name_, 0, sizeof name_);
    std::memcpy(name_, entry.name.data(), ::strnlen(entry.name.data(), store::kHierarchyNameBytes));
    store::FormatHexByte(entry.entryType, type_);
    flag_ = entry.entryFlag;
  }

  kit::FormEnd ShowEntry() override {
    ShowEntryKeyHelp();
    return RunEntryForm();
  }

  // The form cannot be shown: an entry that was never stored does not stay.
  kit::PagerStep OnNotShown() override {
    DropUnstoredEntries();
    return kit::PagerStep::kLeave;
  }

  kit::PagerStep OnPage(const kit::FormEnd& end) override {
    if (!newEntryOpen())
      kit::PageCursor(cursor_, end);
    return kit::PagerStep::kLoad;
  }

  kit::PagerStep OnInsert(const kit::FormEnd& /*end*/) override {
    InsertFromForm();
    return kit::PagerStep::kLoad;
  }

  kit::PagerStep OnDelete(const kit::FormEnd& /*end*/) override {
    return DeleteAfterConfirmation() ? kit::PagerStep::kLoad : kit::PagerStep::kLeave;
  }

  kit::PagerStep OnOtherEnd(const kit::FormEnd& end) override {
    if (end.result == 1) {
      StoreCurrent();
      return kit::PagerStep::kLoad;
    }
    return AfterDeclined() ? kit::PagerStep::kLoad : kit::PagerStep::kLeave;
  }

  void ShowEntryKeyHelp() const {
    int flags = kKeyHelpEntries;
    if (newEntryOpen()) {
      flags = kKeyHelpNewEntry;
    } else if (list_->count() == 0) {
      flags = kKeyHelpNoEntry;
    } else if (list_->count() == 1) {
      flags = kKeyHelpOneEntry;
    }
    frame::ShowKeyHelp(flags);
  }

  // The keys that end the form with an action. Keys that would do nothing here do not end it, so
  // that what the operator typed stays in the form: paging and inserting wait until a new entry
  // is accepted or abandoned, and paging needs a second entry.
  int FilterFlags() const {
    if (newEntryOpen())
      return frame::kFilterDelete;
    return list_->count() > 1 ? kit::kEntryKeys : kit::kInsertDeleteKeys;
  }

  // Builds the form and runs it until its input passes the checks, or it ends otherwise.
  // Returns RunForm's last result and the key that ended it.
  kit::FormEnd RunEntryForm() {
    const kit::FormScope form;
    const bool names = IsNamesList(key_);
    const int entryLabel = TextLength(msg::kEntryLabel);
    const int totalLabel = TextLength(msg::kEntryTotalLabel);
    const int typeLabel = TextLength(msg::kEntryTypeLabel);
    const std::string number = std::to_string(cursor_.number());
    const std::string count = std::to_string(list_->count());

    toolkit::AppendFormLabel({.row = 0, .col = 0}, ToolkitText(msg::kEntryLabel));
    toolkit::AppendFormLabel({.row = 0, .col = entryLabel + 2}, number.c_str());
    toolkit::AppendFormLabel({.row = 0, .col = entryLabel + 8}, ToolkitText(msg::kEntryTotalLabel));
    toolkit::AppendFormLabel({.row = 0, .col = entryLabel + totalLabel + 10}, count.c_str());
    toolkit::AppendFormLabel({.row = 1, .col = 0}, ToolkitText(msg::kEntryNameLabel));
    const toolkit::FormField* nameField =
        toolkit::AppendTextField({.row = 2,
                                  .col = 1,
                                  .width = names ? kNamesWidth : kResourcesWidth,
                                  .flags = kVerifiedFieldFlags,
                                  .buffer = name_,
                                  .allowed = ToolkitText(msg::kResourceNameCharacters)});
    toolkit::AppendFormLabel({.row = 3, .col = 0}, ToolkitText(msg::kEntryTypeLabel));
    const toolkit::FormField* typeField =
        toolkit::AppendTextField({.row = 3,
                                  .col = typeLabel + 2,
                                  .width = 2,
                                  .flags = kVerifiedFieldFlags,
                                  .buffer = type_,
                                  .allowed = ToolkitText(msg::kHexDigitCharacters)});
    if (names) {
      toolkit::AppendFormLabel({.row = 4, .col = 0}, ToolkitText(msg::kEntryFlagLabel));
      kit::AppendChoiceTableField({.row = 5,
                                   .col = 1,
                                   .flags = kPlainFieldFlags,
                                   .value = &flag_,
                                   .popup = {.titleMsg = msg::kEntryFlagLabel,
                                             .popupRow = kFlagChoiceRow,
                                             .popupCol = kFlagChoiceCol},
                                   .choices = kEntryFlagChoices});
    } else {
      cursor_.current()->entryFlag = 0;
    }

    const kit::InputCheck checks[] = {
        {[&] {
           return NameChanged() && frame::FindInvalidChar(ToolkitText(msg::kResourceNameCharacters),
                                                          name_, false) != 0;
         },
         msg::kEntryNameLabel, nullptr, msg::kNameCharacterNotAllowed, nameField},
        {[&] {
           return frame::FindInvalidChar(ToolkitText(msg::kHexDigitCharacters), type_, false) != 0;
         },
         msg::kEntryTypeLabel, nullptr, msg::kOnlyHexDigits, typeField},
        {[&] { return !NameFits(); }, msg::kEntryNameLabel, nullptr, msg::kNameHasNoRoom,
         nameField},
    };
    const int filterFlags = FilterFlags();
    const int rows = names ? kNamesFormRows : kResourcesFormRows;
    const int cols = names ? kNamesFormCols : kResourcesFormCols;
    kit::FormEnd last;
    // A key that ends the form with an action is acted on whatever was typed; only an accepted
    // form is checked.
    const int checked = kit::RunCheckedForm(
        [&] {
          last = kit::RunFormWithHelp(
              kit::kHelpEntryForm,
              {.titleMsg = names ? msg::kNamesListTitle : msg::kResourceListTitle,
               .place = toolkit::FullBufferPlace(
                   {.top = kFormTop, .left = kFormLeft, .height = rows, .width = cols}),
               .askIfChanged = kAskIfChanged,
               .keyFlags = kEntryFormKeyFlags,
               .keyRoutine = frame::FormKeyFilterRoutine(filterFlags)});
          return IsListAction(last.action) && last.result != -1 ? 0 : last.result;
        },
        checks);
    if (checked == -1)
      return {-1, last.action};
    return {IsListAction(last.action) ? last.result : checked, last.action};
  }

  bool NameChanged() const { return std::strcmp(name_, cursor_.current()->name.data()) != 0; }

  int NewEntryContent() const {
    if (!NameChanged())
      return store::HierarchyEntryContent(*cursor_.current());
    const int length = static_cast<int>(std::strlen(name_));
    return length == 0 ? kEmptyNameContent : length + 3;
  }

  // A longer name must leave the list's content length within its byte; a list read from a file
  // that is over it already may still be edited down.
  bool NameFits() const {
    const int current = store::HierarchyEntryContent(*cursor_.current());
    const int next = NewEntryContent();
    return next <= current ||
           store::HierarchyContentLength(*list_) - current + next <= kMaxContentLength;
  }

  void StoreCurrent() {
    HierarchyEntry& entry = *cursor_.current();
    // A name the operator did not change keeps its bytes as they were read.
    if (NameChanged()) {
      store::SetHierarchyName(entry, name_, std::strlen(name_));
    }
    entry.entryType = ReadTypeText(type_);
    if (IsNamesList(key_))
      entry.entryFlag = static_cast<store::Byte>(flag_);
    pending_ = false;
    insertFlag_ = false;
    createdOnEntry_ = nullptr;
  }

  void InsertFromForm() {
    if (namesListFull()) {
      frame::ShowInputError(ToolkitText(msg::kNamesListTitle), ToolkitText(msg::kNamesListFull));
      return;
    }
    if (pending_)
      return;
    if (!roomForEntry()) {
      frame::ShowInputError(ListTitle(), ToolkitText(msg::kListHasNoRoom));
      return;
    }
    cursor_.InsertAfter(std::make_unique<HierarchyEntry>());
    pending_ = true;
  }

  // Del in the form. False when the list lost its last entry.
  bool DeleteAfterConfirmation() {
    if (frame::ConfirmPrompt(msg::kDeleteQuestion) != 1)
      return true;
    insertFlag_ = false;
    RemoveCurrent();
    pending_ = false;
    return list_->count() != 0;
  }

  // Takes the current entry out: the next one becomes current, or the previous one when it was
  // the last; a new entry inserted in the middle gives way to the one it was inserted after.
  void RemoveCurrent() {
    HierarchyEntry* gone = cursor_.current();
    if (gone == createdOnEntry_)
      createdOnEntry_ = nullptr;
    if (pending_ && !cursor_.atFirst() && !cursor_.atLast()) {
      cursor_.Previous();
      // The entry after the current one goes, so the cursor's number stays right.
      list_->entries.Unlink(gone).reset();
      return;
    }
    cursor_.Remove();
  }

  // The form was left without accepting. False when the editor leaves.
  bool AfterDeclined() {
    if (newEntryOpen()) {
      RemoveCurrent();
      pending_ = false;
      insertFlag_ = false;
      return list_->count() != 0;
    }
    if (createdOnEntry_ != nullptr)
      list_->entries.Clear();
    return false;
  }

  void DropUnstoredEntries() {
    if (newEntryOpen())
      RemoveCurrent();
    if (createdOnEntry_ != nullptr)
      list_->entries.Clear();
    pending_ = false;
    insertFlag_ = false;
  }

  void Finish() { RecomputeHeader(*list_, key_); }

  int key_;
  HierarchyList* list_;
  kit::ChainCursor<HierarchyEntry> cursor_;
  bool insertFlag_ = false;  // the menu asked for a new entry, not yet accepted
  bool pending_ = false;     // an entry inserted from the form, not yet accepted
  // The entry created because the list had none, until an entry is accepted.
  HierarchyEntry* createdOnEntry_ = nullptr;
  char name_[store::kHierarchyNameBytes + 1] = {};
  char type_[3] = {};
  int flag_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The menu of the two lists.

void ReleaseEmptyLists(HierarchySubvector& hierarchy) {
  if (hierarchy.namesList && hierarchy.namesList->count() == 0)
    hierarchy.namesList.reset();
  if (hierarchy.resourcesList && hierarchy.resourcesList->count() == 0) {
    hierarchy.resourcesList.reset();
  }
}

// Runs the menu once; returns its action and sets which item was current.
int RunListMenu(const HierarchySubvector& hierarchy, int& itemIndex) {
  frame::ShowContextTitle(msg::kHierarchyTitle);
  frame::ShowKeyHelp(kKeyHelpOneEntry);
  const kit::FormScope menu;
  const char* first =
      ToolkitText(hierarchy.namesList ? msg::kNamesListDefined : msg::kNamesListTitle);
  const char* second =
      ToolkitText(hierarchy.resourcesList ? msg::kResourceListDefined : msg::kResourceListTitle);
  toolkit::Item* items[2] = {toolkit::AppendItem(first, nullptr),
                             toolkit::AppendItem(second, nullptr)};
  const int width = static_cast<int>(std::max(
      {std::strlen(first), std::strlen(second), std::strlen(ToolkitText(msg::kHierarchyTitle))}));
  toolkit::Item* current = items[itemIndex];
  const int action = toolkit::RunList({.titleMsg = msg::kHierarchyTitle,
                                       .row = kMenuRow,
                                       .col = width / 2 + 5,
                                       .rows = 2,
                                       .width = width,
                                       .flags = kMenuFlags,
                                       .cur = &current});
  // The items are told apart by their texts; their place decides only for a text that is none of
  // the four (a message file that gives an item no text of its own).
  int key = MenuItemKey(current);
  if (key != kHierarchyNamesKey && key != kHierarchyResourcesKey) {
    key = current == items[1] ? kHierarchyResourcesKey : kHierarchyNamesKey;
  }
  itemIndex = key == kHierarchyResourcesKey ? 1 : 0;
  return action;
}

void DeleteList(HierarchySubvector& hierarchy, int key) {
  std::optional<HierarchyList>& list = ListOf(hierarchy, key);
  if (list && frame::ConfirmPrompt(msg::kDeleteQuestion) == 1)
    list.reset();
}

}  // namespace

void EditHierarchyList(HierarchySubvector& hierarchy, int key, bool insert) {
  ListEditor(hierarchy, key).Run(insert);
  ReleaseEmptyLists(hierarchy);
}

int EditHierarchySubvector(store::AlertEntry& entry) {
  std::unique_ptr<HierarchySubvector>& hierarchy = entry.body->hierarchy;
  if (!hierarchy)
    hierarchy = std::make_unique<HierarchySubvector>();
  int itemIndex = 0;
  for (;;) {
    const int action = RunListMenu(*hierarchy, itemIndex);
    const int key = itemIndex == 1 ? kHierarchyResourcesKey : kHierarchyNamesKey;
    if (action != toolkit::kListEnter && action != toolkit::kListInsert &&
        action != toolkit::kListDelete) {
      break;
    }
    frame::ShowContextTitle(IsNamesList(key) ? msg::kNamesListTitle : msg::kResourceListTitle);
    if (action == toolkit::kListDelete) {
      DeleteList(*hierarchy, key);
    } else {
      EditHierarchyList(*hierarchy, key, action == toolkit::kListInsert);
    }
  }
  if (!HasEntries(hierarchy->namesList) && !HasEntries(hierarchy->resourcesList)) {
    hierarchy.reset();
    return 0;
  }
  return store::SettleHierarchy(*hierarchy);
}

}  // namespace quentaro::screens
