#pragma once
// The binary layout of a message file, shared by the reader, the message compiler, the tests and
// the fuzzer.
//
//   header     any bytes up to and including the first X'1A'
//   6 bytes    the number of index entries (32 bits, least significant byte first), then two
//              zero bytes
//   index      from the index start X: one 4-byte entry per message number n at X + 4n, the
//              offset of its text relative to X, least significant byte first
//   texts      each ends with a zero byte; an empty text (first byte zero) is a missing message
//
// The reader only trusts what lies inside the file: a number at or beyond the entry count, an
// offset past the end and a text without its zero before the end all read as empty texts.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quentaro::messages {

inline constexpr unsigned char kHeaderEnd = 0x1A;
inline constexpr std::size_t kReservedBytes = 6;
inline constexpr std::size_t kIndexEntrySize = 4;
// Disk mode looks for the header end only in the first bytes of a file.
inline constexpr std::size_t kHeaderScanLength = 410;
// Whole-file mode holds a file in one memory block of at most this many bytes; the compiler
// refuses to write a larger file, so every file it writes loads in both modes.
inline constexpr std::size_t kMaxWholeFileSize = 65535;
// The high bit of a message number selects the toolkit's file, so a file holds 0 to 0x7FFF.
inline constexpr int kMaxMessageNumber = 0x7FFF;

struct IndexLayout {
  std::size_t indexStart = 0;    // file offset of index entry 0
  std::uint32_t entryCount = 0;  // index entries the file says it has
};

// Finds the first header end within the first searchLimit bytes of head and reads the entry
// count after it. Empty when there is no header end there or the 6 bytes after it are not all
// inside head.
std::optional<IndexLayout> FindIndexLayout(std::span<const unsigned char> head,
                                           std::size_t searchLimit);

// True when the whole index of layout lies inside a file of fileSize bytes.
bool IndexFitsFile(const IndexLayout& layout, std::uint64_t fileSize);

std::uint32_t ReadLittleEndian32(const unsigned char* bytes);

// The header text that the compiler writes before the header end.
inline constexpr char kWrittenHeader[] = "QUENTARO message file\r\n";

// Lays out a message file: the index covers 0 to the highest number given; numbers without a
// text, and empty texts, point at one shared zero byte. The caller keeps numbers within 0 to
// kMaxMessageNumber and texts free of zero bytes.
std::vector<unsigned char> EncodeMessageImage(const std::map<int, std::string>& texts);

}  // namespace quentaro::messages
