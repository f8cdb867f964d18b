#pragma once
// Portals: the windows of the toolkit.
//
// A portal is a rectangle of the screen with an optional frame and title and a buffer of
// character cells of its own (its virtual size may exceed the visible inner area, which then
// shows a part of it from the view offset on). A direct portal has no buffer: its output goes
// straight to the screen cells of its inner area. At most 50 portals are open at a time; a
// portal is named by its handle, the index 0 to 49 of its slot.
//
// Exactly one portal (or none) is current. WriteText, FillArea, PaintArea, ClearPortal,
// SetPortalCursor and RefreshPortal work on the current portal, in its buffer coordinates
// (row 0, column 0 = the first inner cell); with no current portal they do nothing. Writes
// outside the buffer (for a direct portal: outside the inner area) are dropped.
//
// Screens remember the current portal with GetCurrentPortal before they open their own and give
// it back with SelectPortal afterwards; portals are closed in the reverse order of opening, so
// that the cells a portal saved under it are right when they are restored.

#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/platform/display.h"

namespace quentaro::toolkit {

constexpr int kMaxPortals = 50;

// Frame styles, drawn as code page 437 box bytes.
enum FrameStyle : int {
  kNoFrame = 0,
  kSingleFrame = 1,
  kDoubleFrame = 2,
};

// Attribute indexes of a colour scheme (colour_schemes.h).
enum AttributeIndex : int {
  kAttrNormal = 0,     // text, and a frame shown inactive
  kAttrFrame = 1,      // an active frame and title
  kAttrHighlight = 2,  // the bar of a list, the current field, error texts
  kAttrFrame3 = 3,
  kAttrFrame4 = 4,
  kAttrMarked = 5,  // the bar on a marked list item
};

// One open portal, as OpenPortal set it up. Read it through FindPortal; change it only through
// the operations below.
struct Portal {
  int top = 0;
  int left = 0;
  int height = 0;
  int width = 0;
  int virtualRows = 0;
  int virtualCols = 0;
  bool saveUnder = false;
  std::string title;  // empty: none
  int titleAttr = kAttrFrame;
  int border = kNoFrame;
  int borderAttr = kAttrFrame;
  bool cursorShown = false;
  bool direct = false;
  int scheme = 0;  // the colour scheme in force when the portal was opened
  // The inner area in screen coordinates: first row = top + (1 if framed) + (2 if titled);
  // first column = left + (1 if framed); height - 2 x (1 if framed) - 2 x (1 if titled) rows;
  // width - 2 x (1 if framed) columns (never negative).
  int innerTop = 0;
  int innerLeft = 0;
  int innerHeight = 0;
  int innerWidth = 0;
  int viewRow = 0;  // first buffer row and column shown in the inner area
  int viewCol = 0;
  int cursorRow = 0;  // cursor position in the buffer
  int cursorCol = 0;
  bool active = true;              // how the frame and title were drawn last
  bool followsScreen = false;      // moves with the screen's edges: not counted in ScreenSizeNeeded
  std::unique_ptr<Cell[]> buffer;  // virtualRows x virtualCols cells; none when direct
  std::unique_ptr<Cell[]> saved;   // the screen cells under the portal; none without saveUnder
};

// Where a portal stands: its outer rectangle on the screen, and the size of its buffer (0: the
// inner size).
struct PortalPlace {
  int top = 0;
  int left = 0;
  int height = 0;
  int width = 0;
  int virtualRows = 0;
  int virtualCols = 0;
};

// A portal's outer rectangle on the screen.
struct PortalBox {
  int top = 0;
  int left = 0;
  int height = 0;
  int width = 0;
};

// The place of a portal whose buffer is as large as its whole box, frame included: the forms
// and windows of the program are opened so.
constexpr PortalPlace FullBufferPlace(const PortalBox& box) {
  return {.top = box.top,
          .left = box.left,
          .height = box.height,
          .width = box.width,
          .virtualRows = box.height,
          .virtualCols = box.width};
}

// How a portal looks. The defaults are the usual pop-up box: it saves the cells under it, has a
// double frame and no title, and writes straight to the screen.
struct PortalLook {
  bool saveUnder = true;
  const char* title = nullptr;  // null or empty: no title
  int titleAttr = kAttrFrame;
  int border = kDoubleFrame;
  int borderAttr = kAttrFrame;
  bool cursorShown = false;
  bool direct = true;
};

// Opens a portal and draws it: frame and title (as active), the inner area blank in attribute
// index 0. Sizes are taken as bytes (0 to 255). The buffer is filled with blanks in attribute 0.
// The portal is not made current. Returns the handle 0 to 49, -1 when all 50 slots are in use, -2
// when memory runs out (or the toolkit is not running); on failure nothing on the screen changes.
int OpenPortal(const PortalPlace& place, const PortalLook& look = {});

// Makes portal h current (h = -1: none) and places the hardware cursor (shown at the portal's
// cursor when the portal shows it, else hidden). The frame is not redrawn. Unknown handles are
// ignored.
void UsePortal(int h);

// The current handle (-1 for none). Redraws that portal's frame and title as inactive
// (attribute indexes 1, 3 and 4 become 0, and 5 becomes 2).
int GetCurrentPortal();

// Makes h current again and redraws its frame and title as active (h = -1 or unknown: nothing).
void SelectPortal(int h);

// Releases portal h and, when it saved the cells under it, restores them. When h was current,
// no portal is current afterwards. Unknown handles are ignored.
void ClosePortal(int h);

// Brings the current portal's buffer to the screen: the view offset moves just enough to show
// the cursor, the visible part is copied into the inner area, and the hardware cursor is shown at
// the cursor when the portal shows it, else hidden. For a direct portal only the cursor is placed.
void RefreshPortal();

// Fills the current portal's whole buffer (a direct portal: its inner area) with blanks in
// attribute 0.
void ClearPortal();

// Writes up to len characters of text (it stops early at the text's terminating zero) from
// (row, col) on, leaving the attributes as they are. A double-byte character takes two cells.
void WriteText(int row, int col, const char* text, int len);

// A block of cells of the current portal: rows x cols cells from (row, col).
struct CellArea {
  int row = 0;
  int col = 0;
  int rows = 1;
  int cols = 0;
};

// Fills the area with ch in the attribute of index attr of the portal's colour scheme (an index
// outside 0 to 5: index 0).
void FillArea(const CellArea& area, std::uint8_t ch, int attr);

// Sets the attribute of the area's cells to index attr, leaving the characters.
void PaintArea(const CellArea& area, int attr);

// Moves the current portal's cursor (buffer coordinates); shown at the next RefreshPortal.
void SetPortalCursor(int row, int col);

// Draws the opening effect of the current portal. This toolkit opens portals at once: the
// effect has no steps, so it draws nothing and never delays.
void ExplodePortal(std::uint8_t ch, int attr);

// The portal of handle h, or null when no such portal is open.
const Portal* FindPortal(int h);

// Moves portal h to (top, left) with the outer size height x width and draws it there: the cells
// of its old place get back what was under it (when it saved them), those of the new place are
// saved (likewise), and what it showed stays where it still fits (a buffered portal keeps its
// buffer, grown or cut to the new inner size when it had the inner size; a direct one takes the
// cells of its old inner area along). Returns false (nothing changed) for no such portal or no
// memory.
bool MovePortal(int h, int top, int left, int height, int width);

// Marks portal h as one that follows the screen's edges (the program's frame along the top and
// bottom of the screen): the screen may shrink below it, and its owner moves it.
void SetPortalFollowsScreen(int h);

// How many portals are open.
int OpenPortalCount();

}  // namespace quentaro::toolkit
