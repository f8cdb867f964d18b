// The product set editor: the count window, inserting an identifier, and the identifier forms in
// turn.
#include "screens/editors/product_set.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screens/kit/count_window.h"
#include "screens/kit/editor_links.h"
#include "screens/kit/product_classification.h"
#include "screens/kit/vocabulary.h"
#include "store/derived_counts.h"

namespace quentaro::screens {

namespace {

using store::Byte;
using store::ProductIdentifier;
using store::ProductSetId;

// The count window's keys: Esc, Enter and Ins (or F6 and F8, which the filter makes of them).
constexpr int kCountWindowFilter = frame::kFilterInsert | frame::kFilterSelect;
constexpr int kCountWindowRow = 7;
constexpr int kCountWindowCol = 5;
// The counts stand three blanks after the longest label and end at the frame.
constexpr int kCountGap = 3;

// The room an insert needs: the set's running length must stay below these for a set that
// already holds an identifier of that kind.
constexpr int kHardwareRoomBelow = 74;
constexpr int kSoftwareRoomBelow = 70;

// ---------------------------------------------------------------------------------------------
// The count window.

std::string CountText(int count) {
  char number[8];
  std::snprintf(number, sizeof number, "%2d", count);
  return number;
}

// The window of the three counts, all 0 while the definition has no product set. It gives the
// portal back before its key is read, and a box left by a refused insert goes with that key.
kit::CountWindowOptions CountWindowOf(const store::AlertBody& body) {
  int hardware = 0;
  int software = 0;
  int total = 0;
  if (body.productSet != nullptr && body.productSetLength != 0) {
    hardware = body.productSet->hardwareCount;
    software = body.productSet->softwareCount;
    total = body.productSet->productCount;
  }
  return {.top = kCountWindowRow,
          .left = kCountWindowCol,
          .title = Text(msg::kProductSetCountTitle),
          .lines = {{Text(msg::kHardwareCountLabel), CountText(hardware)},
                    {Text(msg::kSoftwareCountLabel), CountText(software)},
                    {Text(msg::kProductTotalLabel), CountText(total)}},
          .gap = kCountGap,
          .margin = 0,
          .keyFilter = kCountWindowFilter,
          .functionKeysAct = true,
          .outerCurrentWhileWaiting = true,
          .closeInputErrorOnKey = true};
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
    switch (kit::RunCountWindow(CountWindowOf(*entry.body))) {
      case kit::CountCommand::kLeave:
        return store::SettleProductSet(*entry.body);
      case kit::CountCommand::kEntries:
        EditExistingIdentifiers(entry, forms);
        break;
      case kit::CountCommand::kInsert:
        InsertIdentifier(entry, forms);
        break;
      case kit::CountCommand::kNothing:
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
