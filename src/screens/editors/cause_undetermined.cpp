// The cause undetermined editor.
#include "screens/editors/cause_undetermined.h"

#include <cstring>
#include <memory>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screens/kit/cause_lists.h"
#include "screens/kit/code_point_grid.h"
#include "screens/kit/vocabulary.h"
#include "store/derived_counts.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens {

namespace {

constexpr store::Byte kCauseUndeterminedKey = 0x97;
constexpr store::Byte kActionsKey = 0x81;

constexpr int kGridTop = 7;
constexpr int kGridLeft = 5;
constexpr int kGridHeight = 9;

}  // namespace

store::Word EditCauseUndetermined(store::AlertEntry& entry,
                                  const kit::DetailEditors& detailEditors) {
  // A reference to the body's own pointer: assigning or resetting it here changes the definition
  // itself.
  std::unique_ptr<store::CauseUndeterminedSubvector>& pointer = entry.body->causeUndetermined;
  if (!pointer) {
    pointer = std::make_unique<store::CauseUndeterminedSubvector>();
    pointer->key = kCauseUndeterminedKey;
  }
  store::CauseUndeterminedSubvector& record = *pointer;
  store::CodePointList& actions = record.actions;
  actions.key = kActionsKey;

  // The field column follows the length of the label text at run time, plus four columns, so a
  // longer text moves the fields right.
  const int width = static_cast<int>(std::strlen(toolkit::ToolkitText(msg::kActionCodesLabel))) + 4;
  kit::CodePointGrid grid(
      {{&actions, actions.codePoints.data(), &actions.codePointBytes, msg::kActionCodesLabel}},
      {kKeyHelpGrid, msg::kCauseUndeterminedTitle, kGridTop, kGridLeft, kGridHeight, width});
  grid.fieldAction = [&](toolkit::FormField&, int action, kit::GridFieldDescriptor& descriptor) {
    return CauseFieldAction(grid, msg::kCauseUndeterminedTitle, action, descriptor, detailEditors);
  };
  // The single list begins at field 0, so the read-back result serves as the start field without
  // an offset.
  grid.readBack = [&] { grid.startField = ReadBackCodePoints(actions, grid.Text(0)); };
  // No leave check is installed, unlike in the editor with two lists: an empty list is a valid end
  // here and releases the subvector below.
  grid.Run();
  frame::CloseInputError();

  if (actions.codePointBytes == 0) {
    pointer.reset();
    return 0;
  }
  // One detailed data element and one product index element give 46 + 50 + 4 = 100 bytes.
  return store::SettleCauseUndetermined(record);
}

}  // namespace quentaro::screens
