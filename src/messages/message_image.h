#pragma once
// The binary layout of a message file, shared by the reader, the message compiler, the tests and
// the fuzzer.
//
//   header     any bytes up to and including the first X'1A'
//   6 bytes    not read: files of other tools hold anything there (this system's compiler writes
//              the number of index entries, 32 bits least significant byte first, and two zero
//              bytes)
//   index      from the index start X: one 4-byte entry per message number n at X + 4n, the
//              offset of its text relative to X, least significant byte first
//   texts      each ends with a zero byte; an empty text (first byte zero) is a missing message
//
// The index ends where the texts begin: at the lowest offset its entries name (an offset that
// points back into the index entries before it names no text and bounds nothing), and at the
// end of the file. The reader only trusts what lies inside the file: a number beyond that
// index, an offset into the index or past the end and a text without its zero before the end
// all read as empty texts.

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
  std::uint32_t entryCount = 0;  // index entries before the texts begin
};

// Finds the first header end within the first searchLimit bytes of head. Empty when there is
// no header end there or the 6 bytes after it are not all inside head. The entry count is left
// 0: ImpliedEntryCount gives it.
std::optional<IndexLayout> FindIndexLayout(std::span<const unsigned char> head,
                                           std::size_t searchLimit);

// The number of index entries that fit before the lowest text offset the entries name, at most
// kMaxMessageNumber + 1. index holds the bytes from the index start on (all of them up to the end
// of the file, or at least 4 * (kMaxMessageNumber + 1)).
std::uint32_t ImpliedEntryCount(std::span<const unsigned char> index);

std::uint32_t ReadLittleEndian32(const unsigned char* bytes);

// The header text that the compiler writes before the header end.
inline constexpr char kWrittenHeader[] = "QUENTARO message file\r\n";

// Lays out a message file: the index covers 0 to the highest number given; numbers without a
// text, and empty texts, point at one shared zero byte. The caller keeps numbers within 0 to
// kMaxMessageNumber and texts free of zero bytes.
std::vector<unsigned char> EncodeMessageImage(const std::map<int, std::string>& texts);

}  // namespace quentaro::messages
