#pragma once
// The screen services every screen of the program shares: the screen geometry, the three common
// windows (the header line, the key-help line and the input-error box), the error box and the
// Yes/No confirmation.
//
// Every text comes from the message files by number (toolkit::ToolkitText, so a test that gives
// the toolkit its own lookup gives these services the same texts). Every service that draws
// leaves the screen as it found it: it saves the toolkit's item list, remembers the current
// portal, selects its colour scheme, and at the end restores the scheme, makes the remembered
// portal current again and restores the item list.
//
// All of this runs between ToolkitInit and ToolkitEnd; outside that span the drawing services do
// nothing and the dialogs answer as declined.

#include <string>

#include "store/alert_model.h"

namespace quentaro::frame {

// The text of message msg as the toolkit looks it up (never null; "" for a message the files do
// not hold), and its length in bytes.
const char* Text(int msg);
int TextLength(int msg);

// ---------------------------------------------------------------------------------------------
// Screen geometry, set by StartCommonScreen and again whenever the terminal takes another size
// (the frame's windows then follow the new size at once; screens opened later use it).

extern int screenRows;
extern int screenCols;
// The centre of every pop-up menu of the program: screenRows / 2 + 3, screenCols / 2.
extern int menuRow;
extern int menuCol;

// Takes the screen size from the toolkit (GetScreenSize) and computes menuRow and menuCol, and
// follows every later change of the size (toolkit::SetResizeHandler). Also forgets the common
// windows of an earlier toolkit run (their portals went with it), so that
// each run opens its own. Call it right after ToolkitInit (the program's start-up does; a test
// that starts the toolkit itself does too).
void StartCommonScreen();

// Closes the key-help line, the header line and the input-error box, each only if it is open.
void CloseCommonWindows();

// ---------------------------------------------------------------------------------------------
// The header line: a framed window of four rows at screen row 3, full width. Row 0 shows the file
// name after message 19 and, from column 45, the context title; row 1 the current definition's
// names, each after its label. Opened by the first service that draws into it, kept open
// afterwards.

// Blanks rows 0 and 1, writes message 19 at column 1 and text from column len(19) + 2.
void ShowFileLine(const char* text);

// "Name 1: <name1>  Name 2: <name2>" with the texts of messages 27 and 29: the names of a
// definition told apart wherever they are shown together (the header line, the subject of the
// duplicate-names error).
std::string DefinitionLineText(const char* name1, const char* name2);

// Blanks row 1 from column 1 to the end and writes there the entry's DefinitionLineText, cut to
// the header line's width.
void ShowDefinitionLine(const store::AlertEntry& entry);

// Blanks row 1 from column 1 to the end.
void ClearDefinitionLine();

// Blanks row 0, columns 45 to 74, and writes message msg there, cut to 30 characters.
void ShowContextTitle(int msg);
void ClearContextTitle();

// ---------------------------------------------------------------------------------------------
// The key-help line: the bottom row of the screen, message 97 at column 1 and then the message of
// each flag set, in the order of this enumeration's comments, one blank apart.

enum KeyHelpFlag : int {
  kKeyHelpEscape = 0x001,     // 98, first
  kKeyHelpEnter = 0x008,      // 99, second
  kKeyHelpInsert = 0x002,     // 100
  kKeyHelpDelete = 0x004,     // 101
  kKeyHelpPrevious = 0x010,   // 102 (PgUp pages to the previous entry)
  kKeyHelpNext = 0x020,       // 103
  kKeyHelpTop = 0x100,        // 104 (PgUp to the first field)
  kKeyHelpBottom = 0x200,     // 105
  kKeyHelpF1 = 0x040,         // 106
  kKeyHelpArrows = 0x080,     // 107
  kKeyHelpF10 = 0x400,        // 187: F10 deletes the definition
  kKeyHelpF10Report = 0x800,  // msg::kKeyReportWithDescriptions: F10 writes the report with the
                              // descriptions of the coded values
  kKeyHelpF10Keep = 0x1000,   // msg::kKeyKeepText: F10 keeps the text of the pop-up editor
  kKeyHelpF3Find = 0x2000,    // msg::kKeyFind: F3 finds a definition by a piece of its names
  kKeyHelpF4Copy = 0x4000,    // msg::kKeyCopy: F4 copies the definition under the bar; last
};

// The flag sets of the frame's own screens.
// Menus and forms.
inline constexpr int kKeyHelpMenus = kKeyHelpEscape | kKeyHelpEnter | kKeyHelpF1 | kKeyHelpArrows;
// The alert list: the menus' keys, Ins, Del, PgUp and PgDn.
inline constexpr int kKeyHelpAlertList =
    kKeyHelpMenus | kKeyHelpInsert | kKeyHelpDelete | kKeyHelpPrevious | kKeyHelpNext;
// The file-name forms.
inline constexpr int kKeyHelpNameForm = kKeyHelpEscape | kKeyHelpEnter;
// The alert list with its find and copy keys: PgUp and PgDn page the list and need no entry, so
// the line has room for F3 and F4 in its 80 columns.
inline constexpr int kKeyHelpAlertListKeys =
    (kKeyHelpAlertList & ~(kKeyHelpPrevious | kKeyHelpNext)) | kKeyHelpF3Find | kKeyHelpF4Copy;
// The report question: the menus' keys and F10 for the report with descriptions.
inline constexpr int kKeyHelpReportQuestion = kKeyHelpMenus | kKeyHelpF10Report;

// Redraws the key-help line for the flags (opening it on first use).
void ShowKeyHelp(int flags);
// The flags the key-help line shows now, so that a screen drawn over another can put them back.
int CurrentKeyHelp();

// ---------------------------------------------------------------------------------------------
// Dialogs.

// A modal box titled title, showing text and, two rows below, message 92; waits for one key and
// closes. Drawn in colour scheme 3 at row 10, centred on menuCol. When the window cannot be
// opened nothing is shown and no key is read. Null texts count as empty.
void ShowErrorBox(const char* text, const char* title);
// The same with the texts of two messages.
void ShowErrorBox(int textMsg, int titleMsg);

// A Yes/No menu titled by message titleMsg at (menuRow, menuCol): message 235 (No) first and
// current, then message 234 (Yes). Shows the key-help line for menus first. Returns 1 only for
// Yes; 0 for No, Escape, or a menu that cannot be shown.
int ConfirmPrompt(int titleMsg);

// Shows the input-error box on the two rows between the title line and the header line (where no
// screen has a field or a list, on every screen size) and leaves it open without waiting for a
// key: message 57 and line1 ("Input error: Name 2") on its first row, line2 (null: none) under
// them, each cut to the box's width; while it is open, pop-ups keep clear of those rows. The box
// is as wide as the longer of its two lines (at most 78) plus 2. A later call while the box is
// open redraws it, widened when its texts need more room.
void ShowInputError(const char* line1, const char* line2);

// Closes the input-error box if it is open (editors call it when the next attempt succeeds or
// the form is left).
void CloseInputError();

// Whether the input-error box is open (for tests and the editors' own bookkeeping).
bool InputErrorShown();

}  // namespace quentaro::frame
