#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/screen_test.h"
#include "toolkit/core/string_steps.h"

namespace quentaro::toolkit {
namespace {

// A made-up double-byte table: bytes 0x81 to 0x84 lead a two-byte character.
constexpr LeadByteRange kMadeUpRanges[] = {{0x81, 0x84}};

class StringSteps : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam())
      SetLeadByteRanges(kMadeUpRanges);
  }
  void TearDown() override { SetLeadByteRanges({}); }
  bool doubleByte() const { return GetParam(); }
};

// "A", then a two-byte character 0x81 'x' under the made-up table, then "B".
const char kMixed[] = "A\x81xB";

TEST_P(StringSteps, CharByteCountFollowsTheTable) {
  EXPECT_EQ(CharByteCount(0x81), doubleByte() ? 2 : 1);
  EXPECT_EQ(CharByteCount(0x84), doubleByte() ? 2 : 1);
  EXPECT_EQ(CharByteCount(0x85), 1);
  EXPECT_EQ(CharByteCount('A'), 1);
}

TEST_P(StringSteps, CountChars) {
  struct Case {
    const char* text;
    int n;
    int single;
    int dbcs;
  };
  const Case cases[] = {
      {"ABC", 4, 3, 3},     // shorter than n
      {"ABCDEF", 4, 4, 4},  // never more than n
      {"", 4, 0, 0},       {kMixed, 4, 4, 3},
      {"\x81", 4, 1, 1},  // a lead byte before the terminator is one character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountChars(c.text, c.n), doubleByte() ? c.dbcs : c.single) << "\"" << c.text << "\"";
  }
  EXPECT_EQ(CountChars(nullptr, 4), 0);
}

TEST_P(StringSteps, CopyChars) {
  struct Case {
    const char* src;
    int n;
    std::string single;  // bytes written, terminator included when one is written
    std::string dbcs;
  };
  const Case cases[] = {
      {"ABCD", 5, std::string("ABCD\0", 5), std::string("ABCD\0", 5)},
      {"ABCDEFG", 5, "ABCDE", "ABCDE"},  // n bytes used: no terminator
      {"", 5, std::string(1, '\0'), std::string(1, '\0')},
      // Two bytes fit after "A" only when the character is one byte: never half a character.
      {kMixed, 2, "A\x81", std::string("A\0", 2)},
      {kMixed, 3, "A\x81x", "A\x81x"},
  };
  for (const Case& c : cases) {
    char dst[16];
    std::memset(dst, '#', sizeof dst);
    const char* end = CopyChars(dst, c.src, c.n);
    const std::string& expected = doubleByte() ? c.dbcs : c.single;
    EXPECT_EQ(std::string(dst, expected.size()), expected) << "\"" << c.src << "\" n=" << c.n;
    EXPECT_EQ(dst[expected.size()], '#') << "wrote beyond what it should";
    const std::size_t copied = expected.back() == '\0' ? expected.size() - 1 : expected.size();
    EXPECT_EQ(end, dst + copied);
  }
}

TEST_P(StringSteps, PrevChar) {
  const char* s = kMixed;
  EXPECT_EQ(PrevChar(s, s), s);
  EXPECT_EQ(PrevChar(s, s + 1), s);
  // Before "B" stands the two-byte character at 1, or the byte 'x' at 2.
  EXPECT_EQ(PrevChar(s, s + 3), doubleByte() ? s + 1 : s + 2);
  EXPECT_EQ(PrevChar(s, s + 4), s + 3);
}

// The editors' steps over a std::string, with a lead byte as the text's last byte: a step
// never leaves the text.
TEST_P(StringSteps, EditorStepsStayInsideTheText) {
  const std::string text = "A\x81xB\x81";
  EXPECT_EQ(NextCharAt(text, 0, &CharByteCount), 1u);
  EXPECT_EQ(NextCharAt(text, 1, &CharByteCount), doubleByte() ? 3u : 2u);
  EXPECT_EQ(NextCharAt(text, 4, &CharByteCount), 5u);
  EXPECT_EQ(NextCharAt(text, 5, &CharByteCount), 5u);
  EXPECT_EQ(PrevCharAt(text, 0, &CharByteCount), 0u);
  EXPECT_EQ(PrevCharAt(text, 3, &CharByteCount), doubleByte() ? 1u : 2u);
  EXPECT_EQ(PrevCharAt(text, 5, &CharByteCount), 4u);
  EXPECT_EQ(NextCharAt(text, 1, &SingleByteCount), 2u);
}

// The editors' word steps look at a character's lead byte only: under the table the blank after
// 0x81 is its trail byte and no separator.
TEST_P(StringSteps, WordStepsSkipWholeCharacters) {
  const std::string text = "ab\x81 c d";
  EXPECT_EQ(NextWordAt(text, 0, &CharByteCount, " "), doubleByte() ? 6u : 4u);
  EXPECT_EQ(PrevWordAt(text, 6, &CharByteCount, " "), doubleByte() ? 0u : 4u);
  EXPECT_EQ(PrevWordAt(text, 7, &CharByteCount, " "), 6u);
  EXPECT_EQ(NextWordAt(text, 6, &CharByteCount, " "), 7u);
  EXPECT_EQ(PrevWordAt(text, 0, &CharByteCount, " "), 0u);
  const std::string lines = "one\ntwo";
  EXPECT_EQ(NextWordAt(lines, 0, &CharByteCount, " \n"), 4u);
  EXPECT_EQ(NextWordAt(lines, 0, &CharByteCount, " "), 7u);
  EXPECT_EQ(PrevWordAt(lines, 7, &CharByteCount, " \n"), 4u);
}

