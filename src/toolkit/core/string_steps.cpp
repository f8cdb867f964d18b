// The string steps and the collating table.
#include "toolkit/core/string_steps.h"

#include <algorithm>
#include <cstring>

namespace quentaro::toolkit {

namespace {

constexpr std::size_t kMaxLeadByteRanges = 8;

struct LeadByteTable {
  std::array<LeadByteRange, kMaxLeadByteRanges> ranges{};
  std::size_t count = 0;
};

// Starts with a count of 0, so until SetLeadByteRanges is called each byte is a character of its
// own.
LeadByteTable& LeadBytes() {
  static LeadByteTable table;
  return table;
}

// Begins with each byte as its own weight and then overrides groups. Small letters weigh as
// capitals, and control bytes and the underscore as a blank, so "a_b" and "A B" compare as equal.
// Bytes that no step names, such as 0x91, keep their own value.
CollatingTable BuildCodePage437Collating() {
  CollatingTable table{};
  for (std::size_t b = 0; b < table.size(); ++b)
    table[b] = static_cast<std::uint8_t>(b);
  for (std::size_t b = 0; b < 0x20; ++b)
    table[b] = ' ';
  table[0x7F] = ' ';
  table['_'] = ' ';
  table['\\'] = '/';
  for (std::size_t b = 'a'; b <= 'z'; ++b)
    table[b] = static_cast<std::uint8_t>(b - 'a' + 'A');
  // The accented letters of code page 437 and their base capitals.
  struct Accented {
    std::uint8_t byte;
    char base;
  };
  static constexpr Accented kAccented[] = {
      {0x80, 'C'}, {0x81, 'U'}, {0x82, 'E'}, {0x83, 'A'}, {0x84, 'A'}, {0x85, 'A'}, {0x86, 'A'},
      {0x87, 'C'}, {0x88, 'E'}, {0x89, 'E'}, {0x8A, 'E'}, {0x8B, 'I'}, {0x8C, 'I'}, {0x8D, 'I'},
      {0x8E, 'A'}, {0x8F, 'A'}, {0x90, 'E'}, {0x93, 'O'}, {0x94, 'O'}, {0x95, 'O'}, {0x96, 'U'},
      {0x97, 'U'}, {0x98, 'Y'}, {0x99, 'O'}, {0x9A, 'U'}, {0xA0, 'A'}, {0xA1, 'I'}, {0xA2, 'O'},
      {0xA3, 'U'}, {0xA4, 'N'}, {0xA5, 'N'},
  };
  for (const Accented& a : kAccented)
    table[a.byte] = static_cast<std::uint8_t>(a.base);
  // Cent, pound, yen, peseta and florin.
  for (const std::size_t b : {std::size_t{0x9B}, std::size_t{0x9C}, std::size_t{0x9D},
                              std::size_t{0x9E}, std::size_t{0x9F}}) {
    table[b] = '$';
  }
  return table;
}

// Returns a reference to the pointer itself so that SetCollatingTable can assign through it. Null
// is a valid state: the raw bytes then decide the order.
const CollatingTable*& CollatingInForce() {
  static const CollatingTable* table = &CodePage437Collating();
  return table;
}

std::uint8_t ByteAt(const char* p) { return static_cast<std::uint8_t>(*p); }

// The length in bytes of the character at p: a lead byte followed by the terminator is one byte.
std::size_t CharLengthAt(const char* p) {
  if (CharByteCount(ByteAt(p)) == 2 && p[1] != '\0')
    return 2;
  return 1;
}

}  // namespace

// Copies the ranges, so the caller's array may go away afterwards. Ranges after the eighth are
// dropped, and an empty span makes each byte a single character again.
void SetLeadByteRanges(std::span<const LeadByteRange> ranges) {
  LeadByteTable& table = LeadBytes();
  table.count = std::min(ranges.size(), kMaxLeadByteRanges);
  std::copy_n(ranges.begin(), table.count, table.ranges.begin());
}

int CharByteCount(std::uint8_t ch) {
  const LeadByteTable& table = LeadBytes();
  for (std::size_t i = 0; i < table.count; ++i) {
    if (ch >= table.ranges[i].low && ch <= table.ranges[i].high)
      return 2;
  }
  return 1;
}

int CountChars(const char* s, int n) {
  if (s == nullptr)
    return 0;
  int count = 0;
  while (*s != '\0' && count < n) {
    s += CharLengthAt(s);
    ++count;
  }
  return count;
}

// Steps by whole characters, so a match cannot begin on the second byte of a double-byte one. The
// comparison comes before the end test, which lets an empty sub match at once, even in an empty
// text.
const char* FindText(const char* s, const char* sub) {
  if (s == nullptr || sub == nullptr)
    return nullptr;
  const std::size_t subLength = std::strlen(sub);
  for (const char* p = s;; p += CharLengthAt(p)) {
    if (std::strncmp(p, sub, subLength) == 0)
      return p;
    if (*p == '\0')
      return nullptr;
  }
}

// The limit n is in bytes, and a double-byte character is not split: with n = 3, "AB" followed by
// one copies two bytes and a zero. If the text fills n exactly, no zero is written, so the caller
// must add one; the returned pointer marks the end of the copy.
char* CopyChars(char* dst, const char* src, int n) {
  if (dst == nullptr || n <= 0)
    return dst;
  const auto limit = static_cast<std::size_t>(n);
  std::size_t used = 0;
  if (src != nullptr) {
    while (src[used] != '\0') {
      const std::size_t length = CharLengthAt(src + used);
      if (used + length > limit)
        break;
      std::memcpy(dst + used, src + used, length);
      used += length;
    }
  }
  if (used < limit)
    dst[used] = '\0';
  return dst + used;
}

const char* PrevChar(const char* s, const char* p) {
  if (s == nullptr || p <= s)
    return s;
  // A byte alone does not tell whether it is the second half of a character, so the walk starts at
  // the beginning of the text. A p inside a character gives the start of that character.
  const char* previous = s;
  for (const char* at = s; at < p && *at != '\0';) {
    previous = at;
    at += CharLengthAt(at);
  }
  return previous;
}

int CompareText(const char* a, const char* b) {
  // A null text sorts before any other, the empty one included, and two nulls are equal.
  if (a == nullptr || b == nullptr)
    return (a == nullptr ? 0 : 1) - (b == nullptr ? 0 : 1);
  const CollatingTable* table = CollatingInForce();
  for (;;) {
    if (*a == '\0' || *b == '\0')
      return int{ByteAt(a)} - int{ByteAt(b)};
    const std::size_t lengthA = CharLengthAt(a);
    const std::size_t lengthB = CharLengthAt(b);
    if (table == nullptr || lengthA == 2 || lengthB == 2) {
      // Without a table, and for double-byte characters, the bytes themselves decide.
      const std::size_t length = std::max(lengthA, lengthB);
      // Both pointers advance by the longer length only after all these bytes matched. If one text
      // has a lone lead byte at its end, its zero differs from the other's second byte and the
      // loop returns, so neither pointer passes its terminator.
      for (std::size_t i = 0; i < length; ++i) {
        const int difference = int{ByteAt(a + i)} - int{ByteAt(b + i)};
        if (difference != 0)
          return difference;
      }
      a += length;
      b += length;
      continue;
    }
    const int difference = int{(*table)[ByteAt(a)]} - int{(*table)[ByteAt(b)]};
    if (difference != 0)
      return difference;
    ++a;
    ++b;
  }
}

const CollatingTable& CodePage437Collating() {
  static const CollatingTable table = BuildCodePage437Collating();
  return table;
}

// Keeps the pointer and not a copy, so the table must outlive its use here.
void SetCollatingTable(const CollatingTable* table) { CollatingInForce() = table; }

std::uint8_t CollatingWeight(std::uint8_t ch) {
  const CollatingTable* table = CollatingInForce();
  return table != nullptr ? (*table)[ch] : ch;
}

bool StartsWithCollated(const char* text, const char* prefix) {
  if (text == nullptr || prefix == nullptr)
    return false;
  // Compares weights byte by byte, so the match ignores case whenever the table in force does. An
  // empty prefix matches any text that is not null.
  for (; *prefix != '\0'; ++text, ++prefix) {
    if (*text == '\0')
      return false;
    if (CollatingWeight(ByteAt(text)) != CollatingWeight(ByteAt(prefix)))
      return false;
  }
  return true;
}

int SingleByteCount(std::uint8_t) { return 1; }

std::size_t NextCharAt(const std::string& text, std::size_t pos, ByteCountOf byteCount) {
  if (pos >= text.size())
    return text.size();
  const auto bytes = static_cast<std::size_t>(byteCount(static_cast<std::uint8_t>(text[pos])));
  // The result is held to the text's size, so a lead byte as the last byte does not lead past the
  // end.
  return pos + bytes < text.size() ? pos + bytes : text.size();
}

std::size_t PrevCharAt(const std::string& text, std::size_t pos, ByteCountOf byteCount) {
  std::size_t previous = 0;
  for (std::size_t at = 0; at < pos && at < text.size();) {
    previous = at;
    at = NextCharAt(text, at, byteCount);
  }
  return previous;
}

std::size_t PrevWordAt(const std::string& text, std::size_t pos, ByteCountOf byteCount,
                       std::string_view separators) {
  const auto separatorBefore = [&](std::size_t at) {
    return separators.find(text[PrevCharAt(text, at, byteCount)]) != std::string_view::npos;
  };
  // First steps back over separators, then over the word before them: in "one two  " with a blank
  // as separator, position 9 goes to 7 and then to 4, the start of "two".
  while (pos > 0 && separatorBefore(pos))
    pos = PrevCharAt(text, pos, byteCount);
  while (pos > 0 && !separatorBefore(pos))
    pos = PrevCharAt(text, pos, byteCount);
  return pos;
}

std::size_t NextWordAt(const std::string& text, std::size_t pos, ByteCountOf byteCount,
                       std::string_view separators) {
  const auto separatorAt = [&](std::size_t at) {
    return separators.find(text[at]) != std::string_view::npos;
  };
  // The reverse order of PrevWordAt: leaves the word first, then its separators, so from 0 in "one
  // two" it passes 3 and stops at 4. Without a further word the result is the text's size.
  while (pos < text.size() && !separatorAt(pos))
    pos = NextCharAt(text, pos, byteCount);
  while (pos < text.size() && separatorAt(pos))
    pos = NextCharAt(text, pos, byteCount);
  return pos;
}

namespace {

// Appends the lines of one paragraph (a text without line feeds) wrapped to width.
void WrapParagraph(const std::string& paragraph, std::size_t width, ByteCountOf byteCount,
                   std::vector<std::string>& lines) {
  std::size_t start = 0;
  for (;;) {
    // The end of the characters that fit, counted in characters, and the last blank among them.
    std::size_t end = start;
    std::size_t chars = 0;
    std::size_t blank = std::string::npos;  // a break after a word, never in leading blanks
    bool word = false;
    while (end < paragraph.size() && chars < width) {
      if (paragraph[end] == ' ') {
        if (word)
          blank = end;
      } else {
        word = true;
      }
      end = NextCharAt(paragraph, end, byteCount);
      ++chars;
    }
    if (end >= paragraph.size()) {
      lines.push_back(paragraph.substr(start));
      return;
    }
    // A blank right after the characters that fit ends them as well as one among them.
    if (paragraph[end] == ' ' && word)
      blank = end;
    // Without a usable blank the word itself is cut: "abcdefgh" at width 5 gives "abcde" and
    // "fgh". Either way cut lies beyond start, so the loop moves on with each pass.
    std::size_t cut = blank != std::string::npos ? blank : end;
    std::size_t line = cut;
    // Blanks around the break belong to neither line: "ab  cd" at width 3 gives "ab" and "cd".
    while (line > start && paragraph[line - 1] == ' ')
      --line;
    lines.push_back(paragraph.substr(start, line - start));
    while (cut < paragraph.size() && paragraph[cut] == ' ')
      ++cut;
    // If only blanks were left, the paragraph ends here and no empty line is added for them.
    if (cut >= paragraph.size())
      return;
    start = cut;
  }
}

}  // namespace

std::vector<std::string> WrapText(const std::string& text, int width, ByteCountOf byteCount) {
  std::vector<std::string> lines;
  if (width < 1)
    return {std::string()};
  std::string paragraph;
  // Runs one step past the last character so that the final paragraph is wrapped too. An empty
  // text thus gives one empty line, and "a" with a line feed after it gives "a" and an empty line.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      WrapParagraph(paragraph, static_cast<std::size_t>(width), byteCount, lines);
      paragraph.clear();
    } else if (text[i] != '\r') {
      paragraph.push_back(text[i]);
    }
  }
  return lines;
}

}  // namespace quentaro::toolkit
