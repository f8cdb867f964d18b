// The alert editor menu: the leave checks, the counts of leaving, the item keys, and the menu
// itself on the memory screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/disk.h"
#include "messages/program_messages.h"
#include "sample_builder.h"
#include "screen_test_support.h"
#include "screens/alert_editor_menu.h"
#include "screens/kit/menu_item_key.h"
#include "store/derived_counts.h"
#include "store/alert_model.h"

namespace quentaro::screens {
namespace {

using frame::testing::CaseName;
using frame::testing::FirstShowing;
using frame::testing::PrintTo;
using testing::Join;
using testing::kNo;
using testing::kYes;
using testing::ScreenTest;
using testing::Script;
using testing::Shows;
using namespace toolkit;  // NOLINT: key names read best alone in scripts

// The parts a test body is made of.
enum Part : unsigned {
  kGeneric = 1u << 0,
  kProbable = 1u << 1,
  kEmptyProbable = 1u << 2,  // an X'93' record without code points
  kFailure = 1u << 3,
  kUser = 1u << 4,
  kInstall = 1u << 5,
  kUndetermined = 1u << 6,
  kLongFe = 1u << 7,  // an X'FE' block too long for the record's length word
  kDetailed = 1u << 8,
};

// An X'FE' block of entries of 254 data bytes each, longer in all than 65,534 bytes.
void AddLongFeBlock(store::AlertBody& body) {
  for (int i = 0; i < 260; ++i) {
    samples::AddFeEntry(body, 0x01, store::kFeHexadecimal, std::vector<store::Byte>(254, 0xAB));
  }
}

void Build(store::AlertBody& body, unsigned parts) {
  if (parts & kGeneric)
    samples::SetGenericAlert(body, 0x01, {0x12, 0x34});
  if (parts & kProbable)
    samples::SetProbableCauses(body, {{0x10, 0x00}});
  if (parts & kEmptyProbable)
    body.probableCauses = std::make_unique<store::ProbableCauseList>();
  if (parts & kFailure)
    samples::SetCauses(body, 0x96, {{0x20, 0x00}}, {});
  if (parts & kUser)
    samples::SetCauses(body, 0x94, {{0x20, 0x00}}, {});
  if (parts & kInstall)
    samples::SetCauses(body, 0x95, {{0x20, 0x00}}, {});
  if (parts & kUndetermined)
    samples::SetCauseUndetermined(body, {{0x30, 0x00}});
  if (parts & kDetailed)
    samples::AddDetailedData(body, samples::EmptyElement(0x01, 0));
  if (parts & kLongFe)
    AddLongFeBlock(body);
}

// Marks every detailed data element of the slot empty; returns how many there were.
int MarkEmpty(store::DetailSlot& slot) {
  int marked = 0;
  if (auto* elements = slot.chain()) {
    for (auto* e = elements->first(); e != nullptr; e = e->next, ++marked)
      e->emptyFlag = 1;
  }
  return marked;
}

struct LeaveCase {
  const char* name;
  unsigned parts;
  int msg;          // -1: may be left
  int cursor;       // the item the cursor goes to
  int cursorTitle;  // the title of that item's editor (what Del shows in the header line)
};

const LeaveCase kLeaveCases[] = {
    {"NothingDefined", 0, 232, kGenericDataItem, 34},
    {"OnlyCauseUndetermined", kUndetermined, 93, kGenericDataItem, 34},
    {"NoGenericData", kProbable | kFailure, 93, kGenericDataItem, 34},
    {"NoProbableCause", kGeneric | kFailure, 94, kProbableCausesItem, 35},
    {"ProbableCausesWithoutCodePoints", kGeneric | kEmptyProbable | kFailure, 94,
     kProbableCausesItem, 35},
    {"CauseUndeterminedIsNoCause", kGeneric | kProbable | kUndetermined, 170, kFailureCausesItem,
     39},
    {"TooLongForTheFile", kGeneric | kProbable | kFailure | kLongFe, 256, kFeBlockItem, 186},
    {"FailureCause", kGeneric | kProbable | kFailure, -1, 0, 0},
    {"UserCause", kGeneric | kProbable | kUser, -1, 0, 0},
    {"InstallCause", kGeneric | kProbable | kInstall, -1, 0, 0},
};

class LeaveChecks : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveChecks, RefuseInTheirOrderWithTheCursorOnThePartToFix) {
  const LeaveCase& c = GetParam();
  store::AlertBody body;
  Build(body, c.parts);
  const LeaveRefusal refusal = CheckLeaving(body);
  EXPECT_EQ(refusal.msg, c.msg);
  if (c.msg >= 0) {
    EXPECT_EQ(refusal.cursor, c.cursor);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveChecks, ::testing::ValuesIn(kLeaveCases), CaseName());

TEST(RecordLength, IsSummedBeyondTheLengthWordsReach) {
  store::AlertBody body;
  Build(body, kGeneric | kProbable | kLongFe);
  // 290 + 43 + 2 + 260 x (4 + 254): more than a 16-bit word, whatever blockLengths says.
  EXPECT_EQ(EncodedRecordLength(body), 290 + 43 + 2 + 260 * 258);
  body.blockLengths[store::kFeBlockBlock] = 10;
  EXPECT_EQ(EncodedRecordLength(body), 290 + 43 + 2 + 260 * 258);
}

TEST(LeavingCounts, CountPresentSubvectorsAndEmptyDataItems) {
  store::AlertBody body;
  Build(body, kGeneric | kProbable | kDetailed);
  // A cause subvector whose lists are both empty is counted as absent.
  body.userCauses = std::make_unique<store::CauseSubvector>();
  body.userCauses->key = 0x94;
  // Two empty data elements in the failure causes: one in a cause slot, one in an action slot;
  // a product index slot counts nothing.
  store::CauseSubvector& failure =
      samples::SetCauses(body, 0x96, {{0x20, 0xA0}, {0x21, 0xE0}}, {{0x30, 0xA0}});
  ASSERT_EQ(MarkEmpty(failure.causes.detailSlots[0]), 1);
  ASSERT_EQ(MarkEmpty(failure.actions.detailSlots[0]), 1);
  samples::SetSelfDefiningText(body, "", nullptr, 0);
  body.selfDefiningText->emptyFlag = 1;
  store::FeEntry& fe = samples::AddFeEntry(body, 0x01, store::kFeHexadecimal, {1});
  samples::AddFeSubEntry(fe, 0x02, store::kFeHexadecimal, {}).emptyFlag = 1;
  samples::AddFeEntry(body, 0x03, store::kFeHexadecimal, {2});
  EXPECT_EQ(store::CountEmptyDetails(failure), 2);
  store::StoreLeavingCounts(body);
  // X'93', X'96', X'98', X'31' (subfieldCount set by the builder), two X'FE' entries.
  EXPECT_EQ(body.subvectorCount, 1 + 1 + 1 + (body.selfDefiningText->subfieldCount != 0) + 2);
  // Two in X'96', the X'98' element, the text, the X'FE' sub-entry.
  EXPECT_EQ(body.emptyDataCount, 2 + 1 + 1 + 1);
}

TEST(LeavingCounts, KeepTheLowByteOfCountsAbove255) {
  store::AlertBody body;
  Build(body, kGeneric | kProbable | kFailure);
  for (int i = 0; i < 300; ++i)
    samples::AddFeEntry(body, 0x01, store::kFeHexadecimal, {});
  store::StoreLeavingCounts(body);
  EXPECT_EQ(body.subvectorCount, (2 + 300) % 256);
}

TEST(LeavingCounts, CountEmptyDetailsOfTheCauseUndeterminedSlotsButNotItsProductIndexes) {
  store::AlertBody body;
  Build(body, kGeneric | kProbable | kFailure);
  store::CauseUndeterminedSubvector& undetermined =
      samples::SetCauseUndetermined(body, {{0x30, 0xC0}, {0x31, 0xE0}});
  ASSERT_EQ(MarkEmpty(undetermined.actions.detailSlots[0]), 2);
  store::StoreLeavingCounts(body);
  EXPECT_EQ(body.subvectorCount, 3);
  EXPECT_EQ(body.emptyDataCount, 2);
}

// ---------------------------------------------------------------------------------------------
// Item keys.

class MenuKeys : public ScreenTest {};

TEST_F(MenuKeys, AreFoundByTheItemsTexts) {
  struct Case {
    int msg;
    int key;
  };
  const Case cases[] = {
      {160, 0x92}, {172, 0x92}, {161, 0x93}, {175, 0x93}, {162, 0x10}, {176, 0x10}, {163, 0x94},
      {179, 0x94}, {164, 0x95}, {174, 0x95}, {165, 0x96}, {171, 0x96}, {166, 0x97}, {178, 0x97},
      {167, 0x05}, {173, 0x05}, {168, 0x98}, {180, 0x98}, {169, 0x31}, {177, 0x31}, {182, 0xFE},
      {183, 0xFE}, {123, 16},   {242, 16},   {124, 17},   {243, 17},   {185, 0},
  };
  for (const Case& c : cases) {
    Item item;
    item.text = Text(c.msg);
    EXPECT_EQ(MenuItemKey(&item), c.key) << "message " << c.msg << " \"" << item.text << "\"";
  }
  EXPECT_EQ(MenuItemKey(nullptr), 0);
}

// ---------------------------------------------------------------------------------------------
// The menu on the memory screen.

class MenuTest : public ScreenTest, public ::testing::WithParamInterface<LeaveCase> {
 protected:
  store::AlertEntry& Entry(unsigned parts) {
    store::AlertEntry& entry = samples::AddDefinition(alerts_, "NET", "DOWN", "");
    Build(*entry.body, parts);
    samples::Finish(*entry.body);
    return entry;
  }

