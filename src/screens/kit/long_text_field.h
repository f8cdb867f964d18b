#pragma once
// The long-text field: a form field for a text too long for one screen line.
//
// The form shows the first characters of the text; Enter on the field opens the toolkit's pop-up
// multi-line editor on the whole text. The detailed data element form, the self-defining text
// and the X'FE' block editors use it. An editor that offers one:
//
//   char text[133] = {};        // the text being edited, owned by the editor
//   char display[80] = {};      // what the field shows, owned by the editor
//   LongTextDescriptor descriptor{top + 8, left + 32, 4, 45, 42, text, sizeof text, 44};
//   CopyLongTextStart(display, text, descriptor.displayWidth);
//   AppendLongTextField(7, 0, display, descriptor);
//   ... RunForm ...               // text now holds what the operator accepted in the pop-up
//
// The descriptor, the text and the display buffer must outlive the form's run; the field only
// points to them. Everything here runs on the toolkit's single thread.

#include "toolkit/forms/forms.h"

namespace quentaro::screens::kit {

// What a long-text field carries as its auxiliary data.
struct LongTextDescriptor {
  int popupRow = 0;  // centre of the pop-up editor on the screen
  int popupCol = 0;
  int rows = 0;  // text rows and columns of the pop-up editor
  int cols = 0;
  int titleMsg = -1;       // title of the pop-up, -1 none
  char* buffer = nullptr;  // the text being edited (owned by the form's editor)
  // Capacity of buffer, terminator included: the pop-up leaves at most bufferSize - 1
  // characters in it.
  int bufferSize = 0;
  int displayWidth = 0;  // characters the form field shows
};

// While nonzero, every long-text field refuses to open its pop-up editor: selecting it consumes
// one key and changes nothing. The X'FE' block editor sets it for an entry whose data lies in
// its subfields.
extern int LongTextLocked;

// The edit routine of a long-text field (action is always Enter, the only key these fields
// take). Runs the pop-up editor on the descriptor's buffer and redraws the field in place.
//   - Returns 7 (on to the next field) after the pop-up ran; then changed is 1 (so the form ends
//     with result 1 and its values are checked and stored) and redraw 0.
//   - Returns 127 (nothing further), leaving both words alone, when LongTextLocked is set (one
//     key read and dropped) or when the pop-up could not be shown (the toolkit said why).
// Line breaks typed in the pop-up become blanks in the buffer itself, but only when the operator
// changed the text: a text read from a file may hold line feeds, and opening the pop-up without
// a change leaves its bytes as they are. The one-line display shows every line break as a blank.
// The field's data (its display buffer) is rewritten with what the field now shows, so a later
// redraw of the form shows the same.
int LongTextFieldAction(toolkit::FormField& field, int action, int& redraw, int& changed);

// Appends a long-text field at (row, col) of the form being built: as wide as the descriptor's
// displayWidth, showing display (which holds at least displayWidth + 1 bytes), taking Enter
// only. Returns the field, or null when it could not be made (the toolkit said why).
toolkit::FormField* AppendLongTextField(int row, int col, char* display,
                                        LongTextDescriptor& descriptor);

// Fills display with the start of text as a long-text field first shows it: at most maxChars
// characters, stopping before the first zero byte, carriage return or line feed, terminated.
// display holds at least maxChars + 1 bytes.
void CopyLongTextStart(char* display, const char* text, int maxChars);

}  // namespace quentaro::screens::kit
