// The editors' kit: the chain cursor, the entry pager, code point texts, the form scope, where a
// form starts, choice fields over tables, the checked form, the code-point grid and the count
// window.
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "screen_test_support.h"
#include "screens/kit/chain_cursor.h"
#include "screens/kit/choice_table.h"
#include "screens/kit/code_point_grid.h"
#include "screens/kit/code_point_text.h"
#include "screens/kit/count_window.h"
#include "screens/kit/entry_pager.h"
#include "screens/kit/form_scope.h"
#include "screens/kit/input_checks.h"
#include "store/chain.h"
#include "toolkit/forms/forms.h"
#include "toolkit/core/portals.h"

namespace quentaro::screens::kit {
namespace {

using testing::ScreenTest;
using testing::Shows;

// ---------------------------------------------------------------------------------------------
// The chain cursor.

struct Node : store::Links<Node> {
  // The base gives the node its prev and next links, and the id tells the records apart. The ids
  // used here start at 1, which leaves 0 free to mean no record in the unlink cases.
  explicit Node(int v) : id(v) {}
  int id;
};

std::unique_ptr<Node> N(int id) { return std::make_unique<Node>(id); }

// Reads the chain in both directions, so a test that compares the ids also finds a wrong prev
// link. An insert or unlink that mended next alone would still give the right forward order.
std::vector<int> Ids(const store::Chain<Node>& chain) {
  std::vector<int> ids;
  for (const Node* n = chain.first(); n != nullptr; n = n->next)
    ids.push_back(n->id);
  // The back links must agree with the forward ones.
  std::vector<int> back;
  for (const Node* n = chain.last(); n != nullptr; n = n->prev)
    back.push_back(n->id);
  // The backward walk gathers the ids last to first, so they are turned round before the
  // comparison: 3, 2, 1 must match 1, 2, 3.
  EXPECT_EQ(std::vector<int>(back.rbegin(), back.rend()), ids);
  return ids;
}

// Builds the chain in the order of the ids and hands it over by value. A cursor is made on the
// caller's chain afterwards, never on the local one here.
store::Chain<Node> ChainOf(std::initializer_list<int> ids) {
  store::Chain<Node> chain;
  for (int id : ids)
    chain.Append(N(id));
  return chain;
}

// Record numbers count from 1. Two steps forward reach number 3, and the third step is refused and
// leaves the cursor on the last record instead of running off the end.
TEST(ChainCursor, StandsOnTheFirstRecordAndCountsItsMoves) {
  store::Chain<Node> chain = ChainOf({1, 2, 3});
  ChainCursor<Node> cursor(chain);
  EXPECT_EQ(cursor.current()->id, 1);
  EXPECT_EQ(cursor.number(), 1u);
  EXPECT_FALSE(cursor.Previous());
  EXPECT_TRUE(cursor.Next());
  EXPECT_TRUE(cursor.Next());
  EXPECT_FALSE(cursor.Next()) << "no record after the last";
  EXPECT_EQ(cursor.current()->id, 3);
  EXPECT_EQ(cursor.number(), 3u);
  EXPECT_TRUE(cursor.atLast());
  EXPECT_TRUE(cursor.MoveTo(2));
  EXPECT_EQ(cursor.current()->id, 2);
  // Both bounds of a three-record chain are tried: 4 is one past the end, and 0 is the number an
  // empty chain reports, not a place one can move to.
  EXPECT_FALSE(cursor.MoveTo(4));
  EXPECT_FALSE(cursor.MoveTo(0));
  EXPECT_EQ(cursor.number(), 2u) << "a refused move keeps the place";
}

// Number 0 goes with having no current record. Moves and unlinking must cope with that state, and
// an insert must leave it: with nothing to stand beside, the new record becomes number 1.
TEST(ChainCursor, AnEmptyChainHasNoCurrentRecordAndNumberZero) {
  store::Chain<Node> chain;
  ChainCursor<Node> cursor(chain);
  EXPECT_TRUE(cursor.empty());
  EXPECT_EQ(cursor.number(), 0u);
  EXPECT_FALSE(cursor.Next());
  EXPECT_EQ(cursor.Unlink(), nullptr);
  cursor.InsertBefore(N(7));
  EXPECT_EQ(cursor.current()->id, 7);
  EXPECT_EQ(cursor.number(), 1u);
  EXPECT_EQ(Ids(chain), (std::vector<int>{7}));
}

// The chain grows from 1 2 3 to 10 1 2 3, then to 10 1 2 20 3 with the cursor on number 4, and at
// last to 10 1 2 20 3 30 with the cursor on number 6. Inserting before a record takes over its
// number; inserting after it gives the next one.
TEST(ChainCursor, InsertsBesideTheCurrentRecordAndStandsOnTheNewOne) {
  store::Chain<Node> chain = ChainOf({1, 2, 3});
  ChainCursor<Node> cursor(chain);
  cursor.InsertBefore(N(10));  // before the first
  EXPECT_EQ(cursor.number(), 1u);
  cursor.MoveTo(3);  // on 2
  cursor.InsertAfter(N(20));
  EXPECT_EQ(cursor.current()->id, 20);
  EXPECT_EQ(cursor.number(), 4u);
  cursor.Last();
  cursor.InsertAfter(N(30));
  EXPECT_EQ(cursor.number(), 6u);
  EXPECT_TRUE(cursor.atLast());
  EXPECT_EQ(Ids(chain), (std::vector<int>{10, 1, 2, 20, 3, 30}));
  EXPECT_EQ(chain.size(), 6u);
}

// One place to unlink from, with the chain and the cursor expected afterwards. The starting chain
// isn't stored, because the test works it out from what is left.
struct UnlinkCase {
  const char* name;
  std::size_t at;         // the cursor's number before unlinking
  std::vector<int> left;  // the chain afterwards
  int currentAfter;       // 0: none
  std::size_t numberAfter;
};

class ChainCursorUnlink : public ::testing::TestWithParam<UnlinkCase> {};

TEST_P(ChainCursorUnlink, StandsOnTheNextRecordOrElseThePreviousOne) {
  const UnlinkCase& c = GetParam();
  // An empty remainder can come only from a chain of one record; the other cases start from three.
  // A new case with a different starting length would need this choice extended.
  store::Chain<Node> chain = c.left.size() == 0 ? ChainOf({1}) : ChainOf({1, 2, 3});
  ChainCursor<Node> cursor(chain);
  ASSERT_TRUE(cursor.MoveTo(c.at));
  const int taken = cursor.current()->id;
  // Unlinking passes the record to the caller, so the test owns it from here. Its links must be
  // null, or it would still point at neighbours that the chain goes on owning.
  std::unique_ptr<Node> unlinked = cursor.Unlink();
  ASSERT_NE(unlinked, nullptr);
  EXPECT_EQ(unlinked->id, taken);
  EXPECT_EQ(unlinked->prev, nullptr);
  EXPECT_EQ(unlinked->next, nullptr);
  EXPECT_EQ(Ids(chain), c.left);
  // A null current record is turned into 0, so the case without a record left can be compared in
  // the same way as the others.
  EXPECT_EQ(cursor.current() != nullptr ? cursor.current()->id : 0, c.currentAfter);
  EXPECT_EQ(cursor.number(), c.numberAfter);
}

// Taking the middle record keeps the number, since 3 moves up into place 2. Taking the last one
// has no successor, so the cursor falls back to record 2 and its number drops from 3 to 2. With
// nothing left, the number is 0.
INSTANTIATE_TEST_SUITE_P(Cases, ChainCursorUnlink,
                         ::testing::Values(UnlinkCase{"First", 1, {2, 3}, 2, 1},
                                           UnlinkCase{"Middle", 2, {1, 3}, 3, 2},
                                           UnlinkCase{"Last", 3, {1, 2}, 2, 2},
                                           UnlinkCase{"Only", 1, {}, 0, 0}),
                         frame::testing::CaseName());

// ---------------------------------------------------------------------------------------------
// The entry pager.

// A pager whose forms end as scripted and whose every hook notes its name and answers the step
// scripted for it; an editor of forms without Ins and Del keeps the pager's own hooks for them.
class ScriptedPager : EntryPager {
 public:
  // The script needs at least one form end: ShowEntry reads the first one as soon as the pager
  // shows a form.
  ScriptedPager(std::vector<FormEnd> ends, PagerStep answer, bool takesInsertDelete)
      : ends_(std::move(ends)), answer_(answer), takesInsertDelete_(takesInsertDelete) {}

