#include "toolkit/forms/allowed_characters.h"

#include <cstring>

namespace quentaro::toolkit {

namespace {

constexpr char kRangeMark[] = "..";

std::uint8_t ByteAt(const char* text, std::size_t index) {
  return static_cast<std::uint8_t>(text[index]);
}

}  // namespace

AllowedCharacters::AllowedCharacters(const char* notation) {
  if (notation == nullptr)
    return;
  const std::size_t length = std::strlen(notation);
  std::size_t i = 0;
  while (i < length) {
    const std::uint8_t first = ByteAt(notation, i);
    // "x.." needs the two dots right after x; "x..y" a fourth character after them.
    const bool rangeFollows = i + 2 < length && std::strncmp(notation + i + 1, kRangeMark, 2) == 0;
    if (!rangeFollows) {
      allowed_.set(first);
      i += 1;
    } else if (i + 3 < length) {
      AllowRange(first, ByteAt(notation, i + 3));
      i += 4;
    } else {
      AllowRange(first, 0xFF);
      i += 3;
    }
  }
}

void AllowedCharacters::AllowRange(std::uint8_t first, std::uint8_t last) {
  for (unsigned ch = first; ch <= last; ++ch)
    allowed_.set(ch);
}

std::uint8_t CapitalOf(std::uint8_t ch) {
  if (ch >= 'a' && ch <= 'z')
    return static_cast<std::uint8_t>(ch - 'a' + 'A');
  // Small letters of code page 437 whose capital is in the code page too.
  switch (ch) {
    case 0x81:
      return 0x9A;  // u diaeresis
    case 0x82:
      return 0x90;  // e acute
    case 0x84:
      return 0x8E;  // a diaeresis
    case 0x86:
      return 0x8F;  // a ring
    case 0x87:
      return 0x80;  // c cedilla
    case 0x91:
      return 0x92;  // ae
    case 0x94:
      return 0x99;  // o diaeresis
    case 0xA4:
      return 0xA5;  // n tilde
    default:
      return ch;
  }
}

}  // namespace quentaro::toolkit
