// The toolkit's scopes give back the portal, the colour scheme and the item list a screen took,
// and only what they took.
#include <gtest/gtest.h>

#include "support/screen_test.h"
#include "toolkit/core/scopes.h"

namespace quentaro::toolkit::testing {
namespace {

using namespace test_support;  // NOLINT: the screen-test support is this test's vocabulary

using Scopes = ToolkitTest;

// A small framed portal at row top, made current.
int OpenBox(int top) {
  const int h =
      OpenPortal({.top = top, .left = 2, .height = 4, .width = 20}, {.border = kSingleFrame});
  SelectPortal(h);
  return h;
}

TEST_F(Scopes, AScreenDrawnOverAnotherLeavesItsPortalSchemeAndItemListAsTheyWere) {
  const int below = OpenBox(2);
  ASSERT_GE(below, 0);
  PushColourScheme(2);
  BeginItemList();
  Item* item = AppendItem("below", nullptr);
  {
    const ScreenStateScope state(3);
    EXPECT_TRUE(state.listSaved());
    EXPECT_EQ(CurrentColourScheme(), 3);
    BeginItemList();
    AppendItem("over", nullptr);
    const int over = OpenBox(8);
    ASSERT_GE(over, 0);
    EXPECT_EQ(GetCurrentPortal(), over);
    ClosePortal(over);
    FreeItemList();  // the screen in front frees its own list, as every screen does
  }
  EXPECT_EQ(GetCurrentPortal(), below);
  EXPECT_EQ(CurrentColourScheme(), 2);
  EXPECT_EQ(CurrentItemList().head, item);
  EXPECT_EQ(SavedItemListCount(), 0);
  FreeItemList();
}

TEST_F(Scopes, APushRefusedOnAFullStackIsNotPoppedAtTheEnd) {
  for (int i = 0; i < kColourSchemeStackSize; ++i)
    ASSERT_EQ(PushColourScheme(1), 0);
  Keys({"Esc"});  // closes the box that tells the stack is full
  {
    const ColourSchemeScope scheme(2);
    EXPECT_EQ(CurrentColourScheme(), 1);
  }
  EXPECT_EQ(SavedColourSchemeCount(), kColourSchemeStackSize) << "the caller's schemes stay";
  for (int i = 0; i < kItemListStackSize; ++i)
    ASSERT_EQ(PushItemList(), 1);
  Keys({"Esc"});
  {
    const SavedItemListScope list;
    EXPECT_FALSE(list.saved());
  }
  EXPECT_EQ(SavedItemListCount(), kItemListStackSize) << "the caller's lists stay";
}

TEST_F(Scopes, APortalScopeSelectsNothingWithoutAPortalOrAfterForget) {
  {
    const PortalScope none;
    EXPECT_EQ(none.remembered(), -1);
    OpenBox(2);
  }
  const int opened = GetCurrentPortal();
  EXPECT_GE(opened, 0) << "no portal was current: the one opened stays current";
  const int other = OpenBox(8);
  {
    PortalScope outer;
    EXPECT_EQ(outer.remembered(), other);
    ClosePortal(other);
    outer.Forget();
    // The closed portal's handle serves the next portal opened: a scope that had not forgotten
    // it would select this one.
    ASSERT_EQ(OpenBox(14), other);
    SelectPortal(opened);
  }
  EXPECT_EQ(GetCurrentPortal(), opened);
}

}  // namespace
}  // namespace quentaro::toolkit::testing
