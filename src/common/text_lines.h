#pragma once
// The lines of a text read whole (the run-time file, a test script): numbered from 1, each
// without its line feed and without a carriage return before it. A line feed at the very end
// starts no further line.

#include <cstddef>
#include <string_view>

namespace quentaro::common {

// Calls visit(line, number) for each line in turn until it answers false; false then.
template <class Visit>
bool ForEachLine(std::string_view text, Visit&& visit) {
  std::size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (!visit(line, ++number))
      return false;
    start = end + 1;
  }
  return true;
}

}  // namespace quentaro::common
