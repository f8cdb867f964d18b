// The editor menu of one alert definition: the hub, the only screen that includes the editors,
// and hands each editor the editors it opens.
#include "screens/alert_editor_menu.h"

#include <array>
#include <cstring>

#include "frame/common_services.h"
#include "frame/disk.h"
#include "screens/editors/additional_subvectors.h"
#include "screens/editors/cause_subvectors.h"
#include "screens/editors/cause_undetermined.h"
#include "screens/editors/code_point_details.h"
#include "screens/editors/detailed_data.h"
#include "screens/editors/detailed_data_element.h"
#include "screens/editors/generic_alert_data.h"
#include "screens/editors/hierarchy.h"
#include "screens/kit/form_scope.h"
#include "screens/kit/identification_form.h"
#include "screens/editors/probable_causes.h"
#include "screens/editors/product_identifiers.h"
#include "screens/editors/product_set.h"
#include "screens/editors/self_defining_text.h"
#include "screens/kit/vocabulary.h"
#include "messages/program_messages.h"
#include "store/alert_file.h"
#include "store/derived_counts.h"
#include "store/file_layout.h"
#include "toolkit/core/colour_schemes.h"
#include "toolkit/core/menus.h"
#include "toolkit/core/portals.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/core/scopes.h"

namespace quentaro::screens {

namespace {

using store::AlertBody;
using store::AlertEntry;
using store::Byte;
using store::Word;

// ---------------------------------------------------------------------------------------------
// The editors of the parts.
//
// A block editor edits its part of the entry's body in place and returns the number of bytes
// the block takes in the file, which the menu stores in the body (the product set editor's in
// productSetLength, the others' in their blockLengths word). A null editor in the table below
// makes its item do nothing when chosen (Del still clears the part).
using BlockEditor = Word (*)(AlertEntry& entry);
// The X'FE' editor edits the block's entries in place; the menu computes the block's length.
using FeBlockEditor = void (*)(store::FeBlock& block);

// The editors that other editors open.
constexpr kit::DetailEditors kDetailEditors{&EditDetailChain, &EditProductIndexElement,
                                            &EditDetailedDataElement};
constexpr kit::IdentifierForms kIdentifierForms{&EditHardwareIdentifier, &EditSoftwareIdentifier};

// The block editors, one per item.
constexpr BlockEditor kProductSetEditor = [](AlertEntry& e) {  // X'10'
  return EditProductSet(e, kIdentifierForms);
};
constexpr BlockEditor kUserCausesEditor = [](AlertEntry& e) {  // X'94'
  return EditCauseSubvector(e, 0x94, kDetailEditors);
};
constexpr BlockEditor kInstallCausesEditor = [](AlertEntry& e) {  // X'95'
  return EditCauseSubvector(e, 0x95, kDetailEditors);
};
constexpr BlockEditor kFailureCausesEditor = [](AlertEntry& e) {  // X'96'
  return EditCauseSubvector(e, 0x96, kDetailEditors);
};
constexpr BlockEditor kCauseUndeterminedEditor = [](AlertEntry& e) {  // X'97'
  return EditCauseUndetermined(e, kDetailEditors);
};
constexpr BlockEditor kHierarchyEditor = [](AlertEntry& e) {  // X'05'
  return static_cast<Word>(EditHierarchySubvector(e));
};
constexpr BlockEditor kDetailedDataEditor = [](AlertEntry& e) {  // X'98'
  return static_cast<Word>(EditDetailedDataSubvector(e, &EditDetailedDataElement));
};
constexpr BlockEditor kSelfDefiningTextEditor = [](AlertEntry& e) {  // X'31'
  return static_cast<Word>(EditSelfDefiningText(e));
};
constexpr FeBlockEditor kFeBlockEditor = &EditFeBlock;  // X'FE'

// What the menu keeps of an editor's result.
enum class Storage {
  kNothing,      // the editor writes the body itself
  kBlockLength,  // into blockLengths[block]
  kProductSetLength,
  kNames,    // the identification: the entry's names into the body
  kFeBlock,  // the menu's own handling of the X'FE' block
};

struct MenuPart {
  int definedMsg;
  int notDefinedMsg;
  int titleMsg;  // the editor's title in the header line; -1 none
  bool (*defined)(const AlertBody& body);
  void (*clear)(AlertBody& body);
  Storage storage;
  BlockEditor editor;
  store::BlockIndex block;  // for kBlockLength
};

// ---------------------------------------------------------------------------------------------
// Clearing a part releases its records with everything they own.

template <auto Member>
bool Present(const AlertBody& body) {
  return body.*Member != nullptr;
}

template <auto Member, store::BlockIndex Block>
void ReleaseBlock(AlertBody& body) {
  (body.*Member).reset();
  store::StoreBlockLength(body, Block);
}

void ClearGenericData(AlertBody& body) {
  // The flags and the alert ID number stay: only what makes the subvector defined goes.
  body.alertData.alertType = 0;
  body.alertData.alertDescriptionCode = {0, 0};
}

void ClearProbableCauses(AlertBody& body) { body.probableCauses.reset(); }

void ClearProductSet(AlertBody& body) {
  // The length says whether the set is in the file, so it decides (the writer keeps the two in
  // step).
  if (body.productSetLength == 0 && body.productSet == nullptr)
    return;
  store::ReleaseProductSet(body);
}

void ClearNothing(AlertBody& /*body*/) {}

bool GenericDataDefined(const AlertBody& body) { return body.alertData.alertType != 0; }
bool AlwaysShown(const AlertBody& /*body*/) { return false; }

// The twelve parts, in menu order (MenuIndex).
const std::array<MenuPart, kMenuItemCount> kParts = {{
    {msg::kMenuGenericAlertDefined, msg::kMenuGenericAlert, msg::kGenericAlertTitle,
     GenericDataDefined, ClearGenericData, Storage::kNothing, nullptr, store::kBlockCount},
    {msg::kMenuProbableCausesDefined, msg::kMenuProbableCauses, msg::kProbableCausesTitle,
     Present<&AlertBody::probableCauses>, ClearProbableCauses, Storage::kNothing, nullptr,
     store::kBlockCount},
    {msg::kMenuProductSetDefined, msg::kMenuProductSet, msg::kProductSetTitle,
     Present<&AlertBody::productSet>, ClearProductSet, Storage::kProductSetLength,
     kProductSetEditor, store::kBlockCount},
    {msg::kMenuUserCausesDefined, msg::kMenuUserCauses, msg::kUserCausesTitle,
     Present<&AlertBody::userCauses>, ReleaseBlock<&AlertBody::userCauses, store::kUserCausesBlock>,
     Storage::kBlockLength, kUserCausesEditor, store::kUserCausesBlock},
    {msg::kMenuInstallCausesDefined, msg::kMenuInstallCauses, msg::kInstallCausesTitle,
     Present<&AlertBody::installCauses>,
     ReleaseBlock<&AlertBody::installCauses, store::kInstallCausesBlock>, Storage::kBlockLength,
     kInstallCausesEditor, store::kInstallCausesBlock},
    {msg::kMenuFailureCausesDefined, msg::kMenuFailureCauses, msg::kFailureCausesTitle,
     Present<&AlertBody::failureCauses>,
     ReleaseBlock<&AlertBody::failureCauses, store::kFailureCausesBlock>, Storage::kBlockLength,
     kFailureCausesEditor, store::kFailureCausesBlock},
    {msg::kMenuCauseUndeterminedDefined, msg::kMenuCauseUndetermined, msg::kCauseUndeterminedTitle,
     Present<&AlertBody::causeUndetermined>,
     ReleaseBlock<&AlertBody::causeUndetermined, store::kCauseUndeterminedBlock>,
     Storage::kBlockLength, kCauseUndeterminedEditor, store::kCauseUndeterminedBlock},
    {msg::kMenuHierarchyDefined, msg::kMenuHierarchy, msg::kHierarchyTitle,
     Present<&AlertBody::hierarchy>, ReleaseBlock<&AlertBody::hierarchy, store::kHierarchyBlock>,
     Storage::kBlockLength, kHierarchyEditor, store::kHierarchyBlock},
    {msg::kMenuDetailedDataDefined, msg::kMenuDetailedData, msg::kDetailedDataTitle,
     Present<&AlertBody::detailedData>,
     ReleaseBlock<&AlertBody::detailedData, store::kDetailedDataBlock>, Storage::kBlockLength,
     kDetailedDataEditor, store::kDetailedDataBlock},
    {msg::kMenuSelfDefiningTextDefined, msg::kMenuSelfDefiningText, msg::kSelfDefiningTextTitle,
     Present<&AlertBody::selfDefiningText>,
     ReleaseBlock<&AlertBody::selfDefiningText, store::kSelfDefiningTextBlock>,
     Storage::kBlockLength, kSelfDefiningTextEditor, store::kSelfDefiningTextBlock},
    {msg::kMenuIdentification, msg::kMenuIdentification, -1, AlwaysShown, ClearNothing,
     Storage::kNames, nullptr, store::kBlockCount},
    {msg::kMenuAdditionalSubvectorsDefined, msg::kMenuAdditionalSubvectors,
     msg::kAdditionalSubvectorTitle, Present<&AlertBody::feBlock>,
     ReleaseBlock<&AlertBody::feBlock, store::kFeBlockBlock>, Storage::kFeBlock, nullptr,
     store::kFeBlockBlock},
}};

// ---------------------------------------------------------------------------------------------
// One pass of the menu.

constexpr int kMenuActions =
    toolkit::kListEscape | toolkit::kListDelete | toolkit::kListEnter | toolkit::kListF10;
constexpr int kMenuKeyHelp = frame::kKeyHelpEscape | frame::kKeyHelpEnter | frame::kKeyHelpDelete |
                             frame::kKeyHelpF1 | frame::kKeyHelpArrows | frame::kKeyHelpF10;

struct MenuChoice {
  int action = toolkit::kListEscape;
  int index = 0;  // the item under the cursor when the list ended
};

MenuChoice RunMenuPass(const AlertBody& body, int cursorIndex) {
  ShowMenuLegend();
  frame::ClearContextTitle();
  frame::ShowKeyHelp(kMenuKeyHelp);
  MenuChoice choice;
  const kit::FormScope list;
  std::array<toolkit::Item*, kMenuItemCount> items{};
  int width = 0;
  for (std::size_t i = 0; i < kParts.size(); ++i) {
    const MenuPart& part = kParts[i];
    const char* text = Text(part.defined(body) ? part.definedMsg : part.notDefinedMsg);
    items[i] = toolkit::AppendItem(text, nullptr);
    width = std::max(width, static_cast<int>(std::strlen(text)));
  }
  toolkit::Item* cursor = items[static_cast<std::size_t>(cursorIndex)];
  choice.action = toolkit::RunList({.titleMsg = msg::kAlertEditorTitle,
                                    .row = frame::menuRow,
                                    .col = frame::menuCol,
                                    .rows = kMenuItemCount,
                                    .width = width,
                                    .flags = kMenuActions,
                                    .cur = &cursor});
  HideMenuLegend();
  // The item is found by its handle, so the menu does not depend on the texts being distinct.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == cursor && cursor != nullptr)
      choice.index = static_cast<int>(i);
  }
  return choice;
}

// ---------------------------------------------------------------------------------------------
// Editing, clearing, deleting.

void RunFeBlockEditor(AlertBody& body) {
  if (!body.feBlock)
    body.feBlock = std::make_unique<store::FeBlock>();
  kFeBlockEditor(*body.feBlock);
  if (body.feBlock->count() == 0)
    body.feBlock.reset();
  store::StoreBlockLength(body, store::kFeBlockBlock);
}

void EditPart(store::AlertList& alerts, AlertEntry& entry, int index) {
  const MenuPart& part = kParts[static_cast<std::size_t>(index)];
  if (part.titleMsg >= 0)
    frame::ShowContextTitle(part.titleMsg);
  AlertBody& body = store::DecodeBody(entry);
  switch (index) {
    case kGenericDataItem:
      EditGenericAlertData(entry);
      return;
    case kProbableCausesItem:
      EditProbableCauses(entry);
      return;
    default:
      break;
  }
  switch (part.storage) {
    case Storage::kNames:
      if (RunIdentificationForm(alerts, entry) == 1)
        store::StoreNamesInBody(entry);
      return;
    case Storage::kFeBlock:
      RunFeBlockEditor(body);
      return;
    case Storage::kBlockLength:
      if (part.editor != nullptr)
        store::StoreBlockLength(body, part.block, part.editor(entry));
      return;
    case Storage::kProductSetLength:
      // The product set editor settles productSetLength itself and returns it.
      if (part.editor != nullptr)
        part.editor(entry);
      return;
    case Storage::kNothing:
      return;
  }
}

void ClearPart(AlertBody& body, int index) {
  const MenuPart& part = kParts[static_cast<std::size_t>(index)];
  if (part.titleMsg >= 0)
    frame::ShowContextTitle(part.titleMsg);
  if (!part.defined(body))
    return;
  if (frame::ConfirmPrompt(msg::kDeleteQuestion) == 1)
    part.clear(body);
}

// ---------------------------------------------------------------------------------------------
// The legend portal: open from the first ShowMenuLegend to the next HideMenuLegend.

int legendPortal = -1;

constexpr int kLegendScheme = 0;
constexpr int kLegendFillAttr = 2;

}  // namespace

