#pragma once
// Bytes as hexadecimal text, the way the editors show and read them: two upper-case digits a
// byte; either case is read back.

#include "store/alert_model.h"

namespace quentaro::store {

// The value of one hexadecimal digit of either case, or -1 for any other character.
int HexDigitValue(char c);

bool IsHexDigit(char c);

// Reads up to two hexadecimal digits from the start of text into value and returns how many it
// read. A single digit is the whole byte (a field may hold "A"); with no digit value keeps what
// it held. A terminator is no digit, so nothing past it is read.
int ReadHexByte(const char* text, Byte& value);

// out (3 bytes) := the two upper-case digits of value and a terminator.
void FormatHexByte(Byte value, char* out);

}  // namespace quentaro::store
