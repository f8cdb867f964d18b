// RunMenu, RunList and AskYesNo.
#include "toolkit/core/menus.h"

#include <algorithm>
#include <cstring>

#include "toolkit/core/busy_box.h"
#include "toolkit/core/error_box.h"
#include "toolkit/core/help.h"
#include "toolkit/core/list_engine.h"
#include "toolkit/core/placement.h"
#include "toolkit/core/portals.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/core/toolkit_messages.h"

namespace quentaro::toolkit {

namespace {

const char* TitleText(int titleMsg) { return titleMsg == -1 ? "" : ToolkitText(titleMsg); }

int LongestItemText() {
  std::size_t longest = 0;
  for (const Item* item = CurrentItemList().head; item != nullptr; item = item->next) {
    longest = std::max(longest, item->text.size());
  }
  return static_cast<int>(longest);
}

// Places and opens the framed, save-under box of a menu or list and makes it current. Returns
// the handle, or -1 after the toolkit error that says why not.
int OpenListBox(const char* title, int height, int width, int row, int col) {
  int top = 0;
  int left = 0;
  if (!PlaceBox(height, width, row, col, top, left)) {
    ShowToolkitError(kErrPlacement);
    return -1;
  }
  const int box =
      OpenPortal({.top = top, .left = left, .height = height, .width = width}, {.title = title});
  if (box < 0) {
    ShowToolkitError(kErrPortal, box);
    return -1;
  }
  UsePortal(box);
  ExplodePortal(' ', kAttrFrame);
  return box;
}

// The rows a box needs besides its items: 5 items make a box of 7 rows without a title and 9 with
// one.
int TitleRows(const char* title) { return *title != '\0' ? 4 : 2; }

}  // namespace

int RunMenu(int titleMsg, int row, int col, Item* cur, const MenuCallback& callback) {
  if (!ToolkitRunning())
    return -2;
  HideBusyBox();
  const char* title = TitleText(titleMsg);
  int screenRows = 0;
  int screenCols = 0;
  GetScreenSize(screenRows, screenCols);
  const int textWidth = std::max(LongestItemText(), static_cast<int>(std::strlen(title)));
  const int width = std::min(textWidth + 4, screenCols);
  // Capped because PlaceBox refuses a box taller than its area: 30 items without a title want 32
  // rows, but with 23 available the menu is 23 high and scrolls.
  const int height = std::min(CountItems() + TitleRows(title), PlacementRowCount());
  const int box = OpenListBox(title, height, width, row, col);
  if (box < 0)
    return -2;
  const HelpContextScope help(kHelpMenu);
  // Built after the box is open, since the constructor reads the portal's inner size.
  detail::ListEngine engine(
      detail::ListLayout{box, 1, width - 4, kListEscape | kListEnter, 0, nullptr});
  engine.SetCurrent(cur);
  int result = -1;
  for (;;) {
    // Just two ending flags are set, so any action other than Escape is Enter.
    if (engine.Run() == kListEscape) {
      result = -1;
      break;
    }
    const MenuValue* value = DataOf<MenuValue>(engine.current());
    result = value != nullptr ? value->value : 0;
    if (!callback)
      break;
    engine.ShowCurrentMarked();
    const int answer = callback(result);
    if (answer != -1) {
      result = answer;
      break;
    }
    // The callback may have changed the list; without this the engine could go on with pointers to
    // released items.
    engine.Reload();
  }
  ClosePortal(box);
  UsePortal(-1);
  return result;
}

int AskYesNo(int titleMsg, int row, int col, int firstIsCurrent, const MenuCallback& callback) {
  if (!ToolkitRunning())
    return -2;
  // Comes before BeginItemList, which forgets the chain without releasing it. When the stack is
  // full, the caller's list is still in place.
  if (PushItemList() == 0) {
    ShowToolkitError(kErrItemListStack);
    return -2;
  }
  BeginItemList();
  Item* yes = AppendMenuItem(kMsgYes, 1);
  // no is null when either append failed, so one test below covers both.
  Item* no = yes != nullptr ? AppendMenuItem(kMsgNo, 0) : nullptr;
  int result = -2;
  if (no == nullptr) {
    ShowToolkitError(kErrItemMemory);
  } else {
    // Read before RunMenu, which ends with no portal current.
    const int remembered = GetCurrentPortal();
    result = RunMenu(titleMsg, row, col, firstIsCurrent == 1 ? yes : no, callback);
    SelectPortal(remembered);
  }
  // Also reached after a failed append. The order matters: after PopItemList, FreeItemList would
  // release the caller's items.
  FreeItemList();
  PopItemList();
  return result;
}

int RunList(const ListRun& run) {
  if (!ToolkitRunning())
    return kListEscape;
  HideBusyBox();
  const char* title = TitleText(run.titleMsg);
  int screenRows = 0;
  int screenCols = 0;
  GetScreenSize(screenRows, screenCols);
  // Sideways scrolling adds a margin column on each side. With width 40 and scrollWidth 60 the box
  // has 66 columns and the texts take 60 from column 2; a screen of 50 columns cuts this to 50 and
  // 44.
  const int frameAndMargins = run.scrollWidth > 0 ? 6 : 4;
  const int boxWidth = std::min(std::max(run.width, run.scrollWidth) + frameAndMargins, screenCols);
  const int headingRows = run.heading != nullptr ? 1 : 0;
  // Unlike in RunMenu the height is not capped: too many rows make the placement fail, and the
  // caller gets kListEscape with *run.cur untouched.
  const int box =
      OpenListBox(title, run.rows + TitleRows(title) + headingRows, boxWidth, run.row, run.col);
  if (box < 0)
    return kListEscape;
  const HelpContextScope help(kHelpList);
  const int textCol = frameAndMargins / 2 - 1;
  const int textWidth = boxWidth - frameAndMargins;
  // Written once, here. The engine draws from row headingRows down and shifts only the item texts,
  // so the heading stays put while the list scrolls.
  if (run.heading != nullptr) {
    FillArea({.row = 0, .col = 0, .rows = 1, .cols = boxWidth}, ' ', kAttrFrame);
    WriteText(0, textCol, run.heading,
              std::min(textWidth, static_cast<int>(std::strlen(run.heading))));
  }
  // The engine keeps the pointer to run.display, so run must outlive it, as it does here.
  detail::ListEngine engine(detail::ListLayout{box, textCol, textWidth, run.flags, run.scrollWidth,
                                               &run.display, headingRows});
  engine.SetCurrent(run.cur != nullptr ? *run.cur : nullptr);
  int result = 0;
  for (;;) {
    result = engine.Run();
    // With no action callback, the flag of the ending key is the result.
    if (!run.action)
      break;
    const int answer = run.action(result, engine.current(), engine.windowRow());
    if (answer != -1) {
      result = answer;
      break;
    }
    engine.Reload();
  }
  ClosePortal(box);
  UsePortal(-1);
  // For an empty list this stores null.
  if (run.cur != nullptr)
    *run.cur = engine.current();
  return result;
}

}  // namespace quentaro::toolkit
