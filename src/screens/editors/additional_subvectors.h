#pragma once
// The X'FE' block of a definition: further subvectors the operator composes byte by byte. Each
// entry is one subvector, given by its key and holding either its own data or a list of
// subfields, each given by its key and its data. Data is typed as characters, hexadecimal bytes
// or decimal 16-bit numbers.
//
// EditFeBlock pages through the entries, one form per entry; the entry form's subfield field
// shows the number of subfields and pages through them, one form per subfield.

#include <cstddef>
#include <string>
#include <vector>

#include "store/alert_model.h"

namespace quentaro::screens {

// Runs the entry forms on the block until the operator leaves them. A block without entries
// gets a new one (hexadecimal, key 00) first; leaving that without storing removes it again, and
// the block is then empty (the editor menu releases it).
void EditFeBlock(store::FeBlock& block);

// The most entries a block and subfields an entry hold: their counts are one byte in the file.
inline constexpr std::size_t kMaxFeEntries = 255;
inline constexpr std::size_t kMaxFeSubEntries = 255;

// The longest text form of 254 data bytes: each byte as two hexadecimal digits and a blank, or
// each pair of bytes as a number of up to five digits and a blank.
inline constexpr int kFeTextCharacters = 3 * store::kMaxDataLength;

// The text a form shows for data of this format: hexadecimal (1) each byte as "%02X" and a blank;
// decimal (2) each pair of bytes, most significant first, as "%u" and a blank (an odd last byte
// as a number of its own); characters (0, and any other format) the bytes themselves. Every
// byte of the data is in the text.
std::string FeDataText(const store::FeData& data, int dataLength, int format);

// Why a text has no data form.
enum class FeTextFault {
  kNone,
  kNotHexadecimal,  // hexadecimal: a character other than a digit, blank or line break
  kNotNumber,       // decimal: a token that is not a number
  kOutOfRange,      // decimal: a number above 65535
  kTooLong,         // more than 254 data bytes
};

// The data a text stands for in this format: hexadecimal digits in pairs (blanks and line breaks
// between them ignored; an odd last digit is a byte of its own); decimal numbers separated by
// blanks and line breaks, two bytes each, most significant first; otherwise the text's
// characters. Returns kNone with the bytes, or the fault (bytes then unspecified).
FeTextFault FeTextData(const std::string& text, int format, std::vector<store::Byte>& bytes);

}  // namespace quentaro::screens
