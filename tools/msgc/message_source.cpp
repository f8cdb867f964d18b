#include "message_source.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <variant>

#include "messages/message_image.h"

namespace quentaro::msgc {

std::string SourceError::ToString() const {
  return file + ":" + std::to_string(line) + ": " + what;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsPrintable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

std::string ByteName(unsigned char c) {
  char name[8];
  std::snprintf(name, sizeof name, "X'%02X'", static_cast<unsigned>(c));
  return name;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

struct Failure {
  std::string what;
};

// A line read from left to right.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  bool AtEnd() const { return pos_ >= line_.size(); }
  char Peek() const { return AtEnd() ? '\0' : line_[pos_]; }

  std::size_t SkipBlanks() {
    const std::size_t start = pos_;
    while (!AtEnd() && IsBlank(line_[pos_]))
      ++pos_;
    return pos_ - start;
  }

  std::string_view TakeWord() {
    const std::size_t start = pos_;
    while (!AtEnd() && !IsBlank(line_[pos_]) && line_[pos_] != '"')
      ++pos_;
    return line_.substr(start, pos_ - start);
  }

  // The quoted text at the reader, with its escapes resolved.
  std::variant<std::string, Failure> TakeQuotedText() {
    ++pos_;  // the opening quote
    std::string text;
    while (!AtEnd()) {
      const char c = line_[pos_++];
      if (c == '"')
        return text;
      if (c == '\\') {
        std::variant<char, Failure> escaped = TakeEscape();
        if (auto* failure = std::get_if<Failure>(&escaped))
          return *failure;
        text += std::get<char>(escaped);
        continue;
      }
      const auto byte = static_cast<unsigned char>(c);
      if (!IsPrintable(byte)) {
        return Failure{"byte " + ByteName(byte) +
                       " outside printable ASCII inside the quotes; write it as \\x" +
                       ByteName(byte).substr(2, 2)};
      }
      text += c;
    }
    return Failure{"the quoted text has no closing quote"};
  }

  // Only blanks may follow the closing quote.
  std::optional<Failure> ExpectLineEnd() {
    SkipBlanks();
    if (AtEnd())
      return std::nullopt;
    return Failure{"unexpected text after the closing quote: " + std::string(line_.substr(pos_))};
  }

 private:
  std::variant<char, Failure> TakeEscape() {
    if (AtEnd())
      return Failure{"the quoted text ends in a lone backslash and has no closing quote"};
    const char c = line_[pos_++];
    switch (c) {
      case '\\':
        return '\\';
      case '"':
        return '"';
      case 'n':
        return '\n';
      case 'r':
        return '\r';
      case 't':
        return '\t';
      case 'x':
        return TakeHexEscape();
      default:
        break;
    }
    const auto byte = static_cast<unsigned char>(c);
    const std::string shown =
        IsPrintable(byte) ? std::string("\\") + c : "\\ followed by " + ByteName(byte);
    return Failure{"bad escape " + shown + " (known: \\\\ \\\" \\n \\r \\t \\xHH)"};
  }

  std::variant<char, Failure> TakeHexEscape() {
    const int high = HexValue(Peek());
    const int low = high < 0 || pos_ + 1 >= line_.size() ? -1 : HexValue(line_[pos_ + 1]);
    if (high < 0 || low < 0)
      return Failure{"bad escape \\x: two hexadecimal digits must follow"};
    pos_ += 2;
    const int value = high * 16 + low;
    if (value == 0)
      return Failure{"bad escape \\x00: a zero byte would end the text"};
    return static_cast<char>(static_cast<unsigned char>(value));
  }

  std::string_view line_;
  std::size_t pos_ = 0;
};

// A name becomes a C++ constant with a 'k' before it, so it is a capital letter followed by
// letters and digits: no underscore, nothing a compiler or a reader would trip over.
bool IsMessageName(std::string_view word) {
  if (word.empty() || word.front() < 'A' || word.front() > 'Z')
    return false;
  return std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

std::optional<int> ParseMessageNumber(std::string_view word) {
  int base = 10;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    word.remove_prefix(2);
  }
  if (word.empty())
    return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  if (error != std::errc() || end != word.data() + word.size())
    return std::nullopt;
  if (value < 0 || value > messages::kMaxMessageNumber)
    return std::nullopt;
  return value;
}

class SourceParser {
 public:
  SourceParser(const std::string& fileName, MessageCatalog& catalog,
               std::vector<SourceError>& errors)
      : fileName_(fileName), catalog_(catalog), errors_(errors) {}

  void ParseLine(std::string_view line, int lineNumber) {
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    lineNumber_ = lineNumber;
    LineReader reader(line);
    const bool indented = reader.SkipBlanks() > 0;
    if (reader.AtEnd())
      return;  // a blank line
    if (!indented && reader.Peek() == '#')
      return;  // a comment
    if (indented) {
      ParseContinuation(reader);
    } else {
      ParseEntry(reader);
    }
  }

 private:
  // What continuation lines extend: nothing yet, an entry, or an entry already refused (whose
  // continuations are left out without a second error).
  enum class Above { kNothing, kEntry, kRefusedEntry };

  void ParseEntry(LineReader& reader) {
    above_ = Above::kRefusedEntry;
    const std::string_view word = reader.TakeWord();
    if (word.empty())
      return Fail("a quoted text without a message number before it");
    const std::optional<int> number = ParseMessageNumber(word);
    if (!number) {
      return Fail("malformed message number '" + std::string(word) +
                  "' (decimal, or hexadecimal with 0x, from 0 to 32767)");
    }
    if (reader.SkipBlanks() == 0)
      return Fail(NoTextAfter(word));
    std::string name;
    if (reader.Peek() != '"') {
      name = std::string(reader.TakeWord());
      if (!IsMessageName(name)) {
        return Fail("message " + std::string(word) + ": '" + name +
                    "' is not a name (a capital letter, then letters and digits)");
      }
      if (reader.SkipBlanks() == 0 || reader.Peek() != '"')
        return Fail(NoTextAfter(word));
    }
    std::variant<std::string, Failure> text = reader.TakeQuotedText();
    if (auto* failure = std::get_if<Failure>(&text))
      return Fail(failure->what);
    if (auto failure = reader.ExpectLineEnd())
      return Fail(failure->what);

    const auto [entry, added] = catalog_.try_emplace(*number);
    if (!added) {
      return Fail("message " + std::string(word) + " is given twice (first at " +
                  entry->second.file + ":" + std::to_string(entry->second.line) + ")");
    }
    if (const CatalogEntry* other = EntryNamed(name)) {
      catalog_.erase(entry);
      return Fail("message " + std::string(word) + ": the name " + name +
                  " is given twice (first at " + other->file + ":" + std::to_string(other->line) +
                  ")");
    }
    entry->second = CatalogEntry{std::get<std::string>(std::move(text)), std::move(name), fileName_,
                                 lineNumber_};
    current_ = &entry->second;
    above_ = Above::kEntry;
  }

  static std::string NoTextAfter(std::string_view number) {
    return "message " + std::string(number) +
           ": blanks and a quoted text must follow the number or the name";
  }

  // The entry that already carries name, if any; an entry without a name matches none.
  const CatalogEntry* EntryNamed(const std::string& name) const {
    if (name.empty())
      return nullptr;
    for (const auto& [number, entry] : catalog_) {
      if (entry.name == name)
        return &entry;
    }
    return nullptr;
  }

  void ParseContinuation(LineReader& reader) {
    if (reader.Peek() != '"') {
      return Fail("stray line: neither an entry, a quoted continuation, a comment nor blank");
    }
    std::variant<std::string, Failure> text = reader.TakeQuotedText();
    if (auto* failure = std::get_if<Failure>(&text))
      return Fail(failure->what);
    if (auto failure = reader.ExpectLineEnd())
      return Fail(failure->what);
    if (above_ == Above::kNothing)
      return Fail("a continuation line without an entry above it");
    if (above_ == Above::kEntry)
      current_->text += std::get<std::string>(text);
  }

  void Fail(std::string what) {
    errors_.push_back(SourceError{fileName_, lineNumber_, std::move(what)});
  }

  const std::string& fileName_;
  MessageCatalog& catalog_;
  std::vector<SourceError>& errors_;
  Above above_ = Above::kNothing;
  CatalogEntry* current_ = nullptr;  // the entry, while above_ is kEntry
  int lineNumber_ = 0;
};

}  // namespace

void ParseMessageSource(std::string_view content, const std::string& fileName,
                        MessageCatalog& catalog, std::vector<SourceError>& errors) {
  SourceParser parser(fileName, catalog, errors);
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string_view::npos)
      end = content.size();
    parser.ParseLine(content.substr(start, end - start), ++lineNumber);
    start = end + 1;
  }
}

std::vector<std::string> UnnamedEntries(const MessageCatalog& catalog) {
  std::vector<std::string> errors;
  for (const auto& [number, entry] : catalog) {
    if (entry.name.empty()) {
      errors.push_back(entry.file + ":" + std::to_string(entry.line) + ": message " +
                       std::to_string(number) + " has no name, and the header names every entry");
    }
  }
  return errors;
}

std::string MessageNamesHeader(const MessageCatalog& catalog, std::string_view nameSpace,
                               std::string_view sources) {
  std::string header =
      "#pragma once\n"
      "// The message numbers by name. Written by quentaro-msgc from " +
      std::string(sources) + ";\n// change the names there, not here.\n\nnamespace " +
      std::string(nameSpace) + " {\n\n";
  for (const auto& [number, entry] : catalog) {
    header += "inline constexpr int k" + entry.name + " = " + std::to_string(number) + ";\n";
  }
  header += "\n}  // namespace " + std::string(nameSpace) + "\n";
  return header;
}

std::map<int, std::string> CatalogTexts(const MessageCatalog& catalog) {
  std::map<int, std::string> texts;
  for (const auto& [number, entry] : catalog)
    texts.emplace(number, entry.text);
  return texts;
}

}  // namespace quentaro::msgc
