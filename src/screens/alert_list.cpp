// The alert list.
#include "screens/alert_list.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "frame/common_services.h"
#include "screens/alert_editor_menu.h"
#include "screens/kit/form_scope.h"
#include "screens/kit/identification_form.h"
#include "screens/kit/input_checks.h"
#include "screens/kit/vocabulary.h"
#include "messages/program_messages.h"
#include "toolkit/forms/forms.h"
#include "toolkit/core/menus.h"
#include "toolkit/core/portals.h"
#include "toolkit/core/colour_schemes.h"
#include "toolkit/core/string_steps.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/core/scopes.h"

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
  const toolkit::PortalScope outer;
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

}  // namespace quentaro::screens