  // The base is inherited privately, so this is the way in for the tests. It returns the hook
  // names in the order the pager called them, which is what the tests compare.
  std::vector<std::string> Run(PagerStep first) {
    RunPages(first);
    return calls_;
  }

 private:
  void LoadEntry() override { calls_.emplace_back("load"); }
  // Each showing uses up one scripted end. A pager that shows more forms than scripted makes at()
  // throw, so the test fails instead of reading past the vector.
  FormEnd ShowEntry() override {
    calls_.emplace_back("show");
    return ends_.at(shown_++);
  }
  // Notes the hook before deciding the step. shown_ has already been raised by ShowEntry, so it
  // equals the script's length from the last form on, and the run ends even when the scripted
  // answer is to load or show again.
  PagerStep Answer(const char* hook) {
    calls_.emplace_back(hook);
    // The last form's end leaves, whatever the script answers.
    return shown_ == ends_.size() ? PagerStep::kLeave : answer_;
  }
  PagerStep OnNotShown() override { return Answer("not shown"); }
  PagerStep OnPage(const FormEnd& /*end*/) override { return Answer("page"); }
  // Without Ins and Del of its own the script calls the base hook and notes nothing itself. The
  // cases expect \"other end\" then, so the base hook has to lead to OnOtherEnd.
  PagerStep OnInsert(const FormEnd& end) override {
    return takesInsertDelete_ ? Answer("insert") : EntryPager::OnInsert(end);
  }
  PagerStep OnDelete(const FormEnd& end) override {
    return takesInsertDelete_ ? Answer("delete") : EntryPager::OnDelete(end);
  }
  PagerStep OnOtherEnd(const FormEnd& /*end*/) override { return Answer("other end"); }

