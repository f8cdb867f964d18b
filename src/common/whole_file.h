#pragma once
// Reading a small file whole: the run-time file, the help and text files, test scripts, message
// sources. The caller names the largest size it accepts, so a file of the wrong kind (or a
// device that never ends) cannot take the memory.

#include <cstddef>
#include <string>
#include <vector>

namespace quentaro::common {

enum class WholeFileResult {
  kRead,        // the bytes hold the whole file
  kCannotOpen,  // errno tells why
  kTooLarge,    // the file holds more than maxBytes
  kReadError,   // the system reported an error before the end of the file
};

// Reads the file at path into bytes (replacing what they held). Anything but kRead leaves bytes
// in an unspecified state.
WholeFileResult ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& bytes);
WholeFileResult ReadWholeFile(const std::string& path, std::size_t maxBytes,
                              std::vector<unsigned char>& bytes);

}  // namespace quentaro::common
