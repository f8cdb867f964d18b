#pragma once
// Pop-up menus, scrolling lists and the Yes/No question, run on the current item list.
//
// Both RunMenu and RunList close a shown busy box, open their own framed portal (title, frame
// style 2, save-under), run the list engine on the current item list, close the portal and leave
// no portal current: callers remember theirs with GetCurrentPortal and give it back with
// SelectPortal.
//
// The list engine's keys:
//   Up / Down          the previous / next item; the window scrolls at its edge
//   PgUp / PgDn        to the window's top / bottom row; when already there, a window's rows
//                      less one further, the window following
//   Ctrl PgUp / PgDn   the first / last item
//   Left Right Home End  move the texts sideways when the list scrolls sideways
//   characters         incremental search: each character extends a prefix; from the item where
//                      the prefix was found last (the first item for the first character) the
//                      first item whose text begins with the prefix becomes current, compared
//                      through the collating table. No match: beep, the character is dropped.
//                      Backspace (or character 8) shortens the prefix and searches again from
//                      the first item. Any other command key empties the prefix.
//   ending keys        each only when its flag is set (below): the list ends with that action;
//                      Del, F3 and Enter are ignored while the list is empty
//   F5                 toggles the current item's mark when a marking flag is set
//   F7                 redraws the list; all other keys are ignored

#include <functional>
#include <string>

#include "toolkit/core/item_lists.h"

namespace quentaro::toolkit {

// RunList flags; each ending flag is also the action the list returns for its key.
enum ListFlag : int {
  kListEscape = 0x0001,
  kListInsert = 0x0002,
  kListDelete = 0x0004,
  kListF3 = 0x0008,
  kListEnter = 0x0010,
  kListMark1 = 0x0020,  // any of the three marking flags lets F5 mark
  kListTab = 0x0040,
  kListMark2 = 0x0080,
  kListMark3 = 0x0100,
  kListF2 = 0x0200,
  kListF4 = 0x0400,
  kListF6 = 0x0800,
  kListF8 = 0x1000,
  kListF10 = 0x2000,
};

// Called when Enter chose an item, with the result; -1 goes on with the menu, any other value
// is RunMenu's result.
using MenuCallback = std::function<int(int result)>;

// The text a list shows for an item instead of its text.
using ListDisplay = std::function<std::string(const Item& item)>;

// Called when a key ended the list, with the action, the current item (null in an empty list)
// and its window row; -1 goes on with the list, any other value is RunList's result.
using ListAction = std::function<int(int action, Item* item, int windowRow)>;

// A pop-up menu of the current item list, titled by message titleMsg (-1: none), its centre at
// (row, col) (placement.h). The window is as wide as the longest item text and the title plus 4
// and holds every item (a longer list scrolls). cur is current at the start (null: the first
// item). Returns -1 for Escape; for Enter the value of the chosen item's MenuValue (0 for an
// item without one), or the callback's result; -2 when the box cannot be placed (toolkit error
// 0x8001 shown) or opened (toolkit error 0x8000 shown).
int RunMenu(int titleMsg, int row, int col, Item* cur, const MenuCallback& callback = nullptr);

// The Yes/No question: a menu of toolkit messages 0x800E (Yes, value 1) and 0x8009 (No, value
// 0) in its own item list, the first current when firstIsCurrent is 1, the second otherwise;
// the current portal is given back after. Returns 1 Yes, 0 No, -1 Escape, -2 failure (toolkit
// error 0x8004 when no item list can be saved, 0x8008 when an item cannot be made, or RunMenu's
// failure).
int AskYesNo(int titleMsg, int row, int col, int firstIsCurrent,
             const MenuCallback& callback = nullptr);

// A scrolling list of the current item list: rows visible rows of width columns (at least
// scrollWidth; 0: no sideways scrolling), titled by message titleMsg (-1: none), its centre at
// (row, col). The item *cur points to is current at the start (cur null or *cur null: the first
// item); at the end *cur is the current item. flags: the ending keys and marking (ListFlag).
// display shows an item instead of its text; action is called when a key ended the list. A
// heading (null: none) takes one row inside the frame, above the first item and written from the
// column the item texts start in, so that column headings stand exactly over the columns; the
// box is one row taller for it.
struct ListRun {
  int titleMsg = -1;
  int row = 0;
  int col = 0;
  int rows = 0;
  int width = 0;
  int flags = 0;
  Item** cur = nullptr;
  int scrollWidth = 0;
  ListDisplay display = {};
  ListAction action = {};
  const char* heading = nullptr;
};

// Runs the list. Returns the action of the key that ended it (its flag, in the low 16 bits), or
// the action callback's result; 1 (as Escape) when the box cannot be placed (toolkit error
// 0x8001) or opened (toolkit error 0x8000).
int RunList(const ListRun& run);

}  // namespace quentaro::toolkit