  std::vector<FormEnd> ends_;
  std::size_t shown_ = 0;
  PagerStep answer_;
  bool takesInsertDelete_;
  std::vector<std::string> calls_;
};

// A form end and the hook it must reach. takesInsertDelete chooses between the script's own Ins
// and Del hooks and the base ones.
struct PagerCase {
  FormEnd end;
  bool takesInsertDelete;
  const char* hook;
};

class EntryPagerActs : public ::testing::TestWithParam<PagerCase> {};

// Starting with a show step keeps \"load\" out of the calls, and the single scripted end makes the
// pager leave after one hook. The expected list is therefore always \"show\" and that hook.
TEST_P(EntryPagerActs, OnHowTheFormEnded) {
  const PagerCase& c = GetParam();
  ScriptedPager pager({c.end}, PagerStep::kLeave, c.takesInsertDelete);
  EXPECT_EQ(pager.Run(PagerStep::kShow), (std::vector<std::string>{"show", c.hook}));
}

// The result is looked at before the action: -1 goes to the not-shown hook even with the action
// for Next. For results 0 and 1 the action decides.
INSTANTIATE_TEST_SUITE_P(
    , EntryPagerActs,
    ::testing::Values(
        // A form that could not be shown ran no key filter: whatever the action says is stale.
        PagerCase{{-1, frame::kFormActionNone}, true, "not shown"},
        PagerCase{{-1, frame::kFormActionNext}, true, "not shown"},
        PagerCase{{0, frame::kFormActionPrevious}, true, "page"},
        PagerCase{{1, frame::kFormActionNext}, true, "page"},
        PagerCase{{1, frame::kFormActionInsert}, true, "insert"},
        PagerCase{{0, frame::kFormActionDelete}, true, "delete"},
        PagerCase{{1, frame::kFormActionInsert}, false, "other end"},
        PagerCase{{0, frame::kFormActionDelete}, false, "other end"},
        PagerCase{{1, frame::kFormActionNone}, true, "other end"},
        PagerCase{{0, frame::kFormActionSelect}, true, "other end"},
        PagerCase{{0, frame::kFormActionOtherKey}, true, "other end"}));

// The same three ends are run twice. Answering load puts a \"load\" before every \"show\";
// answering show leaves \"load\" out altogether. In both runs the third end leaves, because the
// script is then used up.
TEST(EntryPager, LoadsTheEntryOnlyForALoadStepAndEndsOnLeave) {
  const std::vector<FormEnd> ends = {
      {1, frame::kFormActionNone}, {0, frame::kFormActionNext}, {0, frame::kFormActionNone}};
  EXPECT_EQ(ScriptedPager(ends, PagerStep::kLoad, true).Run(PagerStep::kLoad),
            (std::vector<std::string>{"load", "show", "other end", "load", "show", "page", "load",
                                      "show", "other end"}));
  EXPECT_EQ(ScriptedPager(ends, PagerStep::kShow, true).Run(PagerStep::kShow),
            (std::vector<std::string>{"show", "other end", "show", "page", "show", "other end"}));
}

// ---------------------------------------------------------------------------------------------
// Code point texts (the placeholder of the program's message file is "----").

class CodePointText : public ScreenTest {};

TEST_F(CodePointText, ShowsFourUpperCaseDigitsOrThePlaceholder) {
  char text[kCodePointTextBytes];
  FormatCodePoint({0x1A, 0x2B}, text);
  EXPECT_STREQ(text, "1A2B");
  FormatCodePoint({0x0A, 0x01}, text);
  EXPECT_STREQ(text, "0A01");
  // Two zero bytes stand for a free place here, while 00 01 is a code like any other.
  // FormatCodePoint has no such exception in its name or its use above, so callers choose which of
  // the two they need.
  FormatCodePointOrPlaceholder({0x00, 0x00}, text);
  EXPECT_STREQ(text, "----");
  FormatCodePointOrPlaceholder({0x00, 0x01}, text);
  EXPECT_STREQ(text, "0001");
  // Five bytes take in the terminating zero, so the buffer holds a full text that the placeholder
  // must replace from the first character to the last.
  std::memcpy(text, "ABCD", 5);
  FormatPlaceholder(text);
  EXPECT_STREQ(text, "----");
}

// The text \"0000\" counts as a code, although two zero bytes are shown as the placeholder. Three
// dashes aren't the placeholder either: the whole text must match.
TEST_F(CodePointText, TellsFreePlacesFromCodes) {
  EXPECT_TRUE(HoldsNoCodePoint(""));
  EXPECT_TRUE(HoldsNoCodePoint("----"));
  EXPECT_FALSE(HoldsNoCodePoint("0000"));
  EXPECT_FALSE(HoldsNoCodePoint("1A2B"));
  EXPECT_TRUE(IsEmptyOrPlaceholder("----"));
  EXPECT_FALSE(IsEmptyOrPlaceholder("---"));
}

TEST_F(CodePointText, ReadsTwoBytesInEitherCase) {
  // The starting bytes differ from those read, so the first comparison proves that both were
  // written. The second read gets an empty text and must leave 1A 2B standing.
  store::CodePoint codePoint{0x55, 0x66};
  ReadCodePoint("1a2B", codePoint);
  EXPECT_EQ(codePoint, (store::CodePoint{0x1A, 0x2B}));
  ReadCodePoint("", codePoint);
  EXPECT_EQ(codePoint, (store::CodePoint{0x1A, 0x2B})) << "nothing to read keeps the bytes";
}

// ---------------------------------------------------------------------------------------------
// The form scope and where a form starts.

class FormScopeTest : public ScreenTest {
 protected:
  // A field that counts its release and records its name when Enter edits it.
  toolkit::FormField* Field(int row, const char* name) {
    // The field keeps a pointer to the name, not a copy, so the tests pass string literals. The
    // routines capture the fixture, which outlives the fields because the scopes end inside the
    // test bodies.
    return toolkit::AppendFormField({.row = row,
                                     .col = 1,
                                     .width = 4,
                                     .displayRoutine = toolkit::StandardTextDisplay,
                                     .editRoutine =
                                         [this, name](toolkit::FormField&, int, int&, int&) {
                                           edited_.push_back(name);
                                           return toolkit::kKeyNothing;
                                         },
                                     .releaseRoutine = [this](toolkit::FormField&) { ++released_; },
                                     .data = const_cast<char*>(name),
                                     .keyActions = toolkit::kActionEnter});
  }
  // Passes on the form's own result, which the tests use to tell an Escape, 0, from a form that
  // could not be shown, -1.
  int RunPlainForm() {
    return toolkit::RunForm(
        {.place = {
             .top = 5, .left = 5, .height = 8, .width = 20, .virtualRows = 8, .virtualCols = 20}});
  }

