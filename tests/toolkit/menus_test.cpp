/*
 * Runs the toolkit's menus and lists on a test screen with scripted keys and checks the returned
 * action or value, the current item, the beeps and what was drawn. A test fills the current item
 * list, queues its keys with Keys and then calls RunList, RunMenu or AskYesNo, which read them, so
 * the keys must be waiting before the call. The item list, its stack and the current portal are
 * shared state, which is why the table loops free their list before the next case builds one.
 * Screens recorded during a run are examined afterwards through Seen and Saw.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/screen_test.h"

namespace quentaro::toolkit::testing {
namespace {

using namespace test_support;  // NOLINT: the screen-test support is this test's vocabulary

std::string Join(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys)
    text += (text.empty() ? "" : " ") + key;
  return text;
}

class Lists : public ToolkitTest {
 protected:
  // Each item's value is its index in texts, so a RunMenu result can be passed straight to At. The
  // text is written into the tail after the append, which relies on a new item going to the end of
  // the list.
  void Build(const std::vector<std::string>& texts) {
    BeginItemList();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      AppendMenuItem(-1, static_cast<int>(i));
      CurrentItemList().tail->text = texts[i];
    }
  }
  void BuildNumbered(int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
      texts.push_back("item " + std::to_string(i));
    Build(texts);
  }
  // Compares addresses, not texts, so two items with the same text stay distinct. A null pointer
  // or an item of another list gives -1.
  int IndexOf(const Item* item) {
    int index = 0;
    for (const Item* i = CurrentItemList().head; i != nullptr; i = i->next, ++index) {
      if (i == item)
        return index;
    }
    return -1;
  }
  // The item at index of the current list; a list too short for it ends the test with the
  // exception, which the test reports.
  Item& At(int index) {
    Item* item = CurrentItemList().head;
    // An index of 2 follows next twice. A negative index follows it zero times and yields the
    // head, so a negative result has to be ruled out before it is used here.
    while (item != nullptr && index-- > 0)
      item = item->next;
    if (item == nullptr)
      throw std::out_of_range("the list has no item at this index");
    return *item;
  }
};

struct SearchCase {
  std::vector<std::string> keys;  // typed before Enter
  std::string current;
  // Counted over the whole key sequence, not for the last key alone.
  int beeps;
};

// Typed characters build a prefix, and the bar goes to the first item that begins with it. In b,
// r, x the x fits no item, so it beeps and is not kept: the Backspace of the next case shortens BR
// to B and lands on BETA. In b, Down, b the Down moves from BETA to BRAVO and drops the prefix;
// had it been kept, the second b would look for BB and beep.
TEST_F(Lists, IncrementalSearch) {
  const SearchCase cases[] = {
      {{"b"}, "BETA", 0},
      {{"b", "r"}, "BRAVO", 0},
      {{"b", "r", "x"}, "BRAVO", 1},
      {{"b", "r", "x", "Backspace"}, "BETA", 1},
      {{"b", "r", "Backspace", "Backspace"}, "ALPHA", 0},
      {{"B", "R"}, "BRAVO", 0},
      {{"\x08"}, "ALPHA", 0},  // the character 8 is Backspace too
      {{"b", "r", "\x08"}, "BETA", 0},
      {{"z"}, "ALPHA", 1},
      {{"Down", "Down", "a"}, "ALPHA", 0},  // a command key empties the prefix
      {{"b", "Down", "b"}, "BETA", 0},      // the search starts at the first item again
      {{"b", "e", "t", "a", " "}, "BETA", 1},
      {{"d"}, "delta", 0},  // capitals find small letters too
      {{"e"},
       "\x90"
       "CHO",
       0},  // an accented capital is its base letter
  };
  for (const SearchCase& c : cases) {
    // The last literal is split after its escape because a hex escape takes in all hex digits that
    // follow, and the C of CHO is one.
    Build({"ALPHA", "BETA", "BRAVO", "delta",
           "\x90"
           "CHO"});
    Keys(c.keys);
    Keys({"Enter"});
    // The counter may already hold beeps of earlier cases, so a case is judged by the difference.
    const int beeps = screen().beepCount();
    const int value = RunMenu(-1, 0, 0, nullptr);
    // Has to stop the test here: -1 passed to At would yield the head, and the cases expecting
    // ALPHA would pass by mistake.
    ASSERT_GE(value, 0) << Join(c.keys);
    EXPECT_EQ(At(value).text, c.current) << Join(c.keys);
    EXPECT_EQ(screen().beepCount() - beeps, c.beeps) << Join(c.keys);
    FreeItemList();
  }
}

struct MoveCase {
  int items;
  int start;
  std::vector<std::string> keys;
  int current;
  // Counted from the top of the ten-row window, so current minus windowRow is the item shown
  // first: 18 and 9 mean that the window starts at item 9.
  int windowRow;
};

// PgDn first goes to the window's last row and from there moves on by nine, so one item stays in
// view: from item 2 the steps are 9, 18, 27 and then 29, where the list ends. PgUp mirrors this
// with 25, 16, 7. Five items do not fill the window, and the bar stops on row 4.
TEST_F(Lists, MovementInATenRowWindow) {
  const MoveCase cases[] = {
      {30, 2, {"PgDn"}, 9, 9},
      {30, 2, {"PgDn", "PgDn"}, 18, 9},
      {30, 2, {"PgDn", "PgDn", "PgDn", "PgDn"}, 29, 9},
      {30, 25, {"PgUp"}, 25 - 9 + 0, 0},  // the window shows 16..25 after the start at 25
      {30, 25, {"PgUp", "PgUp"}, 7, 0},
      {30, 5, {"PgUp", "PgUp"}, 0, 0},
      {30, 0, {"Up"}, 0, 0},
      {30, 29, {"Down"}, 29, 9},
      {30, 9, {"Down"}, 10, 9},  // at the window's edge the window scrolls by one
      {30, 12, {"Ctrl PgUp"}, 0, 0},
      {30, 12, {"Ctrl PgDn"}, 29, 9},
      {5, 1, {"PgDn"}, 4, 4},
      {5, 4, {"PgDn"}, 4, 4},
      {30, 3, {"Left", "Right", "Home", "End", "F7", "F9"}, 3, 3},
  };
  for (const MoveCase& c : cases) {
    BuildNumbered(c.items);
    // RunList starts on the item cur points to and writes the item it ended on back through the
    // same pointer.
    Item* cur = &At(c.start);
    // Stays -1 if the callback is not run, which no expected windowRow matches.
    int row = -1;
    Keys(c.keys);
    Keys({"Enter"});
    const int action = RunList({.row = 0,
                                .col = 0,
                                .rows = 10,
                                .width = 20,
                                .flags = kListEscape | kListEnter,
                                .cur = &cur,
                                .action = [&row](int a, Item*, int windowRow) {
                                  row = windowRow;
                                  // Returning the action unchanged lets it end the list and become
                                  // RunList's result.
                                  return a;
                                }});
    EXPECT_EQ(action, kListEnter) << Join(c.keys);
    EXPECT_EQ(IndexOf(cur), c.current) << "from " << c.start << ": " << Join(c.keys);
    EXPECT_EQ(row, c.windowRow) << "from " << c.start << ": " << Join(c.keys);
    FreeItemList();
  }
}

// Two PgDn from the top give item 18 in a window of items 9 to 18. The attributes are checked from
// within the action callback because the list is still on the screen then; the text checks after
// the run use a recorded screen.
TEST_F(Lists, TheWindowShowsTheItemsAroundTheCursorWithTheBarOnIt) {
  BuildNumbered(30);
  Item* cur = nullptr;
  Keys({"PgDn", "PgDn", "Esc"});
  int barRows = 0;
  const auto checkTheBar = [&](int a, Item*, int) {
    // Only the current item's row is in the highlight, across the window's inner width.
    for (int row = 0; row < screen().rows(); ++row) {
      const std::string text = ReadableRow(screen(), row);
      const std::size_t at = text.find("| item ");
      if (at == std::string::npos)
        continue;
      // The column after the border is the blank before the text. It belongs to the bar, so
      // testing it shows that the bar covers more than the text.
      const int col = static_cast<int>(at) + 1;
      const bool bar = screen().cell(row, col).attr == SchemeAttribute(0, kAttrHighlight);
      EXPECT_EQ(bar, text.find("| item 18 ") != std::string::npos) << text;
      barRows += bar ? 1 : 0;
    }
    return a;
  };
  RunList({.row = 0,
           .col = 0,
           .rows = 10,
           .width = 20,
           .flags = kListEscape,
           .cur = &cur,
           .action = checkTheBar});
  // Without this count the test would also pass if no row matched the pattern above.
  EXPECT_EQ(barRows, 1);
  // The list box: 14 rows... without title 12 rows, centred; the screen when Esc was read.
  const std::string seen = Seen().back();
  EXPECT_NE(seen.find("| item 9"), std::string::npos) << seen;
  EXPECT_NE(seen.find("| item 18"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("| item 8 "), std::string::npos) << seen;
  EXPECT_NE(seen.find("^"), std::string::npos) << "more above" << seen;
  EXPECT_NE(seen.find("v"), std::string::npos) << "more below" << seen;
  EXPECT_EQ(IndexOf(cur), 18);
  FreeItemList();
}

// Each key is tried twice. The first run leaves its flag out, so the key must be passed over and
// the second key ends the list; the second run adds the flag, and the key itself must end it.
TEST_F(Lists, EndingKeysEndOnlyWithTheirFlag) {
  struct Case {
    const char* key;
    int flag;
  };
  const Case cases[] = {
      {"Esc", kListEscape},  {"Ins", kListInsert}, {"Del", kListDelete}, {"F3", kListF3},
      {"Enter", kListEnter}, {"Tab", kListTab},    {"F2", kListF2},      {"F4", kListF4},
      {"F6", kListF6},       {"F8", kListF8},      {"F10", kListF10},
  };
  for (const Case& c : cases) {
    BuildNumbered(3);
    Item* cur = nullptr;
    // Without its flag the key is ignored and F10 (allowed) ends the list.
    const int others = c.flag == kListF10 ? kListEscape : kListF10;
    Keys({c.key, c.flag == kListF10 ? "Esc" : "F10"});
    EXPECT_EQ(RunList({.row = 0, .col = 0, .rows = 5, .width = 20, .flags = others, .cur = &cur}),
              others)
        << c.key << " without its flag";
    Keys({c.key});
    EXPECT_EQ(
        RunList(
            {.row = 0, .col = 0, .rows = 5, .width = 20, .flags = c.flag | others, .cur = &cur}),
        c.flag)
        << c.key;
    FreeItemList();
  }
}

// With no item to act on, Del, Enter and F3 are passed over, while Ins ends the list with cur
// still null, so a caller must expect a null cur along with kListInsert. The x in the last run is
// a search in an empty list, which must not end it either.
TEST_F(Lists, AnEmptyListIgnoresDelF3AndEnter) {
  BeginItemList();
  Item* cur = nullptr;
  const int flags = 0x0017 | kListF3;
  Keys({"Del", "Enter", "F3", "Ins"});
  EXPECT_EQ(RunList({.row = 0, .col = 0, .rows = 10, .width = 30, .flags = flags, .cur = &cur}),
            kListInsert);
  EXPECT_EQ(cur, nullptr);
  Keys({"Del", "Enter", "Esc"});
  EXPECT_EQ(RunList({.row = 0, .col = 0, .rows = 10, .width = 30, .flags = flags, .cur = &cur}),
            kListEscape);
  Keys({"x", "Esc"});
  EXPECT_EQ(RunList({.row = 0, .col = 0, .rows = 10, .width = 30, .flags = flags, .cur = &cur}),
            kListEscape);
}

TEST_F(Lists, F5MarksOnlyWhenAMarkingFlagIsSet) {
  // Writing int{...} gives the braced list one element type, which the loop needs to deduce it.
  for (const int marking : {0, int{kListMark1}, int{kListMark2}, int{kListMark3}}) {
    BuildNumbered(3);
    Item* cur = nullptr;
    // F5 does not move the bar, so the keys mark item 0, mark and unmark item 1, and mark item 2.
    Keys({"F5", "Down", "F5", "F5", "Down", "F5", "Esc"});
    RunList(
        {.row = 0, .col = 0, .rows = 5, .width = 20, .flags = kListEscape | marking, .cur = &cur});
    const int expected = marking != 0 ? 1 : 0;
    EXPECT_EQ(At(0).marked, expected) << "flags " << marking;
    EXPECT_EQ(At(1).marked, 0) << "toggled twice";
    EXPECT_EQ(At(2).marked, expected);
    FreeItemList();
  }
}

// The bar starts on item 2 and Up takes it to 1; a start at the head would leave it on 0. The
// brackets seen around the text can come only from the display callback, as the item's own text
// has none.
TEST_F(Lists, RunListStartsOnCurAndUsesTheDisplayCallback) {
  BuildNumbered(4);
  Item* cur = &At(2);
  Keys({"Up", "Enter"});
  const int action = RunList({.row = 0,
                              .col = 0,
                              .rows = 4,
                              .width = 20,
                              .flags = kListEnter,
                              .cur = &cur,
                              .display = [](const Item& item) { return "<" + item.text + ">"; }});
  EXPECT_EQ(action, kListEnter);
  EXPECT_EQ(IndexOf(cur), 1);
  EXPECT_TRUE(Saw("<item 1>"));
  FreeItemList();
}

// Ins reaches the callback first, and its -1 keeps the list open, so Down and Del are still read.
// For Del the callback's 77, not kListDelete, is what the caller gets.
TEST_F(Lists, AnActionCallbackOfMinusOneKeepsTheListRunning) {
  BuildNumbered(3);
  Item* cur = nullptr;
  std::vector<int> actions;
  Keys({"Ins", "Down", "Del"});
  const int result = RunList({.row = 0,
                              .col = 0,
                              .rows = 5,
                              .width = 20,
                              .flags = kListInsert | kListDelete,
                              .cur = &cur,
                              .action = [&actions](int a, Item*, int) {
                                actions.push_back(a);
                                return a == kListInsert ? -1 : 77;
                              }});
  EXPECT_EQ(result, 77);
  EXPECT_EQ(actions, (std::vector<int>{kListInsert, kListDelete}));
  EXPECT_EQ(IndexOf(cur), 1);
  FreeItemList();
}

TEST_F(Lists, AListWiderThanTheScreenIsCutToIt) {
  // The alert list: 10 rows of 78 columns with a title; its box would be 82 wide.
  FixtureTexts()[11] = "Alert definitions";
  Build({std::string(76, 'n')});
  Item* cur = nullptr;
  Keys({"Esc"});
  EXPECT_EQ(RunList({.titleMsg = 11,
                     .row = 0,
                     .col = 0,
                     .rows = 10,
                     .width = 78,
                     .flags = 0x17,
                     .cur = &cur}),
            kListEscape);
  const std::string seen = Seen().back();
  // 76 letters with a border and a blank on each side make 80 columns. The text must come through
  // whole although the width of 78 is cut.
  EXPECT_NE(seen.find("| " + std::string(76, 'n') + " |"), std::string::npos) << seen;
  FreeItemList();
}

// The flags allow just kListEnter, yet kListEscape comes back, so a caller has to handle it even
// without asking for it. cur is left on the item it had.
TEST_F(Lists, ABoxThatCannotBePlacedReportsTheErrorAndEndsAsEscape) {
  BuildNumbered(3);
  Item* cur = &At(1);
  Keys({"Esc"});  // closes the error box
  EXPECT_EQ(
      RunList({.row = 0, .col = 0, .rows = 40, .width = 20, .flags = kListEnter, .cur = &cur}),
      kListEscape);
  EXPECT_TRUE(Saw("Toolkit error 8001")) << Seen().back();
  EXPECT_TRUE(Saw("The box does not fit on the screen."));
  EXPECT_EQ(cur, &At(1));
  FreeItemList();
}

// Takes over the list builders of Lists, whose item values are what RunMenu returns.
class Menus : public Lists {};

// RunMenu returns the chosen item's value, not its position, and -1 for Escape, so an item with
// the value -1 could not be told from Escape. A second Down stays on the last item.
TEST_F(Menus, EscapeEnterAndValues) {
  struct Case {
    std::vector<std::string> keys;
    int result;
  };
  const Case cases[] = {
      {{"Esc"}, -1},
      {{"Enter"}, 10},
      {{"Down", "Enter"}, 20},
      {{"Down", "Down", "Enter"}, 20},
      {{"Ins", "Del", "F10", "Tab", "Enter"}, 10},  // not ending keys of a menu
  };
  for (const Case& c : cases) {
    BeginItemList();
    AppendMenuItem(0x800E, 10);
    AppendMenuItem(0x8009, 20);
    Keys(c.keys);
    EXPECT_EQ(RunMenu(-1, 15, 40, nullptr), c.result) << Join(c.keys);
    FreeItemList();
  }
}

TEST_F(Menus, TheMenuStartsOnCurAndLeavesTheScreenAndNoPortalCurrent) {
  const std::string before = Screen();
  BeginItemList();
  AppendMenuItem(0x800E, 1);
  Item* second = AppendMenuItem(0x8009, 0);
  Keys({"Enter"});
  // Enter is the first key, so the result 0 shows that the menu opened on second; opened on the
  // first item it would return 1.
  EXPECT_EQ(RunMenu(0x81C4, 0, 0, second), 0);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(GetCurrentPortal(), -1);
  // What it showed: the title, the items, the bar on the second.
  const std::string seen = Seen().back();
  EXPECT_NE(seen.find("Quit without saving?"), std::string::npos) << seen;
  EXPECT_NE(seen.find("| Yes "), std::string::npos) << seen;
  FreeItemList();
}

TEST_F(Menus, TheCurrentItemIsDrawnInTheHighlight) {
  BeginItemList();
  AppendMenuItem(0x800E, 1);
  AppendMenuItem(0x8009, 0);
  // Set once the chosen item's row is found; otherwise a missing row would skip the attribute
  // check unnoticed.
  bool checked = false;
  Keys({"Down", "Enter"});
  RunMenu(-1, 0, 0, nullptr, [&](int result) {
    // The chosen item is shown marked while the callback runs.
    for (int row = 0; row < screen().rows(); ++row) {
      if (ReadableRow(screen(), row).find("| No ") != std::string::npos) {
        const int col = static_cast<int>(ReadableRow(screen(), row).find("No"));
        EXPECT_EQ(screen().cell(row, col).attr, SchemeAttribute(0, kAttrMarked));
        checked = true;
      }
    }
    return result;
  });
  EXPECT_TRUE(checked);
  FreeItemList();
}

// The first Enter hands over 1 and gets -1, so the menu stays open with its bar where it was. Down
// and Enter then hand over 0, and 42 becomes the result.
TEST_F(Menus, ACallbackOfMinusOneGoesOnWithTheMenu) {
  BeginItemList();
  AppendMenuItem(0x800E, 1);
  AppendMenuItem(0x8009, 0);
  std::vector<int> seen;
  Keys({"Enter", "Down", "Enter"});
  const int result = RunMenu(-1, 0, 0, nullptr, [&seen](int value) {
    seen.push_back(value);
    return value == 1 ? -1 : 42;
  });
  EXPECT_EQ(result, 42);
  EXPECT_EQ(seen, (std::vector<int>{1, 0}));
  FreeItemList();
}

// A list asked for 40 rows is refused as too tall, but a menu of 40 items must shrink to the
// screen and scroll.
TEST_F(Menus, ALongMenuScrollsInsideTheScreen) {
  BuildNumbered(40);
  Keys({"Ctrl PgDn", "Enter"});
  EXPECT_EQ(RunMenu(-1, 0, 0, nullptr), 39);
  EXPECT_TRUE(Saw("item 39"));
  FreeItemList();
}

// AskYesNo works on items of its own, so the caller's list has to be set aside and brought back,
// after Escape too. Comparing the head by address shows that the same list returned, not a copy.
// Typing n or y moves the bar by the menu's search, and Enter then chooses.
TEST_F(Menus, AskYesNo) {
  struct Case {
    int firstIsCurrent;
    std::vector<std::string> keys;
    int result;
  };
  const Case cases[] = {
      {1, {"Enter"}, 1}, {0, {"Enter"}, 0},      {1, {"Down", "Enter"}, 0},
      {1, {"Esc"}, -1},  {1, {"n", "Enter"}, 0}, {0, {"y", "Enter"}, 1},
  };
  for (const Case& c : cases) {
    BeginItemList();
    Item* mine = AppendItem("mine", nullptr);
    const int portal =
        OpenPortal({.top = 3, .left = 3, .height = 5, .width = 20}, {.title = "Below"});
    UsePortal(portal);
    Keys(c.keys);
    EXPECT_EQ(AskYesNo(0x81C4, 0, 0, c.firstIsCurrent), c.result) << Join(c.keys);
    EXPECT_EQ(CurrentItemList().head, mine) << "the caller's list is back";
    EXPECT_EQ(SavedItemListCount(), 0);
    EXPECT_EQ(GetCurrentPortal(), portal) << "the caller's portal is given back";
    ClosePortal(portal);
    FreeItemList();
  }
}

// With each slot taken, the caller's list cannot be set aside. AskYesNo then reports the error,
// whose box Esc closes, leaves the stack as it was and returns -2, distinct from the -1 of Escape.
TEST_F(Menus, AskYesNoWithTheItemListStackFullFails) {
  for (int i = 0; i < kItemListStackSize; ++i)
    PushItemList();
  Keys({"Esc"});
  EXPECT_EQ(AskYesNo(0x81C4, 0, 0, 1), -2);
  EXPECT_TRUE(Saw("Toolkit error 8004"));
  EXPECT_EQ(SavedItemListCount(), kItemListStackSize);
  // Pops until nothing is left, so that no saved list outlives the test.
  while (PopItemList() == 1) {
  }
}

TEST_F(Menus, MenusAndListsCloseTheBusyBox) {
  ShowBusyBox(20, 40);
  EXPECT_TRUE(BusyBoxShown());
  BeginItemList();
  AppendMenuItem(0x800E, 1);
  Keys({"Enter"});
  RunMenu(-1, 0, 0, nullptr);
  EXPECT_FALSE(BusyBoxShown());
  // Looks at the screens recorded during the run: the busy box must be gone before the menu waits
  // for its key, not just by the time it returns.
  EXPECT_FALSE(Saw("Please wait..."));
  FreeItemList();
}

}  // namespace
}  // namespace quentaro::toolkit::testing
