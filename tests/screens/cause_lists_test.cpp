// The read-back that packs a list and moves each detail with its code point.
#include "screens/kit/cause_lists.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "screen_test_support.h"
#include "screens/kit/code_point_text.h"
#include "store/alert_file.h"
#include "store/alert_model.h"

namespace quentaro::screens {
namespace {

using store::CodePoint;
using store::CodePointList;

// A list whose code points have the given second bytes, each slot holding what the rule asks.
void Fill(CodePointList& list, std::vector<store::Byte> secondBytes) {
  for (std::size_t p = 0; p < secondBytes.size(); ++p) {
    // The high digit of the second byte picks the detail: 0xC1 asks for a chain, 0xE3 for a
    // product index, 0x02 for nothing.
    const CodePoint codePoint{0x01, secondBytes[p]};
    list.codePoints[p] = codePoint;
    const store::DetailRule rule = store::DetailRuleOf(codePoint);
    if (rule.kind == store::DetailKind::kProductIndex) {
      // A null element still makes the slot one that holds a product index, which is what
      // holdsProductIndex() reports after the move.
      list.detailSlots[p].SetProductIndex(nullptr);
    } else if (rule.kind == store::DetailKind::kDataElements) {
      store::Chain<store::DetailedDataElement> chain;
      for (int k = 0; k < rule.dataElements; ++k) {
        store::DetailedDataElement element;
        // An element without data has length 3 and its empty flag set; data bytes would add to
        // that length.
        element.length = 3;
        element.emptyFlag = 1;
        chain.Append(std::make_unique<store::DetailedDataElement>(element));
      }
      list.detailSlots[p].SetChain(std::move(chain));
    }
  }
  // Two bytes per code point, so five code points give 10.
  list.codePointBytes = static_cast<store::Byte>(2 * secondBytes.size());
}

// ---------------------------------------------------------------------------------------------
// The read-back (it reads the placeholder from the message file: a screen test).

class ReadBackTest : public testing::ScreenTest {
 protected:
  // The text and its terminating zero must fit in kCodePointTextBytes, as strcpy checks no bound.
  void Set(std::size_t p, const char* text) { std::strcpy(texts_[p].data(), text); }
  void SetPlaceholder(std::size_t p) { kit::FormatPlaceholder(texts_[p].data()); }
  // The nested arrays lie back to back, so the address of the first text gives access to the texts
  // of all places.
  int ReadBack() { return ReadBackCodePoints(list_, texts_[0].data()); }

  std::array<std::array<char, kit::kCodePointTextBytes>, store::kMaxCodePoints> texts_{};
  CodePointList list_{0x01};
};

TEST_F(ReadBackTest, PacksTheCodePointsAndMovesTheirDetails) {
  // Places 0 and 1 free (the first deleted), a chain at 2, a product index element at 4.
  Fill(list_, {0x00, 0x00, 0xC1, 0x02, 0xE3});
  // Place 1 keeps 0100 in the list and only its text becomes a placeholder, so the texts decide
  // which places count as used.
  list_.codePoints[0] = {};
  // This must run before the Set calls, since it overwrites the text of every place.
  for (std::size_t p = 0; p < store::kMaxCodePoints; ++p)
    SetPlaceholder(p);
  Set(2, "01C1");
  Set(3, "0102");
  Set(4, "01E3");
  const auto* chain = list_.detailSlots[2].chain();
  ASSERT_NE(chain, nullptr);
  // The address is taken before the read-back, so that a copied chain can be told from a moved
  // one.
  const auto* elements = chain->first();
  EXPECT_EQ(ReadBack(), 3);
  // Three code points remain, so the byte count drops from 10 to 6.
  EXPECT_EQ(list_.codePointBytes, 6);
  EXPECT_EQ(list_.codePoints[0], (CodePoint{0x01, 0xC1}));
  EXPECT_EQ(list_.codePoints[1], (CodePoint{0x01, 0x02}));
  EXPECT_EQ(list_.codePoints[2], (CodePoint{0x01, 0xE3}));
  const auto* moved = list_.detailSlots[0].chain();
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->first(), elements) << "the same elements moved";
  EXPECT_TRUE(list_.detailSlots[1].empty());
  // Place 2 held the chain before, so the product index from place 4 must have replaced it.
  EXPECT_TRUE(list_.detailSlots[2].holdsProductIndex());
  // The places left behind are all zero.
  for (std::size_t p = 3; p < 5; ++p) {
    EXPECT_EQ(list_.codePoints[p], (CodePoint{})) << p;
    EXPECT_TRUE(list_.detailSlots[p].empty()) << p;
  }
  for (std::size_t p = 0; p < 3; ++p) {
    EXPECT_TRUE(store::SlotMatchesCodePoint(list_.detailSlots[p], list_.codePoints[p])) << p;
  }
}

TEST_F(ReadBackTest, AnEmptyGridEmptiesTheList) {
  Fill(list_, {0x01});
  Set(0, "");
  // Fill left a byte count of 2, which the read-back has to bring down to 0.
  EXPECT_EQ(ReadBack(), 0);
  EXPECT_EQ(list_.codePointBytes, 0);
}

TEST_F(ReadBackTest, ACodePointTypedPastTheFirstFreePlaceIsPackedWithItsDetail) {
  Fill(list_, {0x01});
  for (std::size_t p = 1; p < store::kMaxCodePoints; ++p)
    SetPlaceholder(p);
  Set(0, "0101");
  Set(15, "12A0");
  store::Chain<store::DetailedDataElement> one;
  one.Append(std::make_unique<store::DetailedDataElement>());
  list_.detailSlots[15].SetChain(std::move(one));
  // The byte count is still 2 and covers place 0 alone, so the read-back must look beyond the
  // counted places to find this one.
  list_.codePoints[15] = {0x12, 0xA0};
  EXPECT_EQ(ReadBack(), 2);
  EXPECT_EQ(list_.codePoints[1], (CodePoint{0x12, 0xA0}));
  EXPECT_TRUE(list_.detailSlots[1].holdsChain());
  // Place 15 moves to place 1, and its old slot and code point must both be cleared.
  EXPECT_TRUE(list_.detailSlots[15].empty());
  EXPECT_EQ(list_.codePoints[15], (CodePoint{}));
}

}  // namespace
}  // namespace quentaro::screens
