// The alert list and the identification form on the memory screen.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "sample_builder.h"
#include "screen_test_support.h"
#include "screens/alert_list.h"
#include "screens/kit/identification_form.h"
#include "store/alert_model.h"
#include "toolkit/core/toolkit_messages.h"

namespace quentaro::screens {
namespace {

using testing::AllSeen;
using testing::FirstShowing;
using testing::In;
using testing::Join;
using testing::kKeepChanges;
using testing::kNo;
using testing::kYes;
using testing::ScreenTest;
using testing::Script;
using testing::Shows;
using namespace toolkit;  // NOLINT: key names read best alone in scripts

class AlertListTest : public ScreenTest {
 protected:
  store::AlertEntry& Add(const char* name1, const char* name2, const char* name3 = "") {
    return samples::AddDefinition(session_.alerts, name1, name2, name3);
  }
  // A definition the menu lets the operator leave.
  store::AlertEntry& AddValid(const char* name1, const char* name2, const char* name3 = "") {
    store::AlertEntry& entry = Add(name1, name2, name3);
    samples::SetGenericAlert(*entry.body, 0x01, {0x12, 0x34});
    samples::SetProbableCauses(*entry.body, {{0x10, 0x00}});
    samples::SetCauses(*entry.body, 0x96, {{0x20, 0x00}}, {{0x30, 0x00}});
    samples::Finish(*entry.body);
    return entry;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const store::AlertEntry* e = session_.alerts.head(); e != nullptr; e = e->next) {
      names.push_back(std::string(e->name1.data()) + "/" + e->name2.data());
    }
    return names;
  }
  std::string CurrentName() const {
    const store::AlertEntry* e = session_.alerts.currentEntry;
    return e == nullptr ? "(none)" : std::string(e->name1.data()) + "/" + e->name2.data();
  }

  // The screens seen from the first that shows the text of msg on; none when no screen does.
  std::vector<std::string> SeenFrom(int msg) const {
    const std::vector<std::string> seen = Seen();
    const int first = FirstShowing(seen, Text(msg));
    if (first < 0)
      return {};
    return {seen.begin() + first, seen.end()};
  }

  // The row of the list's bar among the lines from top: the only one drawn in its attribute.
  static int BarRow(const toolkit::ScreenImage& screen, int top, int lines) {
    std::vector<std::uint8_t> attrs;
    for (int row = top; row < top + lines; ++row)
      attrs.push_back(screen.RowAttributes(row)[3]);
    int bar = -1;
    for (int i = 0; i < lines; ++i) {
      if (std::count(attrs.begin(), attrs.end(), attrs[static_cast<std::size_t>(i)]) == 1) {
        if (bar >= 0)
          return -1;
        bar = top + i;
      }
    }
    return bar;
  }

