#pragma once
// A whole file in one buffer: the full screen's private copy of the file it loads, which the
// records of its definitions point into while the file itself becomes the backup.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace quentaro::store {

// The whole file, read to its end or to a read error of the system.
struct WholeFile {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
  bool readFailed = false;
};

// Reads the stream (opened for binary reading) from where it stands to its end. A buffer that
// runs out of memory takes the program's one way out, as every allocation does.
WholeFile ReadWholeFile(std::FILE* in);

}  // namespace quentaro::store
