#include "screens/kit/code_point_text.h"

#include <cstring>

#include "messages/program_messages.h"
#include "store/hex_text.h"
#include "toolkit/core/string_steps.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens::kit {

namespace {

// The placeholder as a field shows it: message 59 cut to four characters. A longer message
// would otherwise never be found in the four characters of a field.
struct ShownPlaceholder {
  ShownPlaceholder() { FormatPlaceholder(text); }
  char text[kCodePointTextBytes];
};

}  // namespace

void FormatCodePoint(store::CodePoint codePoint, char* out) {
  store::FormatHexByte(codePoint[0], out);
  store::FormatHexByte(codePoint[1], out + 2);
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
  store::ReadHexByte(text, codePoint[0]);
  if (length >= 2)
    store::ReadHexByte(text + 2, codePoint[1]);
}

}  // namespace quentaro::screens::kit
