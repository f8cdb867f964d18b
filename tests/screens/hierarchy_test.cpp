// The hierarchy/resource list editor on the memory screen: the menu of the two lists, the entry
// forms with their pending entries, the limits of the lists, and the headers and length it
// leaves.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screen_test_support.h"
#include "screens/editors/hierarchy.h"
#include "store/alert_file.h"
#include "store/alert_model.h"
#include "toolkit/platform/logical_keys.h"
#include "toolkit/core/portals.h"

namespace quentaro::screens {
namespace {

using frame::testing::PrintTo;
using store::HierarchyEntry;
using store::HierarchyList;
using testing::In;
using testing::ScreenTest;
using testing::Script;
using testing::Shows;
using testing::Then;
using namespace toolkit;  // NOLINT: the key scripts read best with the key names alone

// What an entry should hold; the name is the text up to its first zero.
struct Expected {
  std::string name;
  int type = 0;
  int flag = 0;
};

std::unique_ptr<HierarchyEntry> EntryOf(const std::string& name, int type, int flag = 0) {
  auto entry = std::make_unique<HierarchyEntry>();
  std::memcpy(entry->name.data(), name.data(), name.size());
  entry->nameLength = static_cast<store::Byte>(name.empty() ? 0 : name.size() + 1);
  entry->entryType = static_cast<store::Byte>(type);
  entry->entryFlag = static_cast<store::Byte>(flag);
  return entry;
}

HierarchyList ListOf(int key, const std::vector<Expected>& entries) {
  HierarchyList list;
  list.key = static_cast<store::Byte>(key);
  for (const Expected& e : entries)
    list.entries.Append(EntryOf(e.name, e.type, e.flag));
  return list;
}

std::vector<Expected> EntriesOf(const std::optional<HierarchyList>& list) {
  std::vector<Expected> entries;
  if (!list)
    return entries;
  for (const HierarchyEntry* e = list->entries.first(); e != nullptr; e = e->next) {
    entries.push_back({e->name.data(), e->entryType, e->entryFlag});
  }
  return entries;
}

bool operator==(const Expected& a, const Expected& b) {
  return a.name == b.name && a.type == b.type && a.flag == b.flag;
}
void PrintTo(const Expected& e, std::ostream* os) {
  *os << "{\"" << e.name << "\", " << e.type << ", " << e.flag << "}";
}

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

class HierarchyTest : public ScreenTest {
 protected:
  HierarchyTest() : entry_(store::NewDefinition()) {}

  store::HierarchySubvector& Hierarchy() {
    if (!entry_->body->hierarchy) {
      entry_->body->hierarchy = std::make_unique<store::HierarchySubvector>();
    }
    return *entry_->body->hierarchy;
  }
  void GiveNames(const std::vector<Expected>& entries) {
    Hierarchy().namesList = ListOf(0x10, entries);
  }
  void GiveResources(const std::vector<Expected>& entries) {
    Hierarchy().resourcesList = ListOf(0x11, entries);
  }

  // Runs the editor on the keys and checks what every run must leave: the keys used up, the
  // result equal to the bytes the writer emits for the block, and headers that describe their
  // entries.
  int Edit(const Script& script) {
    int result = -1;
    if (!RunEditor(script, [&] { result = EditHierarchySubvector(*entry_); }))
      return -1;
    EXPECT_EQ(result, store::EncodedBlockLength(*entry_->body, store::kHierarchyBlock));
    EXPECT_FALSE(frame::InputErrorShown()) << "the input-error box stayed open";
    if (const store::HierarchySubvector* h = entry_->body->hierarchy.get()) {
      EXPECT_TRUE(h->namesList || h->resourcesList) << "a hierarchy without lists was kept";
      EXPECT_EQ(h->subListCount, (h->namesList ? 1 : 0) + (h->resourcesList ? 1 : 0));
      for (const auto* list : {&h->namesList, &h->resourcesList}) {
        if (*list) {
          EXPECT_GT((*list)->count(), 0u) << "a list without entries was kept";
        }
      }
    }
    return result;
  }

  std::vector<Expected> Names() {
    return entry_->body->hierarchy ? EntriesOf(entry_->body->hierarchy->namesList)
                                   : std::vector<Expected>{};
  }
  std::vector<Expected> Resources() {
    return entry_->body->hierarchy ? EntriesOf(entry_->body->hierarchy->resourcesList)
                                   : std::vector<Expected>{};
  }
  const HierarchyList& NamesList() { return *entry_->body->hierarchy->namesList; }
  const HierarchyList& ResourcesList() { return *entry_->body->hierarchy->resourcesList; }

  // Index of the first screen seen that shows text, or -1.
  int FirstShowing(const std::string& text) const {
    return frame::testing::FirstShowing(Seen(), text);
  }

