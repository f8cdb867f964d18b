// Character-set checks and the line-break remover.
#include "frame/text_checks.h"

#include <cstring>

#include "toolkit/core/string_steps.h"

namespace quentaro::frame {

int FindInvalidChar(const char* allowed, const char* text, bool firstOnly) {
  if (text == nullptr)
    return 0;
  const char* set = allowed != nullptr ? allowed : "";
  // Counts characters while p moves by bytes: a refused letter after one double-byte character is
  // reported at 2, not 3.
  int position = 1;
  for (const char* p = text; *p != '\0'; ++position) {
    int bytes = toolkit::CharByteCount(static_cast<unsigned char>(*p));
    // A lead byte right before the terminator is a character of one byte.
    if (bytes == 2 && p[1] == '\0')
      bytes = 1;
    char character[3] = {p[0], bytes == 2 ? p[1] : '\0', '\0'};
    if (toolkit::FindText(set, character) == nullptr)
      return position;
    if (firstOnly)
      return 0;
    p += bytes;
  }
  return 0;
}

void StripLineBreaks(char* text, int mode) {
  if (text == nullptr)
    return;
  if (mode != kLineBreaksToBlanks && mode != kRemoveLineBreaks &&
      mode != kRemoveLineBreaksAndBlanks) {
    return;
  }
  const std::size_t length = std::strlen(text);
  std::size_t kept = 0;
  // The write index kept never passes i, so no character is overwritten before it has been read.
  for (std::size_t i = 0; i < length; ++i) {
    const char ch = text[i];
    const bool lineBreak = ch == '\r' || ch == '\n';
    if (lineBreak && mode == kLineBreaksToBlanks) {
      text[kept++] = ' ';
    } else if (!lineBreak && !(ch == ' ' && mode == kRemoveLineBreaksAndBlanks)) {
      text[kept++] = ch;
    }
  }
  // Removing both breaks from "a\r\nb" leaves kept at 2 with length 4; zeroing those last two
  // bytes also ends the shortened text, whose old terminator lies further on.
  std::memset(text + kept, 0, length - kept);
}

}  // namespace quentaro::frame
