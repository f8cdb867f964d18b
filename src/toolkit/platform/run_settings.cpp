/*
 * Reads colour schemes and key bindings from a small text format, and supplies the built-in
 * settings. A file is loaded whole, then each line is checked, split into words and applied as a
 * scheme or bind setting to a private copy of the caller's settings. The first error on a line
 * becomes a message with the file name and line number, and the caller's settings change only when
 * the entire text was accepted. The word splitter is also offered on its own, and byte sequences
 * can be written back in the escaped form it reads.
 */
#include "toolkit/platform/run_settings.h"

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "common/text_lines.h"
#include "common/whole_file.h"
#include "toolkit/platform/key_names.h"

namespace quentaro::toolkit {
namespace {

// Keep this a multiple of 1024, since the message for a file that is too large prints it in whole
// KiB.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxLineBytes = 1000;
// Counted after the escapes are decoded, so \x1b takes one byte of the 32.
constexpr std::size_t kMaxSequenceBytes = 32;

using Token = SettingWord;

// Holds the first error of a line; later calls of Set change nothing, so the message names the
// earliest cause. An empty text means no error, so Set needs a non-empty one.
class LineError {
 public:
  bool failed() const { return !what_.empty(); }
  const std::string& what() const { return what_; }
  void Set(std::string what) {
    if (what_.empty())
      what_ = std::move(what);
  }

