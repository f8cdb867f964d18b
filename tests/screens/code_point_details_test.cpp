// The detail editors behind a code point on the memory screen: the chain made to the length the
// code point asks for, the forms of its elements with their paging, the product index element,
// and a cancelled edit that leaves the slot as it was.
#include "screens/editors/code_point_details.h"
#include "screens/editors/detailed_data_element.h"

#include <string>
#include <vector>

#include "messages/program_messages.h"
#include "screen_test_support.h"
#include "store/alert_model.h"
#include "toolkit/core/portals.h"

namespace quentaro::screens {
namespace {

using store::CodePointList;
using store::DetailedDataElement;
using store::ProductIndexElement;
using testing::ScreenTest;
using testing::Script;
using testing::Shows;
using namespace toolkit;  // NOLINT: the key names read best alone

constexpr int kPlace = 2;

// A chain of elements told apart by their data IDs.
void PutChain(CodePointList& list, std::vector<store::Byte> dataIds) {
  store::Chain<DetailedDataElement> chain;
  for (store::Byte id : dataIds) {
    DetailedDataElement element;
    element.dataId = id;
    element.length = 4;
    element.data[0] = id;
    chain.Append(std::make_unique<DetailedDataElement>(element));
  }
  list.detailSlots[kPlace].SetChain(std::move(chain));
}

void PutProductIndex(CodePointList& list, store::Byte code, store::Byte index) {
  ProductIndexElement element;
  element.productCode = code;
  element.productIndex = index;
  list.detailSlots[kPlace].SetProductIndex(std::make_unique<ProductIndexElement>(element));
}

std::vector<int> DataIdsOf(const CodePointList& list) {
  std::vector<int> ids;
  const auto* chain = list.detailSlots[kPlace].chain();
  if (chain == nullptr)
    return ids;
  for (const DetailedDataElement* e = chain->first(); e != nullptr; e = e->next) {
    ids.push_back(e->dataId);
    EXPECT_EQ(e->key, 0x82);
  }
  return ids;
}

// Where a screen shows "Number  k": its row and column, or -1, -1.
std::pair<int, int> PlaceOfNumber(const std::string& screen, int k) {
  const std::string text = std::string(ToolkitText(msg::kNumberLabel)) + "  " + std::to_string(k);
  int row = 0;
  std::size_t start = 0;
  while (start <= screen.size()) {
    const std::size_t end = screen.find('\n', start);
    const std::string line = screen.substr(start, end == std::string::npos ? end : end - start);
    const std::size_t col = line.find(text);
    // The frame characters before the text are several bytes each in UTF-8: count characters.
    if (col != std::string::npos) {
      int chars = 0;
      for (std::size_t i = 0; i < col; ++i)
        chars += (line[i] & 0xC0) != 0x80 ? 1 : 0;
      return {row, chars};
    }
    if (end == std::string::npos)
      break;
    start = end + 1;
    ++row;
  }
  return {-1, -1};
}

class DetailChainTest : public ScreenTest {
 protected:
  int Chain(int n, const Script& keys, const char* caption = "12D0") {
    Keys(keys);
    int result = -2;
    EXPECT_NO_THROW(result = EditDetailChain(list_, kPlace, caption, n, &EditDetailedDataElement))
        << AllSeen();
    ExpectScriptUsedUp();
    return result;
  }
  int ProductIndex(const Script& keys) {
    Keys(keys);
    int result = -2;
    EXPECT_NO_THROW(result = EditProductIndexElement(list_, kPlace, "12E1")) << AllSeen();
    ExpectScriptUsedUp();
    return result;
  }
  // The entry number each form showed, one per key read.
  std::vector<int> EntriesSeen() const {
    std::vector<int> entries;
    for (const std::string& screen : Seen()) {
      int shown = 0;
      for (int k = 1; k <= 3; ++k) {
        if (PlaceOfNumber(screen, k).first >= 0)
          shown = k;
      }
      entries.push_back(shown);
    }
    return entries;
  }

