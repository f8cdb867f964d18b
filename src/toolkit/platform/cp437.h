#pragma once
// Code page 437, the character set of every byte the toolkit shows.
//
// Each of the 256 bytes has its own picture: the low bytes are the symbols of the text screen
// (smileys, card suits, arrows), not control characters, so the C library's converter does not
// serve and a table of our own gives the Unicode character of every byte. Typed characters go
// the other way; a character that no byte shows is refused.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quentaro::toolkit {

// The Unicode character that shows byte. Byte 0 shows as a blank, as it did on the text screen.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte that shows character, or nothing when code page 437 has none. Printable ASCII maps to
// itself; a few characters that look the same as a code page 437 picture map to it as well (the
// Greek small beta to the sharp s byte 0xE1, the micro sign's twin, the ohm sign).
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

// Appends the UTF-8 encoding of character (a valid code point) to out.
void AppendUtf8(char32_t character, std::string& out);

// Code page 437 bytes as UTF-8 text, byte by byte through the table.
std::string Cp437ToUtf8(std::string_view bytes);

// Decodes the first UTF-8 character of text. Returns the character and stores the number of bytes
// it took in length; an invalid or cut-off sequence gives nothing, with length 1 (so a caller can
// step over the bad byte).
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& length);

// UTF-8 text as code page 437 bytes. Returns false (and leaves bytes with what was converted) at
// the first character that is not valid UTF-8 or has no byte; badOffset then gives its offset.
bool Utf8ToCp437(std::string_view text, std::string& bytes, std::size_t* badOffset = nullptr);

}  // namespace quentaro::toolkit
