#include "toolkit/text_steps.h"

namespace quentaro::toolkit {

int SingleByteCount(std::uint8_t) { return 1; }

std::size_t NextCharAt(const std::string& text, std::size_t pos, ByteCountOf byteCount) {
  if (pos >= text.size()) return text.size();
  const auto bytes = static_cast<std::size_t>(byteCount(static_cast<std::uint8_t>(text[pos])));
  return pos + bytes < text.size() ? pos + bytes : text.size();
}

std::size_t PrevCharAt(const std::string& text, std::size_t pos, ByteCountOf byteCount) {
  std::size_t previous = 0;
  for (std::size_t at = 0; at < pos && at < text.size();) {
    previous = at;
    at = NextCharAt(text, at, byteCount);
  }
  return previous;
}

}  // namespace quentaro::toolkit
