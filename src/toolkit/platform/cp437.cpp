/*
 * Converts text between code page 437 bytes, Unicode characters and UTF-8. Two constant tables
 * give the picture of each byte outside plain ASCII, and the opposite direction searches a sorted
 * table built from those same two tables plus a few look-alikes. The string converters chain the
 * single-character functions: bytes go through Cp437ToUnicode and AppendUtf8, UTF-8 goes through
 * DecodeUtf8 and UnicodeToCp437. The sorted table is the only state kept between calls, and it
 * does not change once built.
 */
#include "toolkit/platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quentaro::toolkit {
namespace {

// The pictures of bytes 0x00 to 0x1F and 0x7F; the bytes between show ASCII.
constexpr std::array<char32_t, 32> kLowBytes = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};
constexpr char32_t kByte7F = U'\u2302';

// The pictures of bytes 0x80 to 0xFF: accented letters, box drawing, Greek and mathematics.
constexpr std::array<char32_t, 128> kHighBytes = {
    // 0x80
    U'\u00C7',
    U'\u00FC',
    U'\u00E9',
    U'\u00E2',
    U'\u00E4',
    U'\u00E0',
    U'\u00E5',
    U'\u00E7',
    U'\u00EA',
    U'\u00EB',
    U'\u00E8',
    U'\u00EF',
    U'\u00EE',
    U'\u00EC',
    U'\u00C4',
    U'\u00C5',
    // 0x90
    U'\u00C9',
    U'\u00E6',
    U'\u00C6',
    U'\u00F4',
    U'\u00F6',
    U'\u00F2',
    U'\u00FB',
    U'\u00F9',
    U'\u00FF',
    U'\u00D6',
    U'\u00DC',
    U'\u00A2',
    U'\u00A3',
    U'\u00A5',
    U'\u20A7',
    U'\u0192',
    // 0xA0
    U'\u00E1',
    U'\u00ED',
    U'\u00F3',
    U'\u00FA',
    U'\u00F1',
    U'\u00D1',
    U'\u00AA',
    U'\u00BA',
    U'\u00BF',
    U'\u2310',
    U'\u00AC',
    U'\u00BD',
    U'\u00BC',
    U'\u00A1',
    U'\u00AB',
    U'\u00BB',
    // 0xB0
    U'\u2591',
    U'\u2592',
    U'\u2593',
    U'\u2502',
    U'\u2524',
    U'\u2561',
    U'\u2562',
    U'\u2556',
    U'\u2555',
    U'\u2563',
    U'\u2551',
    U'\u2557',
    U'\u255D',
    U'\u255C',
    U'\u255B',
    U'\u2510',
    // 0xC0
    U'\u2514',
    U'\u2534',
    U'\u252C',
    U'\u251C',
    U'\u2500',
    U'\u253C',
    U'\u255E',
    U'\u255F',
    U'\u255A',
    U'\u2554',
    U'\u2569',
    U'\u2566',
    U'\u2560',
    U'\u2550',
    U'\u256C',
    U'\u2567',
    // 0xD0
    U'\u2568',
    U'\u2564',
    U'\u2565',
    U'\u2559',
    U'\u2558',
    U'\u2552',
    U'\u2553',
    U'\u256B',
    U'\u256A',
    U'\u2518',
    U'\u250C',
    U'\u2588',
    U'\u2584',
    U'\u258C',
    U'\u2590',
    U'\u2580',
    // 0xE0
    U'\u03B1',
    U'\u00DF',
    U'\u0393',
    U'\u03C0',
    U'\u03A3',
    U'\u03C3',
    U'\u00B5',
    U'\u03C4',
    U'\u03A6',
    U'\u0398',
    U'\u03A9',
    U'\u03B4',
    U'\u221E',
    U'\u03C6',
    U'\u03B5',
    U'\u2229',
    // 0xF0
    U'\u2261',
    U'\u00B1',
    U'\u2265',
    U'\u2264',
    U'\u2320',
    U'\u2321',
    U'\u00F7',
    U'\u2248',
    U'\u00B0',
    U'\u2219',
    U'\u00B7',
    U'\u221A',
    U'\u207F',
    U'\u00B2',
    U'\u25A0',
    U'\u00A0',
};

// Characters that look like a code page 437 picture without being the one the table gives.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 3> kLookAlikes = {{
    {U'\u03B2', 0xE1},  // Greek small beta, drawn as the sharp s
    {U'\u03BC', 0xE6},  // Greek small mu, the micro sign's twin
    {U'\u2126', 0xEA},  // ohm sign, the same as capital omega
}};

struct ReverseEntry {
  char32_t character;
  std::uint8_t byte;
};

// 32 low bytes less byte 0 (a blank, reached through ' '), 0x7F, 128 high bytes, the look-alikes.
constexpr std::size_t kReverseEntries = 31 + 1 + 128 + kLookAlikes.size();
using ReverseTableType = std::array<ReverseEntry, kReverseEntries>;

