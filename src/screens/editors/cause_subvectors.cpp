// The cause subvector editors.
#include "screens/editors/cause_subvectors.h"

#include <cstring>
#include <memory>
#include <utility>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screens/kit/cause_lists.h"
#include "screens/kit/code_point_text.h"
#include "screens/kit/vocabulary.h"
#include "store/derived_counts.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens {

namespace {

using store::CauseSubvector;
using store::CodePointList;

constexpr store::Byte kCausesKey = 0x01;
constexpr store::Byte kActionsKey = 0x81;

constexpr int kGridTop = 7;
constexpr int kGridLeft = 5;
constexpr int kGridHeight = 14;
constexpr int kGridKeyFlags = 25;
// Fields are numbered through both groups, so a field in the actions list is this offset plus its
// position there.
constexpr int kActionsField = kit::kGridFieldsPerGroup;  // the first recommended action

// Returns the owning pointer by reference, so the caller can create or release the subvector in
// place in the body. Any key other than X'95' and X'96' selects the user causes.
std::unique_ptr<CauseSubvector>& SubvectorOf(store::AlertBody& body, store::Byte key) {
  if (key == 0x95)
    return body.installCauses;
  if (key == 0x96)
    return body.failureCauses;
  return body.userCauses;
}

int TitleOf(store::Byte key) {
  if (key == 0x95)
    return msg::kInstallCausesTitle;
  if (key == 0x96)
    return msg::kFailureCausesTitle;
  return msg::kUserCausesTitle;
}

}  // namespace

store::Word EditCauseSubvector(store::AlertEntry& entry, store::Byte key,
                               const kit::DetailEditors& details) {
  std::unique_ptr<CauseSubvector>& pointer = SubvectorOf(*entry.body, key);
  // A new record hangs in the body before anything has been typed; the test for two empty lists
  // after the grid takes it out again.
  if (!pointer) {
    pointer = std::make_unique<CauseSubvector>();
    pointer->key = key;
  }
  CauseSubvector& record = *pointer;
  // The list keys are set on each call, for a record that already existed as well as for a new
  // one.
  record.causes.key = kCausesKey;
  record.actions.key = kActionsKey;
  const int titleMsg = TitleOf(key);

  // The grid is given pointers to the code points and byte counts inside the record, so the record
  // must stay in place until Run has returned.
  kit::CodePointGrid grid({{&record.causes, record.causes.codePoints.data(),
                            &record.causes.codePointBytes, msg::kCauseCodesLabel},
                           {&record.actions, record.actions.codePoints.data(),
                            &record.actions.codePointBytes, msg::kActionCodesLabel}},
                          {kKeyHelpGrid, titleMsg, kGridTop, kGridLeft, kGridHeight,
                           TextLength(msg::kActionCodesLabel) + 4, 16, kGridKeyFlags});
  grid.fieldAction = [&](toolkit::FormField&, int action, kit::GridFieldDescriptor& descriptor) {
    return CauseFieldAction(grid, titleMsg, action, descriptor, details);
  };
  grid.adjustStart = [&] {
    if (record.causes.codePointBytes == 0 && record.actions.codePointBytes == 0) {
      grid.startField = 0;
    }
  };
  // Both lists are read back before the start field moves. The count from the list holding the
  // cursor becomes the new start: a result of 2 for the actions gives kActionsField + 2.
  grid.readBack = [&] {
    const int causes = ReadBackCodePoints(record.causes, grid.Text(0));
    const int actions = ReadBackCodePoints(record.actions, grid.Text(kActionsField));
    grid.startField = grid.startField <= kActionsField ? causes : kActionsField + actions;
  };
  // True keeps the operator in the grid. Equal flags mean both lists are filled or both are empty,
  // and either state may be left.
  grid.left = [&] {
    const bool causes = record.causes.codePointBytes != 0;
    const bool actions = record.actions.codePointBytes != 0;
    if (causes == actions)
      return false;
    // One list without the other: the empty one is named and the cursor starts on it.
    frame::ShowInputError(
        toolkit::ToolkitText(causes ? msg::kActionCodesLabel : msg::kCauseCodesLabel),
        toolkit::ToolkitText(msg::kValueRequired));
    grid.startField = causes ? kActionsField : 0;
    return true;
  };
  grid.Run();
  frame::CloseInputError();

  // Releasing the record ends the life of the reference to it, so this path returns without
  // touching it again.
  if (record.causes.codePointBytes == 0 && record.actions.codePointBytes == 0) {
    pointer.reset();
    return 0;
  }
  // With two detailed data elements and one product index element the result is 89 + 2 * 50 + 4 =
  // 193 bytes.
  return store::SettleCauses(record);
}

}  // namespace quentaro::screens
