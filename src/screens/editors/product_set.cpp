// The product set editor: the count window, inserting an identifier, and the identifier forms in
// turn.
#include "screens/editors/product_set.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screens/kit/form_scope.h"
#include "screens/kit/editor_links.h"
#include "screens/kit/product_classification.h"
#include "screens/kit/vocabulary.h"
#include "store/derived_counts.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/core/scopes.h"

namespace quentaro::screens {

namespace {

using store::Byte;
using store::ProductIdentifier;
using store::ProductSetId;

// Esc, Enter and Ins.
// Ins becomes F8 and Enter F6; every other key stays as it is.
constexpr int kCountWindowFilter = frame::kFilterInsert | frame::kFilterSelect;

// The room an insert needs: the set's running length must stay below these for a set that
// already holds an identifier of that kind.
constexpr int kHardwareRoomBelow = 74;
constexpr int kSoftwareRoomBelow = 70;

// ---------------------------------------------------------------------------------------------
// The count window.

struct Counts {
  int hardware = 0;
  int software = 0;
  int total = 0;
};

Counts CountsOf(const store::AlertBody& body) {
  if (body.productSet == nullptr || body.productSetLength == 0)
    return {};
  const ProductSetId& set = *body.productSet;
  return {set.hardwareCount, set.softwareCount, set.productCount};
}

// Opens and draws the window of the three counts and returns its handle (-1 when it cannot be
// opened); the portal current before stays current.
int ShowCountWindow(const Counts& counts) {
  const toolkit::SavedItemListScope savedList;
  const toolkit::PortalScope outer;
  const int w =
      std::max({TextLength(msg::kHardwareCountLabel), TextLength(msg::kSoftwareCountLabel),
                TextLength(msg::kProductTotalLabel)});
  const int window = toolkit::OpenPortal(
      {.top = 7, .left = 5, .height = 7, .width = w + 8, .virtualRows = 7, .virtualCols = w + 8},
      {.title = Text(msg::kProductSetCountTitle)});
  if (window >= 0) {
    toolkit::UsePortal(window);
    toolkit::ExplodePortal(static_cast<std::uint8_t>(Text(msg::kFillCharacter)[0]),
                           toolkit::kAttrNormal);
    const toolkit::ColourSchemeScope scheme(0);
    const struct {
      int labelMsg;
      int count;
    } rows[] = {{msg::kHardwareCountLabel, counts.hardware},
                {msg::kSoftwareCountLabel, counts.software},
                {msg::kProductTotalLabel, counts.total}};
    int row = 0;
    for (const auto& line : rows) {
      char number[8];
      std::snprintf(number, sizeof number, "%2d", line.count);
      toolkit::WriteText(row, 1, Text(line.labelMsg), TextLength(line.labelMsg));
      toolkit::WriteText(row, w + 4, number, static_cast<int>(std::strlen(number)));
      ++row;
    }
    toolkit::RefreshPortal();
  }
  return window;
}

void CloseCountWindow(int window) {
  if (window < 0)
    return;
  const toolkit::PortalScope outer;
  toolkit::ClosePortal(window);
}

enum class CountWindowCommand { kLeave, kIdentifiers, kInsert, kNothing };

// Shows the counts and reads one key. Ins and Enter pass through the form key filter (as F8 and
// F6); the function keys themselves do the same. A typed character, and every other key, does
// nothing; only Escape leaves (also a keyboard that cannot be read).
CountWindowCommand ReadCountWindowKey(const store::AlertBody& body) {
  const int window = ShowCountWindow(CountsOf(body));
  int key = 0;
  const int kind = toolkit::ReadKey(key);
  frame::CloseInputError();
  if (kind == 1)
    frame::FormKeyFilter(key, kCountWindowFilter);
  CloseCountWindow(window);
  if (kind < 0)
    return CountWindowCommand::kLeave;
  if (kind == 0)
    return CountWindowCommand::kNothing;
  switch (key) {
    case toolkit::kKeyEscape:
      return CountWindowCommand::kLeave;
    case toolkit::kKeyF6:
      return CountWindowCommand::kIdentifiers;
    case toolkit::kKeyF8:
      return CountWindowCommand::kInsert;
    default:
      return CountWindowCommand::kNothing;
  }
}

// ---------------------------------------------------------------------------------------------
// The product set.

void ReleaseEmptySet(store::AlertBody& body) {
  if (body.productSet != nullptr && body.productSet->identifiers.empty())
    store::ReleaseProductSet(body);
}

void InsertIdentifier(store::AlertEntry& entry, const kit::IdentifierForms& forms) {
  store::AlertBody& body = *entry.body;
  if (body.productSet == nullptr) {
    body.productSet = store::NewProductSet();
  } else if (!body.productSet->identifiers.empty() && !ProductSetHasRoom(*body.productSet)) {
    frame::ShowInputError(Text(msg::kProductSetTitle), Text(msg::kNoRoomForProduct));
    return;
  }
  ProductSetId& set = *body.productSet;
  ProductIdentifier* fresh =
      set.identifiers.InsertAfter(nullptr, std::make_unique<ProductIdentifier>());
  if (EditProductIdentifiers(entry, set, true, forms) == kClassificationDeclined &&
      set.identifiers.first() == fresh) {
    // The identifier was never handed to a form: it goes as it came.
    set.identifiers.Unlink(fresh);
  }
  ReleaseEmptySet(body);
}

void EditExistingIdentifiers(store::AlertEntry& entry, const kit::IdentifierForms& forms) {
  store::AlertBody& body = *entry.body;
  if (body.productSet == nullptr || body.productSetLength == 0)
    return;
  EditProductIdentifiers(entry, *body.productSet, false, forms);
  ReleaseEmptySet(body);
}

}  // namespace

bool ProductSetHasRoom(const ProductSetId& set) {
  return (set.hardwareCount > 0 && set.length < kHardwareRoomBelow) ||
         (set.softwareCount > 0 && set.length < kSoftwareRoomBelow);
}

store::Word EditProductSet(store::AlertEntry& entry, const kit::IdentifierForms& forms) {
  for (;;) {
    frame::ShowContextTitle(msg::kProductSetTitle);
    frame::ShowKeyHelp(kKeyHelpCountWindow);
    switch (ReadCountWindowKey(*entry.body)) {
      case CountWindowCommand::kLeave:
        return store::SettleProductSet(*entry.body);
      case CountWindowCommand::kIdentifiers:
        EditExistingIdentifiers(entry, forms);
        break;
      case CountWindowCommand::kInsert:
        InsertIdentifier(entry, forms);
        break;
      case CountWindowCommand::kNothing:
        break;
    }
  }
}

int EditProductIdentifiers(store::AlertEntry& entry, ProductSetId& set, bool isNew,
                           const kit::IdentifierForms& forms) {
  frame::ShowContextTitle(msg::kProductIdentifierTitle);
  if (isNew) {
    frame::ShowKeyHelp(frame::kKeyHelpMenus);
    const int classification = kit::ChooseProductClassification();
    if (classification < 0)
      return kClassificationDeclined;
    set.identifiers.first()->classification = static_cast<Byte>(classification);
  }
  // The counts take in a new identifier once its classification is known.
  store::CountProducts(set);
  ProductIdentifier* current = set.identifiers.first();
  int n = 1;
  int newPending = isNew ? 1 : 0;
  while (current != nullptr) {
    if (current->isHardware()) {
      n = forms.hardware(set, current, n, newPending);
    } else {
      n = forms.software(set, current, n, newPending);
    }
    if (n == 0)
      break;
  }
  store::FollowProductSetLength(*entry.body);
  return set.length != 0 ? kProductSetHeld : kProductSetEmptied;
}

}  // namespace quentaro::screens
