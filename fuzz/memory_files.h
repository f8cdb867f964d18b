#pragma once
// The file fuzzers' files in memory: a list written into bytes.

#include <cstdio>
#include <cstdlib>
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

}  // namespace quentaro::fuzz_files
