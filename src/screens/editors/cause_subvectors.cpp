// The cause subvector editors and the field action of the cause grids.
#include "screens/editors/cause_subvectors.h"

#include <cstring>
#include <memory>
#include <utility>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screens/kit/cause_lists.h"
#include "screens/editors/code_point_details.h"
#include "screens/kit/code_point_text.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens {

namespace {

using store::CauseSubvector;
using store::CodePointList;

constexpr store::Byte kCausesKey = 0x01;
constexpr store::Byte kActionsKey = 0x81;

constexpr int kGridKeyHelp = 0x3CF;  // Escape, Enter, Ins, Del, PgUp, PgDn, F1, arrows
constexpr int kGridTop = 7;
constexpr int kGridLeft = 5;
constexpr int kGridHeight = 14;
constexpr int kGridKeyFlags = 25;
constexpr int kActionsField = kit::kGridFieldsPerGroup;  // the first recommended action

constexpr int kPopupTop = 11;
constexpr int kPopupLeft = 8;
constexpr int kQuestionRow = 14;
constexpr int kQuestionCol = 8;

int TextLength(int msg) { return static_cast<int>(std::strlen(toolkit::ToolkitText(msg))); }

std::unique_ptr<CauseSubvector>& SubvectorOf(store::AlertBody& body, store::Byte key) {
  if (key == 0x95) return body.installCauses;
  if (key == 0x96) return body.failureCauses;
  return body.userCauses;
}

int TitleOf(store::Byte key) {
  if (key == 0x95) return msg::kInstallCausesTitle;
  if (key == 0x96) return msg::kFailureCausesTitle;
  return msg::kUserCausesTitle;
}

// ---------------------------------------------------------------------------------------------
// The field action.

int DeleteCodePoint(kit::CodePointGrid& grid, kit::GridFieldDescriptor& descriptor) {
  if (frame::ConfirmPrompt(msg::kDeleteQuestion) == 1) {
    CodePointList& list = *descriptor.list;
    const int p = descriptor.place();
    store::FreeDetailSlot(list, p);
    kit::FormatPlaceholder(descriptor.text());
    if (list.codePointBytes >= 2)
      list.codePointBytes = static_cast<store::Byte>(list.codePointBytes - 2);
    list.codePoints[static_cast<std::size_t>(p)] = {};
    grid.startField = descriptor.fieldIndex + 1;
  }
  return kit::EndGrid();
}

// Moves the texts, code points and details of places p to 18 one place on and frees place p.
// False when the list is full.
bool MakeFreePlace(kit::GridFieldDescriptor& descriptor) {
  CodePointList& list = *descriptor.list;
  if (list.codePointCount() >= store::kMaxCodePoints) return false;
  const auto p = static_cast<std::size_t>(descriptor.place());
  for (std::size_t q = store::kMaxCodePoints - 1; q-- > p;) {
    std::memcpy(descriptor.texts + kit::kCodePointTextBytes * (q + 1),
                descriptor.texts + kit::kCodePointTextBytes * q, kit::kCodePointTextBytes);
    list.codePoints[q + 1] = list.codePoints[q];
    list.detailSlots[q + 1] = std::move(list.detailSlots[q]);
  }
  kit::FormatPlaceholder(descriptor.text());
  list.codePoints[p] = {};
  list.detailSlots[p].Clear();
  return true;
}

// Gives the code point typed into working the detail its third digit asks for; the result of
// the detail editor (-1: given up), 0 when it asks for none.
int EditDetailOf(CodePointList& list, int p, const char* working) {
  store::CodePoint typed{};
  kit::ReadCodePoint(working, typed);
  const store::DetailRule rule = store::DetailRuleOf(typed);
  switch (rule.kind) {
    case store::DetailKind::kDataElements:
      return EditDetailChain(list, p, working, rule.dataElements);
    case store::DetailKind::kProductIndex:
      return EditProductIndexElement(list, p, working);
    case store::DetailKind::kNone:
      break;
  }
  store::FreeDetailSlot(list, p);
  return 0;
}

int EditCodePoint(kit::CodePointGrid& grid, int titleMsg, kit::GridFieldDescriptor& descriptor) {
  CodePointList& list = *descriptor.list;
  const int p = descriptor.place();
  std::array<char, kit::kCodePointTextBytes> working{};
  if (!kit::HoldsNoCodePoint(descriptor.text())) {
    kit::FormatCodePoint(list.codePoints[static_cast<std::size_t>(p)], working.data());
  }
  const kit::CodePointPopup shape{titleMsg, kPopupTop, kPopupLeft, kQuestionRow, kQuestionCol};
  switch (kit::RunCodePointPopup(shape, working.data())) {
    case kit::PopupOutcome::kNothing:
      return kit::EndGrid();
    case kit::PopupOutcome::kDeclined:
      grid.startField = descriptor.fieldIndex;
      return kit::EndGrid();
    case kit::PopupOutcome::kCancelled:
      grid.startField = descriptor.fieldIndex;
      return kit::ContinueGrid();
    case kit::PopupOutcome::kStore:
      break;
  }
  if (EditDetailOf(list, p, working.data()) == -1) {
    grid.startField = descriptor.fieldIndex;
    return kit::ContinueGrid();
  }
  toolkit::CopyChars(descriptor.text(), working.data(), kit::kCodePointChars);
  descriptor.text()[kit::kCodePointChars] = '\0';
  grid.startField = descriptor.fieldIndex + 1;
  return kit::EndGrid();
}

// ---------------------------------------------------------------------------------------------
// The editor.

// The lists' size in the file; stores subfieldCount.
store::Word FinishSubvector(CauseSubvector& record) {
  const DetailCount causes = DetailCountOf(record.causes);
  const DetailCount actions = DetailCountOf(record.actions);
  record.subfieldCount = static_cast<store::Byte>(2 + causes.elements + actions.elements);
  return static_cast<store::Word>(kCauseSubvectorBaseLength + causes.bytes + actions.bytes);
}

}  // namespace

