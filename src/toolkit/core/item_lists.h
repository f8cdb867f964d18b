#pragma once
// Item lists: every menu, scrolling list and form is built from the toolkit's current item list.
//
// An item is a text with a data block. The current list is a chain of items from head, linked
// by next (prev back), ending at a null next; tail is where AppendItem adds. The chain belongs
// to the current list: FreeItemList releases every item of it with its data block.
//
// There is exactly one current item list. PushItemList saves it on a stack of 11 levels so that
// a screen can build its own while the screen below keeps its list; every screen does
//     PushItemList(); BeginItemList(); ...append, run...; FreeItemList(); PopItemList();

#include <cstdint>
#include <memory>
#include <string>

namespace quentaro::toolkit {

constexpr int kItemListStackSize = 11;

// The data block of an item. Callers derive their own blocks from it (a menu item's value, the
// key block of a list line, a form field); the item owns it and releases it with the item.
struct ItemData {
  virtual ~ItemData() = default;
};

// The data block of a menu item (AppendMenuItem): its value.
struct MenuValue final : ItemData {
  explicit MenuValue(std::int16_t v) : value(v) {}
  std::int16_t value;
};

struct Item {
  std::uint8_t marked = 0;  // bit 0: marked in a list (F5); 0 when appended
  Item* prev = nullptr;
  Item* next = nullptr;
  std::unique_ptr<ItemData> data;  // may be null
  int attr1 = -2;                  // -2: the toolkit's default (the program always passes -2)
  int attr2 = -2;
  std::string text;  // a copy of the text given
};

// The data block of item as a T, or null when the item is null, has no block or a block of
// another kind.
template <class T>
T* DataOf(const Item* item) {
  return item != nullptr ? dynamic_cast<T*>(item->data.get()) : nullptr;
}

struct ItemList {
  Item* head = nullptr;
  Item* tail = nullptr;
  int bookkeeping[2] = {0, 0};  // the toolkit's own words; they travel with the list
};

// The current list, to walk (from head along next) and for the toolkit's engines.
ItemList& CurrentItemList();

// Makes the current list empty without releasing anything.
void BeginItemList();

// Saves the current list on the stack and returns 1; returns 0 and saves nothing when 11 lists
// are saved already. The current list stays as it was.
int PushItemList();

// Restores the list saved last and returns 1; returns 0 when the stack is empty.
int PopItemList();

int SavedItemListCount();

// Releases every item of the current list (from head along next) with its data block, then
// BeginItemList.
void FreeItemList();

// Appends an item with a copy of text (null: empty) and the given data block at the tail and
// returns it, or null (data released) when memory runs out.
Item* AppendItem(const char* text, std::unique_ptr<ItemData> data, int attr1 = -2, int attr2 = -2);

// Appends an item with the text of message msg and a MenuValue of value; the item or null.
Item* AppendMenuItem(int msg, int value, int attr1 = -2, int attr2 = -2);

// Set the current list's head or tail directly, so that a caller can reinstall a chain of items
// it built before (it keeps the links right itself).
void SetItemListHead(Item* item);
void SetItemListTail(Item* item);

// The number of items from head along next.
int CountItems();

// Releases the current list and every saved one; the stack is left empty (ToolkitEnd).
void ReleaseAllItemLists();

}  // namespace quentaro::toolkit
