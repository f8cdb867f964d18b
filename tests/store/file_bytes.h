#pragma once
// Small fixtures of alert definition files, put together byte by byte, and the memory streams
// through which the tests read and write them.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <initializer_list>
#include <string>
#include <vector>

#include "store/alert_file.h"

namespace quentaro::store::fixtures {

using Bytes = std::vector<Byte>;

inline constexpr std::size_t kFirstRecord = 16;                 // file offset of the first record
inline constexpr std::size_t kFirstBlock = kFirstRecord + 290;  // of its first block
inline constexpr std::size_t kFirstArea = kFirstRecord + 132;   // of its product set area

inline Bytes Signature() {
  return {0x02, 0x01, 0x02, 0x01, 0x03, 0x06, 0x02, 0x08,
          0x00, 0x04, 0x00, 0x04, 0x00, 0x01, 0x09, 0x01};
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline Bytes Repeat(Byte value, std::size_t count) { return Bytes(count, value); }

// The head followed by fill up to size bytes. The bytes are made at their full size first and
// the head copied in: growing a short vector in place makes g++ at -O3 warn falsely.
inline Bytes Padded(std::initializer_list<Byte> head, std::size_t size, Byte fill) {
  Bytes bytes(std::max(size, head.size()), fill);
  std::copy(head.begin(), head.end(), bytes.begin());
  return bytes;
}

// A fixed part of 290 bytes: name2 "N2" (names are not checked by the reader), the given product
// set area (its first byte is the productSetLength word) and block length words left zero.
inline Bytes FixedPart(const Bytes& productSetArea = {}) {
  Bytes fixed(290, 0);
  fixed[34] = 'N';
  fixed[35] = '2';
  if (!productSetArea.empty()) {
    fixed[130] = productSetArea[0];
    for (std::size_t i = 0; i < productSetArea.size() && i < 128; ++i) {
      fixed[132 + i] = productSetArea[i];
    }
  }
  return fixed;
}

// A record: the fixed part and the blocks, its length word set to its size (or to length).
inline Bytes Record(const Bytes& fixed, std::initializer_list<Bytes> blocks, int length = -1) {
  Bytes record = fixed;
  for (const Bytes& block : blocks)
    record.insert(record.end(), block.begin(), block.end());
  const auto word = length >= 0 ? static_cast<std::size_t>(length) : record.size();
  record[0] = static_cast<Byte>(word & 0xFF);
  record[1] = static_cast<Byte>(word >> 8);
  return record;
}

inline Bytes EndMarker() { return {0xFF, 0xFF}; }

inline Bytes File(std::initializer_list<Bytes> records) {
  Bytes file = Signature();
  for (const Bytes& record : records)
    file.insert(file.end(), record.begin(), record.end());
  const Bytes end = EndMarker();
  file.insert(file.end(), end.begin(), end.end());
  return file;
}

// The 43 bytes of a code point list (key, 0, byte count, 20 places).
inline Bytes CodePointListBytes(Byte key, std::initializer_list<CodePoint> codePoints) {
  Bytes list = Padded({key, 0, static_cast<Byte>(2 * codePoints.size())}, 43, 0);
  std::size_t at = 3;
  for (const CodePoint& codePoint : codePoints) {
    list.at(at++) = codePoint[0];
    list.at(at++) = codePoint[1];
  }
  return list;
}

inline Bytes ProbableCauses(std::initializer_list<CodePoint> codePoints) {
  Bytes block = CodePointListBytes(0x93, codePoints);
  std::swap(block[1], block[2]);  // X'93' keeps its byte count second
  return block;
}

// A 50-byte detailed data element holding text.
inline Bytes DataElement(const char* text, Byte qualifier = 0) {
  Bytes element = {0x82, 0, static_cast<Byte>(3 + std::char_traits<char>::length(text)), 0x01,
                   0x11};
  for (const char* c = text; *c != '\0'; ++c)
    element.push_back(static_cast<Byte>(*c));
  element.resize(49, 0);
  element.push_back(qualifier);
  return element;
}

inline Bytes ProductIndex(Byte qualifier) { return {0x83, 0, 1, qualifier}; }

// A file of one definition (names BIG and N2) near the length limit without its X'93' block: it
// reads, but grows by the 43 bytes of the empty list a save writes for it, past the largest
// record.
inline Bytes RecordTooLongToSave() {
  // An X'FE' block of one entry with 198 data bytes and 252 sub-entries of 254 data bytes. Laid
  // out in one vector of its full size: growing vectors this large makes g++ at -O3 warn falsely.
  constexpr std::size_t kFeBytes = 2 + 4 + 198 + 252 * (4 + 254);
  constexpr std::size_t kRecordBytes = 290 + kFeBytes;
  Bytes file(kFirstRecord + kRecordBytes + 2, 0);
  const Bytes signature = Signature();
  std::copy(signature.begin(), signature.end(), file.begin());
  std::size_t at = kFirstRecord;
  file[at] = static_cast<Byte>(kRecordBytes & 0xFF);
  file[at + 1] = static_cast<Byte>(kRecordBytes >> 8);
  file[at + 2] = 'B';
  file[at + 3] = 'I';
  file[at + 4] = 'G';
  file[at + 34] = 'N';
  file[at + 35] = '2';
  at += 290;
  for (const Byte b : {Byte{0xFE}, Byte{1}, Byte{0x20}, Byte{198}, Byte{252}, Byte{0}})
    file[at++] = b;
  std::fill_n(file.begin() + static_cast<long>(at), 198, Byte{0x41});
  at += 198;
  for (int i = 0; i < 252; ++i) {
    for (const Byte b : {Byte{0x30}, Byte{0}, Byte{254}, Byte{0}})
      file[at++] = b;
    std::fill_n(file.begin() + static_cast<long>(at), 254, Byte{0x42});
    at += 254;
  }
  file[at] = 0xFF;
  file[at + 1] = 0xFF;
  return file;
}

// read(std::FILE*) over a memory stream of the bytes; its result.
template <class Read>
int ReadFromMemory(const Bytes& bytes, Read read) {
  // fmemopen does not take an empty buffer everywhere: an empty file is a one-byte buffer whose
  // stream is at its end.
  Bytes copy = bytes.empty() ? Bytes{0} : bytes;
  std::FILE* in = fmemopen(copy.data(), copy.size(), "rb");
  if (in == nullptr)
    throw std::runtime_error("fmemopen failed");
  if (bytes.empty())
    std::fgetc(in);
  const int result = read(in);
  std::fclose(in);
  return result;
}

// A memory stream over the bytes, read through the reader.
inline int ReadBytes(const Bytes& bytes, AlertList& list, ReadError* error = nullptr,
                     ReadProgress* progress = nullptr) {
  return ReadFromMemory(bytes,
                        [&](std::FILE* in) { return ReadAlertFile(in, list, progress, error); });
}

// What the writer writes for the list; result gets WriteAlertFile's result.
inline Bytes WriteBytes(AlertList& list, int* result = nullptr, WriteProblem* problem = nullptr) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  if (out == nullptr)
    throw std::runtime_error("open_memstream failed");
  const int written = WriteAlertFile(out, list, problem);
  std::fclose(out);
  Bytes bytes(reinterpret_cast<Byte*>(buffer), reinterpret_cast<Byte*>(buffer) + size);
  std::free(buffer);
  if (result != nullptr)
    *result = written;
  return bytes;
}

// Hexadecimal dump of a stretch of bytes, for failure messages.
inline std::string Hex(const Bytes& bytes, std::size_t from = 0, std::size_t count = 64) {
  std::string text;
  char cell[4];
  for (std::size_t i = from; i < bytes.size() && i < from + count; ++i) {
    std::snprintf(cell, sizeof cell, "%02X ", bytes[i]);
    text += cell;
  }
  return text;
}

// The first offset at which two byte strings differ, or -1 when they are equal.
inline long FirstDifference(const Bytes& a, const Bytes& b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i] != b[i])
      return static_cast<long>(i);
  }
  return a.size() == b.size() ? -1 : static_cast<long>(common);
}

}  // namespace quentaro::store::fixtures
