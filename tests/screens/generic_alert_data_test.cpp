// The generic alert data form on the memory screen.
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "sample_builder.h"
#include "screen_test_support.h"
#include "screens/editors/generic_alert_data.h"
#include "store/alert_model.h"
#include "toolkit/core/portals.h"

namespace quentaro::screens {
namespace {

using frame::testing::CaseName;
using frame::testing::FirstShowing;
using frame::testing::PrintTo;
using testing::Join;
using testing::kKeepChanges;
using testing::ScreenTest;
using testing::Script;
using testing::Shows;
using namespace toolkit;  // NOLINT: key names read best alone in scripts

class GenericAlertDataTest : public ScreenTest {
 protected:
  store::AlertEntry& Entry(store::Byte type, store::CodePoint code) {
    store::AlertEntry& entry = samples::AddDefinition(alerts_, "NET", "DOWN", "");
    entry.body->alertData.alertType = type;
    entry.body->alertData.alertDescriptionCode = code;
    entry.body->alertData.flags = {0xA1, 0xA2};
    entry.body->alertData.alertIdNumber = {0xB1, 0xB2, 0xB3, 0xB4};
    return entry;
  }
  // How many screens showed the input-error box with this error text.
  int ErrorsShown(int msg) const {
    int shown = 0;
    for (const std::string& screen : Seen())
      shown += Shows(screen, Text(msg)) ? 1 : 0;
    return shown;
  }

