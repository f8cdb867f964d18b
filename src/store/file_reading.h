#pragma once
// What the reader of the whole file and the one-pass check share: the window over the file that
// hands out whole records, and the words for what can be wrong with a record or kept differently
// by a save. Both walk a record the same way, so a file fails both at the same byte and for the
// same reason.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "store/alert_file.h"
#include "store/describe.h"
#include "store/file_layout.h"

namespace quentaro::store {

struct RecordFault {
  std::size_t position = 0;  // offset within the record
  std::string description;
};

namespace texts {

inline std::string ReservedByte(Byte reserved) {
  return Describe("a reserved byte X'%02X', which a save writes as zero", unsigned{reserved});
}
inline std::string AfterStopByte(std::size_t bytes) {
  return Describe("%zu bytes after the last block, from a stop byte X'FF' on", bytes);
}
inline constexpr const char* kNoProbableCauses = "no X'93' block, where a save writes an empty one";
inline std::string UnknownKey(Byte key) { return Describe("unknown block key X'%02X'", key); }
inline std::string SecondBlock(Byte key) {
  return Describe("a second X'%02X' block, the only one a save keeps", unsigned{key});
}
inline std::string OutOfOrder(Byte key) {
  return Describe("the X'%02X' block out of its order, where a save does not keep it",
                  unsigned{key});
}
inline std::string RunsPast(const char* what) { return Describe("%s runs past its record", what); }
inline std::string Block(Byte key) { return Describe("the X'%02X' block", key); }
inline std::string ListOfBlock(Byte key) {
  return Describe("a code point list of the X'%02X' block", key);
}
inline std::string DetailOf(Byte first, Byte second) {
  return Describe("the detail of code point X'%02X%02X'", first, second);
}
inline std::string CodePointBytes(Byte count) {
  return Describe("a code point byte count of %u does not fit 20 places", unsigned{count});
}
inline std::string ElementLength(Byte length) {
  return Describe("a detailed data element length of %u is above %d", unsigned{length},
                  layout::kMaxElementLength);
}
inline std::string DetailedDataCount(Byte count) {
  return Describe("the X'98' count of %u elements runs past its record", unsigned{count});
}
inline std::string TextLength(Byte length) {
  return Describe("a text length of %u is above %d", unsigned{length}, kTextBytes);
}
inline std::string DataLength(Byte length) {
  return Describe("a data length of %u is above %d", unsigned{length}, kMaxDataLength);
}
inline constexpr const char* kHierarchyWithoutLists =
    "an X'05' block without lists, which a save leaves out";
inline std::string HierarchyCount(const char* what, Byte count) {
  return Describe("%s: a count of %u entries runs past its record", what, unsigned{count});
}
inline constexpr const char* kNamesList = "the X'10' list of the X'05' block";
inline constexpr const char* kResourcesList = "the X'11' list of the X'05' block";

inline std::string LengthWord(Byte key, Word word, int length) {
  return Describe("the length word of the X'%02X' block says %u, the block takes %d", unsigned{key},
                  unsigned{word}, length);
}

}  // namespace texts

// Notes, through note(offset in the record, description), where a record's product set length
// word and area differ from what a save writes for them: encoded, of length bytes.
template <class Note>
void NoteProductSetDifferences(const Byte* record,
                               const std::array<Byte, kProductSetAreaBytes>& encoded, int length,
                               Note note) {
  const auto lengthWord = static_cast<Word>(record[layout::kProductSetLength] |
                                            (record[layout::kProductSetLength + 1] << 8));
  if (lengthWord != length) {
    note(layout::kProductSetLength,
         Describe("the product set length word says %u, its encoding takes %d",
                  unsigned{lengthWord}, length));
  }
  const Byte* area = record + layout::kProductSetArea;
  const auto differ = std::mismatch(encoded.begin(), encoded.end(), area);
  if (differ.first == encoded.end())
    return;
  const auto i = static_cast<std::size_t>(differ.first - encoded.begin());
  if (i >= static_cast<std::size_t>(length)) {
    note(layout::kProductSetArea + i, "bytes after the encoded product set");
  } else {
    note(layout::kProductSetArea + i,
         "product set bytes the encoding does not give: a subfield whose data begins with a "
         "zero byte is left out");
  }
}

// The keys of the eight block length words, in the order of the words.
constexpr std::array<Byte, kBlockCount> kLengthWordKeys = {0x96, 0x94, 0x95, 0x97,
                                                           0x98, 0x31, 0x05, 0xFE};

// Where a save puts each block: X'93' first, then in this order; -1 for a key that is none. A
// walk looks up the key of every block, so the order is read from a table, not searched for.
inline constexpr std::array<Byte, 9> kFileOrderKeys = {0x93, 0x94, 0x95, 0x96, 0x97,
                                                       0x98, 0x31, 0xFE, 0x05};
inline constexpr std::array<std::int8_t, 256> kFileOrders = [] {
  std::array<std::int8_t, 256> orders{};
  orders.fill(-1);
  for (std::size_t i = 0; i < kFileOrderKeys.size(); ++i)
    orders[kFileOrderKeys[i]] = static_cast<std::int8_t>(i);
  return orders;
}();
constexpr int FileOrder(Byte key) { return kFileOrders[key]; }

// Reads the file in blocks of about a megabyte and hands out each record whole from the block it
// lies in: a read per record would cost a call into the system for every few records. Tracks the
// offset of every byte it has taken so that a fault can be told by where it is in the file.
class FileReader {
 public:
  FileReader(std::FILE* in, ReadError* error) : in_(in), error_(error) {}