 private:
  std::string what_;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Decodes the quoted sequence that starts at line[pos] (the opening quote); pos ends after the
// closing quote.
std::optional<std::string> ReadQuoted(std::string_view line, std::size_t& pos, LineError& error) {
  std::string bytes;
  for (++pos; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      // The return skips the loop's own step, so pos is moved past the closing quote here.
      ++pos;
      return bytes;
    }
    if (c != '\\') {
      bytes.push_back(c);
      continue;
    }
    // A backslash at the very end of the line leaves the loop and is reported as a missing closing
    // quote.
    if (++pos >= line.size())
      break;
    const char escaped = line[pos];
    if (escaped == 'e' || escaped == 'E') {
      bytes.push_back('\x1b');
    } else if (escaped == '\\' || escaped == '"') {
      // \x needs exactly two hexadecimal digits: \x1b gives 1 * 16 + 11 = 27, the escape byte.
      // With fewer, as in \x4", it falls through to the unknown escape error.
      bytes.push_back(escaped);
    } else if (escaped == 'x' && pos + 2 < line.size() && HexValue(line[pos + 1]) >= 0 &&
               HexValue(line[pos + 2]) >= 0) {
      bytes.push_back(static_cast<char>(HexValue(line[pos + 1]) * 16 + HexValue(line[pos + 2])));
      // Stops on the second digit; the loop's ++pos then steps past it.
      pos += 2;
    } else {
      error.Set(std::string("unknown escape \\") + escaped + " in a sequence");
      return std::nullopt;
    }
  }
  error.Set("a quoted sequence has no closing quote");
  return std::nullopt;
}

// Splits a line into words; "#" outside quotes ends it.
std::vector<Token> Tokenize(std::string_view line, LineError& error) {
  // After an error the result holds just the words before it, so callers must look at error first.
  // The quoted flag is kept because "scheme" in quotes is not the keyword scheme.
  std::vector<Token> tokens;
  std::size_t pos = 0;
  while (pos < line.size() && !error.failed()) {
    const char c = line[pos];
    if (c == ' ' || c == '\t') {
      ++pos;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      if (auto bytes = ReadQuoted(line, pos, error))
        tokens.push_back({std::move(*bytes), true});
    } else {
      const std::size_t start = pos;
      // A quote inside a word is an ordinary character here; it opens a sequence only at the start
      // of a word.
      while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t' && line[pos] != '#')
        ++pos;
      tokens.push_back({std::string(line.substr(start, pos - start)), false});
    }
  }
  return tokens;
}

// limit itself is excluded. At most three digits are taken, so the value cannot pass 999 and never
// overflows; leading zeros are allowed.
std::optional<int> SmallNumber(const std::string& text, int limit) {
  if (text.empty() || text.size() > 3)
    return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value < limit ? std::optional<int>(value) : std::nullopt;
}

// Takes "1F" or "0x1F", both 1 * 16 + 15 = 31. The bare text "0x" fails, since x is no hexadecimal
// digit.
std::optional<std::uint8_t> AttributeByte(std::string_view text) {
  if (text.size() == 4 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  if (text.size() != 2 || HexValue(text[0]) < 0 || HexValue(text[1]) < 0)
    return std::nullopt;
  return static_cast<std::uint8_t>(HexValue(text[0]) * 16 + HexValue(text[1]));
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// What one file says, gathered line by line before anything touches the caller's settings.
class FileReader {
 public:
  FileReader(const std::string& name, const RunSettings& base) : name_(name), settings_(base) {}

  bool ReadLine(std::string_view line, int lineNumber, std::string& problem) {
    // KeyOf and SequenceKey need the number later, for the duplicate check and for the origin of a
    // sequence.
    lineNumber_ = lineNumber;
    LineError error;
    if (line.size() > kMaxLineBytes) {
      error.Set("the line is longer than " + std::to_string(kMaxLineBytes) + " characters");
    }
    for (const char c : line) {
      // Without the unsigned cast, UTF-8 bytes above 0x7F would be negative where char is signed
      // and would count as control characters.
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 && c != '\t')
        error.Set("the line holds a control character");
    }
    std::vector<Token> tokens;
    if (!error.failed())
      tokens = Tokenize(line, error);
    // A blank line or a mere comment has no words and is accepted; ReadSetting relies on tokens[0]
    // being there.
    if (!error.failed() && !tokens.empty())
      ReadSetting(tokens, error);
    if (!error.failed())
      return true;
    problem = name_ + ":" + std::to_string(lineNumber) + ": " + error.what();
    return false;
  }

  RunSettings& settings() { return settings_; }

 private:
  void ReadSetting(const std::vector<Token>& tokens, LineError& error) {
    if (!tokens[0].quoted && tokens[0].text == "scheme") {
      ReadScheme(tokens, error);
    } else if (!tokens[0].quoted && tokens[0].text == "bind") {
      ReadBind(tokens, error);
    } else {
      error.Set("unknown setting " + Quote(tokens[0].text) + " (a line is scheme or bind)");
    }
  }

  void ReadScheme(const std::vector<Token>& tokens, LineError& error) {
    const auto number =
        tokens.size() > 1 ? SmallNumber(tokens[1].text, kMaxColourSchemes) : std::nullopt;
    // Eight words are the keyword, the number and six attributes, which is what makes tokens[i +
    // 2] valid in the loop below.
    if (tokens.size() != 8 || !number) {
      error.Set("scheme takes a scheme number from 0 to " + std::to_string(kMaxColourSchemes - 1) +
                " and six attribute bytes");
      return;
    }
    ColourScheme scheme;
    for (std::size_t i = 0; i < scheme.attributes.size(); ++i) {
      const auto byte = AttributeByte(tokens[i + 2].text);
      if (!byte) {
        error.Set("attribute " + Quote(tokens[i + 2].text) + " is not two hexadecimal digits");
        return;
      }
      scheme.attributes[i] = *byte;
    }
    auto& schemes = settings_.schemes;
    const auto index = static_cast<std::size_t>(*number);
    // A scheme beyond the last one makes the schemes between copies of scheme 0.
    const ColourScheme filler = schemes.empty() ? scheme : schemes.front();
    // With scheme 0 alone in the list, "scheme 2 ..." grows it to three: scheme 1 becomes a copy
    // of scheme 0 and scheme 2 is then overwritten. The copy is taken now, so a later line for
    // scheme 0 does not alter scheme 1. An empty list is filled with the new scheme itself.
    if (schemes.size() <= index)
      schemes.resize(index + 1, filler);
    schemes[index] = scheme;
  }

  void ReadBind(const std::vector<Token>& tokens, LineError& error) {
    if (tokens.size() < 3 || tokens[1].quoted) {
      error.Set("bind takes a logical key and at least one key");
      return;
    }
    const int logical = ParseLogicalKeyName(tokens[1].text);
    if (logical < 0) {
      error.Set("unknown logical key " + Quote(tokens[1].text));
      return;
    }
    // All keys are read before any binding is touched, so a line with a bad key changes no
    // binding.
    std::vector<PhysicalKey> keys;
    for (std::size_t i = 2; i < tokens.size() && !error.failed(); ++i) {
      if (auto key = KeyOf(tokens[i], error))
        keys.push_back(*key);
    }
    if (error.failed())
      return;
    // The first bind line for a logical key in a file replaces the keys it had; further lines add
    // to them. "bind Help F1" followed by "bind Help M-h" leaves F1 and Alt-H, and the built-in
    // Alt-1 is gone.
    if (boundLogical_.insert(logical).second)
      settings_.keys.UnbindLogical(logical);
    for (const PhysicalKey& key : keys)
      settings_.keys.Bind(key, logical);
  }

  std::optional<PhysicalKey> KeyOf(const Token& token, LineError& error) {
    PhysicalKey key;
    std::string shown;
    if (token.quoted) {
      const std::string& bytes = token.text;
      shown = "the sequence " + Quote(SequenceText(bytes));
      if (bytes.empty() || bytes.size() > kMaxSequenceBytes) {
        error.Set(shown + " must hold 1 to " + std::to_string(kMaxSequenceBytes) + " bytes");
        return std::nullopt;
      }
      const auto first = static_cast<unsigned char>(bytes[0]);
      // A sequence that began with a printable byte would start just like typed text.
      if (first >= 0x20 && first != 0x7F) {
        error.Set(shown + " must begin with a control byte such as \\e");
        return std::nullopt;
      }
      key = SequenceKey(bytes);
    } else {
      shown = token.text;
      if (!ParseKeyName(token.text, key)) {
        error.Set("unknown key " + Quote(token.text));
        return std::nullopt;
      }
    }
    // emplace keeps the entry that is already there, so place->second is the line of the first
    // use. The id comes from the parsed key, so "Esc" and "Escape" count as the same key, and a
    // repeat within one line is refused too.
    const auto [place, fresh] = lineOfKey_.emplace(KeyId(key), lineNumber_);
    if (!fresh) {
      error.Set(shown + " is bound twice (first on line " + std::to_string(place->second) + ")");
      return std::nullopt;
    }
    return key;
  }

  // Equal bytes share one number, including sequences already in the settings the reader started
  // from. Bindings store that number, which is the position plus one, so entries must not be
  // reordered or removed.
  PhysicalKey SequenceKey(const std::string& bytes) {
    auto& sequences = settings_.sequences;
    for (std::size_t i = 0; i < sequences.size(); ++i) {
      if (sequences[i].bytes == bytes)
        return SequenceNumber(i);
    }
    sequences.push_back({bytes, name_ + ":" + std::to_string(lineNumber_)});
    return SequenceNumber(sequences.size() - 1);
  }

  static PhysicalKey SequenceNumber(std::size_t index) {
    return PhysicalKey{Key::kSequence, 0, static_cast<std::uint16_t>(index + 1)};
  }

  // Packs a key into 32 bits without overlap: 8 for the key, 8 for the modifiers, 16 for the
  // value. Alt-1 gives 0x1B040031. Key must keep its values below 256 for this to hold.
  static std::uint32_t KeyId(const PhysicalKey& key) {
    return (static_cast<std::uint32_t>(key.key) << 24) |
           (static_cast<std::uint32_t>(key.modifiers) << 16) | key.value;
  }

  std::string name_;
  RunSettings settings_;
  int lineNumber_ = 0;
  // Logical keys that already had a bind line in this file.
  std::set<int> boundLogical_;
  // The line on which each key, by its KeyId, was first bound in this file.
  std::map<std::uint32_t, int> lineOfKey_;
};

}  // namespace

// Looks at the background alone: 0x1F has background 1 and gives false, 0x30 has background 3 and
// gives true.
bool ShowsAsReverse(std::uint8_t attribute) {
  const int background = (attribute >> 4) & 0x0F;
  return !(background == 0 || background == 1 || background == 4 || background == 5 ||
           background == 8);
}

RunSettings DefaultRunSettings() {
  RunSettings settings;
  // White on blue for text, yellow frames, black on cyan highlight; red boxes for errors. The
  // highlights have light backgrounds and the texts dark ones, so that they stay apart in
  // reverse video on a terminal without colours (see ShowsAsReverse).
  const ColourScheme normal{{0x1F, 0x1E, 0x30, 0x1B, 0x1A, 0x3E}};
  const ColourScheme error{{0x4F, 0x4E, 0x70, 0x4E, 0x4F, 0x7E}};
  // The error colours are scheme 3; the other five start out alike.
  settings.schemes = {normal, normal, normal, error, normal, normal};
  settings.keys = KeyTable::Defaults();
  return settings;
}

bool ParseRunSettings(const std::string& text, const std::string& name, RunSettings& settings,
                      std::string& problem) {
  // The reader copies settings, so a failure leaves the caller's as they were. Its duplicate
  // checks start empty for each call, so a second file may bind a key again that an earlier one
  // bound.
  FileReader reader(name, settings);
  if (!common::ForEachLine(text, [&](std::string_view line, int number) {
        return reader.ReadLine(line, number, problem);
      })) {
    return false;
  }
  settings = std::move(reader.settings());
  return true;
}

bool LoadRunSettings(const std::string& path, RunSettings& settings, std::string& problem) {
  std::string text;
  // A read error breaks out to the general message after the switch; the other cases return from
  // within it. The path doubles as the name that starts each parse error.
  switch (common::ReadWholeFile(path, kMaxFileBytes, text)) {
    case common::WholeFileResult::kRead:
      return ParseRunSettings(text, path, settings, problem);
    case common::WholeFileResult::kCannotOpen:
      problem = path + ": cannot be opened";
      return false;
    case common::WholeFileResult::kTooLarge:
      problem = path + ": larger than " + std::to_string(kMaxFileBytes / 1024) + " KiB";
      return false;
    case common::WholeFileResult::kReadError:
      break;
  }
  problem = path + ": cannot be read";
  return false;
}

bool SplitWords(std::string_view line, std::vector<SettingWord>& words, std::string& what) {
  LineError error;
  // words is replaced even on failure, while what is written only then. The length and control
  // character checks of ReadLine are not made here.
  words = Tokenize(line, error);
  if (!error.failed())
    return true;
  what = error.what();
  return false;
}

// Writes what ReadQuoted decodes, without the surrounding quotes: the bytes 1B 5B 41 become \e[A.
// \x is always followed by two digits, so a digit that comes next in the sequence is not taken for
// part of the escape.
std::string SequenceText(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Must come before the control byte test, which would write this byte as \x1b instead of \e.
    if (byte == 0x1B) {
      text += "\\e";
    } else if (c == '\\' || c == '"') {
      text += '\\';
      text += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0x0F];
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace quentaro::toolkit
