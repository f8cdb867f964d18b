// Portals: opening, drawing, output and closing.
#include "toolkit/core/portals.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "toolkit/core/colour_schemes.h"
#include "toolkit/core/string_steps.h"
#include "toolkit/core/toolkit_state.h"

namespace quentaro::toolkit {

namespace {

using detail::State;

// One set of box bytes: the corners, the two straight edges, and the tees that join the line under
// a title to the side edges. The two constants below fill it by position, so the member order must
// not change alone.
struct FrameBytes {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical, teeLeft, teeRight;
};

// Code page 437 box-drawing bytes; the backend shows them as lines.
constexpr FrameBytes kSingleLines{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4};
constexpr FrameBytes kDoubleLines{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9};

// Everything but kDoubleFrame yields the single lines, kNoFrame included, so the caller decides
// whether an outline is drawn at all.
const FrameBytes& FrameOf(int border) {
  return border == kDoubleFrame ? kDoubleLines : kSingleLines;
}

// Clamps instead of wrapping: -5 becomes 0 and 300 becomes 255. With both sides held to 255, a
// product such as height x width stays at or below 65025.
int AsByte(int value) { return std::clamp(value, 0, 255); }

// There is no upper bound check here, so currentPortal must hold -1 or a slot index; UsePortal and
// SelectPortal store only handles that PortalAt found open.
Portal* Current() {
  const int h = State().currentPortal;
  return h >= 0 ? State().portals[static_cast<std::size_t>(h)].get() : nullptr;
}

// Null stands both for a handle out of range and for an empty slot. The slot keeps ownership, so
// the pointer must not be used after the portal is closed.
Portal* PortalAt(int h) {
  if (h < 0 || h >= kMaxPortals)
    return nullptr;
  return State().portals[static_cast<std::size_t>(h)].get();
}

// An inactive frame shows its attribute indexes 1, 3 and 4 as 0, and 5 as 2.
int ShownIndex(int attr, bool active) {
  if (active)
    return attr;
  if (attr == kAttrFrame || attr == kAttrFrame3 || attr == kAttrFrame4)
    return kAttrNormal;
  if (attr == kAttrMarked)
    return kAttrHighlight;
  return attr;
}

void PutScreenCell(int row, int col, std::uint8_t ch, std::uint8_t attr) {
  State().display->SetCell(row, col, Cell{ch, attr});
}

void DrawOutline(const Portal& p, std::uint8_t attr) {
  const FrameBytes& f = FrameOf(p.border);
  const int bottom = p.top + p.height - 1;
  const int right = p.left + p.width - 1;
  // The edges stop short of the corners, which are written separately below. With left 10 and
  // width 5, right is 14 and the horizontal bytes fill columns 11 to 13.
  for (int col = p.left + 1; col < right; ++col) {
    PutScreenCell(p.top, col, f.horizontal, attr);
    PutScreenCell(bottom, col, f.horizontal, attr);
  }
  for (int row = p.top + 1; row < bottom; ++row) {
    PutScreenCell(row, p.left, f.vertical, attr);
    PutScreenCell(row, right, f.vertical, attr);
  }
  PutScreenCell(p.top, p.left, f.topLeft, attr);
  PutScreenCell(p.top, right, f.topRight, attr);
  PutScreenCell(bottom, p.left, f.bottomLeft, attr);
  PutScreenCell(bottom, right, f.bottomRight, attr);
}

// The title row (centred title on blanks) and the line under it.
void DrawTitle(const Portal& p, std::uint8_t titleAttr, std::uint8_t lineAttr) {
  const bool framed = p.border != kNoFrame;
  const int row = p.top + (framed ? 1 : 0);
  const int first = p.left + (framed ? 1 : 0);
  const int columns = std::max(0, p.width - (framed ? 2 : 0));
  for (int col = 0; col < columns; ++col)
    PutScreenCell(row, first + col, ' ', titleAttr);
  // A title too long for the row loses its end. An odd spare blank goes to the right: in 18
  // columns a title of 5 starts after (18 - 5) / 2 = 6 blanks and leaves 7 behind it.
  const int length = std::min(static_cast<int>(p.title.size()), columns);
  const int start = first + (columns - length) / 2;
  for (int i = 0; i < length; ++i) {
    PutScreenCell(row, start + i, static_cast<std::uint8_t>(p.title[static_cast<std::size_t>(i)]),
                  titleAttr);
  }
  // A portal without a frame still gets a line under its title, taken from the single set; it has
  // no side edges, so the tees are left out.
  const FrameBytes& f = FrameOf(framed ? p.border : kSingleFrame);
  for (int col = 0; col < columns; ++col)
    PutScreenCell(row + 1, first + col, f.horizontal, lineAttr);
  if (framed) {
    PutScreenCell(row + 1, p.left, f.teeLeft, lineAttr);
    PutScreenCell(row + 1, p.left + p.width - 1, f.teeRight, lineAttr);
  }
}

// Remembers the active state even for an empty rectangle, because MovePortal redraws with whatever
// was stored last. The outline is drawn before the title, since the title's tees replace two cells
// of the vertical edges.
void DrawFrameAndTitle(Portal& p, bool active) {
  p.active = active;
  if (p.width <= 0 || p.height <= 0)
    return;
  const std::uint8_t border = detail::PortalAttribute(p, ShownIndex(p.borderAttr, active));
  if (p.border != kNoFrame && p.width >= 2 && p.height >= 2)
    DrawOutline(p, border);
  if (!p.title.empty()) {
    DrawTitle(p, detail::PortalAttribute(p, ShownIndex(p.titleAttr, active)), border);
  }
}

// Derives the inner area from place, border and title alone, so it must run again whenever one of
// them changes. A framed, titled portal at row 5, column 10, 10 rows by 30 columns, gets an inner
// area from row 8, column 11, of 6 rows by 28 columns.
void ComputeInnerArea(Portal& p) {
  const int framed = p.border != kNoFrame ? 1 : 0;
  const int titled = p.title.empty() ? 0 : 1;
  p.innerTop = p.top + framed + 2 * titled;
  p.innerLeft = p.left + framed;
  p.innerHeight = std::max(0, p.height - 2 * framed - 2 * titled);
  p.innerWidth = std::max(0, p.width - 2 * framed);
}

Cell BlankCell(const Portal& p) { return Cell{' ', detail::PortalAttribute(p, kAttrNormal)}; }

bool InsideBuffer(const Portal& p, int row, int col) {
  return row >= 0 && col >= 0 && row < p.virtualRows && col < p.virtualCols;
}

bool InsideInner(const Portal& p, int row, int col) {
  return row >= 0 && col >= 0 && row < p.innerHeight && col < p.innerWidth;
}

// The cell at buffer position (row, col) of the current portal, or null outside it. A direct
// portal's cells are the screen's, written through SetCell.
Cell* BufferCell(Portal& p, int row, int col) {
  if (!InsideBuffer(p, row, col))
    return nullptr;
  // Cells lie row by row, so with 40 virtual columns position (2, 5) is element 85. The check
  // above is what keeps a column past the end from landing in the next row.
  return &p.buffer[static_cast<std::size_t>(row * p.virtualCols + col)];
}

// Changes one cell of the current portal by edit(cell).
template <class Edit>
void EditCell(Portal& p, int row, int col, Edit edit) {
  // A direct portal has only the screen as its store, so the cell is read, edited and written
  // back; an edit of the character alone thereby keeps the attribute. For a buffered portal the
  // change stays unseen until the buffer is shown.
  if (p.direct) {
    if (!InsideInner(p, row, col))
      return;
    Display& display = *State().display;
    Cell cell = display.cell(p.innerTop + row, p.innerLeft + col);
    edit(cell);
    display.SetCell(p.innerTop + row, p.innerLeft + col, cell);
    return;
  }
  if (Cell* cell = BufferCell(p, row, col))
    edit(*cell);
}

// Needs a buffer, so callers use it for portals that are not direct. Where the inner area reaches
// beyond a smaller buffer, blanks are shown instead of reading past its end.
void ShowInnerFromBuffer(const Portal& p) {
  Display& display = *State().display;
  for (int row = 0; row < p.innerHeight; ++row) {
    for (int col = 0; col < p.innerWidth; ++col) {
      const int bufferRow = p.viewRow + row;
      const int bufferCol = p.viewCol + col;
      const Cell cell =
          InsideBuffer(p, bufferRow, bufferCol)
              ? p.buffer[static_cast<std::size_t>(bufferRow * p.virtualCols + bufferCol)]
              : BlankCell(p);
      display.SetCell(p.innerTop + row, p.innerLeft + col, cell);
    }
  }
}

void BlankInner(const Portal& p) {
  for (int row = 0; row < p.innerHeight; ++row) {
    for (int col = 0; col < p.innerWidth; ++col) {
      State().display->SetCell(p.innerTop + row, p.innerLeft + col, BlankCell(p));
    }
  }
}

void PlaceCursor(const Portal* p) {
  Display& display = *State().display;
  if (p == nullptr) {
    display.SetCursor(0, 0, false);
    return;
  }
  // Buffer coordinates become inner ones by taking off the view offset, which a direct portal does
  // not use. Cursor row 12 with view row 10 and inner top 3 lands on screen row 5. A cursor
  // outside the inner area is hidden, not moved to its edge.
  const int row = p->cursorRow - (p->direct ? 0 : p->viewRow);
  const int col = p->cursorCol - (p->direct ? 0 : p->viewCol);
  const bool visible = p->cursorShown && InsideInner(*p, row, col);
  display.SetCursor(p->innerTop + row, p->innerLeft + col, visible);
}

// Moves the view offset just enough that the cursor is inside the inner area.
void FollowCursor(Portal& p) {
  if (p.cursorRow < p.viewRow)
    p.viewRow = p.cursorRow;
  // The view moves by the least amount: with 10 inner rows, view row 0 and cursor row 14, it
  // becomes 5, and rows 5 to 14 are shown.
  if (p.innerHeight > 0 && p.cursorRow >= p.viewRow + p.innerHeight) {
    p.viewRow = p.cursorRow - p.innerHeight + 1;
  }
  if (p.cursorCol < p.viewCol)
    p.viewCol = p.cursorCol;
  if (p.innerWidth > 0 && p.cursorCol >= p.viewCol + p.innerWidth) {
    p.viewCol = p.cursorCol - p.innerWidth + 1;
  }
  // Keeps the view from running past the buffer: 30 rows in an inner area of 10 allow at most view
  // row 20, and a buffer smaller than the inner area stays at 0. A cursor set beyond the buffer
  // can then remain out of view, where PlaceCursor hides it.
  p.viewRow = std::clamp(p.viewRow, 0, std::max(0, p.virtualRows - p.innerHeight));
  p.viewCol = std::clamp(p.viewCol, 0, std::max(0, p.virtualCols - p.innerWidth));
}

// The lowest empty slot is taken first, so a closed handle is soon given out again and must not be
// kept by its former user.
int FreeSlot() {
  for (int h = 0; h < kMaxPortals; ++h) {
    if (!State().portals[static_cast<std::size_t>(h)])
      return h;
  }
  return -1;
}

// Copies the screen as it stands at this moment, so it must run before the portal draws itself,
// with room in saved for height x width cells.
void SaveCellsUnder(Portal& p) {
  const Display& display = *State().display;
  for (int row = 0; row < p.height; ++row) {
    for (int col = 0; col < p.width; ++col) {
      p.saved[static_cast<std::size_t>(row * p.width + col)] =
          display.cell(p.top + row, p.left + col);
    }
  }
}

// Works from the portal's present rectangle, which must still be the one SaveCellsUnder used;
// MovePortal therefore calls it before changing the place.
void RestoreCellsUnder(const Portal& p) {
  Display& display = *State().display;
  for (int row = 0; row < p.height; ++row) {
    for (int col = 0; col < p.width; ++col) {
      display.SetCell(p.top + row, p.left + col,
                      p.saved[static_cast<std::size_t>(row * p.width + col)]);
    }
  }
}

// The cells of p's inner area as they are on the screen, row by row.
std::vector<Cell> InnerCells(const Portal& p) {
  std::vector<Cell> cells;
  cells.reserve(static_cast<std::size_t>(p.innerHeight * p.innerWidth));
  for (int row = 0; row < p.innerHeight; ++row) {
    for (int col = 0; col < p.innerWidth; ++col) {
      cells.push_back(State().display->cell(p.innerTop + row, p.innerLeft + col));
    }
  }
  return cells;
}

// A buffer of rows x cols cells holding what fits of p's buffer, the rest blank.
std::unique_ptr<Cell[]> ResizedBuffer(const Portal& p, int rows, int cols) {
  const auto count = static_cast<std::size_t>(rows * cols);
  // Even an empty buffer gets one cell, so a null result has the single meaning that memory ran
  // out.
  std::unique_ptr<Cell[]> buffer(new (std::nothrow) Cell[count == 0 ? 1 : count]);
  if (!buffer)
    return buffer;
  std::fill_n(buffer.get(), count, BlankCell(p));
  for (int row = 0; row < std::min(rows, p.virtualRows); ++row) {
    for (int col = 0; col < std::min(cols, p.virtualCols); ++col) {
      // The two buffers have different row lengths, hence the two index formulas: going from 80 to
      // 60 columns, cell (1, 0) moves from element 80 to element 60.
      buffer[static_cast<std::size_t>(row * cols + col)] =
          p.buffer[static_cast<std::size_t>(row * p.virtualCols + col)];
    }
  }
  return buffer;
}

}  // namespace

namespace detail {

// Looks the index up in the scheme stored in the portal, so a scheme pushed later does not change
// the colours of a portal that is already open.
std::uint8_t PortalAttribute(const Portal& p, int attr) { return SchemeAttribute(p.scheme, attr); }

// Everything that can return an error comes before the first write to the screen, and the
// unique_ptr frees a half-built portal on those paths. The slot is filled last, so no other
// operation finds the portal before it is complete.
int OpenPortalInScheme(int scheme, const PortalPlace& place, const PortalLook& look) {
  if (!State().running)
    return -2;
  const int h = FreeSlot();
  if (h < 0)
    return -1;
  std::unique_ptr<Portal> p(new (std::nothrow) Portal);
  if (!p)
    return -2;
  p->top = AsByte(place.top);
  p->left = AsByte(place.left);
  p->height = AsByte(place.height);
  p->width = AsByte(place.width);
  p->saveUnder = look.saveUnder;
  if (look.title != nullptr)
    p->title = look.title;
  p->titleAttr = look.titleAttr;
  // Unknown styles become kNoFrame, which lets the later code treat every value other than
  // kNoFrame as a real frame.
  p->border = look.border == kSingleFrame || look.border == kDoubleFrame ? look.border : kNoFrame;
  p->borderAttr = look.borderAttr;
  p->cursorShown = look.cursorShown;
  p->direct = look.direct;
  p->scheme = scheme;
  ComputeInnerArea(*p);
  // A virtual size of 0 or less falls back to the inner size, so ComputeInnerArea has to come
  // first.
  p->virtualRows = AsByte(place.virtualRows) > 0 ? AsByte(place.virtualRows) : p->innerHeight;
  p->virtualCols = AsByte(place.virtualCols) > 0 ? AsByte(place.virtualCols) : p->innerWidth;
  if (!look.direct) {
    const auto cells = static_cast<std::size_t>(p->virtualRows * p->virtualCols);
    p->buffer.reset(new (std::nothrow) Cell[cells == 0 ? 1 : cells]);
    if (!p->buffer)
      return -2;
    std::fill_n(p->buffer.get(), cells, BlankCell(*p));
  }
  if (look.saveUnder) {
    const auto cells = static_cast<std::size_t>(p->height * p->width);
    p->saved.reset(new (std::nothrow) Cell[cells == 0 ? 1 : cells]);
    if (!p->saved)
      return -2;
    // The cells are saved before the frame and blanks go out below; the other way round, closing
    // would restore the portal's own picture.
    SaveCellsUnder(*p);
  }
  DrawFrameAndTitle(*p, true);
  BlankInner(*p);
  State().portals[static_cast<std::size_t>(h)] = std::move(p);
  return h;
}

// Here row and column count from the outer corner, so frame cells can be reached too. The byte
// goes to the screen and not into the buffer, and a later redraw of the frame replaces it there.
void SetFrameCell(int handle, int row, int col, std::uint8_t ch, int attr) {
  const Portal* p = PortalAt(handle);
  if (p == nullptr || row < 0 || col < 0 || row >= p->height || col >= p->width)
    return;
  PutScreenCell(p->top + row, p->left + col, ch, PortalAttribute(*p, attr));
}

// Tests the outer rectangles, frames included, whether or not a portal is current. Top 5 with
// height 3 covers rows 5 to 7, and a height or width of 0 covers nothing.
bool CoveredByPortal(int row, int col) {
  for (const auto& p : State().portals) {
    if (p && row >= p->top && row < p->top + p->height && col >= p->left &&
        col < p->left + p->width) {
      return true;
    }
  }
  return false;
}

// Drops the portals without restoring the cells under them. Both stored handles are reset along
// with them, as they would otherwise point at empty slots.
void ReleaseAllPortals() {
  for (auto& p : State().portals)
    p.reset();
  State().currentPortal = -1;
  State().busyBox = -1;
}

}  // namespace detail

int OpenPortal(const PortalPlace& place, const PortalLook& look) {
  return detail::OpenPortalInScheme(CurrentColourScheme(), place, look);
}

void UsePortal(int h) {
  if (!State().running)
    return;
  if (h == -1) {
    State().currentPortal = -1;
    PlaceCursor(nullptr);
    return;
  }
  const Portal* p = PortalAt(h);
  if (p == nullptr)
    return;
  State().currentPortal = h;
  PlaceCursor(p);
}

// More than a getter, as it changes the screen: the frame turns inactive while the portal stays
// current, so output still reaches it. SelectPortal with the returned handle turns the frame
// active again.
int GetCurrentPortal() {
  if (!State().running)
    return -1;
  if (Portal* p = Current())
    DrawFrameAndTitle(*p, false);
  return State().currentPortal;
}

void SelectPortal(int h) {
  if (!State().running)
    return;
  Portal* p = PortalAt(h);
  if (p == nullptr)
    return;
  State().currentPortal = h;
  DrawFrameAndTitle(*p, true);
  PlaceCursor(p);
}

void ClosePortal(int h) {
  if (!State().running)
    return;
  Portal* p = PortalAt(h);
  if (p == nullptr)
    return;
  if (p->saveUnder)
    RestoreCellsUnder(*p);
  // The slot can be handed out again, so the busy box handle is cleared here; otherwise the next
  // portal in this slot would pass for the busy box.
  if (State().busyBox == h)
    State().busyBox = -1;
  if (State().currentPortal == h) {
    State().currentPortal = -1;
    PlaceCursor(nullptr);
  }
  State().portals[static_cast<std::size_t>(h)].reset();
}

void RefreshPortal() {
  if (!State().running)
    return;
  Portal* p = Current();
  if (p == nullptr)
    return;
  if (!p->direct) {
    // The order matters: the copy starts at the view offset that FollowCursor settles, and
    // PlaceCursor subtracts that same offset.
    FollowCursor(*p);
    ShowInnerFromBuffer(*p);
  }
  PlaceCursor(p);
}

void ClearPortal() {
  if (!State().running)
    return;
  Portal* p = Current();
  if (p == nullptr)
    return;
  // A direct portal is blanked on the screen at once, whereas a buffered one changes only in
  // memory until RefreshPortal.
  if (p->direct) {
    BlankInner(*p);
  } else {
    std::fill_n(p->buffer.get(), static_cast<std::size_t>(p->virtualRows * p->virtualCols),
                BlankCell(*p));
  }
}

void WriteText(int row, int col, const char* text, int len) {
  if (!State().running || text == nullptr)
    return;
  Portal* p = Current();
  if (p == nullptr)
    return;
  int at = col;
  // The limit counts characters, not cells: two double-byte characters and one single fill 5 cells
  // with a len of 3. A lead byte right before the terminator is taken as one byte, so the zero is
  // not stepped over.
  for (int written = 0; written < len && *text != '\0'; ++written) {
    const int bytes =
        CharByteCount(static_cast<std::uint8_t>(*text)) == 2 && text[1] != '\0' ? 2 : 1;
    // The column advances even when EditCell drops the cell, so text that begins left of the
    // portal shows its tail: "ABCDE" at column -2 puts C in column 0.
    for (int i = 0; i < bytes; ++i, ++at, ++text) {
      const auto ch = static_cast<std::uint8_t>(*text);
      EditCell(*p, row, at, [ch](Cell& cell) { cell.ch = ch; });
    }
  }
}

void FillArea(const CellArea& area, std::uint8_t ch, int attr) {
  if (!State().running)
    return;
  Portal* p = Current();
  if (p == nullptr)
    return;
  const Cell fill{ch, detail::PortalAttribute(*p, attr)};
  // Each cell is checked on its own, so an area that hangs over the edge is filled as far as it
  // fits, and one with no rows or columns changes nothing.
  for (int r = 0; r < area.rows; ++r) {
    for (int c = 0; c < area.cols; ++c) {
      EditCell(*p, area.row + r, area.col + c, [fill](Cell& cell) { cell = fill; });
    }
  }
}

void PaintArea(const CellArea& area, int attr) {
  if (!State().running)
    return;
  Portal* p = Current();
  if (p == nullptr)
    return;
  const std::uint8_t paint = detail::PortalAttribute(*p, attr);
  for (int r = 0; r < area.rows; ++r) {
    for (int c = 0; c < area.cols; ++c) {
      EditCell(*p, area.row + r, area.col + c, [paint](Cell& cell) { cell.attr = paint; });
    }
  }
}

void SetPortalCursor(int row, int col) {
  if (!State().running)
    return;
  Portal* p = Current();
  if (p == nullptr)
    return;
  // Negative positions become 0, but there is no upper limit here; RefreshPortal deals with a
  // cursor beyond the buffer.
  p->cursorRow = std::max(0, row);
  p->cursorCol = std::max(0, col);
}

void ExplodePortal(std::uint8_t /*ch*/, int /*attr*/) {}

const Portal* FindPortal(int h) { return State().running ? PortalAt(h) : nullptr; }

int OpenPortalCount() {
  int count = 0;
  for (const auto& p : State().portals)
    count += p ? 1 : 0;
  return count;
}

bool MovePortal(int h, int top, int left, int height, int width) {
  Portal* p = PortalAt(h);
  if (!State().running || p == nullptr)
    return false;
  // This scratch portal carries just the fields ComputeInnerArea reads, so the new inner size is
  // known while the real portal is still untouched and a failure can return early.
  Portal moved;
  moved.top = AsByte(top);
  moved.left = AsByte(left);
  moved.height = AsByte(height);
  moved.width = AsByte(width);
  moved.title = p->title;
  moved.border = p->border;
  ComputeInnerArea(moved);
  // A buffer exactly as large as the inner area follows it to the new size, while one of its own
  // size, say 25 x 80 behind an inner area of 10 x 40, keeps that size.
  const bool innerSized = p->virtualRows == p->innerHeight && p->virtualCols == p->innerWidth;
  const int virtualRows = p->direct || innerSized ? moved.innerHeight : p->virtualRows;
  const int virtualCols = p->direct || innerSized ? moved.innerWidth : p->virtualCols;
  std::unique_ptr<Cell[]> buffer;
  if (!p->direct) {
    buffer = ResizedBuffer(*p, virtualRows, virtualCols);
    if (!buffer)
      return false;
  }
  std::unique_ptr<Cell[]> saved;
  if (p->saveUnder) {
    const auto count = static_cast<std::size_t>(moved.height * moved.width);
    saved.reset(new (std::nothrow) Cell[count == 0 ? 1 : count]);
    if (!saved)
      return false;
  }
  // What a direct portal shows exists on the screen alone, so it must be copied before the restore
  // below overwrites it. The returns of false all lie above this point.
  const std::vector<Cell> shown = p->direct ? InnerCells(*p) : std::vector<Cell>();
  const int oldInnerHeight = p->innerHeight;
  const int oldInnerWidth = p->innerWidth;
  // Uses the old rectangle and the old saved cells. It must also come before SaveCellsUnder, or
  // where the two places overlap the portal would save its own picture.
  if (p->saveUnder)
    RestoreCellsUnder(*p);

  p->top = moved.top;
  p->left = moved.left;
  p->height = moved.height;
  p->width = moved.width;
  ComputeInnerArea(*p);
  p->virtualRows = virtualRows;
  p->virtualCols = virtualCols;
  if (!p->direct)
    p->buffer = std::move(buffer);
  if (p->saveUnder) {
    p->saved = std::move(saved);
    SaveCellsUnder(*p);
  }
  DrawFrameAndTitle(*p, p->active);
  BlankInner(*p);
  if (p->direct) {
    for (int row = 0; row < std::min(oldInnerHeight, p->innerHeight); ++row) {
      for (int col = 0; col < std::min(oldInnerWidth, p->innerWidth); ++col) {
        // The copied cells are laid out by the old inner width, so that width, not the new one,
        // steps from row to row.
        State().display->SetCell(p->innerTop + row, p->innerLeft + col,
                                 shown[static_cast<std::size_t>(row * oldInnerWidth + col)]);
      }
    }
  } else {
    // The inner size may have shrunk, so the view is settled again to keep the cursor in sight.
    FollowCursor(*p);
    ShowInnerFromBuffer(*p);
  }
  return true;
}

void SetPortalFollowsScreen(int h) {
  if (Portal* p = PortalAt(h))
    p->followsScreen = true;
}

}  // namespace quentaro::toolkit
