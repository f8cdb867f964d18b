/*
 * Converts between bytes and hexadecimal text, with HexDigitValue alone deciding what counts as a
 * digit.
 */
#include "store/hex_text.h"

namespace quentaro::store {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

bool IsHexDigit(char c) { return HexDigitValue(c) >= 0; }

int ReadHexByte(const char* text, Byte& value) {
  const int high = HexDigitValue(text[0]);
  if (high < 0)
    return 0;
  const int low = HexDigitValue(text[1]);
  // One digit is the whole byte: "A" gives 10 and returns 1, while "1F" gives 1 * 16 + 15 = 31.
  value = static_cast<Byte>(low < 0 ? high : high * 16 + low);
  return low < 0 ? 1 : 2;
}

void FormatHexByte(Byte value, char* out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out[0] = kDigits[value >> 4];
  out[1] = kDigits[value & 0x0F];
  out[2] = '\0';
}

}  // namespace quentaro::store