  store::AlertList alerts_;
};

// The code field is the form's second field; typing replaces its text, Enter ends it.
Script TypeCode(const char* code) { return {kKeyDown, code, kKeyEnter}; }

struct CodeCase {
  const char* name;
  store::Byte type;
  store::CodePoint code;  // in the record before
  Script keys;
  std::vector<int> errors;  // each shown once, in this order
  store::Byte typeAfter;
  store::CodePoint codeAfter;
};

class GenericAlertDataCodes : public GenericAlertDataTest,
                              public ::testing::WithParamInterface<CodeCase> {};

TEST_P(GenericAlertDataCodes, ComesBackUntilTheCodeIsValid) {
  const CodeCase& c = GetParam();
  store::AlertEntry& entry = Entry(c.type, c.code);
  Keys(c.keys);
  EditGenericAlertData(entry);
  ExpectScriptUsedUp();
  const store::GenericAlertData& data = entry.body->alertData;
  EXPECT_EQ(data.alertType, c.typeAfter);
  EXPECT_EQ(data.alertDescriptionCode, c.codeAfter);
  EXPECT_EQ(data.flags, (std::array<store::Byte, 2>{0xA1, 0xA2}));
  EXPECT_EQ(data.alertIdNumber, (std::array<store::Byte, 4>{0xB1, 0xB2, 0xB3, 0xB4}));
  int last = -1;
  for (int msg : c.errors) {
    EXPECT_EQ(ErrorsShown(msg) > 0, true) << "message " << msg << "\n" << AllSeen();
    const int at = FirstShowing(Seen(), Text(msg));
    EXPECT_GT(at, last) << "message " << msg << " out of order";
    last = at;
  }
  EXPECT_FALSE(frame::InputErrorShown());
}

// After an input error the form comes back with its cursor on the code.
INSTANTIATE_TEST_SUITE_P(
    Cases, GenericAlertDataCodes,
    ::testing::Values(
        CodeCase{"NewDefinitionNeedsACode",
                 0,
                 {0, 0},
                 Join({{kKeyEscape}, {"1A2b", kKeyEnter}, kKeepChanges}),
                 {211},
                 0x01,
                 {0x1A, 0x2B}},
        CodeCase{"ThePlaceholderCountsAsMissing",
                 0,
                 {0, 0},
                 Join({TypeCode("----"), kKeepChanges, {"0001", kKeyEnter}, kKeepChanges}),
                 {211},
                 0x01,
                 {0x00, 0x01}},
        CodeCase{"ZeroAndShortCodesAreRefused",
                 0x02,
                 {0x12, 0x34},
                 Join({TypeCode("0000"),
                       kKeepChanges,
                       {"12", kKeyEnter},
                       kKeepChanges,
                       {"ABCD", kKeyEnter},
                       kKeepChanges}),
                 {206, 203},
                 0x02,
                 {0xAB, 0xCD}},
        CodeCase{"AChosenAlertTypeIsStored",
                 0x01,
                 {0x12, 0x34},
                 // Enter opens the choice pop-up; Down to the third choice, Enter.
                 Join({{kKeyEnter, kKeyDown, kKeyDown, kKeyEnter}, kKeepChanges}),
                 {},
                 0x03,
                 {0x12, 0x34}},
        CodeCase{"ATypeOfZeroBecomesX01", 0x00, {0x00, 0x42}, {kKeyEscape}, {}, 0x01, {0x00, 0x42}},
        // The operator declines the change: the record keeps its code.
        CodeCase{"ADeclinedChangeIsNotStored",
                 0x10,
                 {0x12, 0x34},
                 Join({TypeCode("5678"), {kKeyEscape, kKeyDown, kKeyEnter}}),
                 {},
                 0x10,
                 {0x12, 0x34}},
        // A new definition whose typed code was declined still needs a code.
        CodeCase{"ADeclinedCodeOfANewDefinitionIsStillMissing",
                 0x00,
                 {0x00, 0x00},
                 Join({TypeCode("5678"),
                       {kKeyEscape, kKeyDown, kKeyEnter},
                       {"9ABC", kKeyEnter},
                       kKeepChanges}),
                 {211},
                 0x01,
                 {0x9A, 0xBC}}),
    CaseName());

// The input-error box stays readable while the form comes back and its choice list is open:
// nothing is drawn over it, and nothing of the form lies under it, on 24 rows as on 25.
struct BoxSize {
  const char* name;
  int rows;
};

class InputErrorPlaceTest : public GenericAlertDataTest,
                            public ::testing::WithParamInterface<BoxSize> {};

TEST_P(InputErrorPlaceTest, TheChoiceListAndTheFormLeaveTheInputErrorBoxUncovered) {
  TakeScreenSize(GetParam().rows, 80);
  store::AlertEntry& entry = Entry(0x02, {0x12, 0x34});
  // A refused code, then the alert type's choice list opened and closed, then a valid code.
  Keys(Join({TypeCode("0000"),
             kKeepChanges,
             {kKeyUp, kKeyEnter, kKeyEscape},
             {kKeyDown, "ABCD", kKeyEnter},
             kKeepChanges}));
  EditGenericAlertData(entry);
  ExpectScriptUsedUp();
  EXPECT_EQ(entry.body->alertData.alertDescriptionCode, (store::CodePoint{0xAB, 0xCD}));
  const std::vector<std::string> seen = Seen();
  const int choices = FirstShowing(seen, Text(msg::kAlertTypeX03));
  ASSERT_GE(choices, 0) << AllSeen();
  const std::string& screen = seen[static_cast<std::size_t>(choices)];
  std::vector<std::string> rows;
  std::istringstream lines(screen);
  for (std::string line; std::getline(lines, line);)
    rows.push_back(line);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(GetParam().rows)) << screen;
  EXPECT_EQ(rows[1].rfind(std::string(" ") + Text(msg::kInputErrorHeading), 0), 0u) << screen;
  EXPECT_EQ(rows[2].rfind(std::string(" ") + Text(206), 0), 0u) << screen;
  EXPECT_EQ(rows.back().rfind(" Keys:", 0), 0u) << "the key-help line is not covered\n" << screen;
}

INSTANTIATE_TEST_SUITE_P(Sizes, InputErrorPlaceTest,
                         ::testing::Values(BoxSize{"at_80x25", 25}, BoxSize{"at_80x24", 24}),
                         CaseName());

TEST_F(GenericAlertDataTest, ANewDefinitionShowsTheFirstTypeAndThePlaceholder) {
  store::AlertEntry& entry = Entry(0x00, {0x00, 0x00});
  Keys({kKeyEscape, "0A0B", kKeyEnter, kKeyEscape, kKeyEnter});
  EditGenericAlertData(entry);
  ExpectScriptUsedUp();
  const std::vector<std::string> seen = Seen();
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(Shows(seen[0], Text(48)) && Shows(seen[0], "----")) << seen[0];
}

TEST_F(GenericAlertDataTest, ACodeShowsInUpperCaseHexadecimal) {
  store::AlertEntry& entry = Entry(0x00, {0x0A, 0xBC});
  Keys({kKeyEscape});
  EditGenericAlertData(entry);
  ExpectScriptUsedUp();
  EXPECT_TRUE(Shows(LastSeen(), Text(48)) && Shows(LastSeen(), "0ABC")) << LastSeen();
}

TEST_F(GenericAlertDataTest, AFormThatCannotBeShownChangesNothing) {
  store::AlertEntry& entry = Entry(0x00, {0x00, 0x00});
  const test_support::EveryWindowTaken taken;
  Keys({kKeyEnter});  // the toolkit's error box about the window waits for a key
  EditGenericAlertData(entry);
  EXPECT_EQ(entry.body->alertData.alertType, 0) << "the editor ended instead of coming back";
}

}  // namespace
}  // namespace quentaro::screens