bool EditAlertDefinition(store::AlertList& alerts, AlertEntry& entry) {
  AlertBody& body = store::DecodeBody(entry);
  int cursorIndex = 0;
  for (;;) {
    const MenuChoice choice = RunMenuPass(body, cursorIndex);
    if ((choice.action & toolkit::kListEnter) != 0) {
      EditPart(alerts, entry, choice.index);
      cursorIndex = choice.index;
      continue;
    }
    if ((choice.action & toolkit::kListDelete) != 0) {
      ClearPart(body, choice.index);
      cursorIndex = choice.index;
      continue;
    }
    if ((choice.action & toolkit::kListF10) != 0 &&
        frame::ConfirmPrompt(msg::kDeleteDefinitionQuestion) == 1) {
      store::ReleaseDefinition(store::UnlinkDefinition(alerts, &entry));
      return false;
    }
    const LeaveRefusal refusal = CheckLeaving(body);
    if (refusal.msg >= 0) {
      if (refusal.text.empty()) {
        frame::ShowErrorBox(refusal.msg, msg::kAttentionTitle);
      } else {
        frame::ShowErrorBox(refusal.text.c_str(), Text(msg::kAttentionTitle));
      }
      cursorIndex = refusal.cursor;
      continue;
    }
    store::StoreLeavingCounts(body);
    return true;
  }
}

