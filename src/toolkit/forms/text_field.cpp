// The line editor as the edit routine of text fields: it reads the keys itself while the field
// is being edited, shows the working copy in the field and stores it when the editing ends.
#include <cstring>
#include <optional>
#include <string>

#include "toolkit/forms/forms.h"
#include "toolkit/forms/forms_internal.h"
#include "toolkit/forms/line_editor.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::toolkit {

namespace {

using forms_internal::RunningForm;

// The portal has no hardware cursor (forms show none), so the editing place is shown as a cell
// of normal attribute inside the highlighted field; a copy that fills the field shows it just
// after the field when the portal's buffer has room there.
void ShowEditedCopy(const FormField& field, const LineEditor& editor) {
  forms_internal::DrawFieldText(field, editor.text(), kAttrHighlight);
  int cursorCol = field.col + static_cast<int>(editor.cursor());
  const RunningForm* form = forms_internal::ActiveForm();
  const Portal* portal = form != nullptr ? FindPortal(form->portal) : nullptr;
  const int bufferCols = portal != nullptr ? portal->virtualCols : field.col + field.width + 1;
  if (cursorCol >= bufferCols)
    cursorCol = bufferCols - 1;
  PaintArea({.row = field.row, .col = cursorCol, .rows = 1, .cols = 1}, kAttrNormal);
  SetPortalCursor(field.row, cursorCol);
}

void StoreCopy(FormField& field, const std::string& copy) {
  char* buffer = static_cast<char*>(field.data);
  std::memcpy(buffer, copy.data(), copy.size());
  buffer[copy.size()] = '\0';
}

// Whether the field's check routine (if any) lets the operator leave with the copy.
bool CheckAllowsLeaving(FormField& field, const std::string& copy, int& redraw) {
  if (!field.checkRoutine)
    return true;
  int askedRedraw = 0;
  const int agrees = field.checkRoutine(field, copy.c_str(), askedRedraw, 0);
  if (askedRedraw != 0)
    redraw = 1;
  return agrees != 0;
}

const AllowedCharacters& NothingAllowed() {
  static const AllowedCharacters nothing;
  return nothing;
}

}  // namespace

int EditTextField(FormField& field, int action, int& redraw, int& changed) {
  if (field.data == nullptr)
    return kKeyNothing;
  const auto* allowed = static_cast<const AllowedCharacters*>(field.aux);
  const bool keepsText = action == kActionEnter || action == kActionF3;
  LineEditor editor(static_cast<const char*>(field.data), field.width,
                    allowed != nullptr ? *allowed : NothingAllowed(),
                    keepsText ? LineEditor::Start::kWithText : LineEditor::Start::kEmpty,
                    CharByteCount);
  HelpContextScope help(forms_internal::HelpContextFor(&field, kHelpTextField));
  for (;;) {
    ShowEditedCopy(field, editor);
    int key = 0;
    const std::optional<LineEditor::Outcome> outcome =
        forms_internal::NextEditorOutcome(editor, key);
    if (!outcome)
      continue;  // a lost keyboard: the next read ends the program
    switch (*outcome) {
      case LineEditor::Outcome::kEdited:
      case LineEditor::Outcome::kIgnored:
        break;
      case LineEditor::Outcome::kBeep:
        Beep();
        break;
      case LineEditor::Outcome::kAskRevert:
        if (forms_internal::AskBesideField(field, kMsgUndoField) == 1)
          editor.Revert();
        break;
      case LineEditor::Outcome::kEndQuiet:
        forms_internal::DrawField(field, true);
        return kKeyNothing;
      case LineEditor::Outcome::kEnd:
        if (!CheckAllowsLeaving(field, editor.text(), redraw))
          break;
        if (editor.changed()) {
          StoreCopy(field, editor.text());
          changed = 1;
        }
        forms_internal::DrawField(field, true);
        return key;
    }
  }
}

}  // namespace quentaro::toolkit
