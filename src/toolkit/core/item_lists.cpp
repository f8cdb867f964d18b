// The current item list and its stack.
#include "toolkit/core/item_lists.h"

#include <array>
#include <new>

#include "toolkit/core/toolkit.h"

namespace quentaro::toolkit {

namespace {

// A chain longer than this is taken as broken (a cycle made by a caller), so that no walk of
// the list runs for ever.
constexpr int kMaxChainLength = 1 << 20;

struct ItemListStack {
  ItemList current;
  std::array<ItemList, kItemListStackSize> saved{};
  // Both the number of saved lists and the index of the next free slot.
  int depth = 0;
};

ItemListStack& Lists() {
  static ItemListStack lists;
  return lists;
}

void ReleaseChain(Item* head) {
  int released = 0;
  while (head != nullptr && released < kMaxChainLength) {
    // Read before the delete, because the link lies in the item itself.
    Item* next = head->next;
    delete head;
    head = next;
    ++released;
  }
}

}  // namespace

ItemList& CurrentItemList() { return Lists().current; }

// Forgets the current chain without releasing it, so a list just pushed lives on in its saved
// copy.
void BeginItemList() { Lists().current = ItemList{}; }

int PushItemList() {
  ItemListStack& lists = Lists();
  if (lists.depth >= kItemListStackSize)
    return 0;
  // Saves the list's head and tail, not its items: until BeginItemList is called, the current list
  // and the saved one share a chain.
  lists.saved[static_cast<std::size_t>(lists.depth++)] = lists.current;
  return 1;
}

int PopItemList() {
  ItemListStack& lists = Lists();
  if (lists.depth == 0)
    return 0;
  // Overwrites the current list without releasing its items; call FreeItemList first if nothing
  // else holds them.
  lists.current = lists.saved[static_cast<std::size_t>(--lists.depth)];
  return 1;
}

int SavedItemListCount() { return Lists().depth; }

// Call this only when no saved list shares the chain, or a later pop would bring back pointers to
// deleted items.
void FreeItemList() {
  ReleaseChain(Lists().current.head);
  BeginItemList();
}

Item* AppendItem(const char* text, std::unique_ptr<ItemData> data, int attr1, int attr2) {
  Item* item = new (std::nothrow) Item;
  if (item == nullptr)
    return nullptr;
  item->data = std::move(data);
  item->attr1 = attr1;
  item->attr2 = attr2;
  if (text != nullptr)
    item->text = text;
  ItemList& list = Lists().current;
  item->prev = list.tail;
  // The tail alone decides whether the list is empty, so code that sets head and tail by hand must
  // keep both in step.
  if (list.tail != nullptr) {
    list.tail->next = item;
  } else {
    list.head = item;
  }
  list.tail = item;
  return item;
}

Item* AppendMenuItem(int msg, int value, int attr1, int attr2) {
  std::unique_ptr<ItemData> block(new (std::nothrow) MenuValue(static_cast<std::int16_t>(value)));
  if (block == nullptr)
    return nullptr;
  return AppendItem(ToolkitText(msg), std::move(block), attr1, attr2);
}

void SetItemListHead(Item* item) { Lists().current.head = item; }
void SetItemListTail(Item* item) { Lists().current.tail = item; }

int CountItems() {
  int count = 0;
  for (const Item* item = Lists().current.head; item != nullptr && count < kMaxChainLength;
       item = item->next) {
    ++count;
  }
  return count;
}

void ReleaseAllItemLists() {
  ItemListStack& lists = Lists();
  // A list pushed without BeginItemList after it shares its chain with the one above; each
  // chain is released once.
  std::array<Item*, kItemListStackSize + 1> released{};
  std::size_t releasedCount = 0;
  for (;;) {
    Item* head = lists.current.head;
    bool seen = false;
    // Chains are told apart by their heads: if A was pushed and is still current, the first pass
    // releases A and the second finds it here and skips it.
    for (std::size_t i = 0; i < releasedCount; ++i)
      seen = seen || released[i] == head;
    if (!seen) {
      released[releasedCount++] = head;
      ReleaseChain(head);
    }
    // Needed for the last pass, where the pop finds nothing and would leave the current list
    // pointing at released items.
    BeginItemList();
    if (PopItemList() == 0)
      break;
  }
}

}  // namespace quentaro::toolkit
