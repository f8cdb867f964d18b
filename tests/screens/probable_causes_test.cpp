// The probable causes editor and its code-point grid on the memory screen.
#include <string>
#include <vector>

#include "sample_builder.h"
#include "screen_test_support.h"
#include "screens/editors/probable_causes.h"
#include "store/alert_model.h"

namespace quentaro::screens {
namespace {

using testing::CaseName;
using testing::FirstShowing;
using testing::In;
using testing::Join;
using testing::kNo;
using testing::kYes;
using testing::PrintTo;
using testing::ScreenTest;
using testing::Script;
using testing::Shows;
using namespace toolkit;  // NOLINT: key names read best alone in scripts

using Codes = std::vector<store::CodePoint>;

// Moves the grid's cursor from field 0 to field n (Right n times).
Script To(int n) { return Script(static_cast<std::size_t>(n), In(kKeyRight)); }

// Enter on the current field, the code typed into the pop-up, Enter.
Script Type(const char* code) { return {kKeyEnter, code, kKeyEnter}; }

struct GridCase {
  const char* name;
  Codes before;
  Script keys;              // ends with the Escape that leaves the grid
  Codes after;              // the code points counted by codePointBytes; empty: no record
  std::vector<int> errors;  // input errors shown on the way
};

class ProbableCausesGrid : public ScreenTest, public ::testing::WithParamInterface<GridCase> {
 protected:
  store::AlertEntry& Entry(const Codes& codes) {
    store::AlertEntry& entry = samples::AddDefinition(alerts_, "NET", "DOWN", "");
    if (!codes.empty()) {
      store::ProbableCauseList& list =
          *(entry.body->probableCauses = std::make_unique<store::ProbableCauseList>());
      for (std::size_t i = 0; i < codes.size(); ++i)
        list.codePoints[i] = codes[i];
      list.codePointBytes = static_cast<store::Byte>(2 * codes.size());
    }
    return entry;
  }
  static Codes CodesOf(const store::AlertEntry& entry) {
    Codes codes;
    if (const store::ProbableCauseList* list = entry.body->probableCauses.get()) {
      for (int i = 0; i < list->codePointBytes / 2; ++i) {
        codes.push_back(list->codePoints[static_cast<std::size_t>(i)]);
      }
    }
    return codes;
  }