  // Over a whole file already in memory: the records handed out point into it. readFailed: the
  // bytes are only what could be read before a read error of the system, which is then told
  // where the bytes end, as a reader of the stream would have met it.
  FileReader(std::span<const Byte> file, bool readFailed, ReadError* error)
      : error_(error),
        memory_(true),
        readFailed_(readFailed),
        base_(file.data()),
        end_(file.size()),
        fileOffset_(file.size()) {}

  // Reads the signature and every record, handing each to
  // record(std::span<const Byte> bytes, std::uint64_t offset, RecordFault& fault) -> bool
  // (false: the record is malformed, as fault says). started() is called once the first length
  // word has been read. Returns 0 when the end marker was reached, else 1 with the error.
  template <class Started, class Record>
  int Read(Started started, Record record) {
    if (!ReadSignature())
      return 1;
    Word length = 0;
    if (!ReadLengthWord(length))
      return 1;
    started();
    while (length != layout::kEndMarker) {
      const std::span<const Byte> bytes = TakeRecord(length);
      if (bytes.empty())
        return 1;
      RecordFault fault;
      if (!record(bytes, recordOffset_, fault)) {
        Fail(ReadFault::kDamaged, recordOffset_ + fault.position, std::move(fault.description));
        return 1;
      }
      if (!ReadLengthWord(length))
        return 1;
    }
    endMarkerOffset_ = recordOffset_;
    return 0;
  }

  // After Read returned 0: where the end marker stands, and how many bytes follow it.
  std::uint64_t endMarkerOffset() const { return endMarkerOffset_; }
  std::uint64_t CountBytesAfterEndMarker() {
    std::uint64_t after = end_ - start_ - 2;
    std::array<Byte, 4096> chunk{};
    for (std::size_t got = 0;
         !memory_ && !atEnd_ && (got = std::fread(chunk.data(), 1, chunk.size(), in_)) > 0;) {
      after += got;
    }
    return after;
  }

 private:
  // The window starts small and doubles up to a megabyte: a large file is read in large blocks,
  // while a file of one record does not pay for clearing a megabyte.
  static constexpr std::size_t kFirstBlockBytes = 4096;
  static constexpr std::size_t kBlockBytes = 1 << 20;