  std::unique_ptr<store::AlertEntry> entry_;
};

// Keys: accept a changed form (Esc, then Yes at the question).
const Script kAccept = {kKeyEscape, kKeyEnter};
// On the entry form: type the name, then the type, and accept.
Script NameAndType(const char* name, const char* type) {
  return Then({name, kKeyEnter, type, kKeyEnter}, kAccept);
}

TEST_F(HierarchyTest, OpeningAnEmptyNamesListAndLeavingRemovesTheEntryAgain) {
  EXPECT_EQ(Edit({kKeyEnter, kKeyEscape, kKeyEscape}), 0);
  EXPECT_EQ(entry_->body->hierarchy, nullptr);
  EXPECT_GE(FirstShowing(std::string(Text(125)) + "  1"), 0) << "entry 1 was shown\n" << AllSeen();
}

TEST_F(HierarchyTest, AnEntryAddedToANewListIsStoredAndTheHeaderCountsIt) {
  // Name ABC, type 1F, flag On.
  const Script keys = Then(
      Then({kKeyEnter, "ABC", kKeyEnter, "1F", kKeyEnter, kKeyEnter, kKeyDown, kKeyEnter}, kAccept),
      {kKeyEscape, kKeyEscape});
  EXPECT_EQ(Edit(keys), 3 + 5 + 59);
  EXPECT_EQ(Names(), (std::vector<Expected>{{"ABC", 0x1F, 1}}));
  const HierarchyList& list = NamesList();
  EXPECT_EQ(list.key, 0x10);
  EXPECT_EQ(list.entries.first()->nameLength, 4);
  EXPECT_EQ(list.contentLength, 1 + 6);
  EXPECT_EQ(list.emptyCount, 0);
  EXPECT_EQ(entry_->body->hierarchy->subListCount, 1);
}

TEST_F(HierarchyTest, AnEntryWithoutANameAddsThreeToTheContentAndCountsAsEmpty) {
  GiveNames({{"ABC", 1}});
  // Ins in the form adds an entry after ABC; only its type is typed.
  const Script keys = Then({kKeyEnter, kKeyInsert, kKeyDown, "02", kKeyEnter}, kAccept);
  EXPECT_EQ(Edit(Then(keys, {kKeyEscape, kKeyEscape})), 3 + 5 + 2 * 59);
  EXPECT_EQ(Names(), (std::vector<Expected>{{"ABC", 1}, {"", 2}}));
  EXPECT_EQ(NamesList().entries.last()->nameLength, 0);
  EXPECT_EQ(NamesList().contentLength, 1 + 6 + 3);
  EXPECT_EQ(NamesList().emptyCount, 1);
}

TEST_F(HierarchyTest, NamesTakeEightCharactersAndResourcesFiftySix) {
  const std::string long60 = Repeat('R', 60);
  const Script keys = Then(
      Then(Then({kKeyEnter}, NameAndType("ABCDEFGHIJ", "01")), {kKeyEscape, kKeyDown, kKeyEnter}),
      Then(NameAndType(long60.c_str(), "02"), {kKeyEscape, kKeyEscape}));
  EXPECT_EQ(Edit(keys), 3 + (5 + 59) + (5 + 59));
  EXPECT_EQ(Names(), (std::vector<Expected>{{"ABCDEFGH", 1}}));
  EXPECT_EQ(Resources(), (std::vector<Expected>{{Repeat('R', 56), 2}}));
  EXPECT_EQ(ResourcesList().contentLength, 1 + 57 + 2);
  EXPECT_EQ(entry_->body->hierarchy->subListCount, 2);
}

// The fields take only the characters of their sets as they are typed, so what reaches the name
// check is a name read from a file and edited: "ab" with its first letter replaced is "Xb".
TEST_F(HierarchyTest, ANameWithACharacterOutsideTheSetIsRefusedAndNothingIsStored) {
  GiveResources({{"ab", 1}});
  const Script keys =
      Then({kKeyDown, kKeyEnter, kKeyF3, kKeyHome, kKeyDelete, "X", kKeyEnter}, kAccept);
  // Refused: the box, and the form again; Esc there asks, No leaves it, Esc leaves the list.
  EXPECT_EQ(Edit(Then(keys, {kKeyEscape, kKeyDown, kKeyEnter, kKeyEscape})), 3 + 5 + 59);
  EXPECT_GE(FirstShowing(Text(207)), 0) << AllSeen();
  EXPECT_EQ(Resources(), (std::vector<Expected>{{"ab", 1}})) << "nothing was stored";
}

TEST_F(HierarchyTest, TwoNamesWithoutResourcesGiveTheLength126) {
  const Script keys = Then(Then(Then({kKeyEnter}, NameAndType("A", "01")), {kKeyInsert}),
                           Then(NameAndType("B", "02"), {kKeyEscape, kKeyEscape}));
  EXPECT_EQ(Edit(keys), 126);
  EXPECT_EQ(Names(), (std::vector<Expected>{{"A", 1}, {"B", 2}}));
}

TEST_F(HierarchyTest, TheMenuInsertPutsTheNewEntryInFront) {
  GiveResources({{"OLD", 1}});
  EXPECT_EQ(
      Edit(Then(Then({kKeyDown, kKeyInsert}, NameAndType("NEW", "02")), {kKeyEscape, kKeyEscape})),
      3 + 5 + 2 * 59);
  EXPECT_EQ(Resources(), (std::vector<Expected>{{"NEW", 2}, {"OLD", 1}}));
}

TEST_F(HierarchyTest, TheMenuInsertOnAFullNamesListShowsTheLimitAndRemovesNothing) {
  GiveNames({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}});
  // The box, then the four entries paged through, then leaving without a change.
  EXPECT_EQ(Edit({kKeyInsert, kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyEscape, kKeyEscape}),
            3 + 5 + 4 * 59);
  EXPECT_GE(FirstShowing(Text(236)), 0) << AllSeen();
  EXPECT_EQ(Names(), (std::vector<Expected>{{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}}));
  EXPECT_GE(FirstShowing(std::string(Text(125)) + "  4"), 0) << "paged to entry 4\n" << AllSeen();
}

TEST_F(HierarchyTest, InsertInTheFormOfAFullNamesListShowsTheLimit) {
  GiveNames({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}});
  EXPECT_EQ(Edit({kKeyEnter, kKeyInsert, kKeyEscape, kKeyEscape}), 3 + 5 + 4 * 59);
  EXPECT_GE(FirstShowing(Text(236)), 0) << AllSeen();
  EXPECT_EQ(Names().size(), 4u);
}