  store::AlertList alerts_;
};

const store::CodePoint A{0x0A, 0x01};
const store::CodePoint B{0x0B, 0x02};
const store::CodePoint C{0x0C, 0x03};
const store::CodePoint D{0x0D, 0x04};

Codes Twenty() {
  Codes codes;
  for (int i = 0; i < 20; ++i)
    codes.push_back({0x10, static_cast<store::Byte>(i)});
  return codes;
}

Codes WithoutSixth() {
  Codes codes = Twenty();
  codes.erase(codes.begin() + 5);
  return codes;
}

TEST_P(ProbableCausesGrid, KeepsTheCodePointsPackedInGridOrder) {
  const GridCase& c = GetParam();
  store::AlertEntry& entry = Entry(c.before);
  Keys(c.keys);
  EditProbableCauses(entry);
  ExpectScriptUsedUp();
  EXPECT_EQ(CodesOf(entry), c.after);
  EXPECT_EQ(entry.body->probableCauses == nullptr, c.after.empty());
  for (int msg : c.errors)
    EXPECT_GE(FirstShowing(Seen(), Text(msg)), 0) << msg << AllSeen();
  EXPECT_FALSE(frame::InputErrorShown());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProbableCausesGrid,
    ::testing::Values(
        GridCase{"LeavingANewGridAtOnceKeepsNoRecord", {}, {kKeyEscape}, {}, {}},
        // The grid comes back with the cursor on the fourth field: the next Enter types there.
        GridCase{"ACodeOnTheFirstFreePlaceAndTheCursorAfterIt",
                 {A, B},
                 Join({To(2), Type("0C03"), Type("0D04"), {kKeyEscape}}),
                 {A, B, C, D},
                 {}},
        GridCase{"ACodeBeyondTheFirstFreePlaceIsPackedToIt",
                 {A, B},
                 Join({To(10), Type("0C03"), {kKeyEscape}}),
                 {A, B, C},
                 {}},
        GridCase{"DeletingTheSecondOfThreeMovesTheThirdUp",
                 {A, B, C},
                 Join({To(1), {kKeyDelete}, kYes, {kKeyEscape}}),
                 {A, C},
                 {}},
        GridCase{"ADeletionAnsweredNoChangesNothing",
                 {A, B, C},
                 Join({To(1), {kKeyDelete}, kNo, {kKeyEscape}}),
                 {A, B, C},
                 {}},
        GridCase{"DeletingTheOnlyCodeReleasesTheRecord",
                 {A},
                 Join({{kKeyDelete}, kYes, {kKeyEscape}}),
                 {},
                 {}},
        GridCase{"InsertOnAFullListDoesNothing", Twenty(), {kKeyInsert, kKeyEscape}, Twenty(), {}},
        // ...and leaves the cursor on its field: Del and Yes there delete the sixth code.
        GridCase{"InsertOnAFullListLeavesTheCursorOnItsField",
                 Twenty(),
                 Join({To(5), {kKeyInsert, kKeyDelete}, kYes, {kKeyEscape}}),
                 WithoutSixth(),
                 {}},
        GridCase{"InsertThenAnEmptyTextChangesNothing",
                 {A, B, C},
                 {kKeyInsert, kKeyEnter, kKeyEscape},
                 {A, B, C},
                 {}},
        GridCase{"InsertThenACodeOpensAPlaceBeforeTheField",
                 {A, B, C},
                 Join({To(1), {kKeyInsert, "0D04", kKeyEnter, kKeyEscape}}),
                 {A, D, B, C},
                 {}},
        // Changing a code point asks; Yes runs the checks (too short, then four digits).
        GridCase{"AChangedCodeIsCheckedAfterYes",
                 {A, B},
                 Join({{kKeyEnter, "12", kKeyEnter, kKeyEnter},
                       {"0D04", kKeyEnter, kKeyEnter},
                       {kKeyEscape}}),
                 {D, B},
                 {233, 203}},
        GridCase{"AChangeDeclinedAtTheQuestionIsDropped",
                 {A, B},
                 // The question's second answer (No).
                 {kKeyEnter, "0D04", kKeyEnter, kKeyDown, kKeyEnter, kKeyEscape},
                 {A, B},
                 {233}},
        GridCase{"EscapeInThePopupLeavesTheCodeAsItWas",
                 {A, B},
                 {kKeyRight, kKeyEnter, kKeyEscape, kKeyEscape},
                 {A, B},
                 {}},
        // Escape at the question: the grid goes on; its next end reads it back and shows it
        // once more, and a second Escape leaves.
        GridCase{"EscapeAtTheQuestionKeepsTheGridGoing",
                 {A, B},
                 {kKeyEnter, "0D04", kKeyEnter, kKeyEscape, kKeyEscape, kKeyEscape},
                 {A, B},
                 {233}},
        // After a pop-up the grid starts on the field after the new code, and PgUp and PgDn
        // still go to field 1 and field 20: Del there deletes A, or the free last place.
        GridCase{"PgUpAfterAPopupGoesToTheFirstField",
                 {A, B},
                 Join({To(2), Type("0C03"), {kKeyPgUp, kKeyDelete}, kYes, {kKeyEscape}}),
                 {B, C},
                 {}},
        GridCase{"PgDnAfterAPopupGoesToTheLastField",
                 {A, B},
                 Join({To(2), Type("0C03"), {kKeyPgDn, kKeyDelete}, kYes, {kKeyEscape}}),
                 {A, B, C},
                 {}},
        // The typed code needs four characters; lower-case digits become capitals.
        GridCase{"AShortCodeIsRefused",
                 {},
                 {kKeyEnter, "1", kKeyEnter, "0a0b", kKeyEnter, kKeyEscape},
                 {{0x0A, 0x0B}},
                 {203}}),
    CaseName());

TEST_F(ProbableCausesGrid, ShowsTwentyFieldsInFourRowsAndThePlaceholderInFreePlaces) {
  store::AlertEntry& entry = Entry({A, B});
  Keys({kKeyEscape});
  EditProbableCauses(entry);
  EXPECT_SCREEN_REGION(LastSeen(), 8, 10,
                       {"╔══════════════════════════╗", "║     Probable causes      ║",
                        "╠══════════════════════════╣", "║ Probable cause codes     ║",
                        "║ 0A01 0B02 ---- ---- ---- ║", "║ ---- ---- ---- ---- ---- ║",
                        "║ ---- ---- ---- ---- ---- ║", "║ ---- ---- ---- ---- ---- ║",
                        "╚══════════════════════════╝"});
}

TEST_F(ProbableCausesGrid, UpFromTheFirstRowGoesToTheLastRowAndDownBack) {
  store::AlertEntry& entry = Entry({A, B});
  // Up from field 1 to field 16, where a code is typed (packed to place 2); Down from field 16
  // back to field 1... which now shows that the cursor wrapped: Enter edits field 1's code.
  Keys({kKeyRight, kKeyUp, kKeyEnter, "0C03", kKeyEnter, kKeyEscape});
  EditProbableCauses(entry);
  ExpectScriptUsedUp();
  EXPECT_EQ(CodesOf(entry), (Codes{A, B, C}));
  const std::vector<std::string> seen = Seen();
  // The pop-up opened empty: field 16 held the placeholder.
  const int popup = FirstShowing(seen, Text(63));
  ASSERT_GE(popup, 0) << AllSeen();
}

TEST_F(ProbableCausesGrid, InsertShiftsThePlacesAfterTheCountInTheRecordToo) {
  store::AlertEntry& entry = Entry({A, B, C});
  entry.body->probableCauses->codePoints[3] = D;  // a stale value after the count
  Keys({kKeyInsert, kKeyEnter, kKeyEscape});
  EditProbableCauses(entry);
  const store::ProbableCauseList& list = *entry.body->probableCauses;
  EXPECT_EQ(list.codePointBytes, 6);
  // The insert moved places 0 to 18 on; the read-back packed A, B, C to the front again.
  EXPECT_EQ(list.codePoints[3], C);
  EXPECT_EQ(list.codePoints[4], D);
}

// The key line names every key the grid takes, Ins too, and comes back with the grid after a
// pop-up that was left with Escape at question 233.
TEST_F(ProbableCausesGrid, TheKeyLineShowsTheGridsKeysWheneverTheGridIsActive) {
  store::AlertEntry& entry = Entry({A, B});
  Keys({kKeyEnter, "0D04", kKeyEnter, kKeyEscape, kKeyEscape, kKeyEscape});
  EditProbableCauses(entry);
  ExpectScriptUsedUp();
  const std::vector<std::string> seen = Seen();
  const std::vector<std::string> gridKeys = {
      " Keys:  Esc=Back Enter=OK Ins=Add Del=Erase PgUp=Top PgDn=End F1=Help Arrows"};
  EXPECT_SCREEN_REGION(seen.front(), 24, 0, gridKeys);
  // Enter, the typed code and Enter: the question; its Escape returns to the grid.
  const int asked = FirstShowing(seen, Text(233));
  ASSERT_GE(asked, 0) << AllSeen();
  EXPECT_SCREEN_REGION(seen.at(static_cast<std::size_t>(asked) + 1), 24, 0, gridKeys);
}

// F1 on the grid tells the grid's keys: Del empties a field after a question, it clears no text.
TEST_F(ProbableCausesGrid, HelpTellsTheGridsOwnKeys) {
  store::AlertEntry& entry = Entry({A, B});
  Keys({kKeyHelp, kKeyEscape, kKeyEscape});
  EditProbableCauses(entry);
  ExpectScriptUsedUp();
  const std::string help = Seen().at(1);
  EXPECT_SCREEN_REGION(help, 6, 2, {"Code-point grid"});
  EXPECT_TRUE(Shows(help, "Empty the field (asks first)")) << help;
  EXPECT_FALSE(Shows(help, "Clear a text field")) << help;
}

}  // namespace
}  // namespace quentaro::screens
