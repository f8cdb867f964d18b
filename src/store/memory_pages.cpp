/*
 * Prefaults a block's whole pages through madvise where the headers define MADV_POPULATE_WRITE,
 * and does nothing elsewhere.
 */
#include "store/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace quentaro::store {

void MakePagesPresent(void* block, std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (start + page - 1) & ~(page - 1);
  const std::uintptr_t last = (start + bytes) & ~(page - 1);
  // With 4096-byte pages, 100 bytes at 5000 give first 8192 and last 4096, whose unsigned
  // difference would wrap.
  if (last > first)
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
  static_cast<void>(block);
  static_cast<void>(bytes);
#endif
}

}  // namespace quentaro::store