TEST_F(HierarchyTest, AfterTheMenuInsertThePageKeysDoNothingUntilTheEntryIsAccepted) {
  GiveResources({{"A", 1}, {"B", 2}});
  // PgDn on the new entry: still entry 1, and the typed name is still in the form.
  const Script keys =
      Then(Then({kKeyDown, kKeyInsert, "NEW", kKeyEnter, kKeyPgDn, kKeyPgUp}, kAccept),
           {kKeyPgDn, kKeyEscape, kKeyEscape});
  EXPECT_EQ(Edit(keys), 3 + 5 + 3 * 59);
  EXPECT_EQ(Resources(), (std::vector<Expected>{{"NEW", 0}, {"A", 1}, {"B", 2}}));
  EXPECT_EQ(FirstShowing(std::string(Text(125)) + "  2"), static_cast<int>(Seen().size()) - 2)
      << "only the PgDn after the acceptance moved to entry 2\n"
      << AllSeen();
}

TEST_F(HierarchyTest, AbandoningAnEntryInsertedInTheMiddleShowsTheOneBefore) {
  GiveNames({{"A", 1}, {"B", 2}, {"C", 3}});
  // To B, Ins (new entry 3 of 4), Esc: the new entry goes and B (2) is current again.
  EXPECT_EQ(Edit({kKeyEnter, kKeyPgDn, kKeyInsert, kKeyEscape, kKeyEscape, kKeyEscape}),
            3 + 5 + 3 * 59);
  EXPECT_EQ(Names(), (std::vector<Expected>{{"A", 1}, {"B", 2}, {"C", 3}}));
  const std::vector<std::string> seen = Seen();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_TRUE(Shows(seen[seen.size() - 2], std::string(Text(125)) + "  2")) << AllSeen();
}

TEST_F(HierarchyTest, DeletingAnEntryAsksAndDecliningShowsItAgain) {
  GiveNames({{"A", 1}, {"B", 2}, {"C", 3}});
  // Del on B declined (Enter on No), then Del on B confirmed: C takes its place as entry 2.
  EXPECT_EQ(Edit({kKeyEnter, kKeyPgDn, kKeyDelete, kKeyEnter, kKeyDelete, kKeyDown, kKeyEnter,
                  kKeyEscape, kKeyEscape}),
            3 + 5 + 2 * 59);
  EXPECT_EQ(Names(), (std::vector<Expected>{{"A", 1}, {"C", 3}}));
  EXPECT_EQ(NamesList().contentLength, 1 + 4 + 4);
}

TEST_F(HierarchyTest, DeletingTheOnlyEntryReleasesTheListAndTheSubvector) {
  GiveNames({{"A", 1}});
  EXPECT_EQ(Edit({kKeyEnter, kKeyDelete, kKeyDown, kKeyEnter, kKeyEscape}), 0);
  EXPECT_EQ(entry_->body->hierarchy, nullptr);
}