  std::vector<std::string> edited_;
  int released_ = 0;
};

TEST_F(FormScopeTest, ReleasesTheFieldsAndGivesBackTheOuterList) {
  // The test saves the list it finds and starts one of its own, so that the outer list holds one
  // known item. The free and the pop at the end undo these two calls in reverse order.
  toolkit::PushItemList();
  toolkit::BeginItemList();
  toolkit::Item* outer = toolkit::AppendItem("outer", nullptr);
  {
    const FormScope scope;
    EXPECT_EQ(toolkit::CurrentItemList().head, nullptr) << "the scope starts an empty list";
    Field(0, "A");
    Field(1, "B");
    Keys({toolkit::kKeyEscape});
    EXPECT_EQ(RunPlainForm(), 0);
  }
  EXPECT_EQ(released_, 2);
  // The same head pointer shows that the outer list itself came back, not a rebuilt one, and the
  // count of 1 shows that neither field leaked into it.
  EXPECT_EQ(toolkit::CurrentItemList().head, outer);
  EXPECT_EQ(toolkit::CountItems(), 1);
  toolkit::FreeItemList();
  toolkit::PopItemList();
}

// With no window to be had the form never runs, yet its field has been appended. The release
// therefore has to come from the scope's end and can't depend on the form having been shown.
TEST_F(FormScopeTest, ReleasesTheFieldsOfAFormThatCouldNotBeShown) {
  const test_support::EveryWindowTaken taken;
  Keys({toolkit::kKeyEscape});  // the toolkit's error box waits for a key
  {
    const FormScope scope;
    Field(0, "A");
    EXPECT_EQ(RunPlainForm(), -1);
  }
  EXPECT_EQ(released_, 1);
}

TEST_F(FormScopeTest, KeepsTheOuterListWhenNoMoreListsCanBeSaved) {
  int pushed = 0;
  // Uses up the room for saved lists until a push is refused. The successful pushes are counted,
  // because exactly that many pops are due at the end.
  while (toolkit::PushItemList() == 1)
    ++pushed;
  toolkit::BeginItemList();
  toolkit::Item* outer = toolkit::AppendItem("outer", nullptr);
  {
    // The scope can't save the outer list on the full stack, but must still start empty and give
    // the same list back. Otherwise the outer item would be lost or released with the fields.
    const FormScope scope;
    EXPECT_EQ(toolkit::CurrentItemList().head, nullptr);
    Field(0, "A");
  }
  EXPECT_EQ(released_, 1);
  EXPECT_EQ(toolkit::CurrentItemList().head, outer);
  EXPECT_EQ(toolkit::CountItems(), 1);
  toolkit::FreeItemList();
  // Tests the count before lowering it, so three pushes give three pops.
  while (pushed-- > 0)
    toolkit::PopItemList();
}

// Choosing a start field must not reorder the list: drawing and the first and last keys go by the
// list's order, while the cursor begins on C.
TEST_F(FormScopeTest, AFormStartsOnTheChosenFieldAndKeepsItsOrder) {
  const FormScope scope;
  Field(0, "A");
  Field(1, "B");
  toolkit::FormField* c = Field(2, "C");
  toolkit::AppendFormLabel({.row = 3, .col = 1}, "label");
  StartFormOn(c);
  std::vector<std::string> order;
  for (const toolkit::Item* item = toolkit::CurrentItemList().head; item != nullptr;
       item = item->next) {
    // A label carries its text in the item, whereas a field's item has an empty text and its name
    // lies in the field's data. Reading whichever is there gives one list of names for both kinds.
    order.push_back(item->text.empty()
                        ? static_cast<const char*>(toolkit::DataOf<toolkit::FormField>(item)->data)
                        : item->text);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "label"}));
  // The list must stay open at both ends. If it were left joined in a ring, the loop above and
  // other walks that stop at null would not end.
  EXPECT_EQ(toolkit::CurrentItemList().tail->next, nullptr);
  EXPECT_EQ(toolkit::CurrentItemList().head->prev, nullptr);
  // Enter on C, where the cursor starts; Right to the one after C (A, round the label), Enter;
  // PgDn to the last field (C) and PgUp to the first (A), Enter on each.
  Keys({toolkit::kKeyEnter, toolkit::kKeyRight, toolkit::kKeyEnter, toolkit::kKeyPgDn,
        toolkit::kKeyEnter, toolkit::kKeyPgUp, toolkit::kKeyEnter, toolkit::kKeyEscape});
  RunPlainForm();
  EXPECT_EQ(edited_, (std::vector<std::string>{"C", "A", "C", "A"}));
  ExpectScriptUsedUp();
}

