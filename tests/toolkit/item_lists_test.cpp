/*
 * Exercises a doubly linked list of items that is reached through one current list, and a bounded
 * stack that can hold lists aside. The tests build chains with BeginItemList and the append calls,
 * push and pop them, and read the result back through head, tail and the item links. Each test
 * frees what it built before it returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_test.h"

namespace quentaro::toolkit::testing {
namespace {

using namespace test_support;  // NOLINT: the screen-test support is this test's vocabulary

// A data block that counts its releases.
struct CountedBlock final : ItemData {
  // The counter belongs to the test and is only pointed to, so the list holding the block must be
  // freed before that local goes out of scope.
  explicit CountedBlock(int* released) : released_(released) {}
  ~CountedBlock() override { ++*released_; }
  int* released_;
};

std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  for (const Item* item = CurrentItemList().head; item != nullptr; item = item->next) {
    texts.push_back(item->text);
  }
  return texts;
}

class ItemLists : public ToolkitTest {};

TEST_F(ItemLists, AppendLinksItemsAndCopiesTexts) {
  BeginItemList();
  char text[] = "first";
  Item* first = AppendItem(text, nullptr);
  // Changing the caller's buffer after the append shows that the item keeps its own text; a stored
  // pointer would now read "First".
  text[0] = 'F';
  Item* second = AppendMenuItem(0x800E, 7);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->text, "first");
  EXPECT_EQ(second->text, "Yes");
  EXPECT_EQ(CurrentItemList().head, first);
  EXPECT_EQ(CurrentItemList().tail, second);
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(second->prev, first);
  EXPECT_EQ(first->marked, 0);
  EXPECT_EQ(first->attr1, -2);
  const MenuValue* value = DataOf<MenuValue>(second);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->value, 7);
  EXPECT_EQ(DataOf<MenuValue>(first), nullptr);
  FreeItemList();
  EXPECT_EQ(CurrentItemList().head, nullptr);
}

TEST_F(ItemLists, FreeReleasesEveryItemWithItsDataBlock) {
  int released = 0;
  BeginItemList();
  for (int i = 0; i < 3; ++i)
    AppendItem("x", std::make_unique<CountedBlock>(&released));
  FreeItemList();
  EXPECT_EQ(released, 3);
  EXPECT_EQ(CountItems(), 0);
}

TEST_F(ItemLists, TheTwelfthPushIsRefusedAndLeavesTheStackAsItWas) {
  std::vector<Item*> heads;
  for (int i = 0; i < kItemListStackSize; ++i) {
    BeginItemList();
    heads.push_back(AppendItem(std::to_string(i).c_str(), nullptr));
    ASSERT_EQ(PushItemList(), 1) << "push " << i + 1;
  }
  BeginItemList();
  Item* top = AppendItem("top", nullptr);
  EXPECT_EQ(PushItemList(), 0);
  EXPECT_EQ(SavedItemListCount(), kItemListStackSize);
  EXPECT_EQ(CurrentItemList().head, top) << "the current list stays";
  FreeItemList();
  // The last list pushed comes back first, and each is freed before the next pop replaces it as
  // the current one.
  for (int i = kItemListStackSize - 1; i >= 0; --i) {
    ASSERT_EQ(PopItemList(), 1);
    EXPECT_EQ(CurrentItemList().head, heads[static_cast<std::size_t>(i)]) << "level " << i;
    FreeItemList();
  }
  EXPECT_EQ(PopItemList(), 0);
}

TEST_F(ItemLists, AReinstalledChainIsWalkedFromItsNewHead) {
  BeginItemList();
  Item* a = AppendItem("a", nullptr);
  Item* b = AppendItem("b", nullptr);
  Item* c = AppendItem("c", nullptr);
  // Rotate to b, c, a, as the code-point grid does.
  a->prev = c;
  // Until now a points to b, so once c points to a the chain would be a ring and Texts() would
  // never meet a null next.
  a->next = nullptr;
  c->next = a;
  b->prev = nullptr;
  SetItemListHead(b);
  // The tail must move as well, because the next append is expected behind it: d follows a, not c.
  SetItemListTail(a);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"b", "c", "a"}));
  Item* d = AppendItem("d", nullptr);
  EXPECT_EQ(a->next, d);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"b", "c", "a", "d"}));
  FreeItemList();
}

TEST_F(ItemLists, ReleasingEverythingReleasesEachChainOnce) {
  int released = 0;
  BeginItemList();
  AppendItem("saved", std::make_unique<CountedBlock>(&released));
  PushItemList();  // pushed without BeginItemList: the same chain is current and saved
  PushItemList();
  BeginItemList();
  AppendItem("current", std::make_unique<CountedBlock>(&released));
  ReleaseAllItemLists();
  // Two blocks exist, though the first one's chain was pushed twice; 3 would mean it was freed
  // once per push.
  EXPECT_EQ(released, 2);
  EXPECT_EQ(SavedItemListCount(), 0);
}

}  // namespace
}  // namespace quentaro::toolkit::testing