  CodePointList list_{0x01};
};

TEST_F(DetailChainTest, OneElementOnAnEmptySlotIsShownOnceAndStoredUnchanged) {
  EXPECT_EQ(Chain(1, {kKeyEscape}, "12A3"), 0);
  EXPECT_EQ(EntriesSeen(), std::vector<int>{0}) << "no entry number for a single element";
  EXPECT_TRUE(Shows(LastSeen(), "12A3")) << "the caption: " << LastSeen();
  const auto* chain = list_.detailSlots[kPlace].chain();
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(chain->size(), 1u);
  EXPECT_EQ(chain->first()->length, 3);
  EXPECT_EQ(chain->first()->emptyFlag, 1);
  EXPECT_EQ(chain->first()->key, 0x82);
}

TEST_F(DetailChainTest, GrowsToThreeAndCascadesTheFormsOneRowDownAndTwoColumnsRight) {
  PutChain(list_, {0x11});
  EXPECT_EQ(Chain(3, {kKeyEscape, kKeyEscape, kKeyEscape}), 0);
  EXPECT_EQ(EntriesSeen(), (std::vector<int>{1, 2, 3}));
  const std::vector<std::string> seen = Seen();
  const auto first = PlaceOfNumber(seen[0], 1);
  EXPECT_EQ(PlaceOfNumber(seen[1], 2), std::make_pair(first.first + 1, first.second + 2));
  EXPECT_EQ(PlaceOfNumber(seen[2], 3), std::make_pair(first.first + 2, first.second + 4));
  // The existing element is kept; the two new ones are stored although nothing was typed.
  EXPECT_EQ(DataIdsOf(list_), (std::vector<int>{0x11, 0, 0}));
  const auto* chain = list_.detailSlots[kPlace].chain();
  ASSERT_NE(chain, nullptr);
  const DetailedDataElement* added = chain->last();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->length, 3);
  EXPECT_EQ(added->emptyFlag, 1);
}

TEST_F(DetailChainTest, PagingStopsAtBothEnds) {
  PutChain(list_, {0x11});
  // Escape on entry 2 of a chain that gained elements goes on to entry 3.
  EXPECT_EQ(Chain(3, {kKeyPgUp, kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyPgUp, kKeyEscape, kKeyEscape}),
            0);
  EXPECT_EQ(EntriesSeen(), (std::vector<int>{1, 1, 2, 3, 3, 2, 3}));
  EXPECT_EQ(DataIdsOf(list_).size(), 3u);
}

TEST_F(DetailChainTest, ShorteningReleasesTheElementsAfterTheLast) {
  PutChain(list_, {0x11, 0x22, 0x33});
  EXPECT_EQ(Chain(2, {kKeyPgDn, kKeyEscape}, "12C0"), 0);
  EXPECT_EQ(EntriesSeen(), (std::vector<int>{1, 2}));
  EXPECT_EQ(DataIdsOf(list_), (std::vector<int>{0x11, 0x22}));
}

TEST_F(DetailChainTest, AnUnchangedFirstFormOfAnExistingChainEndsTheEditing) {
  PutChain(list_, {0x11, 0x22});
  EXPECT_EQ(Chain(2, {kKeyEscape}, "12C0"), 0);
  EXPECT_EQ(EntriesSeen(), std::vector<int>{1});
  EXPECT_EQ(DataIdsOf(list_), (std::vector<int>{0x11, 0x22}));
}

TEST_F(DetailChainTest, AChangeIsStoredAndTheLastFormsResultReturned) {
  PutChain(list_, {0x11, 0x22});
  // Entry 1: data ID 44, accepted with Escape and Yes; entry 2 left unchanged.
  const Script keys{kKeyDown,  kKeyDown,   kKeyDown,  "44",
                    kKeyEnter, kKeyEscape, kKeyEnter, kKeyEscape};
  EXPECT_EQ(Chain(2, keys, "12C0"), 0);
  EXPECT_EQ(DataIdsOf(list_), (std::vector<int>{0x44, 0x22}));
}

TEST_F(DetailChainTest, AProductIndexElementGivesWayToANewChain) {
  PutProductIndex(list_, 3, 1);
  EXPECT_EQ(Chain(1, {kKeyEscape}, "12A1"), 0);
  EXPECT_EQ(DataIdsOf(list_), std::vector<int>{0});
}

// ---------------------------------------------------------------------------------------------
// The product index element.

// The fields: product code, product flag, index; the form starts on the product code.
const Script kCode3{kKeyEnter, kKeyDown, kKeyDown, kKeyEnter};  // the third choice: code 3
const Script kAcceptIndex{kKeyEscape, kKeyEnter};  // Escape always asks; Yes keeps the values

Script Concat(std::initializer_list<Script> parts) {
  Script all;
  for (const Script& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(DetailChainTest, ACodeWithoutAnIndexIsRefusedAndNothingStored) {
  EXPECT_EQ(ProductIndex(Concat({kCode3, kAcceptIndex, {kKeyEscape, kKeyDown, kKeyEnter}})), 0);
  EXPECT_TRUE(Shows(Seen()[Seen().size() - 3], ToolkitText(msg::kProductCodeNeedsIndex)))
      << AllSeen();
  const ProductIndexElement* element = list_.detailSlots[kPlace].productIndex();
  ASSERT_NE(element, nullptr) << "a new element is kept even when nothing was stored";
  EXPECT_EQ(element->productCode, 0);
  EXPECT_EQ(element->key, 0x83);
  EXPECT_EQ(element->length, 1);
}

TEST_F(DetailChainTest, IndexZeroWithoutACodeIsStored) {
  PutProductIndex(list_, 5, 4);
  // Product code None (the first choice; choosing moves on to the flag), index 0.
  const Script keys =
      Concat({{kKeyEnter, kKeyPgUp, kKeyEnter, kKeyDown, "0", kKeyEnter}, kAcceptIndex});
  EXPECT_EQ(ProductIndex(keys), 1);
  const ProductIndexElement* element = list_.detailSlots[kPlace].productIndex();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->productCode, 0);
  EXPECT_EQ(element->productIndex, 0);
}

TEST_F(DetailChainTest, TheIndexTakesOnlyTheDigitsZeroToSeven) {
  const Script keys = Concat({kCode3, {kKeyDown, "987", kKeyEnter}, kAcceptIndex});
  EXPECT_EQ(ProductIndex(keys), 1);
  const ProductIndexElement* element = list_.detailSlots[kPlace].productIndex();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->productCode, 3);
  EXPECT_EQ(element->productIndex, 7);
}

TEST_F(DetailChainTest, AChainGivesWayToAProductIndexElement) {
  PutChain(list_, {0x11, 0x22});
  EXPECT_EQ(ProductIndex({kKeyEscape, kKeyDown, kKeyEnter}), 0);
  EXPECT_TRUE(list_.detailSlots[kPlace].holdsProductIndex());
}

// ---------------------------------------------------------------------------------------------
// A form that cannot be shown leaves the slot as it was.

class DetailNotShownTest : public DetailChainTest {};

TEST_F(DetailNotShownTest, ACancelledChainKeepsTheSlot) {
  PutChain(list_, {0x11, 0x22, 0x33});
  const test_support::EveryWindowTaken taken;
  EXPECT_EQ(Chain(1, {}, "12A0"), -1);
  EXPECT_EQ(DataIdsOf(list_), (std::vector<int>{0x11, 0x22, 0x33}));
}

TEST_F(DetailNotShownTest, ACancelledChainKeepsAProductIndexElement) {
  PutProductIndex(list_, 5, 4);
  const test_support::EveryWindowTaken taken;
  EXPECT_EQ(Chain(2, {}, "12C0"), -1);
  ASSERT_TRUE(list_.detailSlots[kPlace].holdsProductIndex());
  EXPECT_EQ(list_.detailSlots[kPlace].productIndex()->productIndex, 4);
}

TEST_F(DetailNotShownTest, ACancelledProductIndexKeepsTheChain) {
  PutChain(list_, {0x11});
  const test_support::EveryWindowTaken taken;
  EXPECT_EQ(ProductIndex({}), -1);
  EXPECT_EQ(DataIdsOf(list_), std::vector<int>{0x11});
}

}  // namespace
}  // namespace quentaro::screens
