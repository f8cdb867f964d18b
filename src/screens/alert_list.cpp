// The alert list.
#include "screens/alert_list.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "frame/common_services.h"
#include "frame/form_keys.h"
#include "store/alert_file.h"
#include "screens/alert_editor_menu.h"
#include "screens/kit/form_run.h"
#include "screens/kit/form_scope.h"
#include "screens/kit/identification_form.h"
#include "screens/kit/input_checks.h"
#include "screens/kit/vocabulary.h"
#include "messages/program_messages.h"
#include "toolkit/forms/forms.h"
#include "toolkit/core/menus.h"
#include "toolkit/core/portals.h"
#include "toolkit/forms/allowed_characters.h"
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
// F3 finds and F4 copies: no screen of the list takes them (typing is the list's type-ahead).
constexpr int kListActions = toolkit::kListEscape | toolkit::kListInsert | toolkit::kListDelete |
                             toolkit::kListEnter | toolkit::kListF3 | toolkit::kListF4;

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
    if (entry == alerts.currentEntry)
      cursor = item;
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
    frame::ShowKeyHelp(frame::kKeyHelpAlertListKeys);
    choice.action = toolkit::RunList({.titleMsg = msg::kAlertListTitle,
                                      .row = 0,
                                      .col = 0,
                                      .rows = kListRows,
                                      .width = kListWidth,
                                      .flags = kListActions,
                                      .cur = &cursor,
                                      .heading = heading.c_str()});
    if (const KeyBlock* key = toolkit::DataOf<KeyBlock>(cursor)) {
      choice.onItem = true;
      choice.name1 = key->name1;
      choice.name2 = key->name2;
    }
  }
  return choice;
}

store::AlertEntry* ChosenEntry(const store::AlertList& alerts, const ListChoice& choice) {
  if (!choice.onItem)
    return nullptr;
  return store::FindEntryByKey(alerts, choice.name1.data(), choice.name2.data());
}

void OpenDefinition(store::AlertList& alerts, store::AlertEntry& entry) {
  alerts.currentEntry = &entry;
  frame::ShowDefinitionLine(entry);
  // The menu may delete the definition; it then moves currentEntry itself.
  EditAlertDefinition(alerts, entry);
  frame::ClearDefinitionLine();
}

// Appends a definition the identification form has named and opens its editor menu; the bar goes
// to it when the menu keeps it.
void AppendAndEdit(store::AlertList& alerts, std::unique_ptr<store::AlertEntry> named) {
  store::AlertEntry* entry = store::AppendDefinition(alerts, std::move(named));
  frame::ShowDefinitionLine(*entry);
  store::StoreNamesInBody(*entry);
  const bool kept = EditAlertDefinition(alerts, *entry);
  frame::ClearDefinitionLine();
  if (kept)
    alerts.currentEntry = entry;
}

void AddDefinition(store::AlertList& alerts, store::AlertEntry* underCursor) {
  std::unique_ptr<store::AlertEntry> fresh = store::NewDefinition();
  if (RunIdentificationForm(alerts, *fresh) != 1) {
    alerts.currentEntry = underCursor;
    store::ReleaseDefinition(std::move(fresh));
    return;
  }
  AppendAndEdit(alerts, std::move(fresh));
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

// ---------------------------------------------------------------------------------------------
// Find: the text of the one-line search, looked for in the three names.

constexpr int kFindWidth = 40;
constexpr toolkit::PortalPlace kFindPlace =
    toolkit::FullBufferPlace({.top = 10, .left = 20, .height = 6, .width = kFindWidth});

// The search as it stands between two keys of the list, while the list is open: its text, and
// the definition its last jump went to (F3 on that definition goes on to the next match).
struct FindState {
  std::array<char, 33> text{};
  const store::AlertEntry* lastMatch = nullptr;
};

// The one-line search; false when it was left without a text.
bool AskFindText(std::array<char, 33>& text) {
  const kit::FormScope form;
  frame::ShowKeyHelp(frame::kKeyHelpEscape | frame::kKeyHelpEnter);
  toolkit::AppendFormLabel({.row = 0, .col = 0}, Text(msg::kFindLabel));
  toolkit::AppendTextField({.row = 1,
                            .col = 0,
                            .width = kFindWidth - 4,
                            .flags = kVerifiedFieldFlags,
                            .buffer = text.data(),
                            .allowed = Text(msg::kCharacterData)});
  const kit::FormEnd end =
      kit::RunFormForAction({.titleMsg = msg::kFindTitle,
                             .place = kFindPlace,
                             .keyFlags = kEnterFormKeyFlags,
                             .keyRoutine = frame::FormKeyFilterRoutine(frame::kFilterSelect)});
  return end.result != -1 && end.action == frame::kFormActionSelect && text[0] != '\0';
}

}  // namespace

