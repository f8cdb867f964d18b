#pragma once
// A file of numbered texts in the layout of the message files, read whole: the help file
// SYS$HELP.HEP and the error file SYS$ERR.IDX.
//
//   header   any bytes up to and including the first byte 0x1A
//   6 bytes  not used here
//   index    from X (after those 6 bytes): one 32-bit offset per number n at X + 4n, least
//            significant byte first, relative to X
//   texts    the text of number n begins at X + (entry n) and ends with a zero byte
//
// Nothing in the file is trusted: the index ends where the first text it points at begins (so a
// number beyond the index is refused, not read from the texts), and a text must end within the
// file. Anything that fails is an empty text.

#include <cstddef>
#include <string>
#include <vector>

namespace quentaro::toolkit {

class NumberedTextFile {
 public:
  // Reads the file at path. Returns false with problem set when it cannot be read or is not
  // in the layout above (no 0x1A, no room for an index, larger than kMaxSize); the file then
  // holds no texts.
  bool Load(const std::string& path, std::string& problem);
  // The same from bytes in memory.
  bool LoadBytes(std::vector<unsigned char> bytes, std::string& problem);

  // The text of number n; an empty text (never null) when there is none.
  const char* Text(int n) const;

  std::size_t entryCount() const { return entryCount_; }
  bool loaded() const { return !image_.empty(); }
  void Clear();

  static constexpr std::size_t kMaxSize = 1 << 20;

 private:
  std::size_t EntryAt(std::size_t n) const;

  std::vector<unsigned char> image_;
  std::size_t indexStart_ = 0;
  std::size_t entryCount_ = 0;
};

}  // namespace quentaro::toolkit