  frame::Session session_;
};

TEST_F(AlertListTest, ShowsEveryDefinitionByItsNamesInColumns) {
  AddValid("NETWORK", "LINK-DOWN", "The link to the host is down");
  AddValid("A-FIRST-NAME-LONGER-THAN-16", "SECOND-NAME-IS-LONGER",
           "A comment that is longer than forty-two characters, cut in the list");
  Keys({kKeyEscape});
  RunAlertList(session_);
  ExpectScriptUsedUp();
  const std::string screen = LastSeen();
  EXPECT_TRUE(Shows(screen, "NETWORK          LINK-DOWN        The link to the host is down"))
      << screen;
  EXPECT_TRUE(Shows(screen,
                    "A-FIRST-NAME-LON SECOND-NAME-IS-L "
                    "A comment that is longer than forty-two ch"))
      << screen;
  EXPECT_FALSE(Shows(screen, "A comment that is longer than forty-two cha")) << screen;
  // The headings over the columns.
  EXPECT_TRUE(Shows(screen, Text(27))) << screen;
}

// The column headings stand inside the list's frame, on the row above its first line, each over
// its column, on every screen size.
struct ListSize {
  const char* name;
  int rows;
  int cols;
};

class AlertListHeadingTest : public AlertListTest,
                             public ::testing::WithParamInterface<ListSize> {};

TEST_P(AlertListHeadingTest, HeadingsStandOverTheirColumnsInsideTheListsFrame) {
  AddValid("NETWORK", "LINK-DOWN", "The link to the host is down");
  TakeScreenSize(GetParam().rows, GetParam().cols);
  Keys({kKeyEscape});
  RunAlertList(session_);
  ExpectScriptUsedUp();
  std::vector<std::u32string> rows;
  std::istringstream lines(LastSeen());
  for (std::string line; std::getline(lines, line);)
    rows.push_back(test_support::Characters(line));
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(GetParam().rows)) << LastSeen();
  std::size_t heading = 0;
  while (heading < rows.size() && rows[heading].find(U"Name 1") == std::u32string::npos)
    ++heading;
  ASSERT_LT(heading + 1, rows.size()) << LastSeen();
  const std::u32string& top = rows[heading];
  const std::u32string& first = rows[heading + 1];
  EXPECT_EQ(top.find(U"Name 1"), first.find(U"NETWORK")) << LastSeen();
  EXPECT_EQ(top.find(U"Name 2"), first.find(U"LINK-DOWN")) << LastSeen();
  EXPECT_EQ(top.find(U"Comment"), first.find(U"The link")) << LastSeen();
  // Inside the frame: the same frame on both rows, the title's separator above the headings.
  const std::size_t left = first.find(U'║');
  ASSERT_NE(left, std::u32string::npos) << LastSeen();
  EXPECT_EQ(top.find(U'║'), left) << LastSeen();
  EXPECT_EQ(rows[heading - 1].find(U'╠'), left) << LastSeen();
}

INSTANTIATE_TEST_SUITE_P(Sizes, AlertListHeadingTest,
                         ::testing::Values(ListSize{"at_80x25", 25, 80},
                                           ListSize{"at_80x24", 24, 80},
                                           ListSize{"at_100x30", 30, 100}),
                         test_support::CaseName());

TEST_F(AlertListTest, EnterOpensTheDefinitionUnderTheCursorAndTheListComesBackOnIt) {
  AddValid("A", "ONE");
  store::AlertEntry& second = AddValid("B", "TWO");
  // Down to the second line, Enter, the menu (leaving a valid definition at once), Escape.
  Keys({kKeyDown, kKeyEnter, kKeyEscape, kKeyEscape});
  RunAlertList(session_);
  ExpectScriptUsedUp();
  const std::vector<std::string> seen = Seen();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(Shows(seen[2], Text(33))) << "the editor menu of the definition\n" << seen[2];
  EXPECT_EQ(session_.alerts.currentEntry, &second);
}

TEST_F(AlertListTest, DeletingAsksAndMovesTheCursorToTheNextOrElseThePreviousDefinition) {
  AddValid("A", "ONE");
  AddValid("B", "TWO");
  AddValid("C", "THREE");
  // Delete the second (cursor to C), then the last (cursor to A); a No changes nothing.
  Keys(Join({{kKeyDown, kKeyDelete},
             kYes,
             {kKeyDown, kKeyDelete},
             kYes,
             {kKeyDelete},
             kNo,
             {kKeyEscape}}));
  RunAlertList(session_);
  ExpectScriptUsedUp();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A/ONE"}));
  EXPECT_EQ(CurrentName(), "A/ONE");
  const std::vector<std::string> seen = Seen();
  EXPECT_TRUE(Shows(seen[2], Text(246))) << seen[2];
}

