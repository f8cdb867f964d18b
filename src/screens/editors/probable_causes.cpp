// The probable causes editor.
#include "screens/editors/probable_causes.h"

#include <cstring>
#include <memory>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screens/kit/code_point_text.h"
#include "screens/kit/vocabulary.h"
#include "store/derived_counts.h"
#include "toolkit/core/string_steps.h"

namespace quentaro::screens {

namespace {

using store::ProbableCauseList;

// Every key the grid takes, Ins too.
constexpr int kKeyHelp = kKeyHelpGrid;
constexpr kit::GridForm kGridForm{kKeyHelp, msg::kProbableCausesTitle, 8, 10, 9, 28};
constexpr kit::CodePointPopup kPopup{msg::kProbableCausesTitle, 12, 13, 15, 13};
constexpr int kLastPlace = store::kMaxCodePoints - 1;

// Each code point takes two bytes, so codePointBytes 6 means three code points.
int CodePointCount(const ProbableCauseList& list) { return list.codePointBytes / 2; }

// Places i to 18 of the texts and of the record move one place towards the end (place 19's are
// dropped); place i becomes a free place holding zero.
void OpenPlace(kit::CodePointGrid& grid, ProbableCauseList& list, int i) {
  // Runs from the far end so that each place is copied before it is overwritten: with i = 17,
  // place 18 goes to 19, then 17 to 18. In the other direction place i would be repeated through
  // to the end.
  for (int p = kLastPlace - 1; p >= i; --p) {
    std::memcpy(grid.Text(p + 1), grid.Text(p), kit::kCodePointTextBytes);
    list.codePoints[static_cast<std::size_t>(p + 1)] = list.codePoints[static_cast<std::size_t>(p)];
  }
  kit::FormatPlaceholder(grid.Text(i));
  list.codePoints[static_cast<std::size_t>(i)] = {0, 0};
}

// Only the text is emptied here; the record keeps its code point until ReadBack skips the emptied
// text and closes the gap. The grid ends whichever way the question is answered.
int DeleteCodePoint(kit::CodePointGrid& grid, kit::GridFieldDescriptor& descriptor) {
  if (frame::ConfirmPrompt(msg::kDeleteQuestion) == 1) {
    kit::FormatPlaceholder(descriptor.text());
    grid.startField = descriptor.fieldIndex;
  }
  return kit::EndGrid();
}

// Reads the code point from the record at the field's own index, so texts and record must match
// place for place; that is why OpenPlace shifts both. The pop-up works on a copy, which leaves the
// field's text unchanged unless the outcome is kStore.
int EditCodePoint(kit::CodePointGrid& grid, const ProbableCauseList& list,
                  kit::GridFieldDescriptor& descriptor) {
  const int i = descriptor.fieldIndex;
  char working[kit::kCodePointTextBytes] = {};
  if (!kit::HoldsNoCodePoint(descriptor.text())) {
    kit::FormatCodePoint(list.codePoints[static_cast<std::size_t>(i)], working);
  }
  switch (kit::RunCodePointPopup(kPopup, working)) {
    case kit::PopupOutcome::kStore:
      std::memset(descriptor.text(), 0, kit::kCodePointTextBytes);
      toolkit::CopyChars(descriptor.text(), working, kit::kCodePointChars);
      grid.startField = i + 1;
      return kit::EndGrid();
    case kit::PopupOutcome::kDeclined:
      grid.startField = i;
      return kit::EndGrid();
    case kit::PopupOutcome::kNothing:
      return kit::EndGrid();
    case kit::PopupOutcome::kCancelled:
      break;
  }
  grid.startField = i;
  return kit::ContinueGrid();
}

// The texts back into the record, packed to the front in grid order.
void ReadBack(kit::CodePointGrid& grid, ProbableCauseList& list) {
  // Texts in places 0, 2 and 5 become code points 0, 1 and 2, and the count is set to 3. Since n
  // never passes i and the source is the texts, writing the record overwrites nothing still to be
  // read.
  int n = 0;
  for (int i = 0; i < grid.fieldCount(); ++i) {
    const char* text = grid.Text(i);
    if (kit::HoldsNoCodePoint(text))
      continue;
    kit::ReadCodePoint(text, list.codePoints[static_cast<std::size_t>(n)]);
    ++n;
  }
  grid.startField = n;
  store::SetCodePointCount(list, n);
}

}  // namespace

int ProbableCauseFieldAction(kit::CodePointGrid& grid, ProbableCauseList& list,
                             toolkit::FormField& /*field*/, int action,
                             kit::GridFieldDescriptor& descriptor) {
  if (action == toolkit::kActionDelete)
    return DeleteCodePoint(grid, descriptor);
  if (action == toolkit::kActionInsert) {
    // A full list changes nothing: the grid goes on with the cursor where it is.
    if (CodePointCount(list) == store::kMaxCodePoints)
      return kit::kGridGoesOn;
    // OpenPlace drops the last place, so without the test above a list of twenty would lose a code
    // point.
    OpenPlace(grid, list, descriptor.fieldIndex);
  }
  return EditCodePoint(grid, list, descriptor);
}

void EditProbableCauses(store::AlertEntry& entry) {
  std::unique_ptr<ProbableCauseList>& record = entry.body->probableCauses;
  if (!record)
    record = std::make_unique<ProbableCauseList>();
  ProbableCauseList& list = *record;
  // The grid and its two callbacks point into this record, so it must stay allocated while the
  // grid runs.
  kit::CodePointGrid grid(
      {{nullptr, list.codePoints.data(), &list.codePointBytes, msg::kProbableCauseCodesLabel}},
      kGridForm);
  grid.fieldAction = [&grid, &list](toolkit::FormField& field, int action,
                                    kit::GridFieldDescriptor& descriptor) {
    return ProbableCauseFieldAction(grid, list, field, action, descriptor);
  };
  grid.readBack = [&grid, &list] { ReadBack(grid, list); };
  grid.Run();
  if (list.codePointBytes == 0)
    record.reset();
}

}  // namespace quentaro::screens