void ShowMenuLegend() {
  if (!toolkit::ToolkitRunning())
    return;
  const toolkit::ScreenStateScope state(kLegendScheme);
  const int cols = frame::screenCols;
  if (legendPortal < 0) {
    const int handle = toolkit::OpenPortal(
        toolkit::FullBufferPlace(
            {.top = frame::screenRows - 2, .left = 0, .height = 1, .width = cols}),
        {.titleAttr = 0, .border = toolkit::kNoFrame, .borderAttr = 0});
    legendPortal = handle >= 0 ? handle : -1;
  }
  if (legendPortal >= 0) {
    toolkit::UsePortal(legendPortal);
    toolkit::FillArea({.row = 0, .col = 0, .rows = 1, .cols = cols},
                      static_cast<std::uint8_t>(Text(msg::kFillCharacter)[0]), kLegendFillAttr);
    int col = 1;
    for (const int msg : {msg::kLegendLabel, msg::kLegendDefined, msg::kLegendRequired,
                          msg::kLegendRequiredCauses}) {
      const int length = TextLength(msg);
      toolkit::WriteText(0, col, Text(msg), length);
      col += length + 2;
    }
    toolkit::RefreshPortal();
  }
}

void HideMenuLegend() {
  const toolkit::SavedItemListScope savedList;
  toolkit::PortalScope outer;
  if (legendPortal >= 0) {
    toolkit::ClosePortal(legendPortal);
    // The legend was the current portal: there is none to give back.
    if (outer.remembered() == legendPortal)
      outer.Forget();
    legendPortal = -1;
  }
}