// ---------------------------------------------------------------------------------------------
// Choice fields over tables.

using ChoiceTableTest = ScreenTest;

TEST_F(ChoiceTableTest, OffersTheTablesChoicesInOrderAndItsListGoesWithTheFields) {
  // The count is compared with its value before the scope, so choice lists opened elsewhere don't
  // matter.
  const int before = toolkit::OpenChoiceListCount();
  // The values differ from the positions 0 and 1, so a field that stored the position of the
  // choice instead of its value would fail.
  constexpr Choice kChoices[] = {{msg::kProductFlagOff, 7}, {msg::kProductFlagOn, 9}};
  int value = 7;
  {
    const FormScope scope;
    ASSERT_NE(AppendChoiceTableField(
                  {.row = 0,
                   .col = 1,
                   .value = &value,
                   .popup = {.titleMsg = msg::kProductFlagLabel, .popupRow = 10, .popupCol = 20},
                   .choices = kChoices}),
              nullptr);
    EXPECT_EQ(toolkit::OpenChoiceListCount(), before + 1);
    // Enter opens the popup on the choice for 7, Down and Enter take the second one, and Escape
    // leaves the form.
    Keys({toolkit::kKeyEnter, toolkit::kKeyDown, toolkit::kKeyEnter, toolkit::kKeyEscape});
    toolkit::RunForm(
        {.place = toolkit::FullBufferPlace({.top = 5, .left = 5, .height = 6, .width = 30})});
    ExpectScriptUsedUp();
  }
  EXPECT_EQ(value, 9) << "the second choice stands for the table's second value";
  // Index 1 is the screen at the second key, when the first Enter has opened the popup.
  const std::string popup = Seen()[1];
  EXPECT_TRUE(Shows(popup, "Product flag")) << popup;
  EXPECT_LT(popup.find("Off"), popup.find("On")) << popup;
  EXPECT_EQ(toolkit::OpenChoiceListCount(), before) << "the fields released the list";
}

// ---------------------------------------------------------------------------------------------
// The checked form, run on forms of its own whose results the tests give.

class CheckedForm : public ScreenTest {
 protected:
  // A form run that returns the next of results and records whether the input-error box was up
  // and what it said while it ran.
  FormRun Runs(std::vector<int> results) {
    results_ = std::move(results);
    return [this] {
      boxShown_.push_back(frame::InputErrorShown());
      screens_.push_back(display_.ScreenText());
      return results_.at(runs_++);
    };
  }

  std::vector<int> results_;
  std::size_t runs_ = 0;
  std::vector<bool> boxShown_;
  std::vector<std::string> screens_;
};