// The bar after Del is where the operator last pointed, not on the definition opened last: a
// declined delete leaves it on the line it was on, so the next Del deletes that line.
TEST_F(AlertListTest, ADeclinedDeleteLeavesTheBarOnTheDefinitionUnderIt) {
  AddValid("A", "ONE");
  AddValid("B", "TWO");
  AddValid("C", "THREE");
  // Open C (leaving it at once), back up to A, Del and No, then Del and Yes.
  Keys(Join({{kKeyDown, kKeyDown, kKeyEnter, kKeyEscape, kKeyUp, kKeyUp, kKeyDelete},
             kNo,
             {kKeyDelete},
             kYes,
             {kKeyEscape}}));
  RunAlertList(session_);
  ExpectScriptUsedUp();
  EXPECT_EQ(Names(), (std::vector<std::string>{"B/TWO", "C/THREE"}));
  EXPECT_EQ(CurrentName(), "B/TWO");
  // After the No the list is shown again with the bar on A, the line the Del was pressed on.
  const std::vector<std::string> seen = Seen();
  const int asked = FirstShowing(seen, Text(246));
  ASSERT_GE(asked, 0) << AllSeen();
  const std::size_t after = static_cast<std::size_t>(asked) + 1;
  EXPECT_SCREEN_REGION(seen[after], 9, 2,
                       {"A                ONE", "B                TWO", "C                THREE"});
  EXPECT_EQ(BarRow(display_.screensAtKeyReads()[after], 9, 3), 9) << seen[after];
}

TEST_F(AlertListTest, DeletingTheOnlyDefinitionLeavesAnEmptyList) {
  AddValid("A", "ONE");
  Keys(Join({{kKeyDelete}, kYes, {kKeyDelete, kKeyEnter, kKeyEscape}}));
  RunAlertList(session_);
  EXPECT_TRUE(session_.alerts.empty());
  EXPECT_EQ(session_.alerts.currentEntry, nullptr);
  EXPECT_EQ(session_.alerts.head(), nullptr);
  EXPECT_EQ(session_.alerts.tail(), nullptr);
  // Del and Enter on the empty list do nothing.
  ExpectScriptUsedUp();
}

TEST_F(AlertListTest, CancellingTheNewDefinitionLeavesTheListAndTheCursorAsTheyWere) {
  AddValid("A", "ONE");
  store::AlertEntry& second = AddValid("B", "TWO");
  Keys({kKeyDown, kKeyInsert, kKeyEscape, kKeyEscape});
  RunAlertList(session_);
  ExpectScriptUsedUp();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A/ONE", "B/TWO"}));
  EXPECT_EQ(session_.alerts.currentEntry, &second);
}

// Typing the three names into the identification form: typing replaces a field's text and Enter
// ends it, moving to the next field; an empty name leaves the field as it is (Down).
Script TypeNames(const char* name1, const char* name2, const char* name3) {
  Script script;
  for (const char* name : {name1, name2, name3}) {
    if (*name != 0) {
      script.push_back(name);
      script.push_back(kKeyEnter);
    } else {
      script.push_back(kKeyDown);
    }
  }
  return script;
}

TEST_F(AlertListTest, ANewDefinitionIsAddedAtTheEndAndOpensInTheMenu) {
  AddValid("A", "ONE");
  // The new definition has nothing defined yet: the menu refuses Escape (error box, a key),
  // and F10 with Yes deletes it again, so a second one is added and left through F10 too.
  Keys(Join(
      {{kKeyInsert}, TypeNames("NEW", "TWO", "A comment"), kKeepChanges, {kKeyEscape, kKeyEnter}}));
  store::AlertEntry* added = nullptr;
  // Stop in the menu: the scripted keys end there, so the test looks at the list from inside.
  try {
    RunAlertList(session_);
  } catch (const test_support::Exited&) {
  }
  added = session_.alerts.tail();
  ASSERT_NE(added, nullptr);
  EXPECT_STREQ(added->name1.data(), "NEW");
  EXPECT_STREQ(added->name2.data(), "TWO");
  EXPECT_STREQ(added->name3.data(), "A comment");
  EXPECT_EQ(std::string(added->body->name3.data()), "A comment") << "the body gets the names";
  const std::vector<std::string> seen = Seen();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_TRUE(Shows(seen[seen.size() - 2], Text(232))) << seen[seen.size() - 2];
}

