#include <gtest/gtest.h>

#include "support/screen_test.h"

namespace quentaro::toolkit::testing {
namespace {

using namespace test_support;  // NOLINT: the screen-test support is this test's vocabulary

using ColourSchemes = ToolkitTest;

TEST_F(ColourSchemes, TheTwentyFirstPushIsRefusedWithItsMessage) {
  for (int i = 0; i < kColourSchemeStackSize; ++i) {
    ASSERT_EQ(PushColourScheme(i % 4), 0) << "push " << i + 1;
  }
  EXPECT_EQ(CurrentColourScheme(), 3);
  Keys({"Esc"});  // closes the message box
  EXPECT_EQ(PushColourScheme(1), -1);
  EXPECT_TRUE(Saw("Too many colour schemes saved.")) << Screen();
  EXPECT_EQ(CurrentColourScheme(), 3) << "the scheme stays";
  EXPECT_EQ(SavedColourSchemeCount(), kColourSchemeStackSize);
  for (int i = kColourSchemeStackSize - 1; i >= 0; --i) {
    ASSERT_EQ(PopColourScheme(), 0);
    EXPECT_EQ(CurrentColourScheme(), i == 0 ? 0 : (i - 1) % 4) << "after pop " << i;
  }
}

TEST_F(ColourSchemes, PoppingAnEmptyStackShowsItsMessage) {
  Keys({"Enter"});
  EXPECT_EQ(PopColourScheme(), -1);
  EXPECT_TRUE(Saw("No colour scheme to restore."));
  EXPECT_EQ(CurrentColourScheme(), 0);
  EXPECT_EQ(Row(12), "") << "the box is closed again";
}

TEST_F(ColourSchemes, ANumberThatNamesNoSchemeSelectsSchemeZero) {
  PushColourScheme(3);
  PushColourScheme(99);
  EXPECT_EQ(CurrentColourScheme(), 0);
  PushColourScheme(-1);
  EXPECT_EQ(CurrentColourScheme(), 0);
  PopColourScheme();
  PopColourScheme();
  EXPECT_EQ(CurrentColourScheme(), 3);
  EXPECT_EQ(SchemeAttribute(99, kAttrHighlight), SchemeAttribute(0, kAttrHighlight));
  EXPECT_EQ(SchemeAttribute(0, 9), SchemeAttribute(0, kAttrNormal));
}

}  // namespace
}  // namespace quentaro::toolkit::testing
