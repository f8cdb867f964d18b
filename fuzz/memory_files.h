#pragma once
// The file fuzzers' files in memory: a list written into bytes.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "store/alert_file.h"

namespace quentaro::fuzz_files {

// The bytes WriteAlertFile writes for list; result and problem as it gives them.
inline std::vector<store::Byte> WriteOf(store::AlertList& list, int& result,
                                        store::WriteProblem& problem) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  if (out == nullptr)
    std::abort();
  result = store::WriteAlertFile(out, list, &problem);
  std::fclose(out);
  std::vector<store::Byte> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// Tells on standard error where two writes of a list part: the first byte that differs.
inline void TellWhereTheyDiffer(const std::vector<store::Byte>& a,
                                const std::vector<store::Byte>& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at])
    ++at;
  std::fprintf(stderr, "%zu and %zu bytes, first differing at %zu (%s against %s)\n", a.size(),
               b.size(), at, at < a.size() ? std::to_string(a[at]).c_str() : "the end",
               at < b.size() ? std::to_string(b[at]).c_str() : "the end");
}

}  // namespace quentaro::fuzz_files
