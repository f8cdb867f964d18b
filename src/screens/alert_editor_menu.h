#pragma once
// The editor menu of one alert definition: its twelve parts, each shown as defined or not,
// opened in its editor with Enter and cleared with Del; F10 deletes the whole definition. The
// operator can leave (Escape) only a definition that is a valid generic alert: generic alert
// data, at least one probable cause and at least one user, install or failure cause, in a record
// that fits the file. Leaving recounts the definition's two summary bytes.
//
// Also the legend line shown under the menu. The counts of leaving are the store's
// (store/derived_counts.h).

#include <cstdint>
#include <string>

#include "screens/kit/editor_links.h"
#include "store/alert_model.h"
#include "toolkit/core/item_lists.h"

namespace quentaro::screens {

// The menu's items, in the order shown; the index is also where the menu's cursor stands.
enum MenuIndex : int {
  kGenericDataItem = 0,        // X'92'
  kProbableCausesItem = 1,     // X'93'
  kProductSetItem = 2,         // X'10'
  kUserCausesItem = 3,         // X'94'
  kInstallCausesItem = 4,      // X'95'
  kFailureCausesItem = 5,      // X'96'
  kCauseUndeterminedItem = 6,  // X'97'
  kHierarchyItem = 7,          // X'05'
  kDetailedDataItem = 8,       // X'98'
  kSelfDefiningTextItem = 9,   // X'31'
  kIdentificationItem = 10,
  kFeBlockItem = 11,  // X'FE'
  kMenuItemCount = 12,
};

// Runs the menu of entry, which is linked into alerts and has a body, until the operator leaves
// a valid definition (true: the entry is still in the list, with fresh emptyDataCount and
// subvectorCount) or deletes it (false: the entry has been unlinked and released, and
// alerts.currentEntry moved to the definition after it, else the one before, else null).
bool EditAlertDefinition(store::AlertList& alerts, store::AlertEntry& entry);

// The editors the menu hands to the editors that open them: the detail editors behind a cause
// code point (with the detailed data entry form), and the two product identifier forms.
const kit::DetailEditors& MenuDetailEditors();
const kit::IdentifierForms& MenuIdentifierForms();

// The legend line above the key-help line while the menu is up: opened on first use and kept
// until HideMenuLegend. Both leave the current portal and the item list as they found them.
void ShowMenuLegend();
void HideMenuLegend();

// Why a definition cannot be left yet: the text of an error box (title 88) and the item the
// menu's cursor goes to. msg is -1 when the definition may be left.
struct LeaveRefusal {
  int msg = -1;
  int cursor = 0;
  std::string text;  // the box's text with its figures filled in; empty: msg's text as it stands
};

// The leave checks in their order: nothing defined (232, X'92'), no generic alert data (93,
// X'92'), no probable cause (94, X'93'), none of the user, install and failure causes (170,
// X'96'), a record longer than the file's length word can hold (256, X'FE').
LeaveRefusal CheckLeaving(const store::AlertBody& body);

// The length of the definition's record as the writer would encode it: the fixed part, the
// X'93' block and every other block, summed without a 16-bit limit.
std::int64_t EncodedRecordLength(const store::AlertBody& body);

}  // namespace quentaro::screens
