#include "screens/kit/code_point_grid.h"

#include <cstring>
#include <string>

#include "frame/common_services.h"
#include "frame/value_checks.h"
#include "messages/program_messages.h"
#include "screens/kit/form_run.h"
#include "screens/kit/form_scope.h"
#include "screens/kit/vocabulary.h"
#include "toolkit/core/menus.h"
#include "toolkit/core/string_steps.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens::kit {

namespace {

constexpr int kFieldKeys = toolkit::kActionEnter | toolkit::kActionInsert | toolkit::kActionDelete;
constexpr int kGroupRows = kGridRowsPerGroup + 1;  // the label row and the four rows of fields
constexpr int kFieldStep = kCodePointChars + 1;    // columns 1, 6, 11, 16, 21

}  // namespace

int EndGrid() {
  frame::CloseInputError();
  SetFormAction(frame::kFormActionSelect);
  return kGridEnds;
}

int ContinueGrid() {
  frame::CloseInputError();
  SetFormAction(frame::kFormActionRedisplay);
  return kGridGoesOn;
}

CodePointGrid::CodePointGrid(std::vector<GridGroup> groups, GridForm form)
    : groups_(std::move(groups)), form_(form) {
  const std::size_t count = groups_.size() * kGridFieldsPerGroup;
  texts_.assign(count, {});
  descriptors_.resize(count);
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    for (int place = 0; place < kGridFieldsPerGroup; ++place) {
      const std::size_t i = g * kGridFieldsPerGroup + static_cast<std::size_t>(place);
      descriptors_[i] = {groups_[g].list, 2 * place, static_cast<int>(i),
                         texts_[g * kGridFieldsPerGroup].data()};
    }
  }
}

void CodePointGrid::Run() {
  for (;;) {
    if (ShowOnce()) {
      if (readBack)
        readBack();
      frame::CloseInputError();
      continue;
    }
    // A grid that cannot be shown ends the editor: asking again would fail again, forever.
    if (!shown_ || !left || !left())
      return;
  }
}

void CodePointGrid::FillTexts() {
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    const GridGroup& group = groups_[g];
    const int count = *group.codePointBytes / 2;
    for (int place = 0; place < kGridFieldsPerGroup; ++place) {
      char* text = texts_[g * kGridFieldsPerGroup + static_cast<std::size_t>(place)].data();
      if (place < count) {
        FormatCodePoint(group.codePoints[place], text);
      } else {
        FormatPlaceholder(text);
      }
    }
  }
}

std::vector<toolkit::FormField*> CodePointGrid::AppendFields() {
  std::vector<toolkit::FormField*> fields;
  fields.reserve(descriptors_.size());
  for (GridFieldDescriptor& descriptor : descriptors_) {
    const int i = descriptor.fieldIndex;
    const int group = i / kGridFieldsPerGroup;
    const int row = 1 + group * kGroupRows + (i % kGridFieldsPerGroup) / kGridColumns;
    const int col = 1 + kFieldStep * (i % kGridColumns);
    toolkit::FormField* field = toolkit::AppendFormField(
        {.row = row,
         .col = col,
         .width = kCodePointChars,
         .displayRoutine = toolkit::StandardTextDisplay,
         .editRoutine =
             [this](toolkit::FormField& f, int action, int& /*redraw*/, int& /*changed*/) {
               int key = kGridGoesOn;
               if (fieldAction) {
                 // The pop-ups and detail editors are forms of their own kinds.
                 const toolkit::FormHelpScope help(toolkit::kHelpForm);
                 key = fieldAction(f, action, *static_cast<GridFieldDescriptor*>(f.aux));
               }
               // A pop-up or detail editor showed its own keys; the grid goes on with the grid's.
               if (key != kGridEnds)
                 frame::ShowKeyHelp(form_.keyHelpFlags);
               return key;
             },
         .data = descriptor.text(),
         .aux = &descriptor,
         .flags = kPlainFieldFlags,
         .keyActions = kFieldKeys});
    if (field == nullptr)
      return {};
    fields.push_back(field);
  }
  return fields;
}

void CodePointGrid::AppendLabels() {
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    toolkit::AppendFormLabel({.row = static_cast<int>(g) * kGroupRows, .col = 1},
                             screens::Text(groups_[g].labelMsg));
  }
}

