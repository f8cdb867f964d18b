// The alert list and the identification form.
#include "screens/alert_list.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "frame/common_services.h"
#include "screens/alert_editor_menu.h"
#include "screens/kit/form_scope.h"
#include "screens/kit/input_checks.h"
#include "messages/program_messages.h"
#include "toolkit/forms/forms.h"
#include "toolkit/core/menus.h"
#include "toolkit/core/portals.h"
#include "toolkit/core/colour_schemes.h"
#include "toolkit/core/string_steps.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens {

namespace {

// The list's line: three names in columns cut at 16, 16 and 42 characters.
constexpr int kLineWidth = 76;
constexpr int kName1Col = 0;
constexpr int kName2Col = 17;
constexpr int kName3Col = 34;
constexpr int kShortNameChars = 16;
constexpr int kCommentChars = 42;

// The list box, its column headings on the row above its first line.
constexpr int kListRows = 10;
constexpr int kListWidth = 78;
constexpr int kListActions =
    toolkit::kListEscape | toolkit::kListInsert | toolkit::kListDelete | toolkit::kListEnter;

// The identification form.
constexpr int kFormTop = 10;
constexpr int kFormLeft = 7;
constexpr int kFormRows = 10;
constexpr int kFormCols = 67;
constexpr int kAskIfChanged = 16;
constexpr int kShortNameWidth = 32;
constexpr int kCommentWidth = 64;
constexpr int kPlainNameFlags = 0x80;
constexpr int kKeyNameFlags = 0x84;
// Two labels, two 32-character names and their separators, with room to spare.
constexpr int kDuplicateSubjectBytes = 160;

const char* Text(int msg) { return toolkit::ToolkitText(msg); }

// The data of a list line: the definition's key, so that a chosen line finds its definition by
// its names, never by its position.
struct KeyBlock final : toolkit::ItemData {
  explicit KeyBlock(const store::AlertEntry& entry) : name1(entry.name1), name2(entry.name2) {}
  std::array<char, 33> name1;
  std::array<char, 33> name2;
};

void PutCut(std::string& line, int col, const char* text, int chars) {
  std::array<char, kCommentChars + 1> cut{};
  toolkit::CopyChars(cut.data(), text, chars);
  line.replace(static_cast<std::size_t>(col), std::strlen(cut.data()), cut.data());
}

// The column headings laid out as a list line, so that each stands over its column.
std::string HeadingLine() {
  std::string heading(kLineWidth, ' ');
  PutCut(heading, kName1Col, Text(msg::kName1Label), kShortNameChars);
  PutCut(heading, kName2Col, Text(msg::kName2Label), kShortNameChars);
  PutCut(heading, kName3Col, Text(msg::kCommentLabel), kCommentChars);
  return heading;
}

// Appends one line per definition; returns the item of currentEntry (null when none matches).
toolkit::Item* AppendDefinitionLines(const store::AlertList& alerts, std::string& line) {
  toolkit::Item* cursor = nullptr;
  for (const store::AlertEntry* entry = alerts.head(); entry != nullptr; entry = entry->next) {
    BuildListLine(*entry, line);
    toolkit::Item* item = toolkit::AppendItem(line.c_str(), std::make_unique<KeyBlock>(*entry));
    if (entry == alerts.currentEntry) cursor = item;
  }
  return cursor;
}

struct ListChoice {
  int action = toolkit::kListEscape;
  bool onItem = false;  // a line was under the cursor
  std::array<char, 33> name1{};
  std::array<char, 33> name2{};
};

ListChoice RunListOnce(const store::AlertList& alerts, std::string& line) {
  const int remembered = toolkit::GetCurrentPortal();
  const std::string heading = HeadingLine();
  ListChoice choice;
  {
    const kit::FormScope list;
    toolkit::Item* cursor = AppendDefinitionLines(alerts, line);
    frame::ShowKeyHelp(frame::kKeyHelpAlertList);
    choice.action = toolkit::RunList({.titleMsg = msg::kAlertListTitle, .row = 0, .col = 0,
                                     .rows = kListRows, .width = kListWidth, .flags = kListActions,
                                     .cur = &cursor, .heading = heading.c_str()});
    if (const KeyBlock* key = toolkit::DataOf<KeyBlock>(cursor)) {
      choice.onItem = true;
      choice.name1 = key->name1;
      choice.name2 = key->name2;
    }
  }
  if (remembered >= 0) toolkit::SelectPortal(remembered);
  return choice;
}

store::AlertEntry* ChosenEntry(const store::AlertList& alerts, const ListChoice& choice) {
  if (!choice.onItem) return nullptr;
  return store::FindEntryByKey(alerts, choice.name1.data(), choice.name2.data());
}

void OpenDefinition(store::AlertList& alerts, store::AlertEntry& entry) {
  alerts.currentEntry = &entry;
  frame::ShowDefinitionLine(entry);
  // The menu may delete the definition; it then moves currentEntry itself.
  EditAlertDefinition(alerts, entry);
  frame::ClearDefinitionLine();
}

void AddDefinition(store::AlertList& alerts, store::AlertEntry* underCursor) {
  std::unique_ptr<store::AlertEntry> fresh = store::NewDefinition();
  if (RunIdentificationForm(alerts, *fresh) != 1) {
    alerts.currentEntry = underCursor;
    store::ReleaseDefinition(std::move(fresh));
    return;
  }
  store::AlertEntry* entry = store::AppendDefinition(alerts, std::move(fresh));
  frame::ShowDefinitionLine(*entry);
  store::StoreNamesInBody(*entry);
  const bool kept = EditAlertDefinition(alerts, *entry);
  frame::ClearDefinitionLine();
  if (kept) alerts.currentEntry = entry;
}

void DeleteDefinition(store::AlertList& alerts, store::AlertEntry& entry) {
  frame::ShowDefinitionLine(entry);
  frame::ShowContextTitle(msg::kDeleteDefinitionTitle);
  if (frame::ConfirmPrompt(msg::kDeleteDefinitionQuestion) == 1) {
    // Unlinking moves the bar to the next definition, or the one before after the last.
    store::ReleaseDefinition(store::UnlinkDefinition(alerts, &entry));
  } else {
    // The bar stays on the line the Del was pressed on, whichever definition was opened last:
    // the next Del must not delete one the operator never pointed at.
    alerts.currentEntry = &entry;
  }
  frame::ClearContextTitle();
  frame::ClearDefinitionLine();
}

// Copies text into a name of the entry, zero-filled after the text.
template <std::size_t N>
void StoreName(std::array<char, N>& name, const std::array<char, N>& text) {
  name.fill('\0');
  std::memcpy(name.data(), text.data(), std::strlen(text.data()));
}

}  // namespace