// The non-ASCII pictures sorted by character, built once for the typed-character lookups.
ReverseTableType BuildReverseTable() {
  // The fills below must add up to kReverseEntries (31 + 1 + 128 + 3 = 163). Writes through n are
  // unchecked, and a slot left unfilled would stay zero and make character 0 a valid match.
  ReverseTableType table{};
  std::size_t n = 0;
  // Byte 0 does not survive a round trip: it shows as a space, which converts back to 0x20.
  for (std::size_t i = 1; i < kLowBytes.size(); ++i) {
    table[n++] = {kLowBytes[i], static_cast<std::uint8_t>(i)};
  }
  table[n++] = {kByte7F, 0x7F};
  for (std::size_t i = 0; i < kHighBytes.size(); ++i) {
    table[n++] = {kHighBytes[i], static_cast<std::uint8_t>(0x80 + i)};
  }
  // These work in one direction only: U+03B2 gives 0xE1, but 0xE1 gives back U+00DF.
  for (const auto& [character, byte] : kLookAlikes)
    table[n++] = {character, byte};
  // The binary search in UnicodeToCp437 depends on this order, so both comparisons must stay the
  // same.
  std::sort(table.begin(), table.end(),
            [](const ReverseEntry& a, const ReverseEntry& b) { return a.character < b.character; });
  return table;
}

const ReverseTableType& ReverseTable() {
  // Built on the first lookup that needs it; the language makes this initialisation happen once
  // even with concurrent callers.
  static const ReverseTableType table = BuildReverseTable();
  return table;
}

}  // namespace

// Defined for every byte value. The range tests run in ascending order, so the last line sees only
// 0x80 and above: 0xE1 reads index 0x61, U+00DF.
char32_t Cp437ToUnicode(std::uint8_t byte) {
  if (byte < 0x20)
    return kLowBytes[byte];
  if (byte < 0x7F)
    return static_cast<char32_t>(byte);
  if (byte == 0x7F)
    return kByte7F;
  return kHighBytes[byte - 0x80u];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t character) {
  // 0x7F is left out because that byte shows U+2302. Control characters, newline included, and
  // U+007F miss the table too and yield no byte.
  if (character >= 0x20 && character < 0x7F)
    return static_cast<std::uint8_t>(character);
  const auto& table = ReverseTable();
  const auto end = table.end();
  const auto found = std::lower_bound(
      table.begin(), end, character,
      [](const ReverseEntry& entry, char32_t wanted) { return entry.character < wanted; });
  // lower_bound stops at the first entry not below the wanted character, which may be a different
  // one, so equality must be checked.
  if (found == end || found->character != character)
    return std::nullopt;
  return found->byte;
}

// Appends to out without clearing it. The character is not validated here, so surrogates and
// values above 0x10FFFF are the caller's to exclude.
void AppendUtf8(char32_t character, std::string& out) {
  const auto c = static_cast<std::uint32_t>(character);
  const auto put = [&out](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Example: U+2592 becomes E2 96 92, from its top 4, middle 6 and low 6 bits.
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string text;
  // Three bytes per input byte is the upper limit, since every picture in the tables lies below
  // U+10000.
  text.reserve(bytes.size() * 3);
  for (const char byte : bytes)
    AppendUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(byte)), text);
  return text;
}

// On failure length stays 1, even for empty text, so a caller that skips by it must test for the
// end first.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& length) {
  length = 1;
  if (text.empty())
    return std::nullopt;
  const auto lead = static_cast<std::uint8_t>(text[0]);
  std::size_t count = 0;
  std::uint32_t value = 0;
  // The least value that needs this many bytes; C1 81 decodes to 0x41, below 0x80, and is refused.
  std::uint32_t smallest = 0;
  if (lead < 0x80) {
    return static_cast<char32_t>(lead);
  } else if ((lead & 0xE0) == 0xC0) {
    count = 2, value = lead & 0x1Fu, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    count = 3, value = lead & 0x0Fu, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    count = 4, value = lead & 0x07u, smallest = 0x10000;
  } else {
    // A continuation byte in the lead position, or 0xF8 and above.
    return std::nullopt;
  }
  if (text.size() < count)
    return std::nullopt;
  for (std::size_t i = 1; i < count; ++i) {
    const auto next = static_cast<std::uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80)
      return std::nullopt;
    // Each continuation byte adds six bits: CE B2 gives 0x0E, then 0x0E << 6 | 0x32 = 0x3B2.
    value = (value << 6) | (next & 0x3Fu);
  }
  // Overlong forms, surrogates and values beyond Unicode are not characters.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  length = count;
  return static_cast<char32_t>(value);
}

// Appends to bytes and stops at the first character that fails; what was converted before it stays
// in bytes. badOffset counts UTF-8 bytes, not characters, and is left untouched on success.
bool Utf8ToCp437(std::string_view text, std::string& bytes, std::size_t* badOffset) {
  std::size_t offset = 0;
  while (offset < text.size()) {
    std::size_t length = 0;
    const auto character = DecodeUtf8(text.substr(offset), length);
    // Malformed UTF-8 and a valid character without a code page 437 byte end up as the same
    // failure.
    const auto byte = character ? UnicodeToCp437(*character) : std::nullopt;
    if (!byte) {
      if (badOffset != nullptr)
        *badOffset = offset;
      return false;
    }
    bytes.push_back(static_cast<char>(*byte));
    offset += length;
  }
  return true;
}

}  // namespace quentaro::toolkit