int CauseFieldAction(kit::CodePointGrid& grid, int titleMsg, int action,
                     kit::GridFieldDescriptor& descriptor) {
  if (descriptor.list == nullptr) return kit::kGridGoesOn;
  if (action == toolkit::kActionDelete) return DeleteCodePoint(grid, descriptor);
  // Ins on a full list changes nothing: the grid goes on with the cursor where it is.
  if (action == toolkit::kActionInsert && !MakeFreePlace(descriptor)) return kit::kGridGoesOn;
  return EditCodePoint(grid, titleMsg, descriptor);
}

store::Word EditCauseSubvector(store::AlertEntry& entry, store::Byte key) {
  std::unique_ptr<CauseSubvector>& pointer = SubvectorOf(*entry.body, key);
  if (!pointer) {
    pointer = std::make_unique<CauseSubvector>();
    pointer->key = key;
  }
  CauseSubvector& record = *pointer;
  record.causes.key = kCausesKey;
  record.actions.key = kActionsKey;
  const int titleMsg = TitleOf(key);

  kit::CodePointGrid grid({{&record.causes, record.causes.codePoints.data(),
                            &record.causes.codePointBytes, msg::kCauseCodesLabel},
                           {&record.actions, record.actions.codePoints.data(),
                            &record.actions.codePointBytes, msg::kActionCodesLabel}},
                          {kGridKeyHelp, titleMsg, kGridTop, kGridLeft, kGridHeight,
                           TextLength(msg::kActionCodesLabel) + 4, 16, kGridKeyFlags});
  grid.fieldAction = [&](toolkit::FormField&, int action, kit::GridFieldDescriptor& descriptor) {
    return CauseFieldAction(grid, titleMsg, action, descriptor);
  };
  grid.adjustStart = [&] {
    if (record.causes.codePointBytes == 0 && record.actions.codePointBytes == 0) {
      grid.startField = 0;
    }
  };
  grid.readBack = [&] {
    const int causes = ReadBackCodePoints(record.causes, grid.Text(0));
    const int actions = ReadBackCodePoints(record.actions, grid.Text(kActionsField));
    grid.startField = grid.startField <= kActionsField ? causes : kActionsField + actions;
  };
  grid.left = [&] {
    const bool causes = record.causes.codePointBytes != 0;
    const bool actions = record.actions.codePointBytes != 0;
    if (causes == actions) return false;
    // One list without the other: the empty one is named and the cursor starts on it.
    frame::ShowInputError(
        toolkit::ToolkitText(causes ? msg::kActionCodesLabel : msg::kCauseCodesLabel),
        toolkit::ToolkitText(msg::kValueRequired));
    grid.startField = causes ? kActionsField : 0;
    return true;
  };
  grid.Run();
  frame::CloseInputError();

  if (record.causes.codePointBytes == 0 && record.actions.codePointBytes == 0) {
    pointer.reset();
    return 0;
  }
  return FinishSubvector(record);
}

}  // namespace quentaro::screens
