#pragma once
// Stepping through texts character by character, and comparing them the country's way.
//
// A character is one byte, or two when its first byte is a lead byte of the country's table of
// double-byte lead-byte ranges. On this platform that table is empty (every character is one
// byte); SetLeadByteRanges installs another, and every step below honours it. A lead byte
// directly before a text's terminating zero counts as a character of one byte, so no step ever
// reads past the terminator.
//
// Texts are NUL-terminated code page 437 bytes, except for the editors' steps at the end, which
// walk a std::string. None of these functions allocates.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quentaro::toolkit {

struct LeadByteRange {
  std::uint8_t low;
  std::uint8_t high;
};

// Installs the lead-byte ranges (copied; at most 8 ranges are kept). An empty span: every
// character is one byte, as on this platform.
void SetLeadByteRanges(std::span<const LeadByteRange> ranges);

// 2 when ch is a lead byte, else 1. Usable as the ByteCountOf of the editors.
int CharByteCount(std::uint8_t ch);

// The number of characters in s, counting at most n (callers hand it texts of at most n
// characters, so the result is at most n). Null s: 0.
int CountChars(const char* s, int n);

// The first occurrence of sub in s that starts at a character boundary, or null. An empty sub
// is found at s.
const char* FindText(const char* s, const char* sub);

// Copies at most n bytes of src into dst, never half a double-byte character, stopping at the
// end of src; writes a terminating zero when fewer than n bytes were copied (so dst needs n
// bytes). Returns the position in dst after the copied bytes.
char* CopyChars(char* dst, const char* src, int n);

// The start of the character before position p in s; s itself when p is s. The text is walked
// from s, because a trail byte cannot be told from a lead byte on its own.
const char* PrevChar(const char* s, const char* p);

// Compares a and b through the collating table, so that letters compare without regard to case
// (double-byte characters compare byte for byte); without a table a byte comparison. Returns
// a negative number, 0 or a positive number.
int CompareText(const char* a, const char* b);

// The collating table: each byte's sort weight.
using CollatingTable = std::array<std::uint8_t, 256>;

// The table of code page 437: lower-case letters weigh as their capitals, the accented letters
// as their base capitals, the currency signs as "$", "\" as "/", "_", DEL and the control
// characters as a blank; every other byte as itself.
const CollatingTable& CodePage437Collating();

// Installs the collating table used by CompareText and the list search (null: none, byte
// comparison). The toolkit starts with the code page 437 table.
void SetCollatingTable(const CollatingTable* table);

// The weight of ch in the table in force (ch itself without a table).
std::uint8_t CollatingWeight(std::uint8_t ch);

// Whether text begins with prefix, comparing through the collating table.
bool StartsWithCollated(const char* text, const char* prefix);

// The editors' steps. An editor takes the lead-byte test as a plain function, so that it can be
// used (and tested) without a running toolkit; forms hand it CharByteCount.

// 2 when lead starts a two-byte character, else 1.
using ByteCountOf = int (*)(std::uint8_t lead);

// Every character one byte: the table of this platform.
int SingleByteCount(std::uint8_t lead);

// The position after the character at pos (never beyond the end of text).
std::size_t NextCharAt(const std::string& text, std::size_t pos, ByteCountOf byteCount);

// The position of the character before pos (0 when pos is 0). The text is walked from its start,
// because a trail byte cannot be told from a lead byte on its own.
std::size_t PrevCharAt(const std::string& text, std::size_t pos, ByteCountOf byteCount);

// The editors' word steps; a word is a run of characters that do not begin with one of the
// separator bytes. The start of the word before pos (0 when there is none), and the start of the
// word after the one at pos (the end of text when there is none).
std::size_t PrevWordAt(const std::string& text, std::size_t pos, ByteCountOf byteCount,
                       std::string_view separators);
std::size_t NextWordAt(const std::string& text, std::size_t pos, ByteCountOf byteCount,
                       std::string_view separators);

// Text broken into lines of at most width characters, for a box that grows in height instead
// of cutting its text: a line feed always ends a line (carriage returns are dropped); a line
// too long is broken at its last blank that leaves at most width characters before it (the
// blanks at the break go), and a word longer than width is broken after width characters, never
// inside a double-byte character. An empty text, or width below 1, gives one empty line.
std::vector<std::string> WrapText(const std::string& text, int width,
                                  ByteCountOf byteCount = SingleByteCount);

}  // namespace quentaro::toolkit
