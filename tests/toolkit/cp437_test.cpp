#include <gtest/gtest.h>

#include <set>
#include <string>

#include "toolkit/platform/cp437.h"

namespace quentaro::toolkit {
namespace {

std::string Utf8Of(char32_t c) {
  std::string text;
  AppendUtf8(c, text);
  return text;
}

TEST(Cp437, EveryByteHasItsOwnPictureAndComesBackFromIt) {
  std::set<char32_t> pictures;
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t picture = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(pictures.insert(picture).second) << "byte " << byte << " shares its picture";
    // No byte shows as a control character: the C library's converter would give those.
    EXPECT_FALSE(picture < 0x20 || (picture >= 0x7F && picture < 0xA0)) << "byte " << byte;
    const auto back = UnicodeToCp437(picture);
    ASSERT_TRUE(back.has_value()) << "byte " << byte << " " << Utf8Of(picture);
    EXPECT_EQ(*back, byte) << Utf8Of(picture);
  }
  EXPECT_EQ(Cp437ToUnicode(0), U' ');  // byte 0 showed as a blank
}

struct PictureCase {
  std::uint8_t byte;
  const char* utf8;
};

TEST(Cp437, BytesShowAsTheTextScreenShowedThem) {
  const PictureCase cases[] = {
      {0x01, "☺"},      {0x03, "♥"}, {0x10, "►"}, {0x1B, "←"}, {0x41, "A"},      {0x7E, "~"},
      {0x7F, "⌂"},      {0x80, "Ç"}, {0x82, "é"}, {0x9B, "¢"}, {0x9E, "₧"},      {0xAE, "«"},
      {0xB0, "░"},      {0xB3, "│"}, {0xBA, "║"}, {0xBB, "╗"}, {0xC4, "─"},      {0xC9, "╔"},
      {0xCD, "═"},      {0xDA, "┌"}, {0xD9, "┘"}, {0xDB, "█"}, {0xE1, "ß"},      {0xE6, "\u00B5"},
      {0xEA, "\u03A9"}, {0xF8, "°"}, {0xFD, "²"}, {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const PictureCase& c : cases) {
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8)
        << "byte 0x" << std::hex << int{c.byte};
  }
}

TEST(Cp437, TypedCharactersFindTheirByteOrAreRefused) {
  struct TypedCase {
    const char* utf8;
    int byte;  // -1: refused
  };
  const TypedCase cases[] = {
      {"a", 'a'},       {"~", '~'},       {"é", 0x82},      {"Ñ", 0xA5},      {"½", 0xAB},
      {"\u03B2", 0xE1}, {"\u03BC", 0xE6}, {"\u00B5", 0xE6}, {"\u03A9", 0xEA}, {"\u2126", 0xEA},
      {"€", -1},        {"ø", -1},        {"Ł", -1},        {"😀", -1},        {"\t", -1},
      {"\x7f", -1},     {"\u0085", -1},
  };
  for (const TypedCase& c : cases) {
    std::size_t length = 0;
    const auto character = DecodeUtf8(c.utf8, length);
    ASSERT_TRUE(character.has_value()) << c.utf8;
    const auto byte = UnicodeToCp437(*character);
    if (c.byte < 0) {
      EXPECT_FALSE(byte.has_value()) << c.utf8 << " should have no byte";
    } else {
      ASSERT_TRUE(byte.has_value()) << c.utf8;
      EXPECT_EQ(*byte, c.byte) << c.utf8;
    }
  }
}

TEST(Cp437, Utf8TextConvertsUntilTheFirstCharacterWithoutByte) {
  std::string bytes;
  std::size_t bad = 99;
  EXPECT_TRUE(Utf8ToCp437("Caf\xC3\xA9 \xE2\x95\x94", bytes, &bad));
  EXPECT_EQ(bytes, "Caf\x82 \xC9");
  bytes.clear();
  EXPECT_FALSE(
      Utf8ToCp437("ab\xE2\x82\xAC"
                  "cd",
                  bytes, &bad));  // the euro sign
  EXPECT_EQ(bad, 2u);
  EXPECT_EQ(bytes, "ab");
}

TEST(Cp437, MalformedUtf8IsNoCharacter) {
  const char* cases[] = {
      "\x80",              // a continuation byte alone
      "\xC3",              // cut off
      "\xC0\xAF",          // overlong "/"
      "\xE0\x80\xAF",      // overlong again
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // beyond Unicode
      "\xFF",
  };
  for (const char* text : cases) {
    std::size_t length = 0;
    EXPECT_FALSE(DecodeUtf8(text, length).has_value()) << testing::PrintToString(std::string(text));
    EXPECT_EQ(length, 1u);
  }
}

}  // namespace
}  // namespace quentaro::toolkit