TEST_F(AlertListTest, TheSecondNameIsRequiredAndTheFormComesBackOnIt) {
  Keys(Join({{kKeyInsert},
             TypeNames("FIRST", "", ""),
             kKeepChanges,
             // The box says what is missing; the cursor is on the second name.
             {"LATER", kKeyEnter},
             kKeepChanges,
             // In the menu: F10 and Yes remove the definition again.
             {kKeyF10},
             kYes,
             {kKeyEscape}}));
  RunAlertList(session_);
  ExpectScriptUsedUp();
  const std::vector<std::string> seen = Seen();
  const int refused = frame::testing::FirstShowing(seen, Text(211));
  ASSERT_GE(refused, 0) << AllSeen();
  EXPECT_TRUE(Shows(seen[static_cast<std::size_t>(refused)], Text(29)));
  EXPECT_TRUE(session_.alerts.empty()) << "deleted from its menu";
}

// Esc on a form shown again after a refusal asks, as on any changed form: Yes shows the form
// again with the refused names and the box, No leaves it and nothing is added.
TEST_F(AlertListTest, EscapeAfterARefusalAsksWhetherToKeepTheChanges) {
  const std::string question = Text(toolkit::kMsgKeepChanges);
  // Refused, Esc and Yes: the box again; the second name typed, kept; F10 and Yes in the menu.
  Keys(Join({{kKeyInsert},
             TypeNames("FIRST", "", ""),
             kKeepChanges,
             kKeepChanges,
             {"LATER", kKeyEnter},
             kKeepChanges,
             {kKeyF10},
             kYes,
             {kKeyEscape}}));
  RunAlertList(session_);
  ExpectScriptUsedUp();
  const std::vector<std::string> after = SeenFrom(211);
  ASSERT_FALSE(after.empty()) << AllSeen();
  const int asked = FirstShowing(after, question);
  ASSERT_GE(asked, 0) << "Esc after the refusal asks\n" << AllSeen();
  const std::string& again = after.at(static_cast<std::size_t>(asked) + 1);
  EXPECT_TRUE(Shows(again, Text(211)) && Shows(again, "FIRST")) << again;
}

TEST_F(AlertListTest, EscapeAndNoAfterARefusalLeaveTheFormAndAddNothing) {
  // Refused, Esc and No: the list again, without the definition.
  Keys(Join({{kKeyInsert},
             TypeNames("FIRST", "", ""),
             kKeepChanges,
             {kKeyEscape, kKeyDown, kKeyEnter, kKeyEscape}}));
  RunAlertList(session_);
  ExpectScriptUsedUp();
  EXPECT_TRUE(session_.alerts.empty()) << AllSeen();
  const std::vector<std::string> after = SeenFrom(211);
  ASSERT_FALSE(after.empty()) << AllSeen();
  EXPECT_GE(FirstShowing(after, Text(toolkit::kMsgKeepChanges)), 0) << AllSeen();
}

TEST_F(AlertListTest, NamesUsedByAnotherDefinitionAreRefusedExactly) {
  AddValid("", "X");
  Keys(Join({{kKeyInsert},
             TypeNames("", "X", ""),
             kKeepChanges,
             // 231; the second name is made lower case: an exact comparison lets it pass.
             {kKeyDown, "x", kKeyEnter},
             kKeepChanges,
             {kKeyF10},
             kYes,
             {kKeyEscape}}));
  RunAlertList(session_);
  ExpectScriptUsedUp();
  const std::vector<std::string> seen = Seen();
  EXPECT_GE(frame::testing::FirstShowing(seen, Text(231)), 0) << AllSeen();
  EXPECT_EQ(Names(), (std::vector<std::string>{"/X"}));
}

