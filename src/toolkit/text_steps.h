#pragma once
// Stepping through texts by characters, for the editors.
//
// A character is one byte, or two when its first byte is a lead byte of the country's
// double-byte table. The editors take the lead-byte test as a plain function so that they can be
// used (and tested) without a running toolkit; forms hand them the toolkit's own table.

#include <cstddef>
#include <cstdint>
#include <string>

namespace quentaro::toolkit {

// 2 when lead starts a two-byte character, else 1.
using ByteCountOf = int (*)(std::uint8_t lead);

// Every character one byte: the table of this platform.
int SingleByteCount(std::uint8_t lead);

// The position after the character at pos (never beyond the end of text).
std::size_t NextCharAt(const std::string& text, std::size_t pos, ByteCountOf byteCount);

// The position of the character before pos (0 when pos is 0). The text is walked from its start,
// because a trail byte cannot be told from a lead byte on its own.
std::size_t PrevCharAt(const std::string& text, std::size_t pos, ByteCountOf byteCount);

}  // namespace quentaro::toolkit
