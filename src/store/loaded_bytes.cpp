#include "store/loaded_bytes.h"

#include <sys/stat.h>

#include <cstring>

#include "store/memory_pages.h"

namespace quentaro::store {

namespace {

// A buffer for the bytes of a file. The pages of a large one are made present before the file is
// read into it: the system maps them in one call instead of taking a fault for each page as the
// read reaches it. (Huge pages were tried and left: where free memory is not at hand, the system
// spends more on finding two free megabytes for each than the small pages cost.)
std::unique_ptr<std::uint8_t[]> NewBuffer(std::size_t size) {
  auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size);
  constexpr std::size_t kLargeBytes = std::size_t{1} << 20;
  if (size >= kLargeBytes)
    MakePagesPresent(buffer.get(), size);
  return buffer;
}

}  // namespace

WholeFile ReadWholeFile(std::FILE* in) {
  WholeFile file;
  // Sized once for a regular file (its size can still change while it is read).
  struct stat status {};
  std::size_t capacity = 1 << 16;
  if (::fstat(::fileno(in), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    capacity = static_cast<std::size_t>(status.st_size) + 1;
  }
  file.bytes = NewBuffer(capacity);
  for (;;) {
    if (file.size == capacity) {
      auto grown = NewBuffer(2 * capacity);
      std::memcpy(grown.get(), file.bytes.get(), file.size);
      file.bytes = std::move(grown);
      capacity *= 2;
    }
    const std::size_t got = std::fread(file.bytes.get() + file.size, 1, capacity - file.size, in);
    file.size += got;
    if (got == 0)
      break;
  }
  file.readFailed = std::ferror(in) != 0;
  return file;
}

}  // namespace quentaro::store
