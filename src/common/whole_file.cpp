#include "common/whole_file.h"

#include "common/file_handle.h"

namespace quentaro::common {

namespace {

// Reads in chunks rather than by the size the system reports: pipes, devices and files that
// grow while they are read have no reliable size. One byte more than maxBytes is enough to know
// that the file is too large.
template <class Bytes>
WholeFileResult ReadInto(const std::string& path, std::size_t maxBytes, Bytes& bytes) {
  bytes.clear();
  const FileHandle file = OpenFile(path, "rb");
  if (!file)
    return WholeFileResult::kCannotOpen;
  char chunk[4096];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > maxBytes)
      return WholeFileResult::kTooLarge;
    if (got < sizeof chunk)
      break;
  }
  return std::ferror(file.get()) != 0 ? WholeFileResult::kReadError : WholeFileResult::kRead;
}

}  // namespace

WholeFileResult ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  return ReadInto(path, maxBytes, bytes);
}

WholeFileResult ReadWholeFile(const std::string& path, std::size_t maxBytes,
                              std::vector<unsigned char>& bytes) {
  return ReadInto(path, maxBytes, bytes);
}

}  // namespace quentaro::common