LeaveRefusal CheckLeaving(const AlertBody& body) {
  const bool anyCause = body.userCauses || body.failureCauses || body.installCauses;
  const bool anything = body.alertData.alertType != 0 || body.probableCauses || anyCause ||
                        body.causeUndetermined || body.detailedData || body.selfDefiningText ||
                        body.hierarchy || body.productSet || body.feBlock;
  if (!anything)
    return {msg::kNothingDefined, kGenericDataItem, {}};
  if (body.alertData.alertType == 0)
    return {msg::kGenericAlertMissing, kGenericDataItem, {}};
  if (!body.probableCauses || body.probableCauses->codePointBytes == 0) {
    return {msg::kProbableCauseMissing, kProbableCausesItem, {}};
  }
  if (!anyCause)
    return {msg::kCauseMissing, kFailureCausesItem, {}};
  const std::int64_t length = EncodedRecordLength(body);
  if (length > static_cast<std::int64_t>(store::layout::kMaxRecordBytes)) {
    // Only X'FE' entries can make a record this long: the bar goes to them.
    return {msg::kDefinitionTooLong, kFeBlockItem,
            frame::MessageWith(
                msg::kDefinitionTooLong,
                {std::to_string(length), std::to_string(store::layout::kMaxRecordBytes)})};
  }
  return {};
}

std::int64_t EncodedRecordLength(const AlertBody& body) {
  std::int64_t length = static_cast<std::int64_t>(store::layout::kFixedPartBytes +
                                                  store::layout::kCodePointListBytes);
  for (int block = 0; block < store::kBlockCount; ++block) {
    length += store::EncodedBlockLength(body, static_cast<store::BlockIndex>(block));
  }
  return length;
}

const kit::DetailEditors& MenuDetailEditors() { return kDetailEditors; }

const kit::IdentifierForms& MenuIdentifierForms() { return kIdentifierForms; }

}  // namespace quentaro::screens