TEST_F(AlertListTest, TheDuplicateErrorNamesThePairTypedEachAfterItsLabel) {
  AddValid("NETWORK", "LINK-DOWN");
  Keys(Join({{kKeyInsert},
             TypeNames("NETWORK", "LINK-DOWN", ""),
             kKeepChanges,
             {kKeyDown, "OTHER", kKeyEnter},
             kKeepChanges,
             {kKeyF10},
             kYes,
             {kKeyEscape}}));
  RunAlertList(session_);
  ExpectScriptUsedUp();
  const std::vector<std::string> seen = Seen();
  const int refused = frame::testing::FirstShowing(seen, Text(231));
  ASSERT_GE(refused, 0) << AllSeen();
  // The subject after the box's heading, the error's text under them.
  EXPECT_SCREEN_REGION(
      seen[static_cast<std::size_t>(refused)], 1, 0,
      {" Input error: Name 1: NETWORK  Name 2: LINK-DOWN", std::string(" ") + Text(231)});
  EXPECT_EQ(Names(), (std::vector<std::string>{"NETWORK/LINK-DOWN"}));
}

TEST_F(AlertListTest, ADefinitionKeepsItsOwnNamesWhenItsCommentChanges) {
  store::AlertEntry& entry = AddValid("A", "ONE", "old");
  AddValid("B", "TWO");
  // The duplicate test skips the definition being edited.
  Keys(Join({TypeNames("", "", "new"), kKeepChanges}));
  EXPECT_EQ(RunIdentificationForm(session_.alerts, entry), 1);
  ExpectScriptUsedUp();
  EXPECT_STREQ(entry.name3.data(), "new");
  EXPECT_STREQ(entry.name1.data(), "A");
}

TEST_F(AlertListTest, TheFormChangesNothingWhenTheChangesAreDeclined) {
  store::AlertEntry& entry = AddValid("A", "ONE", "old");
  // Escape, then No to keeping the changes (the question's second answer).
  Keys({"B", kKeyEnter, kKeyEscape, kKeyDown, kKeyEnter});
  EXPECT_EQ(RunIdentificationForm(session_.alerts, entry), 0);
  ExpectScriptUsedUp();
  EXPECT_STREQ(entry.name1.data(), "A");
}

TEST_F(AlertListTest, RenamingZeroFillsTheNamesAfterTheirText) {
  store::AlertEntry& entry = AddValid("LONGNAME", "LONGSECOND", "a long comment");
  Keys(Join({TypeNames("S", "T", "c"), kKeepChanges}));
  EXPECT_EQ(RunIdentificationForm(session_.alerts, entry), 1);
  for (std::size_t i = 1; i < entry.name1.size(); ++i)
    EXPECT_EQ(entry.name1[i], 0) << i;
  for (std::size_t i = 1; i < entry.name2.size(); ++i)
    EXPECT_EQ(entry.name2[i], 0) << i;
}

}  // namespace
}  // namespace quentaro::screens

