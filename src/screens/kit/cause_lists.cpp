// The read-back of a cause list and the field action of the cause grids.
#include "screens/kit/cause_lists.h"

#include <array>
#include <cstring>
#include <utility>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screens/kit/code_point_text.h"
#include "store/derived_counts.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens {

namespace {

using store::CodePointList;

// Where the code point pop-up of a cause grid opens.
constexpr int kPopupTop = 11;
constexpr int kPopupLeft = 8;
constexpr int kQuestionRow = 14;
constexpr int kQuestionCol = 8;

// ---------------------------------------------------------------------------------------------
// The field action.

int DeleteCodePoint(kit::CodePointGrid& grid, kit::GridFieldDescriptor& descriptor) {
  if (frame::ConfirmPrompt(msg::kDeleteQuestion) == 1) {
    CodePointList& list = *descriptor.list;
    const int p = descriptor.place();
    store::FreeDetailSlot(list, p);
    kit::FormatPlaceholder(descriptor.text());
    store::DropOneCodePoint(list);
    list.codePoints[static_cast<std::size_t>(p)] = {};
    grid.startField = descriptor.fieldIndex + 1;
  }
  return kit::EndGrid();
}

// Moves the texts, code points and details of places p to 18 one place on and frees place p.
// False when the list is full.
bool MakeFreePlace(kit::GridFieldDescriptor& descriptor) {
  CodePointList& list = *descriptor.list;
  if (list.codePointCount() >= store::kMaxCodePoints)
    return false;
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
int EditDetailOf(CodePointList& list, int p, const char* working,
                 const kit::DetailEditors& details) {
  store::CodePoint typed{};
  kit::ReadCodePoint(working, typed);
  const store::DetailRule rule = store::DetailRuleOf(typed);
  switch (rule.kind) {
    case store::DetailKind::kDataElements:
      return details.editChain(list, p, working, rule.dataElements, details.editElement);
    case store::DetailKind::kProductIndex:
      return details.editProductIndex(list, p, working);
    case store::DetailKind::kNone:
      break;
  }
  store::FreeDetailSlot(list, p);
  return 0;
}

int EditCodePoint(kit::CodePointGrid& grid, int titleMsg, kit::GridFieldDescriptor& descriptor,
                  const kit::DetailEditors& details) {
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
  if (EditDetailOf(list, p, working.data(), details) == -1) {
    grid.startField = descriptor.fieldIndex;
    return kit::ContinueGrid();
  }
  toolkit::CopyChars(descriptor.text(), working.data(), kit::kCodePointChars);
  descriptor.text()[kit::kCodePointChars] = '\0';
  grid.startField = descriptor.fieldIndex + 1;
  return kit::EndGrid();
}

}  // namespace

int ReadBackCodePoints(store::CodePointList& list, const char* texts) {
  std::size_t count = 0;
  for (std::size_t p = 0; p < store::kMaxCodePoints; ++p) {
    const char* text = texts + kit::kCodePointTextBytes * p;
    if (kit::HoldsNoCodePoint(text))
      continue;
    const std::size_t t = count++;
    if (t != p) {
      // The place t was passed over, so its slot is empty: the slot of p takes its place.
      list.detailSlots[t] = std::move(list.detailSlots[p]);
      list.detailSlots[p].Clear();
      list.codePoints[p] = {};
    }
    kit::ReadCodePoint(text, list.codePoints[t]);
  }
  store::SetCodePointCount(list, static_cast<int>(count));
  return static_cast<int>(count);
}

int CauseFieldAction(kit::CodePointGrid& grid, int titleMsg, int action,
                     kit::GridFieldDescriptor& descriptor, const kit::DetailEditors& details) {
  if (descriptor.list == nullptr)
    return kit::kGridGoesOn;
  if (action == toolkit::kActionDelete)
    return DeleteCodePoint(grid, descriptor);
  // Ins on a full list changes nothing: the grid goes on with the cursor where it is.
  if (action == toolkit::kActionInsert && !MakeFreePlace(descriptor))
    return kit::kGridGoesOn;
  return EditCodePoint(grid, titleMsg, descriptor, details);
}

}  // namespace quentaro::screens
