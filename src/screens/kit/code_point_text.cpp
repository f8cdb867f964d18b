#include "screens/kit/code_point_text.h"

#include <cstdio>
#include <cstring>

#include "messages/program_messages.h"
#include "toolkit/core/string_steps.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens::kit {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Up to two hexadecimal digits from text; false when the first is none.
bool ReadHexByte(const char* text, store::Byte& value) {
  const int high = HexDigit(text[0]);
  if (high < 0) return false;
  const int low = HexDigit(text[1]);
  value = static_cast<store::Byte>(low < 0 ? high : high * 16 + low);
  return true;
}

// The placeholder as a field shows it: message 59 cut to four characters. A longer message
// would otherwise never be found in the four characters of a field.
struct ShownPlaceholder {
  ShownPlaceholder() { FormatPlaceholder(text); }
  char text[kCodePointTextBytes];
};

}  // namespace

void FormatCodePoint(store::CodePoint codePoint, char* out) {
  std::snprintf(out, kCodePointTextBytes, "%02X%02X", codePoint[0], codePoint[1]);
}

void FormatPlaceholder(char* out) {
  std::memset(out, 0, kCodePointTextBytes);
  const char* placeholder = toolkit::ToolkitText(msg::kEmptyPlaceholder);
  toolkit::CopyChars(out, placeholder, toolkit::CountChars(placeholder, kCodePointChars));
}

void FormatCodePointOrPlaceholder(store::CodePoint codePoint, char* out) {
  if (codePoint[0] == 0 && codePoint[1] == 0) {
    FormatPlaceholder(out);
  } else {
    FormatCodePoint(codePoint, out);
  }
}

bool HoldsNoCodePoint(const char* text) {
  const ShownPlaceholder placeholder;
  return text[0] == '\0' || toolkit::FindText(text, placeholder.text) != nullptr;
}

bool IsEmptyOrPlaceholder(const char* text) {
  const ShownPlaceholder placeholder;
  return text[0] == '\0' || std::strcmp(text, placeholder.text) == 0;
}

void ReadCodePoint(const char* text, store::CodePoint& codePoint) {
  // The second byte's digits start after the first two characters, never past the terminator.
  const std::size_t length = std::strlen(text);
  ReadHexByte(text, codePoint[0]);
  if (length >= 2) ReadHexByte(text + 2, codePoint[1]);
}

}  // namespace quentaro::screens::kit
