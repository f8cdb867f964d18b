#pragma once
// The list engine shared by RunMenu and RunList: it runs the current item list in an open,
// current portal, one item per row (the keys are listed in menus.h). Not for use above the
// toolkit.

#include <string>
#include <vector>

#include "toolkit/core/item_lists.h"
#include "toolkit/core/menus.h"

namespace quentaro::toolkit::detail {

struct ListLayout {
  int portal = -1;                       // open and current
  int textCol = 1;                       // where the texts start in each row
  int textWidth = 0;                     // columns of text shown
  int flags = 0;                         // RunList flags: the ending keys and marking
  int scrollWidth = 0;                   // 0: no sideways scrolling
  const ListDisplay* display = nullptr;  // null: the items' texts
  int firstRow = 0;  // the items' first row in the portal (the rows above hold a heading)
};

class ListEngine {
 public:
  explicit ListEngine(const ListLayout& layout);

  // Makes item current (null or an item not in the list: the first).
  void SetCurrent(const Item* item);

  // Reads keys until one ends the list; returns its action.
  int Run();

  // Reads the current item list again (after a callback that may have changed it), keeping the
  // current item when it is still there.
  void Reload();

  // Draws the current item as marked (a menu's choice while its callback runs).
  void ShowCurrentMarked();

  Item* current() const;
  int windowRow() const { return current_ - top_; }

 private:
  bool EndingAction(int key, int& action) const;
  void HandleCommand(int key);
  void HandleCharacter(std::uint8_t ch);
  void ShortenPrefix();
  void MoveTo(int index);
  void PageUp();
  void PageDown();
  void Scroll(int key);
  void Draw();
  void DrawRow(int row, bool markedBar);
  void DrawScrollMarks();
  std::string ShownText(const Item& item) const;
  int Count() const { return static_cast<int>(items_.size()); }

  ListLayout layout_;
  int rows_ = 0;
  int innerWidth_ = 0;
  std::vector<Item*> items_;
  int current_ = 0;
  int top_ = 0;
  int sideways_ = 0;
  std::string prefix_;
  int foundAt_ = 0;
};

}  // namespace quentaro::toolkit::detail
