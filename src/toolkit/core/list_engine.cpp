/*
 * Runs a list in a portal by drawing a window onto a snapshot of the current item list and moving
 * through it by keys. Run alternates drawing and reading: characters feed the prefix search, while
 * command keys either end the loop with their flag or go to HandleCommand. Key moves, search hits
 * and Reload all pass through MoveTo, which keeps current_ within the list and pulls top_ along.
 * The items stay owned by the item list, so a caller whose callback may have changed that list
 * must call Reload before the next Run.
 */
#include "toolkit/core/list_engine.h"

#include <algorithm>

#include "toolkit/core/help.h"
#include "toolkit/core/portals.h"
#include "toolkit/core/string_steps.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/core/toolkit_state.h"

namespace quentaro::toolkit::detail {

namespace {

constexpr int kMarkingFlags = kListMark1 | kListMark2 | kListMark3;
constexpr std::uint8_t kCharacterBackspace = 8;
constexpr std::uint8_t kMoreAbove = 0x18;  // code page 437 arrows
constexpr std::uint8_t kMoreBelow = 0x19;

// A chain longer than this is taken as broken (a cycle made by a caller).
constexpr std::size_t kMaxItems = 1 << 20;

struct EndingKey {
  int key;
  int flag;
  bool needsItem;  // ignored while the list is empty
};

// Each key stands here once, since EndingAction decides on the first match. The flag is also the
// action that Run returns.
constexpr EndingKey kEndingKeys[] = {
    {kKeyEscape, kListEscape, false}, {kKeyInsert, kListInsert, false},
    {kKeyDelete, kListDelete, true},  {kKeyF3, kListF3, true},
    {kKeyEnter, kListEnter, true},    {kKeyTab, kListTab, false},
    {kKeyF2, kListF2, false},         {kKeyF4, kListF4, false},
    {kKeyF6, kListF6, false},         {kKeyF8, kListF8, false},
    {kKeyF10, kListF10, false},
};

// Copies the pointers in chain order, so that an index into the vector is the item's position in
// the list.
std::vector<Item*> CollectItems() {
  std::vector<Item*> items;
  for (Item* item = CurrentItemList().head; item != nullptr && items.size() < kMaxItems;
       item = item->next) {
    items.push_back(item);
  }
  return items;
}

}  // namespace

// If the portal is not found, rows_ stays 0 and Draw shows neither rows nor scroll marks. A
// heading takes its share: an inner height of 10 with firstRow 1 leaves 9 rows.
ListEngine::ListEngine(const ListLayout& layout) : layout_(layout), items_(CollectItems()) {
  if (const Portal* p = FindPortal(layout.portal)) {
    rows_ = std::max(0, p->innerHeight - layout.firstRow);
    innerWidth_ = p->innerWidth;
  }
}

void ListEngine::SetCurrent(const Item* item) {
  const auto found = std::find(items_.begin(), items_.end(), item);
  MoveTo(found == items_.end() ? 0 : static_cast<int>(found - items_.begin()));
}

Item* ListEngine::current() const {
  return items_.empty() ? nullptr : items_[static_cast<std::size_t>(current_)];
}

void ListEngine::Reload() {
  // The callback may have released this item, so the pointer is only compared, not followed.
  const Item* was = current();
  items_ = CollectItems();
  const auto found = std::find(items_.begin(), items_.end(), was);
  if (found != items_.end()) {
    MoveTo(static_cast<int>(found - items_.begin()));
  } else {
    // The item is gone, so its position is kept and the item that followed it becomes current.
    // With the last of five removed, min(4, 3) gives 3.
    MoveTo(std::min(current_, std::max(0, Count() - 1)));
  }
}

int ListEngine::Run() {
  for (;;) {
    Draw();
    int key = 0;
    const int result = ReadKey(key);
    if (result < 0)
      continue;  // the next ReadKey ends the program
    // Zero means that key holds a character; above zero it is a command key.
    if (result == 0) {
      if (key == kCharacterBackspace) {
        ShortenPrefix();
      } else {
        HandleCharacter(static_cast<std::uint8_t>(key));
      }
      continue;
    }
    if (key == kKeyBackspace) {
      ShortenPrefix();
      continue;
    }
    // Done before Run can return, so a search never carries over into a list that was reloaded in
    // between.
    prefix_.clear();
    foundAt_ = 0;
    int action = 0;
    if (EndingAction(key, action))
      return action;
    HandleCommand(key);
  }
}

bool ListEngine::EndingAction(int key, int& action) const {
  for (const EndingKey& ending : kEndingKeys) {
    if (ending.key != key)
      continue;
    // Without its flag the key goes on to HandleCommand, which has no case for it.
    if ((layout_.flags & ending.flag) == 0)
      return false;
    if (ending.needsItem && items_.empty())
      return false;
    action = ending.flag;
    return true;
  }
  return false;
}

void ListEngine::HandleCommand(int key) {
  switch (key) {
    case kKeyUp:
      MoveTo(current_ - 1);
      break;
    case kKeyDown:
      MoveTo(current_ + 1);
      break;
    case kKeyPgUp:
      PageUp();
      break;
    case kKeyPgDn:
      PageDown();
      break;
    case kKeyCtrlPgUp:
      MoveTo(0);
      break;
    case kKeyCtrlPgDn:
      MoveTo(Count() - 1);
      break;
    case kKeyLeft:
    case kKeyRight:
    case kKeyHome:
    case kKeyEnd:
      Scroll(key);
      break;
    case kKeyF5:
      if ((layout_.flags & kMarkingFlags) != 0 && current() != nullptr)
        current()->marked ^= 1;
      break;
    case kKeyF7:
      break;  // the list is drawn again before the next key
    default:
      break;
  }
}

// Extends the search prefix and looks for it from where it was found last.
void ListEngine::HandleCharacter(std::uint8_t ch) {
  if (ch == 0)
    return;
  prefix_.push_back(static_cast<char>(ch));
  // The search includes foundAt_ itself, so the item found last stays current while the longer
  // prefix still fits it.
  for (int i = prefix_.size() == 1 ? 0 : foundAt_; i < Count(); ++i) {
    if (StartsWithCollated(items_[static_cast<std::size_t>(i)]->text.c_str(), prefix_.c_str())) {
      foundAt_ = i;
      MoveTo(i);
      return;
    }
  }
  // Dropping the character keeps prefix_ in step with the match at foundAt_.
  Beep();
  prefix_.pop_back();
}

void ListEngine::ShortenPrefix() {
  if (!prefix_.empty())
    prefix_.pop_back();
  // A shorter prefix may fit an item further up, so the search starts again at the first one.
  foundAt_ = 0;
  for (int i = 0; i < Count(); ++i) {
    if (StartsWithCollated(items_[static_cast<std::size_t>(i)]->text.c_str(), prefix_.c_str())) {
      foundAt_ = i;
      MoveTo(i);
      return;
    }
  }
}

// The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs its bounds in
// order. The window moves no further than it must: with 5 rows and top_ 0, index 7 gives top_ 3,
// which shows items 3 to 7.
void ListEngine::MoveTo(int index) {
  current_ = std::clamp(index, 0, std::max(0, Count() - 1));
  if (current_ < top_)
    top_ = current_;
  if (rows_ > 0 && current_ >= top_ + rows_)
    top_ = current_ - rows_ + 1;
}

void ListEngine::PageUp() {
  if (current_ != top_) {
    MoveTo(top_);
    return;
  }
  // One row of overlap: with 10 rows and top_ 20, item 11 becomes the top and item 20 the bottom
  // row. The max lets a one-row window still move.
  MoveTo(current_ - std::max(1, rows_ - 1));
  top_ = current_;
}

void ListEngine::PageDown() {
  const int bottom = std::min(Count() - 1, top_ + rows_ - 1);
  if (current_ != bottom) {
    MoveTo(bottom);
    return;
  }
  // With 10 rows, top_ 0 and current_ 9, this goes to 18 and MoveTo sets top_ to 9, so the old
  // bottom row is now the top one.
  MoveTo(current_ + std::max(1, rows_ - 1));
}

void ListEngine::Scroll(int key) {
  if (layout_.scrollWidth == 0)
    return;
  int longest = 0;
  for (const Item* item : items_)
    longest = std::max(longest, static_cast<int>(ShownText(*item).size()));
  // The furthest shift at which the longest text still fills the columns: 50 characters in 30
  // columns give 20.
  const int last = std::max(0, longest - layout_.textWidth);
  if (key == kKeyLeft)
    sideways_ = std::max(0, sideways_ - 1);
  if (key == kKeyRight)
    sideways_ = std::min(last, sideways_ + 1);
  if (key == kKeyHome)
    sideways_ = 0;
  if (key == kKeyEnd)
    sideways_ = last;
}

std::string ListEngine::ShownText(const Item& item) const {
  // RunList passes the address of a ListDisplay that may be empty, and calling an empty
  // std::function throws, so both are tested.
  return layout_.display != nullptr && *layout_.display ? (*layout_.display)(item) : item.text;
}

// Draws into the portal that the last Draw selected, so it belongs directly after Run. The next
// Draw paints the row without the bar again.
void ListEngine::ShowCurrentMarked() {
  DrawRow(windowRow(), true);
  RefreshPortal();
}

void ListEngine::Draw() {
  // Selected anew each time because a callback may have changed it; a nested RunMenu, for one,
  // leaves no portal current.
  UsePortal(layout_.portal);
  for (int row = 0; row < rows_; ++row)
    DrawRow(row, false);
  DrawScrollMarks();
  RefreshPortal();
}

void ListEngine::DrawRow(int row, bool markedBar) {
  // Taken before row is moved past the heading: with top_ 4 and firstRow 1, row 2 shows item 6 in
  // portal row 3.
  const int index = top_ + row;
  row += layout_.firstRow;
  if (index >= Count()) {
    FillArea({.row = row, .col = 0, .rows = 1, .cols = innerWidth_}, ' ', kAttrNormal);
    return;
  }
  const Item& item = *items_[static_cast<std::size_t>(index)];
  const bool marked = (item.marked & 1) != 0 || markedBar;
  int attr = marked ? kAttrFrame : kAttrNormal;
  if (index == current_)
    attr = marked ? kAttrMarked : kAttrHighlight;
  FillArea({.row = row, .col = 0, .rows = 1, .cols = innerWidth_}, ' ', attr);
  const std::string text = ShownText(item);
  // A text shifted out completely leaves its row blank; the test also keeps the pointer within the
  // string.
  if (static_cast<int>(text.size()) > sideways_) {
    WriteText(row, layout_.textCol, text.c_str() + sideways_, layout_.textWidth);
  }
}

// Arrows on the right side of the frame say that more items lie above or below the window.
void ListEngine::DrawScrollMarks() {
  const Portal* p = FindPortal(layout_.portal);
  if (p == nullptr || p->border == kNoFrame || rows_ <= 0)
    return;
  const int firstRow = p->innerTop - p->top + layout_.firstRow;
  const int lastRow = firstRow + rows_ - 1;
  const int col = p->width - 1;
  const std::uint8_t line = p->border == kDoubleFrame ? 0xBA : 0xB3;
  const bool above = top_ > 0;
  const bool below = top_ + rows_ < Count();
  // One row has a single cell for both arrows, and the upper one wins.
  if (firstRow == lastRow) {
    SetFrameCell(layout_.portal, firstRow, col,
                 above   ? kMoreAbove
                 : below ? kMoreBelow
                         : line,
                 p->borderAttr);
    return;
  }
  // Both cells are written each time, so that an arrow no longer due gives way to the frame line.
  SetFrameCell(layout_.portal, firstRow, col, above ? kMoreAbove : line, p->borderAttr);
  SetFrameCell(layout_.portal, lastRow, col, below ? kMoreBelow : line, p->borderAttr);
}

}  // namespace quentaro::toolkit::detail