TEST_P(StringSteps, FindTextStartsOnlyAtCharacterBoundaries) {
  // "x" is a trail byte under the table: found only when every character is one byte.
  EXPECT_EQ(FindText(kMixed, "x") != nullptr, !doubleByte());
  EXPECT_EQ(FindText(kMixed, "xB") != nullptr, !doubleByte());
  EXPECT_EQ(FindText(kMixed, "\x81x"), kMixed + 1);
  EXPECT_EQ(FindText(kMixed, "B"), kMixed + 3);
  EXPECT_EQ(FindText(kMixed, ""), kMixed);
  EXPECT_EQ(FindText(kMixed, "C"), nullptr);
  EXPECT_EQ(FindText("ABC", "ABCD"), nullptr);
}

TEST_P(StringSteps, CompareTextComparesTwoByteCharactersByTheirBytes) {
  // 0x81 'a' and 0x81 'A' are different characters, though 'a' and 'A' collate the same.
  EXPECT_EQ(CompareText("\x81"
                        "a",
                        "\x81"
                        "A") == 0,
            !doubleByte());
}

INSTANTIATE_TEST_SUITE_P(Tables, StringSteps, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "MadeUpDoubleByteTable" : "NoDoubleByteTable";
                         });

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(CompareText, ThroughTheCodePage437CollatingTable) {
  struct Case {
    const char* a;
    const char* b;
    int collated;  // sign with the table
    int bytes;     // sign without one
  };
  const Case cases[] = {
      {".BAK", ".bak", 0, -1},
      {"abc", "ABC", 0, 1},
      {"\x82t\x82", "ETE", 0, 1},  // accented letters weigh as their base capitals
      {"\x9C"
       "5",
       "$5", 0, 1},  // the pound sign as the dollar sign
      {"a\\b", "A/B", 0, 1},
      {"a_b", "A B", 0, 1},
      {"a\x7F", "A ", 0, 1},
      {"a\tb", "A B", 0, 1},
      {"ABC", "ABD", -1, -1},
      {"AB", "ABC", -1, -1},
      {"AB ", "AB", 1, 1},
      {"", "", 0, 0},
  };
  for (const Case& c : cases) {
    SetCollatingTable(&CodePage437Collating());
    EXPECT_EQ(Sign(CompareText(c.a, c.b)), c.collated) << c.a << " / " << c.b << " collated";
    EXPECT_EQ(Sign(CompareText(c.b, c.a)), -c.collated) << c.b << " / " << c.a << " collated";
    SetCollatingTable(nullptr);
    EXPECT_EQ(Sign(CompareText(c.a, c.b)), c.bytes) << c.a << " / " << c.b << " bytes";
  }
  SetCollatingTable(&CodePage437Collating());
}

TEST(CollatingTable, CodePage437Weights) {
  const CollatingTable& table = CodePage437Collating();
  struct Case {
    std::uint8_t byte;
    std::uint8_t weight;
  };
  const Case cases[] = {
      {'a', 'A'},  {'z', 'Z'},  {'A', 'A'},  {0x87, 'C'},  {0x81, 'U'},  {0x8E, 'A'},
      {0xA4, 'N'}, {0x98, 'Y'}, {0x9B, '$'}, {0x9D, '$'},  {'\\', '/'},  {'_', ' '},
      {0x7F, ' '}, {0x01, ' '}, {'1', '1'},  {0xB3, 0xB3}, {0xE1, 0xE1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table[c.byte], c.weight) << "byte 0x" << std::hex << int{c.byte};
  }
}

// ---------------------------------------------------------------------------------------------
// Wrapping a text to a box's width.

struct WrapCase {
  const char* name;
  const char* text;
  int width;
  std::vector<std::string> lines;
};

class WrapTextTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTextTest, BreaksAtBlanksAndKeepsEveryCharacter) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(WrapText(c.text, c.width), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WrapTextTest,
    ::testing::Values(WrapCase{"fits", "A short text", 20, {"A short text"}},
                      WrapCase{"exactly_the_width", "ab cd", 5, {"ab cd"}},
                      WrapCase{"at_the_last_blank",
                               "The name is longer than the box",
                               12,
                               {"The name is", "longer than", "the box"}},
                      WrapCase{"blank_right_after_the_width", "abcde fgh", 5, {"abcde", "fgh"}},
                      WrapCase{"blanks_at_the_break_go", "ab    cd", 3, {"ab", "cd"}},
                      WrapCase{"a_word_longer_than_the_width",
                               "x /a/very/long/path/name.adf y",
                               10,
                               {"x", "/a/very/lo", "ng/path/na", "me.adf y"}},
                      WrapCase{"line_feeds_end_lines",
                               "one\r\ntwo three\n\nfour",
                               5,
                               {"one", "two", "three", "", "four"}},
                      WrapCase{"empty", "", 10, {""}},
                      WrapCase{
                          "leading_blanks_stay", "  indented text", 10, {"  indented", "text"}},
                      WrapCase{"leading_blanks_are_no_break", "   abcdef", 5, {"   ab", "cdef"}}),
    test_support::CaseName());

TEST(WrapText, NeverSplitsADoubleByteCharacter) {
  // Bytes 0x81 lead a two-byte character here: "a" then two double-byte characters.
  const ByteCountOf leadIs81 = [](std::uint8_t lead) { return lead == 0x81 ? 2 : 1; };
  const std::string text = "a\x81\x40\x81\x41";
  EXPECT_EQ(WrapText(text, 2, leadIs81), (std::vector<std::string>{"a\x81\x40", "\x81\x41"}));
}

}  // namespace
}  // namespace quentaro::toolkit