  // Makes at least count bytes stand in the window from its start, reading as much of the file
  // as the window holds. False when the file ends (or cannot be read) before; then the window
  // holds what there was.
  bool Fill(std::size_t count) {
    if (end_ - start_ >= count)
      return true;
    if (memory_)
      return false;
    if (start_ > 0) {
      std::memmove(window_.data(), window_.data() + start_, end_ - start_);
      end_ -= start_;
      start_ = 0;
    }
    const std::size_t grown = std::min(kBlockBytes, std::max(kFirstBlockBytes, 2 * window_.size()));
    const std::size_t capacity = std::max(count, grown);
    if (window_.size() < capacity)
      window_.resize(capacity);
    base_ = window_.data();
    while (end_ < count && !atEnd_) {
      const std::size_t got = std::fread(window_.data() + end_, 1, window_.size() - end_, in_);
      end_ += got;
      fileOffset_ += got;
      if (got == 0)
        atEnd_ = true;
    }
    return end_ >= count;
  }

  // The next count bytes of the file, which Fill has made stand in the window.
  std::span<const Byte> Take(std::size_t count) {
    const std::span<const Byte> bytes(base_ + start_, count);
    start_ += count;
    offset_ += count;
    return bytes;
  }

  bool ReadSignature() {
    if (!Fill(layout::kSignature.size())) {
      return ShortRead(0, Describe("the file is shorter than its %zu-byte signature",
                                   layout::kSignature.size()));
    }
    const std::span<const Byte> signature = Take(layout::kSignature.size());
    for (std::size_t i = 0; i < signature.size(); ++i) {
      if (signature[i] != layout::kSignature[i]) {
        return Fail(ReadFault::kNotAnAlertFile, i, "the file does not begin with the signature");
      }
    }
    return true;
  }

  // Reads the length word that begins the next record (or is the end marker). The word stays in
  // the window: it is the record's first field.
  bool ReadLengthWord(Word& length) {
    recordOffset_ = offset_;
    if (!Fill(2))
      return ShortRead(recordOffset_, "the file ends without its end marker X'FFFF'");
    length = static_cast<Word>(base_[start_] | (base_[start_ + 1] << 8));
    return true;
  }

  // The record whose length word has just been read, or no bytes after a fault.
  std::span<const Byte> TakeRecord(Word length) {
    if (length < layout::kFixedPartBytes) {
      Fail(ReadFault::kDamaged, recordOffset_,
           Describe("a record length of %u is below %zu", unsigned{length},
                    layout::kFixedPartBytes));
      return {};
    }
    if (!Fill(length)) {
      ShortRead(recordOffset_,
                Describe("a record of %u bytes runs past the end of the file", unsigned{length}));
      return {};
    }
    return Take(length);
  }

  // A read that returned less than asked: the end of the file, or a read error of the system
  // (told at the first byte that could not be read).
  bool ShortRead(std::uint64_t offset, std::string atEnd) {
    if (memory_ ? readFailed_ : std::ferror(in_) != 0) {
      return Fail(ReadFault::kDamaged, fileOffset_, "the file cannot be read to its end");
    }
    return Fail(ReadFault::kDamaged, offset, std::move(atEnd));
  }

  bool Fail(ReadFault fault, std::uint64_t offset, std::string description) {
    if (error_ != nullptr) {
      error_->fault = fault;
      error_->offset = offset;
      error_->description = std::move(description);
    }
    return false;
  }

  std::FILE* in_ = nullptr;
  ReadError* error_;
  bool memory_ = false;  // the whole file is in memory at base_, and nothing is read
  bool readFailed_ = false;
  const Byte* base_ = nullptr;      // the window's bytes: window_'s, or the file in memory
  bool atEnd_ = false;              // a read has returned nothing: the end, or an error
  std::uint64_t offset_ = 0;        // bytes of the file taken from the window so far
  std::uint64_t recordOffset_ = 0;  // where the current record (its length word) begins
  std::vector<Byte> window_;        // the file's bytes from start_ to end_ are not yet taken
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  std::uint64_t fileOffset_ = 0;  // bytes read from the file so far
  std::uint64_t endMarkerOffset_ = 0;
};

}  // namespace quentaro::store