void BuildListLine(const store::AlertEntry& entry, std::string& line) {
  line.assign(kLineWidth, ' ');
  PutCut(line, kName1Col, entry.name1.data(), kShortNameChars);
  PutCut(line, kName2Col, entry.name2.data(), kShortNameChars);
  PutCut(line, kName3Col, entry.name3.data(), kCommentChars);
}

void RunAlertList(frame::Session& session) {
  store::AlertList& alerts = session.alerts;
  std::string line;
  line.reserve(kLineWidth + 1);
  for (;;) {
    const ListChoice choice = RunListOnce(alerts, line);
    store::AlertEntry* entry = ChosenEntry(alerts, choice);
    switch (choice.action) {
      case toolkit::kListEnter:
        if (entry != nullptr) OpenDefinition(alerts, *entry);
        break;
      case toolkit::kListInsert:
        AddDefinition(alerts, entry);
        break;
      case toolkit::kListDelete:
        if (entry != nullptr) DeleteDefinition(alerts, *entry);
        break;
      default:
        return;
    }
  }
}

int RunIdentificationForm(const store::AlertList& alerts, store::AlertEntry& entry) {
  std::array<char, 33> name1 = entry.name1;
  std::array<char, 33> name2 = entry.name2;
  std::array<char, 65> name3 = entry.name3;
  // The names are whole texts in the working copies even when the entry's were full.
  name1.back() = name2.back() = name3.back() = '\0';
  int result = 0;
  {
    const kit::FormScope form;
    const char* allowed = Text(msg::kCharacterData);
    toolkit::AppendFormLabel({.row = 0, .col = 0}, Text(msg::kName1Label));
    toolkit::AppendFormLabel({.row = 2, .col = 0}, Text(msg::kName2Label));
    toolkit::AppendFormLabel({.row = 4, .col = 0}, Text(msg::kCommentLabel));
    const toolkit::FormField* first = toolkit::AppendTextField({.row = 1, .col = 0,
                                                               .width = kShortNameWidth,
                                                               .flags = kPlainNameFlags,
                                                               .buffer = name1.data(),
                                                               .allowed = allowed});
    const toolkit::FormField* second = toolkit::AppendTextField({.row = 3, .col = 0,
                                                                .width = kShortNameWidth,
                                                                .flags = kKeyNameFlags,
                                                                .buffer = name2.data(),
                                                                .allowed = allowed});
    toolkit::AppendTextField({.row = 5, .col = 0, .width = kCommentWidth, .flags = kPlainNameFlags,
                             .buffer = name3.data(), .allowed = allowed});
    // The duplicate's subject names the pair the operator typed, as the header line shows it.
    std::array<char, kDuplicateSubjectBytes> duplicate{};
    const auto isDuplicate = [&] {
      if (!store::IsDuplicateKey(alerts, &entry, name1.data(), name2.data())) return false;
      toolkit::CopyChars(duplicate.data(),
                         frame::DefinitionLineText(name1.data(), name2.data()).c_str(),
                         kDuplicateSubjectBytes - 1);
      return true;
    };
    const kit::InputCheck checks[] = {
        {[&] { return name2[0] == '\0'; }, msg::kName2Label, nullptr, msg::kValueRequired, second},
        {isDuplicate, -1, duplicate.data(), msg::kNamesAlreadyUsed, first},
    };
    result = kit::RunCheckedForm(
        [] {
          frame::ShowKeyHelp(frame::kKeyHelpMenus);
          return toolkit::RunForm({.titleMsg = msg::kIdentificationTitle, .place = {.top = kFormTop,
                                  .left = kFormLeft, .height = kFormRows, .width = kFormCols,
                                  .virtualRows = kFormRows, .virtualCols = kFormCols},
                                  .askIfChanged = kAskIfChanged});
        },
        checks);
  }
  if (result == 1) {
    StoreName(entry.name1, name1);
    StoreName(entry.name2, name2);
    StoreName(entry.name3, name3);
  }
  frame::CloseInputError();
  frame::ShowDefinitionLine(entry);
  return result;
}

}  // namespace quentaro::screens