TEST_F(CheckedForm, ShowsTheFirstRefusalInTheTablesOrderAndTheFormComesBackWithTheBoxUp) {
  int run = 0;
  std::vector<int> results{1, 1, 1};
  // A check returns true to refuse. In run 1 both would refuse and the first wins; in run 2 the
  // first passes, as 2 < 2 is false, and the second refuses; in run 3 both pass. The box's first
  // line comes from message 29 or, with -1, from the text \"1A\".
  const InputCheck checks[] = {
      {[&] { return run < 2; }, 29, nullptr, 211, nullptr},
      {[&] { return run < 3; }, -1, "1A", 203, nullptr},
  };
  const FormRun form = Runs(results);
  EXPECT_EQ(RunCheckedForm(
                [&] {
                  ++run;
                  return form();
                },
                checks),
            1);
  ASSERT_EQ(runs_, 3u);
  EXPECT_EQ(boxShown_, (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(Shows(screens_[1], Text(29)) && Shows(screens_[1], Text(211))) << screens_[1];
  EXPECT_TRUE(Shows(screens_[2], "1A") && Shows(screens_[2], Text(203))) << screens_[2];
  EXPECT_FALSE(frame::InputErrorShown()) << "closed once the input passed";
}

// The results a form gives run by run, with the result and the number of runs expected from the
// checked form.
struct EndCase {
  const char* name;
  std::vector<int> results;
  bool declinedChecks;  // what the declined hook answers (no hook when false)
  int expected;
  std::size_t runs;
};

// CheckedForm is already a fixture, so the parameter comes from the interface class instead of a
// second test base.
class CheckedFormEnds : public CheckedForm, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CheckedFormEnds, EndsAsTheFormWasLeft) {
  const EndCase& c = GetParam();
  // The check lowers this after testing it: the first call sees 1 and refuses, and later calls see
  // 0 or less and pass.
  int refusals = 1;  // the input is refused once
  const InputCheck checks[] = {{[&] { return refusals-- > 0; }, 29, nullptr, 211, nullptr}};
  int declinedAsked = 0;
  // Answering true asks for a declined form to be checked like an accepted one. Without the hook a
  // result of 0 ends the run at once.
  const DeclinedRun declined = [&] {
    ++declinedAsked;
    return true;
  };
  const int result =
      RunCheckedForm(Runs(c.results), checks, c.declinedChecks ? declined : DeclinedRun{});
  EXPECT_EQ(result, c.expected);
  EXPECT_EQ(runs_, c.runs);
  EXPECT_FALSE(frame::InputErrorShown());
}

// With the hook, results 0 and 1 mean declined and refused, then accepted, so 1 after two runs.
// Results 0 and 0 end with 0: the second input passes its check, but the form was still declined.
// A -1 after a refusal must also take the box down.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckedFormEnds,
    ::testing::Values(
        // Left without accepting: nothing is checked, the caller stores nothing.
        EndCase{"DeclinedEndsAtOnce", {0}, false, 0, 1},
        // A form that cannot be shown ends at once, never checked, never run again.
        EndCase{"NotShownEndsAtOnce", {-1}, true, -1, 1},
        EndCase{"NotShownAfterARefusal", {1, -1}, false, -1, 2},
        // A form that must be left with valid input: declined, refused, then accepted.
        EndCase{"DeclinedIsCheckedWhenAsked", {0, 1}, true, 1, 2},
        EndCase{"DeclinedTwiceEndsDeclined", {0, 0}, true, 0, 2}),
    frame::testing::CaseName());

// Typing X without moving first shows where the cursor is: it must land in the second buffer and
// leave \"AB\" in the first. The buffers have five bytes for four characters and the terminating
// zero.
TEST_F(CheckedForm, TheRefusedFieldGetsTheCursor) {
  const FormScope scope;
  char first[5] = "AB";
  char second[5] = "";
  toolkit::AppendTextField(
      {.row = 0, .col = 1, .width = 4, .flags = 0x84, .buffer = first, .allowed = "A..Z"});
  toolkit::FormField* secondField = toolkit::AppendTextField(
      {.row = 1, .col = 1, .width = 4, .flags = 0x84, .buffer = second, .allowed = "A..Z"});
  // Refuses while the second buffer is empty. The last member names the field that the next run
  // has to start on.
  const InputCheck checks[] = {{[&] { return second[0] == '\0'; }, 29, nullptr, 211, secondField}};
  // The first run is left at once; the second starts on the second field, where X is typed.
  Keys({toolkit::kKeyF2, "X", toolkit::kKeyEnter, toolkit::kKeyF2});
  // F2 ends the form; the run counts as accepted, as a form with an Enter key routine would.
  const int result = RunCheckedForm(
      [] {
        toolkit::RunForm({.place = {.top = 5,
                                    .left = 5,
                                    .height = 6,
                                    .width = 20,
                                    .virtualRows = 6,
                                    .virtualCols = 20},
                          .keyFlags = toolkit::kFormEndsOnF2});
        return 1;
      },
      checks);
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(first, "AB");
  EXPECT_STREQ(second, "X");
  ExpectScriptUsedUp();
}

// ---------------------------------------------------------------------------------------------
// The code-point grid, with two groups as the cause editors use it.

using namespace toolkit;  // NOLINT: key names read best alone in scripts

class GridTest : public ScreenTest {
 protected:
  GridTest() : causes_(0x01), actions_(0x81) {}

  // A grid of forty fields whose field action records the field and ends the grid; the editor
  // hooks record the read-backs.
  void RunGrid(int startField) {
    CodePointGrid grid({{&causes_, causes_.codePoints.data(), &causes_.codePointBytes, 60},
                        {&actions_, actions_.codePoints.data(), &actions_.codePointBytes, 61}},
                       {0, 39, 7, 5, 14, 40});
    grid.startField = startField;
    grid.fieldAction = [this, &grid](toolkit::FormField& field, int, GridFieldDescriptor& d) {
      acted_.push_back(d.fieldIndex);
      lists_.push_back(d.list);
      places_.push_back(d.place());
      // The field must edit the descriptor's own text, or what is typed would not be what the grid
      // reads back.
      EXPECT_EQ(field.data, d.text());
      // The rotated list stays well formed: the labels after the fields, the tail a label.
      const toolkit::ItemList& list = toolkit::CurrentItemList();
      EXPECT_EQ(list.head->prev, nullptr);
      EXPECT_EQ(list.tail->next, nullptr);
      const toolkit::FormField* tail = toolkit::DataOf<toolkit::FormField>(list.tail);
      EXPECT_TRUE(tail != nullptr && (tail->flags & toolkit::kFieldLabel) != 0);
      // Forty fields and two labels. Starting on another field must neither drop nor double an
      // item.
      EXPECT_EQ(toolkit::CountItems(), 42);
      // Ending the grid here ends one showing; the grid then comes back on startField. Setting it
      // to the field just acted on keeps the cursor in place, which the key scripts rely on.
      grid.startField = d.fieldIndex;
      return EndGrid();
    };
    grid.readBack = [this] { ++readBacks_; };
    grid.Run();
  }

