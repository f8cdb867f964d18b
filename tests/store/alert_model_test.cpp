/*
 * Checks the rules that the in-memory definitions keep before any file is involved. A code point's
 * second byte decides which detail its slot must hold, and the slot tests build matching and
 * mismatching contents against that rule, then move and free them. A separate table ties the keys
 * X'94' to X'96' to their body members and blocks. The list tests append definitions, look them up
 * by their two names and unlink them, watching head, tail and currentEntry. The last test copies
 * an entry's names into the fixed-width fields of its body, where the field's old content matters.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "sample_builder.h"
#include "store/alert_file.h"
#include "store/alert_model.h"

namespace quentaro::store {
namespace {

TEST(DetailRule, ThirdDigitSaysWhatFollows) {
  struct Case {
    CodePoint codePoint;
    DetailKind kind;
    int elements;
  };
  // Only the high half of the second byte counts, so B0 and B4 ask for the same. E takes a product
  // index and therefore no data elements; F lies beyond the digits with detail and asks for
  // nothing, like 3.
  const Case cases[] = {
      {{0x12, 0xA4}, DetailKind::kDataElements, 1}, {{0x12, 0xB0}, DetailKind::kDataElements, 1},
      {{0x12, 0xC4}, DetailKind::kDataElements, 2}, {{0x12, 0xD4}, DetailKind::kDataElements, 3},
      {{0x12, 0xE4}, DetailKind::kProductIndex, 0}, {{0x12, 0x34}, DetailKind::kNone, 0},
      {{0x12, 0xF4}, DetailKind::kNone, 0},
  };
  for (const Case& c : cases) {
    const DetailRule rule = DetailRuleOf(c.codePoint);
    EXPECT_EQ(rule.kind, c.kind) << std::hex << int{c.codePoint[0]} << int{c.codePoint[1]};
    EXPECT_EQ(rule.dataElements, c.elements);
  }
}

// The reader, the writer and the report pick a body's cause subvector by its key through one
// table: a key that lands in the wrong member moves the causes to another block of the file.
TEST(CauseKinds, EachKeyHasItsOwnSubvectorAndBlock) {
  struct Case {
    Byte key;
    std::unique_ptr<CauseSubvector> AlertBody::*member;
    BlockIndex block;
  };
  const Case cases[] = {
      {0x94, &AlertBody::userCauses, kUserCausesBlock},
      {0x95, &AlertBody::installCauses, kInstallCausesBlock},
      {0x96, &AlertBody::failureCauses, kFailureCausesBlock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.key});
    AlertBody body;
    std::unique_ptr<CauseSubvector>* slot = CauseSubvectorSlot(body, c.key);
    ASSERT_NE(slot, nullptr);
    // Compared by address: the three members are all still null here, so comparing what they hold
    // could not tell them apart.
    EXPECT_EQ(slot, &(body.*c.member));
    *slot = std::make_unique<CauseSubvector>();
    EXPECT_EQ(CauseSubvectorOf(body, c.key), (body.*c.member).get());
    for (const Case& other : cases) {
      const int length = EncodedBlockLength(body, other.block);
      EXPECT_EQ(length > 0, other.key == c.key) << "block of " << int{other.key};
    }
  }
  AlertBody body;
  // X'93' and X'97' are the direct neighbours of the three cause keys, where a range check off by
  // one would show.
  for (const Byte key : {Byte{0x93}, Byte{0x97}, Byte{0x00}, Byte{0xFF}}) {
    EXPECT_EQ(CauseSubvectorSlot(body, key), nullptr) << int{key};
    EXPECT_EQ(CauseSubvectorOf(body, key), nullptr) << int{key};
  }
}

TEST(AlertList, KeysMayShareOneNameButNotBoth) {
  AlertList list;
  const auto add = [&list](const char* name1, const char* name2) {
    auto entry = NewDefinition();
    std::snprintf(entry->name1.data(), entry->name1.size(), "%s", name1);
    std::snprintf(entry->name2.data(), entry->name2.size(), "%s", name2);
    return AppendDefinition(list, std::move(entry));
  };
  AlertEntry* first = add("NET", "LINK");
  AlertEntry* second = add("NET", "NODE");
  AlertEntry* third = add("HOST", "LINK");
  EXPECT_EQ(FindEntryByKey(list, "NET", "NODE"), second);
  EXPECT_EQ(FindEntryByKey(list, "net", "NODE"), nullptr);
  // The entry passed in is left out of the search. first holds NET / LINK itself and is no
  // duplicate of itself, while third asking for the same pair meets first.
  EXPECT_FALSE(IsDuplicateKey(list, first, "NET", "LINK"));
  EXPECT_TRUE(IsDuplicateKey(list, third, "NET", "LINK"));
  EXPECT_EQ(list.head(), first);
  EXPECT_EQ(list.tail(), third);
}

TEST(AlertList, LongListIsReleasedWithoutRecursion) {
  AlertList list;
  // A release that called itself for the next entry would need 200000 nested calls and exhaust the
  // stack; the list has to be taken down in a loop.
  for (int i = 0; i < 200000; ++i)
    AppendDefinition(list, NewDefinition());
  EXPECT_EQ(list.entries.size(), 200000u);
  list.entries.Clear();
  EXPECT_TRUE(list.empty());
}

TEST(DetailSlot, MatchesItsCodePointOnlyWithTheDetailTheRuleAsksFor) {
  const auto chainOf = [](int n) {
    DetailSlot slot;
    Chain<DetailedDataElement> elements;
    for (int i = 0; i < n; ++i)
      elements.Append(std::make_unique<DetailedDataElement>());
    slot.SetChain(std::move(elements));
    return slot;
  };
  const auto productIndex = [] {
    DetailSlot slot;
    slot.SetProductIndex(std::make_unique<ProductIndexElement>());
    return slot;
  };
  struct Case {
    const char* name;
    CodePoint codePoint;
    DetailSlot slot;
    bool matches;
  };
  Case cases[] = {
      {"A with one", {0x12, 0xA4}, chainOf(1), true},
      {"B with two", {0x12, 0xB4}, chainOf(2), false},
      {"C with two", {0x12, 0xC4}, chainOf(2), true},
      {"D with three", {0x12, 0xD4}, chainOf(3), true},
      {"D with two", {0x12, 0xD4}, chainOf(2), false},
      {"E with a product index", {0x12, 0xE4}, productIndex(), true},
      {"E with one element", {0x12, 0xE4}, chainOf(1), false},
      {"A with a product index", {0x12, 0xA4}, productIndex(), false},
      {"3 with nothing", {0x12, 0x34}, DetailSlot{}, true},
      {"3 with a product index", {0x12, 0x34}, productIndex(), false},
      {"C with nothing", {0x12, 0xC4}, DetailSlot{}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlotMatchesCodePoint(c.slot, c.codePoint), c.matches) << c.name;
  }
}

TEST(DetailSlot, FreeDetailSlotReleasesWhatTheSlotHolds) {
  CodePointList list(0x01);
  samples::FillCodePoints(list, {{0x12, 0xD4}, {0x12, 0xE4}, {0x12, 0x34}});
  ASSERT_EQ(list.detailSlots[0].elementCount(), 3);
  ASSERT_TRUE(list.detailSlots[1].holdsProductIndex());
  // Place 2 is already empty, and -1 and 20 lie outside the 20 places. The call returns 0 for
  // these too, so callers need not check first.
  for (int i : {0, 1, 2, -1, 20})
    EXPECT_EQ(FreeDetailSlot(list, i), 0);
  for (const DetailSlot& slot : list.detailSlots)
    EXPECT_TRUE(slot.empty());
}

// Slots move with their code points when an editor packs or opens places.
TEST(DetailSlot, MovesWithItsContent) {
  CodePointList list(0x01);
  samples::FillCodePoints(list, {{0x12, 0x00}, {0x12, 0xC4}});
  const Chain<DetailedDataElement>* chain = list.detailSlots[1].chain();
  ASSERT_NE(chain, nullptr);
  DetailedDataElement* first = chain->first();
  // The move hands over the chain itself. The same element must turn up at place 0 and the source
  // must be empty, or two places would claim one detail.
  list.detailSlots[0] = std::move(list.detailSlots[1]);
  EXPECT_TRUE(list.detailSlots[1].empty());
  const Chain<DetailedDataElement>* moved = list.detailSlots[0].chain();
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->first(), first);
  EXPECT_EQ(list.detailSlots[0].elementCount(), 2);
}

// Where currentEntry goes when a definition is taken out: the one after it, the one before it
// when it was the last, none when it was the only one.
TEST(AlertList, UnlinkingMovesTheCurrentEntry) {
  struct Case {
    int count;
    int taken;
    int current;  // index among the remaining, -1 for none
  };
  // Positions count after the removal. Taking 0 of 3 moves to the old entry 1, now at 0; taking 1
  // moves to the old entry 2, now at 1; taking the last one, 2, falls back to 1.
  for (const Case c : {Case{1, 0, -1}, Case{3, 2, 1}, Case{3, 0, 0}, Case{3, 1, 1}}) {
    SCOPED_TRACE(::testing::Message() << "take " << c.taken << " of " << c.count);
    AlertList list;
    std::vector<AlertEntry*> entries;
    for (int i = 0; i < c.count; ++i)
      entries.push_back(AppendDefinition(list, NewDefinition()));
    auto taken = UnlinkDefinition(list, entries[static_cast<std::size_t>(c.taken)]);
    ReleaseDefinition(std::move(taken));
    entries.erase(entries.begin() + c.taken);
    EXPECT_EQ(list.currentEntry,
              c.current < 0 ? nullptr : entries[static_cast<std::size_t>(c.current)]);
    EXPECT_EQ(list.entries.size(), static_cast<std::size_t>(c.count - 1));
    EXPECT_EQ(list.head(), entries.empty() ? nullptr : entries.front());
    EXPECT_EQ(list.tail(), entries.empty() ? nullptr : entries.back());
  }
}

TEST(AlertEntry, NamesStoredInTheBodyKeepTheFileForm) {
  auto entry = NewDefinition();
  // Filled to the last byte without a terminator, so the check on name1 shows that all 29 bytes
  // behind "NET" are cleared and not just the first. A name of 32 characters fills the field and
  // gets no zero.
  std::memset(entry->body->name1.data(), 'X', 32);
  std::snprintf(entry->body->name3.data(), 64, "%s", "A LONGER OLD TEXT");
  std::snprintf(entry->name1.data(), 33, "%s", "NET");
  std::snprintf(entry->name2.data(), 33, "%s", std::string(32, 'B').c_str());
  std::snprintf(entry->name3.data(), 65, "%s", "NEW");
  StoreNamesInBody(*entry);
  const AlertBody& body = *entry->body;
  EXPECT_EQ(std::string(body.name1.data(), 32), std::string("NET") + std::string(29, '\0'));
  EXPECT_EQ(std::string(body.name2.data(), 32), std::string(32, 'B'));
  // name3 gets one zero after the text; what followed stays.
  EXPECT_EQ(std::string(body.name3.data(), 17), std::string("NEW\0NGER OLD TEXT", 17));
}

}  // namespace
}  // namespace quentaro::store