TEST_F(HierarchyTest, TheMenuDeleteReleasesAListAfterTheQuestion) {
  GiveNames({{"A", 1}});
  GiveResources({{"R", 2}});
  EXPECT_EQ(Edit({kKeyDelete, kKeyEnter, kKeyDelete, kKeyDown, kKeyEnter, kKeyEscape}), 3 + 5 + 59);
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(Resources(), (std::vector<Expected>{{"R", 2}}));
  EXPECT_EQ(entry_->body->hierarchy->subListCount, 1);
}

TEST_F(HierarchyTest, TheMenuMarksTheListsThatHoldEntries) {
  GiveResources({{"R", 2}});
  Edit({kKeyEscape});
  EXPECT_TRUE(Shows(Seen().front(), Text(123))) << AllSeen();
  EXPECT_TRUE(Shows(Seen().front(), Text(243))) << AllSeen();
}

// A list's content length is one byte: a resource list of four 56-character names holds 237
// bytes, so a fifth such name does not fit, while a short one does.
TEST_F(HierarchyTest, ANameThatWouldOverflowTheListIsRefusedAndTheFormStays) {
  const std::string full = Repeat('N', 56);
  GiveResources({{full, 1}, {full, 2}, {full, 3}, {full, 4}});
  const Script keys = Then(Then({kKeyDown, kKeyInsert}, NameAndType(full.c_str(), "05")),
                           // refused: shorten the name to 14 characters and accept again
                           Then({"SHORTNAMEABCDE", kKeyEnter}, kAccept));
  EXPECT_EQ(Edit(Then(keys, {kKeyEscape, kKeyEscape})), 3 + 5 + 5 * 59);
  EXPECT_GE(FirstShowing(Text(281)), 0) << AllSeen();
  EXPECT_EQ(Resources().front(), (Expected{"SHORTNAMEABCDE", 5}));
  EXPECT_EQ(ResourcesList().contentLength, 237 + 17);
}

TEST_F(HierarchyTest, AnInsertIntoAListWithoutRoomIsRefused) {
  const std::string full = Repeat('N', 56);
  // 1 + 4 x 59 + 17 = 254: an entry without a name (3 more) does not fit.
  GiveResources({{full, 1}, {full, 2}, {full, 3}, {full, 4}, {"FOURTEENCHARSX", 5}});
  EXPECT_EQ(Edit({kKeyDown, kKeyInsert, kKeyInsert, kKeyEscape, kKeyEscape}), 3 + 5 + 5 * 59);
  EXPECT_GE(FirstShowing(Text(280)), 0) << AllSeen();
  EXPECT_EQ(Resources().size(), 5u);
}

// A name read from a file may hold characters the form does not let one type (small letters, a
// line feed) and bytes after its end; a form accepted with only the type changed keeps the
// name's bytes exactly.
TEST_F(HierarchyTest, ANameReadFromAFileKeepsItsBytesWhenOnlyTheTypeChanges) {
  GiveNames({{"ab\ncd", 1}});
  HierarchyEntry& read = *Hierarchy().namesList->entries.first();
  read.name[10] = 'Z';  // a byte after the name's end
  read.nameLength = 9;  // and a length that does not match it
  const auto bytes = read.name;
  EXPECT_EQ(
      Edit(Then(Then({kKeyEnter, kKeyDown, "2A", kKeyEnter}, kAccept), {kKeyEscape, kKeyEscape})),
      3 + 5 + 59);
  const HierarchyEntry& kept = *NamesList().entries.first();
  EXPECT_EQ(kept.name, bytes);
  EXPECT_EQ(kept.nameLength, 9);
  EXPECT_EQ(kept.entryType, 0x2A);
}

// When the entry form cannot be shown (every window in use), nothing is stored, and an entry
// made for the visit does not stay behind.
TEST_F(HierarchyTest, AnEntryWhoseFormCannotBeShownIsNotKept) {
  GiveResources({{"R", 2}});
  frame::ShowKeyHelp(0);
  frame::ShowContextTitle(msg::kHierarchyTitle);
  std::vector<int> portals;
  for (int h;
       (h = toolkit::OpenPortal(
            {.top = 0, .left = 0, .height = 3, .width = 3},
            {.saveUnder = false, .titleAttr = 1, .border = 0, .borderAttr = 1, .direct = false})) >=
       0;) {
    portals.push_back(h);
  }
  EditHierarchyList(Hierarchy(), kHierarchyNamesKey, false);
  EditHierarchyList(Hierarchy(), kHierarchyResourcesKey, true);
  for (auto it = portals.rbegin(); it != portals.rend(); ++it)
    toolkit::ClosePortal(*it);
  EXPECT_FALSE(Hierarchy().namesList.has_value()) << "the entry made for an empty list stayed";
  EXPECT_EQ(Resources(), (std::vector<Expected>{{"R", 2}})) << "the inserted entry stayed";
}

}  // namespace
}  // namespace quentaro::screens