  store::CodePointList causes_;
  store::CodePointList actions_;
  std::vector<int> acted_;
  std::vector<store::CodePointList*> lists_;
  std::vector<int> places_;
  int readBacks_ = 0;
};

TEST_F(GridTest, StartsOnTheStartFieldAndMovesRoundTheRows) {
  // From field 23: Enter; back on 23, Up to 18 and Enter; on 18, Down twice (23, 28) and Enter;
  // on 28, Right to 29 and Enter; on 29, Down to 34, 39, then round to 4, Enter; Escape.
  Keys({kKeyEnter, kKeyUp, kKeyEnter, kKeyDown, kKeyDown, kKeyEnter, kKeyRight, kKeyEnter, kKeyDown,
        kKeyDown, kKeyDown, kKeyEnter, kKeyEscape});
  RunGrid(23);
  ExpectScriptUsedUp();
  // A place is the field's index within its own list: field 23 is place 3 of the second list,
  // since 23 - 20 = 3, and field 18 is place 18 of the first. There is one read-back for each of
  // the five actions and none for the Escape.
  EXPECT_EQ(acted_, (std::vector<int>{23, 18, 28, 29, 4}));
  EXPECT_EQ(lists_, (std::vector<store::CodePointList*>{&actions_, &causes_, &actions_, &actions_,
                                                        &causes_}));
  EXPECT_EQ(places_, (std::vector<int>{3, 18, 8, 9, 4}));
  EXPECT_EQ(readBacks_, 5);
}

// The column is kept: with five fields to a row the last row is 35 to 39, so Up from field 0 gives
// 35.
TEST_F(GridTest, UpFromTheFirstRowGoesToTheLastRow) {
  Keys({kKeyUp, kKeyEnter, kKeyEscape});
  RunGrid(0);
  EXPECT_EQ(acted_, (std::vector<int>{35}));
}

// Valid fields end at 39, so 40 is one past the last and must fall back to field 0.
TEST_F(GridTest, AStartFieldEqualToTheFieldCountStartsOnTheFirstField) {
  Keys({kKeyEnter, kKeyEscape});
  RunGrid(40);
  EXPECT_EQ(acted_, (std::vector<int>{0}));
}

TEST_F(GridTest, AGridThatCannotBeShownEndsEvenWhenTheEditorWouldNotLetItGo) {
  const test_support::EveryWindowTaken taken;
  Keys({kKeyEnter});  // the toolkit's error box about the window
  int asked = 0;
  CodePointGrid grid({{&causes_, causes_.codePoints.data(), &causes_.codePointBytes, 60}},
                     {0, 39, 7, 5, 9, 40});
  // The limit of 1000 lets the test fail instead of running for ever if the grid did ask the hook
  // after a failed showing.
  grid.left = [&asked] { return ++asked < 1000; };  // an editor that insists on more input
  grid.Run();
  EXPECT_EQ(asked, 0);
}

TEST_F(GridTest, ShowsEachListsCodePointsAndPlaceholders) {
  causes_.codePoints[0] = {0x12, 0x34};
  // The count is in bytes, two to a code point, so 2 means that one place of the list is filled.
  causes_.codePointBytes = 2;
  actions_.codePoints[0] = {0xAB, 0xCD};
  actions_.codePoints[1] = {0x56, 0x78};  // beyond the count: shown as free
  actions_.codePointBytes = 2;
  Keys({kKeyEscape});
  RunGrid(0);
  const std::string screen = LastSeen();
  EXPECT_TRUE(Shows(screen, "1234 ---- ---- ---- ----")) << screen;
  EXPECT_TRUE(Shows(screen, "ABCD ---- ---- ---- ----")) << screen;
  EXPECT_FALSE(Shows(screen, "5678")) << screen;
  EXPECT_EQ(readBacks_, 0) << "left without a field action: nothing read back";
}

// ---------------------------------------------------------------------------------------------
// The count window, over a framed window that stands for the editor's screen.

class CountWindowTest : public ScreenTest {
 protected:
  // The base sets up the display first. The frame's colour is then read from a cell while the
  // window is surely current, and later comparisons go by this value instead of a fixed attribute.
  void SetUp() override {
    ScreenTest::SetUp();
    outer_ = OpenPortal({.top = 2, .left = 0, .height = 20, .width = 60});
    SelectPortal(outer_);  // drawn as the current window
    activeFrame_ = display_.image().cell(kFrameRow, 0).attr;
  }
  // The window is closed before the base takes down what it was opened on.
  void TearDown() override {
    ClosePortal(outer_);
    ScreenTest::TearDown();
  }

