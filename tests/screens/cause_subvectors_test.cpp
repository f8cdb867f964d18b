// The cause subvector and cause undetermined editors on the memory screen: code points typed,
// inserted and deleted with their detail, the leave check of one empty list, the lengths and
// counts returned, and edits given up that leave the record as it was.
#include "screens/editors/cause_subvectors.h"

#include <memory>
#include <string>
#include <vector>

#include "messages/program_messages.h"
#include "screen_test_support.h"
#include "screens/alert_editor_menu.h"
#include "screens/editors/cause_undetermined.h"
#include "store/alert_file.h"
#include "store/alert_model.h"
#include "toolkit/core/portals.h"

namespace quentaro::screens {
namespace {

using store::CauseSubvector;
using store::CodePoint;
using store::CodePointList;
using testing::ScreenTest;
using testing::Script;
using testing::Shows;
using namespace toolkit;  // NOLINT: the key names read best alone

Script Concat(std::initializer_list<Script> parts) {
  Script all;
  for (const Script& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Enter on the field under the cursor, the code typed into the pop-up, Enter.
Script Type(const char* code) { return {kKeyEnter, code, kKeyEnter}; }
// The detail forms of n new detailed data elements, each left unchanged.
Script LeaveElements(int n) { return Script(static_cast<std::size_t>(n), kKeyEscape); }
// The product index form left with Yes to its question: the element stored as it is.
const Script kKeepProductIndex{kKeyEscape, kKeyEnter};
// Four rows down: from a cause to the recommended action in the same column.
const Script kToActions{kKeyDown, kKeyDown, kKeyDown, kKeyDown};

// A list with the given code points, each slot holding what the rule asks; the elements of a
// chain carry data IDs 1, 2, 3 and the code point's second byte as their data byte.
void Fill(CodePointList& list, std::vector<CodePoint> codePoints) {
  for (std::size_t p = 0; p < codePoints.size(); ++p) {
    list.codePoints[p] = codePoints[p];
    const store::DetailRule rule = store::DetailRuleOf(codePoints[p]);
    if (rule.kind == store::DetailKind::kProductIndex) {
      store::ProductIndexElement element;
      element.productIndex = 5;
      list.detailSlots[p].SetProductIndex(std::make_unique<store::ProductIndexElement>(element));
    } else if (rule.kind == store::DetailKind::kDataElements) {
      store::Chain<store::DetailedDataElement> chain;
      for (int k = 0; k < rule.dataElements; ++k) {
        store::DetailedDataElement element;
        element.dataId = static_cast<store::Byte>(k + 1);
        element.length = 4;
        element.data[0] = codePoints[p][1];
        chain.Append(std::make_unique<store::DetailedDataElement>(element));
      }
      list.detailSlots[p].SetChain(std::move(chain));
    }
  }
  list.codePointBytes = static_cast<store::Byte>(2 * codePoints.size());
}

// The first element of a slot's chain and the chain's length (null and 0 without a chain).
const store::DetailedDataElement* FirstElement(const store::DetailSlot& slot) {
  return slot.chain() != nullptr ? slot.chain()->first() : nullptr;
}
std::size_t ChainLength(const store::DetailSlot& slot) {
  return slot.chain() != nullptr ? slot.chain()->size() : 0;
}

std::vector<CodePoint> CodePointsOf(const CodePointList& list) {
  return {list.codePoints.begin(), list.codePoints.begin() + list.codePointCount()};
}

// Every slot of the list holds what its code point asks for, and every place after the last
// code point is empty.
void ExpectConsistent(const CodePointList& list) {
  for (int p = 0; p < store::kMaxCodePoints; ++p) {
    const auto place = static_cast<std::size_t>(p);
    if (p < list.codePointCount()) {
      EXPECT_TRUE(store::SlotMatchesCodePoint(list.detailSlots[place], list.codePoints[place]))
          << "place " << p;
    } else {
      EXPECT_TRUE(list.detailSlots[place].empty()) << "place " << p;
    }
  }
}

class CauseEditorTest : public ScreenTest {
 protected:
  CauseEditorTest() : entry_(store::NewDefinition()) {}

  store::Word Edit(const Script& keys, store::Byte key = 0x96) {
    Keys(keys);
    store::Word length = 0xFFFF;
    EXPECT_NO_THROW(length = EditCauseSubvector(*entry_, key, MenuDetailEditors())) << AllSeen();
    ExpectScriptUsedUp();
    return length;
  }
  store::Word EditUndetermined(const Script& keys) {
    Keys(keys);
    store::Word length = 0xFFFF;
    EXPECT_NO_THROW(length = EditCauseUndetermined(*entry_, MenuDetailEditors())) << AllSeen();
    ExpectScriptUsedUp();
    return length;
  }
  store::AlertBody& body() { return *entry_->body; }
  CauseSubvector& failure() {
    if (!body().failureCauses) {
      body().failureCauses = std::make_unique<CauseSubvector>();
      body().failureCauses->key = 0x96;
    }
    return *body().failureCauses;
  }
  // The first screen that shows the box of message 211.
  std::string FirstRefusal() const {
    for (const std::string& screen : Seen()) {
      if (Shows(screen, Text(msg::kValueRequired)))
        return screen;
    }
    ADD_FAILURE() << "message 211 never shown\n" << AllSeen();
    return {};
  }
  // The length the writer gives the block.
  int Written(store::BlockIndex block) { return store::EncodedBlockLength(body(), block); }

  std::unique_ptr<store::AlertEntry> entry_;
};

// ---------------------------------------------------------------------------------------------
// New subvectors and the lengths they get.

TEST_F(CauseEditorTest, LeavingANewSubvectorWithoutInputRemovesIt) {
  EXPECT_EQ(Edit({kKeyEscape}, 0x94), 0);
  EXPECT_EQ(body().userCauses, nullptr);
}

TEST_F(CauseEditorTest, OneCauseWithoutAnActionCannotBeLeft) {
  const Script keys = Concat({Type("1234"), {kKeyEscape}, Type("0101"), {kKeyEscape}});
  EXPECT_EQ(Edit(keys), 89);
  // The box names the empty list, and the action typed next went to the first action.
  const std::string refused = FirstRefusal();
  EXPECT_TRUE(Shows(refused, Text(msg::kActionCodesLabel))) << refused;
  ASSERT_NE(body().failureCauses, nullptr);
  EXPECT_EQ(CodePointsOf(failure().causes), (std::vector<CodePoint>{{0x12, 0x34}}));
  EXPECT_EQ(CodePointsOf(failure().actions), (std::vector<CodePoint>{{0x01, 0x01}}));
  EXPECT_EQ(failure().subfieldCount, 2);
  EXPECT_EQ(failure().causes.key, 0x01);
  EXPECT_EQ(failure().actions.key, 0x81);
}

TEST_F(CauseEditorTest, AnActionWithoutACauseCannotBeLeft) {
  const Script keys = Concat({kToActions, Type("0101"), {kKeyEscape}, Type("1234"), {kKeyEscape}});
  EXPECT_EQ(Edit(keys), 89);
  const std::string refused = FirstRefusal();
  EXPECT_TRUE(Shows(refused, Text(msg::kCauseCodesLabel))) << refused;
  EXPECT_EQ(CodePointsOf(failure().causes), (std::vector<CodePoint>{{0x12, 0x34}}));
}

TEST_F(CauseEditorTest, ACauseWithTwoElementsAndAPlainAction) {
  const Script keys =
      Concat({Type("12C5"), LeaveElements(2), kToActions, Type("0101"), {kKeyEscape}});
  EXPECT_EQ(Edit(keys), 189);
  EXPECT_EQ(failure().subfieldCount, 4);
  EXPECT_EQ(Written(store::kFailureCausesBlock), 189);
  const auto* chain = failure().causes.detailSlots[0].chain();
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->size(), 2u);
  EXPECT_EQ(chain->first()->length, 3) << "new elements are stored with their length";
  EXPECT_EQ(chain->first()->emptyFlag, 1);
  ExpectConsistent(failure().causes);
}

TEST_F(CauseEditorTest, EachKindOfDetailAddsItsBytes) {
  // A0 one element, D3 three, E4 a product index element; one plain action.
  const Script keys = Concat({Type("11A0"),
                              LeaveElements(1),
                              Type("11D3"),
                              LeaveElements(3),
                              Type("11E4"),
                              kKeepProductIndex,
                              kToActions,
                              Type("0101"),
                              {kKeyEscape}});
  EXPECT_EQ(Edit(keys, 0x95), 89 + 50 + 150 + 4);
  ASSERT_NE(body().installCauses, nullptr);
  EXPECT_EQ(body().installCauses->subfieldCount, 2 + 1 + 3 + 1);
  EXPECT_EQ(Written(store::kInstallCausesBlock), 89 + 50 + 150 + 4);
  ExpectConsistent(body().installCauses->causes);
}

// ---------------------------------------------------------------------------------------------
// Changing code points moves, reshapes and releases their detail.

struct ChangeCase {
  const char* name;
  const char* typed;
  Script detailKeys;
  std::size_t elements;  // in the slot after the change (chain length)
  bool productIndex;
  int length;
};

class ChangeTest : public CauseEditorTest, public ::testing::WithParamInterface<ChangeCase> {};

// An existing X'D0' cause with three elements is changed: the question is answered Yes.
TEST_P(ChangeTest, TheSlotFollowsTheThirdDigit) {
  const ChangeCase& c = GetParam();
  Fill(failure().causes, {{0x12, 0xD0}});
  Fill(failure().actions, {{0x01, 0x01}});
  const Script keys =
      Concat({{kKeyEnter, c.typed, kKeyEnter, kKeyEnter}, c.detailKeys, {kKeyEscape}});
  EXPECT_EQ(Edit(keys), c.length);
  const store::DetailSlot& slot = failure().causes.detailSlots[0];
  EXPECT_EQ(slot.holdsProductIndex(), c.productIndex);
  EXPECT_EQ(ChainLength(slot), c.elements);
  if (const store::DetailedDataElement* first = FirstElement(slot)) {
    EXPECT_EQ(first->data[0], 0xD0) << "the first element is kept";
  }
  ExpectConsistent(failure().causes);
  EXPECT_EQ(Written(store::kFailureCausesBlock), c.length);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeTest,
                         ::testing::Values(
                             // The first element's form is left unchanged: the editing ends there.
                             ChangeCase{"ToA0", "12A0", {kKeyEscape}, 1, false, 89 + 50},
                             ChangeCase{"ToC0", "12C0", {kKeyEscape}, 2, false, 89 + 100},
                             ChangeCase{"ToE1", "12E1", kKeepProductIndex, 0, true, 89 + 4},
                             ChangeCase{"To10", "1210", {}, 0, false, 89}),
                         testing::CaseName());

TEST_F(CauseEditorTest, DeletingTheFirstCauseMovesTheOthersWithTheirDetail) {
  Fill(failure().causes, {{0x10, 0xA1}, {0x20, 0xC2}, {0x30, 0xE3}});
  Fill(failure().actions, {{0x01, 0x01}});
  const auto* chainOfSecond = FirstElement(failure().causes.detailSlots[1]);
  // Del on the first cause, Yes (the second answer of the question), Escape.
  EXPECT_EQ(Edit({kKeyDelete, kKeyDown, kKeyEnter, kKeyEscape}), 89 + 100 + 4);
  EXPECT_EQ(CodePointsOf(failure().causes), (std::vector<CodePoint>{{0x20, 0xC2}, {0x30, 0xE3}}));
  ASSERT_NE(failure().causes.detailSlots[0].chain(), nullptr);
  EXPECT_EQ(FirstElement(failure().causes.detailSlots[0]), chainOfSecond);
  EXPECT_TRUE(failure().causes.detailSlots[1].holdsProductIndex());
  EXPECT_EQ(failure().causes.codePoints[2], (CodePoint{})) << "the place left is all zero";
  ExpectConsistent(failure().causes);
}

TEST_F(CauseEditorTest, InsertOnAFullListChangesNothing) {
  std::vector<CodePoint> twenty;
  for (int i = 0; i < 20; ++i)
    twenty.push_back({0x01, static_cast<store::Byte>(i)});
  Fill(failure().causes, twenty);
  Fill(failure().actions, {{0x01, 0x01}});
  EXPECT_EQ(Edit({kKeyInsert, kKeyEscape}), 89);
  EXPECT_EQ(CodePointsOf(failure().causes), twenty);
}

TEST_F(CauseEditorTest, InsertOnAFullListLeavesTheCursorOnItsField) {
  std::vector<CodePoint> twenty;
  for (int i = 0; i < 20; ++i)
    twenty.push_back({0x01, static_cast<store::Byte>(i)});
  Fill(failure().causes, twenty);
  Fill(failure().actions, {{0x01, 0x01}, {0x01, 0x02}});
  // Ins on the sixth cause does nothing; Del and Yes then delete that cause, not an action.
  Edit(Concat({{kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyInsert, kKeyDelete,
                kKeyDown, kKeyEnter, kKeyEscape}}));
  twenty.erase(twenty.begin() + 5);
  EXPECT_EQ(CodePointsOf(failure().causes), twenty);
  EXPECT_EQ(failure().actions.codePointCount(), 2);
}

TEST_F(CauseEditorTest, InsertBeforeACodePointMovesItAndItsDetailOn) {
  Fill(failure().causes, {{0x10, 0xA1}, {0x20, 0x02}});
  Fill(failure().actions, {{0x01, 0x01}});
  EXPECT_EQ(Edit(Concat({{kKeyInsert, "0B0B", kKeyEnter}, {kKeyEscape}})), 89 + 50);
  EXPECT_EQ(CodePointsOf(failure().causes),
            (std::vector<CodePoint>{{0x0B, 0x0B}, {0x10, 0xA1}, {0x20, 0x02}}));
  EXPECT_TRUE(failure().causes.detailSlots[1].holdsChain());
  ExpectConsistent(failure().causes);
}

TEST_F(CauseEditorTest, InsertOnTheFirstFreeActionOpensThePopUpThere) {
  Fill(failure().causes, {{0x12, 0x34}});
  Fill(failure().actions, {{0x01, 0x01}, {0x01, 0x02}, {0x01, 0x03}, {0x01, 0x04}});
  // Field 24 is the fifth action: four rows down and four to the right.
  const Script keys = Concat({kToActions,
                              {kKeyRight, kKeyRight, kKeyRight, kKeyRight},
                              {kKeyInsert, "0105", kKeyEnter},
                              {kKeyEscape}});
  EXPECT_EQ(Edit(keys), 89);
  EXPECT_EQ(CodePointsOf(failure().actions),
            (std::vector<CodePoint>{
                {0x01, 0x01}, {0x01, 0x02}, {0x01, 0x03}, {0x01, 0x04}, {0x01, 0x05}}));
}

// ---------------------------------------------------------------------------------------------
// Edits given up.

TEST_F(CauseEditorTest, EscapeAtTheQuestionKeepsTheCodePointAndItsDetail) {
  Fill(failure().causes, {{0x12, 0xD0}});
  Fill(failure().actions, {{0x01, 0x01}});
  const auto* first = FirstElement(failure().causes.detailSlots[0]);
  // Enter, 1210, Enter, Escape at question 233; the grid goes on; Escape reads it back, and a
  // second Escape leaves it.
  EXPECT_EQ(Edit({kKeyEnter, "1210", kKeyEnter, kKeyEscape, kKeyEscape, kKeyEscape}), 89 + 150);
  EXPECT_EQ(CodePointsOf(failure().causes), (std::vector<CodePoint>{{0x12, 0xD0}}));
  ASSERT_NE(failure().causes.detailSlots[0].chain(), nullptr);
  EXPECT_EQ(FirstElement(failure().causes.detailSlots[0]), first);
  EXPECT_EQ(ChainLength(failure().causes.detailSlots[0]), 3u);
}

TEST_F(CauseEditorTest, NoAtTheQuestionDiscardsTheChangeBeforeAnyDetailEditor) {
  Fill(failure().causes, {{0x12, 0xD0}});
  Fill(failure().actions, {{0x01, 0x01}});
  // 12A0 answered No: no detail form opens, the chain stays whole.
  EXPECT_EQ(Edit({kKeyEnter, "12A0", kKeyEnter, kKeyDown, kKeyEnter, kKeyEscape}), 89 + 150);
  EXPECT_EQ(CodePointsOf(failure().causes), (std::vector<CodePoint>{{0x12, 0xD0}}));
  EXPECT_EQ(ChainLength(failure().causes.detailSlots[0]), 3u);
  for (const std::string& screen : Seen()) {
    EXPECT_FALSE(Shows(screen, Text(msg::kDataElementTitle))) << screen;
  }
}

// ---------------------------------------------------------------------------------------------
// Cause undetermined.

TEST_F(CauseEditorTest, UndeterminedLeftEmptyIsRemoved) {
  EXPECT_EQ(EditUndetermined({kKeyEscape}), 0);
  EXPECT_EQ(body().causeUndetermined, nullptr);
}

TEST_F(CauseEditorTest, UndeterminedWithAPlainAction) {
  EXPECT_EQ(EditUndetermined(Concat({Type("1201"), {kKeyEscape}})), 46);
  ASSERT_NE(body().causeUndetermined, nullptr);
  EXPECT_EQ(body().causeUndetermined->subfieldCount, 2);
  EXPECT_EQ(body().causeUndetermined->key, 0x97);
  EXPECT_EQ(body().causeUndetermined->actions.key, 0x81);
}

TEST_F(CauseEditorTest, UndeterminedWithAnElementAndAProductIndex) {
  const Script keys =
      Concat({Type("12B2"), LeaveElements(1), Type("12E0"), kKeepProductIndex, {kKeyEscape}});
  EXPECT_EQ(EditUndetermined(keys), 100);
  EXPECT_EQ(body().causeUndetermined->subfieldCount, 4);
  EXPECT_EQ(Written(store::kCauseUndeterminedBlock), 100);
  ExpectConsistent(body().causeUndetermined->actions);
  // The pop-up carries the editor's title.
  const std::vector<std::string> seen = Seen();
  EXPECT_TRUE(Shows(seen[1], Text(msg::kCauseUndeterminedTitle))) << seen[1];
}

}  // namespace
}  // namespace quentaro::screens

namespace quentaro::screens {
namespace {

// A grid that cannot be shown ends the editor, even with one list empty, and keeps the record.
class CauseGridNotShownTest : public CauseEditorTest {};

TEST_F(CauseGridNotShownTest, EndsTheEditorAtOnce) {
  Fill(failure().causes, {{0x12, 0xA4}});
  const test_support::EveryWindowTaken taken;
  EXPECT_EQ(Edit({}), 89 + 50);
  EXPECT_EQ(CodePointsOf(failure().causes), (std::vector<CodePoint>{{0x12, 0xA4}}));
  EXPECT_EQ(ChainLength(failure().causes.detailSlots[0]), 1u);
}

}  // namespace
}  // namespace quentaro::screens