void CodePointGrid::LinkRows(const std::vector<toolkit::FormField*>& fields) const {
  const std::size_t n = fields.size();
  for (std::size_t i = 0; i < n; ++i) {
    fields[i]->up = fields[(i + n - kGridColumns) % n];
    fields[i]->down = fields[(i + kGridColumns) % n];
  }
}

bool CodePointGrid::ShowOnce() {
  if (startField == fieldCount())
    startField = 0;
  if (adjustStart)
    adjustStart();
  FillTexts();
  frame::ShowKeyHelp(form_.keyHelpFlags);
  const FormScope form;
  const std::vector<toolkit::FormField*> fields = AppendFields();
  shown_ = false;
  if (fields.empty())
    return false;
  AppendLabels();
  LinkRows(fields);
  // Only where the cursor starts: PgUp and PgDn go to the grid's first and last field.
  if (startField > 0 && startField < fieldCount()) {
    StartFormOn(fields[static_cast<std::size_t>(startField)]);
  }
  const FormEnd end = RunFormWithHelp(
      kHelpCodePointGrid,
      {.titleMsg = form_.titleMsg,
       .place = toolkit::FullBufferPlace(
           {.top = form_.top, .left = form_.left, .height = form_.height, .width = form_.width}),
       .askIfChanged = form_.askIfChanged,
       .keyFlags = form_.keyFlags});
  shown_ = end.result != -1;
  return shown_ && end.action != frame::kFormActionNone;
}

// ---------------------------------------------------------------------------------------------
// The pop-up.

namespace {

constexpr int kPopupKeyHelp = frame::kKeyHelpEscape | frame::kKeyHelpEnter;
constexpr int kPopupRows = 6;

// The checks of a typed code point; the first that fails, or -1.
int RefusalOf(const char* working) { return frame::CodePointRefusal(working); }

}  // namespace

PopupOutcome RunCodePointPopup(const CodePointPopup& shape, char* working) {
  const std::string saved = working;
  const int width = static_cast<int>(std::strlen(screens::Text(shape.titleMsg))) + 4;
  frame::ShowKeyHelp(kPopupKeyHelp);
  const FormScope popup;
  toolkit::AppendFormLabel({.row = 0, .col = 1}, screens::Text(msg::kCodePointLabel));
  toolkit::AppendTextField({.row = 1,
                            .col = 1,
                            .width = kCodePointChars,
                            .flags = kVerifiedFieldFlags,
                            .buffer = working,
                            .allowed = screens::Text(msg::kHexDigitCharacters)});
  for (;;) {
    const FormEnd end = RunFormForAction(
        {.titleMsg = shape.titleMsg,
         .place = toolkit::FullBufferPlace(
             {.top = shape.top, .left = shape.left, .height = kPopupRows, .width = width}),
         .askIfChanged = kAskIfChanged,
         .keyFlags = kEnterFormKeyFlags,
         .keyRoutine = frame::FormKeyFilterRoutine(frame::kFilterSelect)});
    int result = end.result;
    const bool enter = end.action == frame::kFormActionSelect;
    if (result == -1)
      break;
    if (enter) {
      if (!saved.empty() && saved != working) {
        result = toolkit::AskYesNo(msg::kChangeCodePointQuestion, shape.questionRow,
                                   width / 2 + shape.questionCol, 1);
        // A change declined at the question never reaches the record unchecked.
        if (result == 0) {
          frame::CloseInputError();
          return PopupOutcome::kDeclined;
        }
        if (result != 1)
          break;
      } else if (working[0] == '\0') {
        frame::CloseInputError();
        return PopupOutcome::kNothing;
      }
    }
    if (result == 0 && !enter) {
      frame::CloseInputError();
      return PopupOutcome::kNothing;
    }
    if (result == 1) {
      const int refusal = RefusalOf(working);
      if (refusal >= 0) {
        frame::ShowInputError(working, screens::Text(refusal));
        continue;
      }
    }
    frame::CloseInputError();
    return PopupOutcome::kStore;
  }
  frame::CloseInputError();
  return PopupOutcome::kCancelled;
}

}  // namespace quentaro::screens::kit
