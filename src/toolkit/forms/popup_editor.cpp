// RunPopup: the multi-line editor in a pop-up box.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "toolkit/forms/forms.h"
#include "toolkit/forms/forms_internal.h"
#include "toolkit/forms/multi_line_editor.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::toolkit {

namespace {

constexpr int kCouldNotRun = 2;

// The box's portal and the text cells inside it.
struct PopupBox {
  PortalPlace place;
  int rows = 0;
  int cols = 0;
};

// The box shows the text rows of the editor from its top row; the marked block in highlight.
void ShowText(const MultiLineEditor& editor, const PopupBox& box) {
  const auto rows = editor.Rows();
  const std::string& text = editor.text();
  for (int r = 0; r < box.rows; ++r) {
    FillArea({.row = r, .col = 0, .rows = 1, .cols = box.cols}, ' ', kAttrNormal);
    const auto index = static_cast<std::size_t>(editor.topRow() + r);
    if (index >= rows.size())
      continue;
    const MultiLineEditor::Row& row = rows[index];
    WriteText(r, 0, text.c_str() + row.start, static_cast<int>(row.length));
    const std::size_t from = std::max(editor.blockBegin(), row.start);
    const std::size_t to = std::min(editor.blockEnd(), row.start + row.length);
    if (from < to) {
      PaintArea({.row = r,
                 .col = static_cast<int>(from - row.start),
                 .rows = 1,
                 .cols = static_cast<int>(to - from)},
                kAttrHighlight);
    }
  }
  SetPortalCursor(editor.cursorRow() - editor.topRow(), editor.cursorCol());
}

void WriteBack(const std::string& text, char* buffer, int size) {
  // The editor holds at most size - 1 characters, so the text always ends in a zero.
  std::memset(buffer, 0, static_cast<std::size_t>(size));
  std::copy_n(text.data(), std::min(text.size(), static_cast<std::size_t>(size - 1)), buffer);
}

// One run of the editor on buffer: 1 when the text was written back, 0 when not.
int EditInBox(char* buffer, int size, const PopupBox& box) {
  MultiLineEditor editor(std::string(buffer), static_cast<std::size_t>(size - 1), box.cols,
                         box.rows, CharByteCount);
  for (;;) {
    ShowText(editor, box);
    int key = 0;
    const std::optional<MultiLineEditor::Outcome> outcome =
        forms_internal::NextEditorOutcome(editor, key);
    if (!outcome)
      continue;  // a lost keyboard: the next read ends the program
    switch (*outcome) {
      case MultiLineEditor::Outcome::kEdited:
      case MultiLineEditor::Outcome::kIgnored:
        break;
      case MultiLineEditor::Outcome::kBeep:
        Beep();
        break;
      case MultiLineEditor::Outcome::kFull:
        ShowToolkitMessage(kMsgTextFull);
        break;
      case MultiLineEditor::Outcome::kNoBlock:
        ShowToolkitMessage(kMsgNoBlock);
        break;
      case MultiLineEditor::Outcome::kBlockTooLong:
        ShowToolkitMessage(kMsgBlockImpossible);
        break;
      case MultiLineEditor::Outcome::kAccept:
        if (!editor.changed())
          return 0;
        WriteBack(editor.text(), buffer, size);
        return 1;
      case MultiLineEditor::Outcome::kLeave: {
        if (!editor.changed())
          return 0;
        const int answer = AskYesNo(kMsgKeepChanges, box.place.top + box.place.height / 2,
                                    box.place.left + box.place.width / 2, 1);
        if (answer == 1) {
          WriteBack(editor.text(), buffer, size);
          return 1;
        }
        if (answer == 0)
          return 0;
        break;  // Escape in the question: back to the text
      }
    }
  }
}

// Whether buffer holds a terminated text of at most size - 1 characters.
bool TextFits(const char* buffer, int size) {
  return buffer != nullptr && size > 0 &&
         std::memchr(buffer, '\0', static_cast<std::size_t>(size)) != nullptr;
}

}  // namespace

int RunPopup(int row, int col, int rows, int cols, int titleMsg, char* buffer, int size,
             const PopupRoutine& routine) {
  HideBusyBox();
  if (!TextFits(buffer, size)) {
    ShowToolkitMessage(kMsgTextTooLong);
    return kCouldNotRun;
  }
  const char* title = titleMsg != -1 ? ToolkitText(titleMsg) : nullptr;
  PopupBox box;
  box.rows = std::max(rows, 1);
  box.cols = std::max(cols, 1);
  if (title != nullptr && static_cast<int>(std::strlen(title)) > box.cols - 2) {
    box.cols = static_cast<int>(std::strlen(title)) + 2;
  }
  box.place.width = box.cols + 2;
  box.place.height = box.rows + (title != nullptr ? 4 : 2);
  if (!PlaceBox(box.place.height, box.place.width, row, col, box.place.top, box.place.left)) {
    ShowToolkitError(kErrPlacement);
    return kCouldNotRun;
  }
  const int portal = OpenPortal(box.place, {.title = title, .cursorShown = true});
  if (portal < 0) {
    ShowToolkitError(kErrPortal, portal);
    return kCouldNotRun;
  }
  UsePortal(portal);
  ExplodePortal(' ', kAttrFrame);
  ClearPortal();
  HelpContextScope help(kHelpPopupEditor);
  int result = EditInBox(buffer, size, box);
  while (routine) {
    result = routine(result);
    if (result != -1)
      break;
    result = EditInBox(buffer, size, box);
  }
  ClosePortal(portal);
  return result;
}

}  // namespace quentaro::toolkit
