#include <gtest/gtest.h>

#include <cstdio>

#include "store/alert_model.h"

namespace quentaro::store {
namespace {

TEST(DetailRule, ThirdDigitSaysWhatFollows) {
  struct Case {
    CodePoint codePoint;
    DetailKind kind;
    int elements;
  };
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
  EXPECT_FALSE(IsDuplicateKey(list, first, "NET", "LINK"));
  EXPECT_TRUE(IsDuplicateKey(list, third, "NET", "LINK"));
  EXPECT_EQ(list.head(), first);
  EXPECT_EQ(list.tail(), third);
}

TEST(AlertList, LongListIsReleasedWithoutRecursion) {
  AlertList list;
  for (int i = 0; i < 200000; ++i) AppendDefinition(list, NewDefinition());
  EXPECT_EQ(list.entries.size(), 200000u);
  list.entries.Clear();
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace quentaro::store