  // The filter lets Ins, Del and the select key through but not the paging keys, which the key
  // cases depend on. The window starts at column 10 and so leaves the watched frame cell in column
  // 0 uncovered.
  static CountWindowOptions Options() {
    return {.top = 5,
            .left = 10,
            .lines = {{"Longer", "12"}, {"A", "3"}},
            .keyFilter = frame::kFilterInsert | frame::kFilterDelete | frame::kFilterSelect};
  }
  // Every run also checks that the count window was closed and the outer one made current again.
  // The frame cell is read before GetCurrentPortal, because that call redraws the window as given
  // up; the last SelectPortal undoes this for the next run.
  CountCommand Run(const test_support::Script& keys, const CountWindowOptions& options) {
    Keys(keys);
    const int portals = OpenPortalCount();
    const CountCommand command = RunCountWindow(options);
    EXPECT_EQ(OpenPortalCount(), portals) << "the window stayed open";
    EXPECT_EQ(display_.image().cell(kFrameRow, 0).attr, activeFrame_);
    EXPECT_EQ(GetCurrentPortal(), outer_) << "the window under it is current again";
    SelectPortal(outer_);  // GetCurrentPortal drew it as given up
    return command;
  }
  // Looks at the screen kept at the last key read, not at the present one, since the outer window
  // is current again once the count window has closed. At least one key must have been read.
  std::uint8_t OuterFrameAtTheKey() const {
    return display_.screensAtKeyReads().back().cell(kFrameRow, 0).attr;
  }

  static constexpr int kFrameRow = 15;  // a cell of the left side of the window under it
  int outer_ = -1;
  std::uint8_t activeFrame_ = 0;
};

// The label column is as wide as \"Longer\", six characters, and two spaces follow. \"A\" is
// therefore followed by seven spaces, and \"3\" is padded on the right to the width of \"12\".
TEST_F(CountWindowTest, CountsStandInOneColumnAfterTheLongestLabel) {
  Run({kKeyEscape}, Options());
  EXPECT_TRUE(Shows(Seen().at(0), "║ Longer  12 ║")) << Seen().at(0);
  EXPECT_TRUE(Shows(Seen().at(0), "║ A       3  ║")) << Seen().at(0);
}

struct CountKeyCase {
  const char* name;
  test_support::Script keys;
  bool functionKeysAct;
  CountCommand command;
};

class CountWindowKeys : public CountWindowTest,
                        public ::testing::WithParamInterface<CountKeyCase> {};

// The same options serve all the cases, so a differing answer comes from the key or from
// functionKeysAct alone.
TEST_P(CountWindowKeys, TellWhatTheyAskFor) {
  const CountKeyCase& c = GetParam();
  CountWindowOptions options = Options();
  options.functionKeysAct = c.functionKeysAct;
  EXPECT_EQ(Run(c.keys, options), c.command);
}

// Passing the filter isn't enough to give a command: Del is let through and still asks for
// nothing. A typed byte 04 must not be taken for Ins, and F6 and F8 act only when the option says
// so. An empty script stands for a keyboard without keys and leaves.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountWindowKeys,
    ::testing::Values(CountKeyCase{"Escape", {kKeyEscape}, false, CountCommand::kLeave},
                      CountKeyCase{"Enter", {kKeyEnter}, false, CountCommand::kEntries},
                      CountKeyCase{"Ins", {kKeyInsert}, false, CountCommand::kInsert},
                      CountKeyCase{
                          "DelAllowedByTheFilter", {kKeyDelete}, false, CountCommand::kNothing},
                      CountKeyCase{"PgDnNotAllowed", {kKeyPgDn}, false, CountCommand::kNothing},
                      CountKeyCase{"TheByteOfIns", {"\x04"}, false, CountCommand::kNothing},
                      CountKeyCase{"F6", {kKeyF6}, false, CountCommand::kNothing},
                      CountKeyCase{"F8", {kKeyF8}, false, CountCommand::kNothing},
                      CountKeyCase{"F6ActingAsEnter", {kKeyF6}, true, CountCommand::kEntries},
                      CountKeyCase{"F8ActingAsIns", {kKeyF8}, true, CountCommand::kInsert},
                      CountKeyCase{"NoKeyboard", {}, false, CountCommand::kLeave}),
    frame::testing::CaseName());

TEST_F(CountWindowTest, TheWindowIsCurrentWhileItWaitsUnlessTheOneUnderItIs) {
  // The frame is compared with the active colour and the outcome with the option, so one line
  // demands equality in one round and a difference in the other.
  for (const bool outerCurrent : {false, true}) {
    SCOPED_TRACE(outerCurrent);
    CountWindowOptions options = Options();
    options.outerCurrentWhileWaiting = outerCurrent;
    Run({kKeyEscape}, options);
    EXPECT_EQ(OuterFrameAtTheKey() == activeFrame_, outerCurrent);
  }
}

// The answer must still come from the key when there is no window to draw in. As nothing was
// opened, the outer frame keeps its active colour while the key is awaited.
TEST_F(CountWindowTest, AWindowThatCannotBeOpenedStillReadsItsKey) {
  const test_support::EveryWindowTaken taken;
  EXPECT_EQ(Run({kKeyInsert}, Options()), CountCommand::kInsert);
  EXPECT_EQ(OuterFrameAtTheKey(), activeFrame_);
}

}  // namespace
}  // namespace quentaro::screens::kit
