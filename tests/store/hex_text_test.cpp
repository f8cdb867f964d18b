// The hexadecimal text of bytes: what a field holds is read back to the byte it shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "store/hex_text.h"

namespace quentaro::store {
namespace {

TEST(HexText, DigitsOfEitherCaseAndNothingElse) {
  EXPECT_EQ(HexDigitValue('0'), 0);
  EXPECT_EQ(HexDigitValue('9'), 9);
  EXPECT_EQ(HexDigitValue('a'), 10);
  EXPECT_EQ(HexDigitValue('F'), 15);
  for (const char c : std::string(" /:@G`g-x\0", 10)) {
    EXPECT_EQ(HexDigitValue(c), -1) << int{c};
    EXPECT_FALSE(IsHexDigit(c)) << int{c};
  }
}

TEST(HexText, ReadsUpToTwoDigitsAndKeepsTheValueWithoutOne) {
  struct Case {
    const char* text;
    int digits;
    Byte value;  // what value holds after the read; it starts as X'5A'
  };
  const Case cases[] = {
      {"C4", 2, 0xC4},  {"c4", 2, 0xC4}, {"0A1", 2, 0x0A}, {"A", 1, 0x0A},  {"A ", 1, 0x0A},
      {"7\n", 1, 0x07}, {"", 0, 0x5A},   {" A", 0, 0x5A},  {"G1", 0, 0x5A},
  };
  for (const Case& c : cases) {
    Byte value = 0x5A;
    EXPECT_EQ(ReadHexByte(c.text, value), c.digits) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST(HexText, EveryByteReadsBackFromItsText) {
  for (int byte = 0; byte < 256; ++byte) {
    char text[3] = {'x', 'x', 'x'};
    FormatHexByte(static_cast<Byte>(byte), text);
    EXPECT_EQ(text[2], '\0');
    char expected[3];
    std::snprintf(expected, sizeof expected, "%02X", static_cast<unsigned>(byte));
    EXPECT_STREQ(text, expected);
    Byte value = 0;
    EXPECT_EQ(ReadHexByte(text, value), 2);
    EXPECT_EQ(value, byte);
  }
}

}  // namespace
}  // namespace quentaro::store
