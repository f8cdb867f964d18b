// The long-text field and its edit routine.
#include "screens/kit/long_text_field.h"

#include <cstring>
#include <vector>

#include "frame/common_screen.h"
#include "frame/text_checks.h"
#include "screens/kit/vocabulary.h"
#include "toolkit/core/portals.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/core/scopes.h"

namespace quentaro::screens::kit {

int LongTextLocked = 0;

namespace {

// RunPopup's result when the box could not be shown (the toolkit has said why).
constexpr int kPopupCouldNotRun = 2;
constexpr int kPopupTextChanged = 1;

bool IsLineBreak(char ch) { return ch == '\r' || ch == '\n'; }

// The keys of the pop-up editor: Escape, F10 to keep the text, F1 and the cursor keys. The
// form's own keys (PgUp for the previous element, say) do other things in the editor.
constexpr int kPopupKeyHelp =
    frame::kKeyHelpEscape | frame::kKeyHelpF10Keep | frame::kKeyHelpF1 | frame::kKeyHelpArrows;

// Shows the pop-up editor's keys on the key-help line and puts the form's back however the
// routine ends.
class PopupKeyHelp {
 public:
  PopupKeyHelp() : formKeys_(frame::CurrentKeyHelp()) { frame::ShowKeyHelp(kPopupKeyHelp); }
  ~PopupKeyHelp() { frame::ShowKeyHelp(formKeys_); }
  PopupKeyHelp(const PopupKeyHelp&) = delete;
  PopupKeyHelp& operator=(const PopupKeyHelp&) = delete;

 private:
  int formKeys_;
};

// Writes what the field shows into its display buffer and onto the form's portal at once: the
// form repaints the field from the display buffer, so both must agree.
void RedrawInPlace(toolkit::FormField& field, const LongTextDescriptor& descriptor) {
  auto* display = static_cast<char*>(field.data);
  if (display == nullptr)
    return;
  CopyLongTextStart(display, descriptor.buffer, descriptor.displayWidth);
  const std::vector<char> blanks(static_cast<std::size_t>(descriptor.displayWidth) + 1, ' ');
  toolkit::WriteText(field.row, field.col, blanks.data(), descriptor.displayWidth);
  toolkit::WriteText(field.row, field.col, display, descriptor.displayWidth);
  toolkit::RefreshPortal();
}

}  // namespace

void CopyLongTextStart(char* display, const char* text, int maxChars) {
  int out = 0;
  for (int chars = 0; text != nullptr && text[out] != '\0' && chars < maxChars; ++chars) {
    const int bytes = toolkit::CharByteCount(static_cast<std::uint8_t>(text[out]));
    if (bytes == 2 && text[out + 1] != '\0') {
      display[out] = text[out];
      display[out + 1] = text[out + 1];
      out += 2;
      continue;
    }
    display[out] = IsLineBreak(text[out]) ? ' ' : text[out];
    ++out;
  }
  display[out] = '\0';
}

int LongTextFieldAction(toolkit::FormField& field, int action, int& redraw, int& changed) {
  auto* descriptor = static_cast<LongTextDescriptor*>(field.aux);
  if (descriptor == nullptr || descriptor->buffer == nullptr)
    return toolkit::kKeyNothing;
  if (LongTextLocked != 0) {
    // The key that selected the field is dropped. A typed character waits in the key queue for
    // this routine; Enter does not, and reading a key for it would swallow the operator's next.
    if (action == toolkit::kActionCharacter) {
      int ignored = 0;
      toolkit::ReadKey(ignored);
    }
    return toolkit::kKeyNothing;
  }
  int result = 0;
  {
    const PopupKeyHelp popupKeys;
    // The pop-up runs over the form: the form's item list and portal come back however it ends.
    const toolkit::SavedItemListScope savedList;
    const toolkit::PortalScope formPortal;
    result = toolkit::RunPopup(descriptor->popupRow, descriptor->popupCol, descriptor->rows,
                               descriptor->cols, descriptor->titleMsg, descriptor->buffer,
                               descriptor->bufferSize);
  }
  if (result == kPopupCouldNotRun)
    return toolkit::kKeyNothing;
  if (result == kPopupTextChanged) {
    frame::StripLineBreaks(descriptor->buffer, frame::kLineBreaksToBlanks);
  }
  RedrawInPlace(field, *descriptor);
  changed = 1;
  redraw = 0;
  return toolkit::kKeyEnter;
}

toolkit::FormField* AppendLongTextField(int row, int col, char* display,
                                        LongTextDescriptor& descriptor) {
  return toolkit::AppendFormField({.row = row,
                                   .col = col,
                                   .width = descriptor.displayWidth,
                                   .displayRoutine = toolkit::StandardTextDisplay,
                                   .editRoutine = LongTextFieldAction,
                                   .data = display,
                                   .aux = &descriptor,
                                   .flags = kPlainFieldFlags,
                                   .keyActions = toolkit::kActionEnter,
                                   .pointerHint1 = 0,
                                   .pointerHint2 = 0});
}

}  // namespace quentaro::screens::kit
