#pragma once
// The characters that may be typed into a text field.
//
// A set is written as a text (usually the text of a message) in range notation: each character
// stands for itself, and two characters with two dots between them stand for the whole range from
// the first to the second, inclusive ("0..9A..F" is the capital hexadecimal digits). A set that
// ends in a character followed by two dots allows everything from that character upwards
// (" .." is every byte from the blank on). A range written high to low ("F..A") allows nothing,
// as the bytes between them read that way are none.

#include <bitset>
#include <cstdint>

namespace quentaro::toolkit {

class AllowedCharacters {
 public:
  // Allows nothing.
  AllowedCharacters() = default;

  // Reads a set in range notation. A null text allows nothing. The text is read up to its
  // terminating zero and is not kept.
  explicit AllowedCharacters(const char* notation);

  bool Allows(std::uint8_t ch) const { return allowed_.test(ch); }
  bool empty() const { return allowed_.none(); }

 private:
  void AllowRange(std::uint8_t first, std::uint8_t last);

  std::bitset<256> allowed_;
};

// The capital form of a letter of code page 437 (the ASCII letters and the accented small
// letters that have a capital of their own in the code page); any other byte is returned as it is.
std::uint8_t CapitalOf(std::uint8_t ch);

}  // namespace quentaro::toolkit