  store::AlertList alerts_;
};

TEST_P(MenuTest, ALeaveErrorBoxPutsTheCursorOnThePartToFix) {
  const LeaveCase& c = GetParam();
  store::AlertEntry& entry = Entry(c.parts);
  if (c.msg < 0) {
    Keys({kKeyEscape});
    EXPECT_TRUE(EditAlertDefinition(alerts_, entry));
    ExpectScriptUsedUp();
    return;
  }
  // Escape, a key for the box, Del on the cursor's item: its title shows in the header line,
  // and a defined part asks before it is cleared (No). Then F10 and Yes end the menu.
  const store::AlertBody& body = *entry.body;
  const bool defined = (c.cursor == kProbableCausesItem && body.probableCauses) ||
                       (c.cursor == kFeBlockItem && body.feBlock) ||
                       (c.cursor == kFailureCausesItem && body.failureCauses);
  Keys(Join({{kKeyEscape, kKeyEnter, kKeyDelete}, defined ? kNo : Script{}, {kKeyF10}, kYes}));
  EXPECT_FALSE(EditAlertDefinition(alerts_, entry));
  ExpectScriptUsedUp();
  const std::vector<std::string> seen = Seen();
  // The text up to its first figure, if it has figures filled in.
  const std::string text = Text(c.msg);
  const int box = FirstShowing(seen, text.substr(0, text.find('%')));
  ASSERT_GE(box, 0) << AllSeen();
  EXPECT_TRUE(Shows(seen[static_cast<std::size_t>(box)], Text(88)));
  const std::string afterDel = seen[static_cast<std::size_t>(box) + 2];
  EXPECT_TRUE(Shows(afterDel, Text(c.cursorTitle))) << afterDel;
  EXPECT_TRUE(alerts_.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuTest, ::testing::ValuesIn(kLeaveCases), CaseName());

class Menu : public MenuTest {};

TEST_F(Menu, ADefinitionTooLongForARecordIsRefusedWithItsLengthAndTheLimit) {
  store::AlertEntry& entry = Entry(kGeneric | kProbable | kFailure | kLongFe);
  const std::int64_t length = EncodedRecordLength(*entry.body);
  // Escape, a key for the box; the bar is on the additional subvectors: Enter opens them.
  Keys(Join({{kKeyEscape, kKeyEnter, kKeyEnter, kKeyEscape, kKeyF10}, kYes}));
  EXPECT_FALSE(EditAlertDefinition(alerts_, entry));
  ExpectScriptUsedUp();
  const std::vector<std::string> seen = Seen();
  const std::string text =
      frame::MessageWith(msg::kDefinitionTooLong, {std::to_string(length), "65534"});
  const int box = FirstShowing(seen, text);
  ASSERT_GE(box, 0) << text << "\n" << AllSeen();
  EXPECT_TRUE(Shows(seen[static_cast<std::size_t>(box)], Text(88)));
  EXPECT_TRUE(Shows(seen[static_cast<std::size_t>(box) + 1], Text(msg::kAdditionalSubvectorTitle)))
      << seen[static_cast<std::size_t>(box) + 1];
}

TEST_F(Menu, ShowsEachPartAsDefinedOrNotAndTheLegendWhileItRuns) {
  store::AlertEntry& entry = Entry(kGeneric | kProbable | kFailure);
  Keys({kKeyEscape});
  EditAlertDefinition(alerts_, entry);
  const std::string menu = LastSeen();
  for (int msg : {160, 161, 176, 179, 174, 165, 178, 173, 180, 177, 185, 183}) {
    EXPECT_TRUE(Shows(menu, Text(msg))) << msg << "\n" << menu;
  }
  EXPECT_TRUE(Shows(menu, Text(195)) && Shows(menu, Text(198))) << menu;
  EXPECT_FALSE(Shows(display_.ScreenText(), Text(195))) << "the legend goes with the menu";
}

TEST_F(Menu, ClearingAPartAsksAndReleasesItAndTheItemShowsNotDefined) {
  store::AlertEntry& entry = Entry(kGeneric | kProbable | kFailure | kUser | kDetailed);
  const store::GenericAlertData before = entry.body->alertData;
  // Clear X'94' (item 3), X'98' (item 8) and X'92' (item 0); the last Escape meets the 93 box;
  // then F10, No behaves as Escape (the box again), and F10, Yes.
  Keys(Join({{kKeyDown, kKeyDown, kKeyDown, kKeyDelete},
             kYes,
             {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDelete},
             kYes,
             {kKeyCtrlPgUp, kKeyDelete},
             kYes,
             {kKeyEscape, kKeyEnter, kKeyF10},
             kNo,
             {kKeyEnter, kKeyF10},
             kYes}));
  store::AlertBody& body = *entry.body;
  std::vector<std::string> seen;
  // Watch the body through the screens: the item texts say what is defined.
  EXPECT_FALSE(EditAlertDefinition(alerts_, entry));
  ExpectScriptUsedUp();
  seen = Seen();
  (void)body;
  (void)before;
  const int firstBox = FirstShowing(seen, Text(93));
  ASSERT_GE(firstBox, 0) << AllSeen();
  const std::string menu = seen[static_cast<std::size_t>(firstBox) - 1];
  EXPECT_TRUE(Shows(menu, Text(179)) && Shows(menu, Text(180)) && Shows(menu, Text(172))) << menu;
  EXPECT_TRUE(Shows(menu, Text(161)) && Shows(menu, Text(165))) << menu;
  int boxes = 0;
  for (const std::string& screen : seen)
    boxes += Shows(screen, Text(93)) ? 1 : 0;
  EXPECT_EQ(boxes, 2) << "No to the deletion leaves as Escape does";
}

TEST_F(Menu, ClearingTheGenericDataKeepsTheFlagsAndTheAlertId) {
  store::AlertEntry& entry = Entry(kGeneric | kProbable | kFailure);
  entry.body->alertData.flags = {0x12, 0x34};
  entry.body->alertData.alertIdNumber = {1, 2, 3, 4};
  Keys(Join({{kKeyDelete}, kYes, {kKeyF10}, kNo, {kKeyEnter}}));
  // The script ends in the menu after the 93 box: the test looks at the body then.
  try {
    EditAlertDefinition(alerts_, entry);
  } catch (const test_support::Exited&) {
  }
  const store::GenericAlertData& data = entry.body->alertData;
  EXPECT_EQ(data.alertType, 0);
  EXPECT_EQ(data.alertDescriptionCode, (store::CodePoint{0, 0}));
  EXPECT_EQ(data.flags, (std::array<store::Byte, 2>{0x12, 0x34}));
  EXPECT_EQ(data.alertIdNumber, (std::array<store::Byte, 4>{1, 2, 3, 4}));
}

TEST_F(Menu, ClearingAPartThatIsNotDefinedAsksNothingAndMovesTheCursorThere) {
  store::AlertEntry& entry = Entry(kGeneric | kProbable | kFailure);
  // Del on X'97' (item 6), not defined: no question. Del on the identification item (10):
  // nothing. Escape leaves; the cursor stood on item 10 (its Del shows no title).
  Keys({kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDelete, kKeyDown, kKeyDown,
        kKeyDown, kKeyDown, kKeyDelete, kKeyEscape});
  EXPECT_TRUE(EditAlertDefinition(alerts_, entry));
  ExpectScriptUsedUp();
  EXPECT_EQ(FirstShowing(Seen(), Text(6)), -1) << AllSeen();
  EXPECT_EQ(entry.body->subvectorCount, 2);
}

TEST_F(Menu, DeletingTheLastOfSeveralDefinitionsMovesTheCurrentEntryBack) {
  store::AlertEntry& first = Entry(0);
  store::AlertEntry& last = samples::AddDefinition(alerts_, "NET", "UP", "");
  alerts_.currentEntry = &last;
  Keys(Join({{kKeyF10}, kYes}));
  EXPECT_FALSE(EditAlertDefinition(alerts_, last));
  EXPECT_EQ(alerts_.currentEntry, &first);
  EXPECT_EQ(alerts_.tail(), &first);
  EXPECT_EQ(first.next, nullptr);
}

}  // namespace
}  // namespace quentaro::screens