namespace quentaro::screens {
namespace {

using namespace toolkit;  // NOLINT: key names read best alone in scripts

// F3 and the search line: the text typed and Enter to search.
Script Find(const char* text) { return {kKeyF3, text, kKeyEnter}; }

TEST_F(AlertListTest, FindJumpsAfterTheBarAndAgainToTheNextRoundFromTheTop) {
  AddValid("NODE", "ONE", "The link is down");
  AddValid("NODE", "TWO", "Power");
  AddValid("NODE", "LINKUP");
  AddValid("OTHER", "FOUR", "a Link again");
  // From the bar on the first: LINKUP, then the fourth (small letters alike), then round to the
  // first.
  Keys(Join({Find("link"), {kKeyEscape}}));
  RunAlertList(session_);
  ExpectScriptUsedUp();
  EXPECT_EQ(CurrentName(), "NODE/LINKUP");
  Keys(Join({Find("link"), {kKeyF3, kKeyEscape}}));
  RunAlertList(session_);
  ExpectScriptUsedUp();
  EXPECT_EQ(CurrentName(), "NODE/ONE") << "F3 on the match went on twice, round from the top";
  // The key line names both keys.
  EXPECT_TRUE(Shows(LastSeen(), "F3=Find F4=Copy")) << LastSeen();
}

TEST_F(AlertListTest, FindWithoutAMatchSaysSoAndLeavesTheBar) {
  AddValid("NODE", "ONE");
  AddValid("NODE", "TWO");
  Keys(Join({{kKeyDown}, Find("nowhere"), {kKeyEnter, kKeyEscape}}));
  RunAlertList(session_);
  ExpectScriptUsedUp();
  EXPECT_GE(FirstShowing(Seen(), Text(417)), 0) << AllSeen();
  EXPECT_EQ(CurrentName(), "NODE/TWO");
}

TEST_F(AlertListTest, FindLooksAtEveryDefinitionOnceBeginningAfterTheOneGiven) {
  const store::AlertEntry& one = AddValid("ALPHA", "ONE");
  const store::AlertEntry& two = AddValid("BETA", "TWO", "alpha in the comment");
  const store::AlertEntry& three = AddValid("GAMMA", "THREE");
  EXPECT_EQ(FindDefinition(session_.alerts, &one, "ALPHA"), &two);
  EXPECT_EQ(FindDefinition(session_.alerts, &two, "alpha"), &one);
  EXPECT_EQ(FindDefinition(session_.alerts, &two, "BETA"), &two) << "itself, the last looked at";
  EXPECT_EQ(FindDefinition(session_.alerts, nullptr, "mma"), &three);
  EXPECT_EQ(FindDefinition(session_.alerts, &three, "delta"), nullptr);
  EXPECT_EQ(FindDefinition(session_.alerts, &three, ""), nullptr);
}

TEST_F(AlertListTest, CopyAddsTheDefinitionUnderNewNamesWithEveryPartAndOpensItsMenu) {
  AddValid("NODE", "ONE", "first");
  store::AlertEntry& original = AddValid("NODE", "TWO", "second");
  samples::SetSelfDefiningText(*original.body, "Check the unit.", "ENG", 0x01);
  samples::AddHierarchyName(*original.body, "NETA", 0, 0x0A);
  samples::Finish(*original.body);
  // F4 on the second: the form on its names; a pair another definition has is refused, then a
  // new second name is taken, and the copy's menu is left at once.
  Keys(Join({{kKeyDown, kKeyF4},
             {kKeyDown, "ONE", kKeyEnter},
             kKeepChanges,
             {kKeyDown, "COPY", kKeyEnter},
             kKeepChanges,
             {kKeyEscape, kKeyEscape}}));
  RunAlertList(session_);
  ExpectScriptUsedUp();
  EXPECT_EQ(Names(), (std::vector<std::string>{"NODE/ONE", "NODE/TWO", "NODE/COPY"}));
  EXPECT_EQ(CurrentName(), "NODE/COPY");
  EXPECT_GE(FirstShowing(Seen(), Text(231)), 0) << "the first's pair is taken\n" << AllSeen();
  const store::AlertBody& copy = *session_.alerts.tail()->body;
  EXPECT_STREQ(copy.name2.data(), "COPY");
  EXPECT_STREQ(copy.name3.data(), "second");
  ASSERT_TRUE(copy.selfDefiningText && copy.hierarchy && copy.failureCauses);
  EXPECT_STREQ(copy.selfDefiningText->text.data(), "Check the unit.");
  EXPECT_NE(copy.selfDefiningText.get(), original.body->selfDefiningText.get());
  EXPECT_EQ(copy.probableCauses->codePoints, original.body->probableCauses->codePoints);
  EXPECT_GE(FirstShowing(Seen(), Text(33)), 0) << "the copy's editor menu\n" << AllSeen();
}

TEST_F(AlertListTest, ACopyLeftWithoutNewNamesIsNotAdded) {
  AddValid("NODE", "ONE");
  Keys({kKeyF4, kKeyEscape, kKeyEscape});
  RunAlertList(session_);
  ExpectScriptUsedUp();
  EXPECT_EQ(Names(), (std::vector<std::string>{"NODE/ONE"}));
  EXPECT_EQ(CurrentName(), "NODE/ONE");
}

}  // namespace
}  // namespace quentaro::screens