const store::AlertEntry* FindDefinition(const store::AlertList& alerts,
                                        const store::AlertEntry* after, const char* text) {
  std::string wanted;
  for (const char* c = text; *c != '\0'; ++c) {
    wanted += static_cast<char>(toolkit::CapitalOf(static_cast<std::uint8_t>(*c)));
  }
  if (wanted.empty())
    return nullptr;
  const auto holds = [&wanted](const char* name) {
    // Capitals and small letters alike: both sides in capitals, a window at a time.
    char capitals[65];
    std::size_t length = 0;
    for (; name[length] != '\0' && length < sizeof capitals - 1; ++length) {
      capitals[length] =
          static_cast<char>(toolkit::CapitalOf(static_cast<std::uint8_t>(name[length])));
    }
    return std::string_view(capitals, length).find(wanted) != std::string_view::npos;
  };
  const auto matches = [&holds](const store::AlertEntry& entry) {
    return holds(entry.name1.data()) || holds(entry.name2.data()) || holds(entry.name3.data());
  };
  const store::AlertEntry* start = after != nullptr ? after->next : alerts.head();
  for (const store::AlertEntry* entry = start; entry != nullptr; entry = entry->next) {
    if (matches(*entry))
      return entry;
  }
  // Round from the top, up to and with the definition the search started on.
  for (const store::AlertEntry* entry = alerts.head(); entry != start; entry = entry->next) {
    if (matches(*entry))
      return entry;
  }
  return nullptr;
}

namespace {

// F3: the first press opens the search line; pressed again while the bar stands on what the
// search found, it goes on to the next match with the same text.
void FindNext(store::AlertList& alerts, store::AlertEntry* underCursor, FindState& find) {
  const bool goingOn =
      find.text[0] != '\0' && underCursor != nullptr && underCursor == find.lastMatch;
  if (!goingOn && !AskFindText(find.text)) {
    alerts.currentEntry = underCursor;
    return;
  }
  const store::AlertEntry* found = FindDefinition(alerts, underCursor, find.text.data());
  if (found == nullptr) {
    alerts.currentEntry = underCursor;
    find.lastMatch = nullptr;
    frame::ShowErrorBox(msg::kNothingFound, msg::kAttentionTitle);
    return;
  }
  find.lastMatch = found;
  alerts.currentEntry = const_cast<store::AlertEntry*>(found);
}

// F4: a copy of the definition under the bar, under names of its own.
void CopyDefinition(store::AlertList& alerts, store::AlertEntry& original) {
  store::WriteProblem problem;
  std::unique_ptr<store::AlertEntry> copy = store::CopyDefinition(original, &problem);
  alerts.currentEntry = &original;
  if (!copy) {
    frame::ShowErrorBox(
        frame::MessageWith(msg::kDefinitionNotCopied,
                           {original.name1.data(), original.name2.data(), problem.description})
            .c_str(),
        Text(msg::kErrorTitle));
    return;
  }
  // The form opens on the original's names; the copy is added only under a pair of its own.
  if (RunIdentificationForm(alerts, *copy) != 1) {
    store::ReleaseDefinition(std::move(copy));
    return;
  }
  AppendAndEdit(alerts, std::move(copy));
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
  FindState find;
  for (;;) {
    const ListChoice choice = RunListOnce(alerts, line);
    store::AlertEntry* entry = ChosenEntry(alerts, choice);
    switch (choice.action) {
      case toolkit::kListEnter:
        if (entry != nullptr)
          OpenDefinition(alerts, *entry);
        break;
      case toolkit::kListInsert:
        AddDefinition(alerts, entry);
        break;
      case toolkit::kListDelete:
        if (entry != nullptr)
          DeleteDefinition(alerts, *entry);
        break;
      case toolkit::kListF3:
        FindNext(alerts, entry, find);
        break;
      case toolkit::kListF4:
        if (entry != nullptr)
          CopyDefinition(alerts, *entry);
        break;
      default:
        return;
    }
  }
}

}  // namespace quentaro::screens
