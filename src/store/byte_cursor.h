#pragma once
// Bounds-checked reading and writing of the file's bytes in memory.

#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

#include "store/alert_model.h"

namespace quentaro::store {

// Reads forward through a span. Every take is checked: past the end it yields zero bytes and
// reads nothing, so a parser that has checked Has() first gets the data, and one that has not
// still never reads outside the span.
class ByteCursor {
 public:
  explicit ByteCursor(std::span<const Byte> bytes, std::size_t position = 0)
      : bytes_(bytes), position_(position < bytes.size() ? position : bytes.size()) {}

  std::size_t position() const { return position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }
  bool Has(std::size_t count) const { return count <= remaining(); }

  // The byte `ahead` places after the position, or `pastEnd` when there is none.
  Byte Peek(std::size_t ahead = 0, Byte pastEnd = 0) const {
    return ahead < remaining() ? bytes_[position_ + ahead] : pastEnd;
  }

  Byte TakeByte() { return Has(1) ? bytes_[position_++] : Byte{0}; }

  // A word stored least significant byte first.
  Word TakeWord() {
    const Byte low = TakeByte();
    const Byte high = TakeByte();
    return static_cast<Word>(low | (high << 8));
  }

  CodePoint TakeCodePoint() {
    const Byte first = TakeByte();
    return {first, TakeByte()};
  }

  template <std::size_t N>
  void TakeCodePoints(std::array<CodePoint, N>& codePoints) {
    static_assert(sizeof(CodePoint) == 2);
    const std::size_t count = 2 * N <= remaining() ? 2 * N : remaining();
    std::memcpy(codePoints.data(), bytes_.data() + position_, count);
    position_ += count;
  }

  // Copies count bytes into the front of the array (count no larger than the array).
  template <class T, std::size_t N>
  void TakeInto(std::array<T, N>& to, std::size_t count = N) {
    static_assert(sizeof(T) == 1);
    if (count > N)
      count = N;
    const std::size_t available = count <= remaining() ? count : remaining();
    std::memcpy(to.data(), bytes_.data() + position_, available);
    position_ += available;
  }

  void Skip(std::size_t count) { position_ += count <= remaining() ? count : remaining(); }

  // The next count bytes, which the caller has checked are there (fewer are skipped otherwise).
  const Byte* Take(std::size_t count) {
    const Byte* bytes = bytes_.data() + position_;
    Skip(count);
    return bytes;
  }

 private:
  std::span<const Byte> bytes_;
  std::size_t position_;
};

// Appends the file's bytes to a buffer.
class ByteSink {
 public:
  explicit ByteSink(std::vector<Byte>& bytes) : bytes_(bytes) {}

  std::size_t size() const { return bytes_.size(); }

  void Put(Byte value) { bytes_.push_back(value); }
  void PutWord(Word value) {
    Put(static_cast<Byte>(value & 0xFF));
    Put(static_cast<Byte>(value >> 8));
  }
  void PutCodePoint(CodePoint codePoint) {
    Put(codePoint[0]);
    Put(codePoint[1]);
  }
  // The first count bytes of the array (count no larger than the array).
  template <class T, std::size_t N>
  void PutFrom(const std::array<T, N>& from, std::size_t count = N) {
    static_assert(sizeof(T) == 1);
    if (count > N)
      count = N;
    const auto* first = reinterpret_cast<const Byte*>(from.data());
    bytes_.insert(bytes_.end(), first, first + count);
  }
  void PutZeros(std::size_t count) { bytes_.insert(bytes_.end(), count, Byte{0}); }
  template <std::size_t N>
  void PutCodePoints(const std::array<CodePoint, N>& codePoints) {
    static_assert(sizeof(CodePoint) == 2);
    const auto* first = reinterpret_cast<const Byte*>(codePoints.data());
    bytes_.insert(bytes_.end(), first, first + 2 * N);
  }

  // Overwrites bytes already put, from offset on (the fixed part is filled in last).
  void WordAt(std::size_t offset, Word value) {
    bytes_.at(offset) = static_cast<Byte>(value & 0xFF);
    bytes_.at(offset + 1) = static_cast<Byte>(value >> 8);
  }
  template <class T, std::size_t N>
  void ArrayAt(std::size_t offset, const std::array<T, N>& from) {
    static_assert(sizeof(T) == 1);
    if (offset + N <= bytes_.size())
      std::memcpy(bytes_.data() + offset, from.data(), N);
  }
  void ByteAt(std::size_t offset, Byte value) { bytes_.at(offset) = value; }

 private:
  std::vector<Byte>& bytes_;
};

}  // namespace quentaro::store
