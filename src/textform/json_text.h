#pragma once
// The pieces of the JSON form that export and import share: hexadecimal text, texts of code
// page 437 bytes, and an appending JSON writer.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/alert_model.h"

namespace quentaro::textform {

using store::Byte;

// "%02X" per byte.
void AppendHex(const Byte* bytes, std::size_t count, std::string& out);
std::string HexOf(const Byte* bytes, std::size_t count);

// Reads pairs of hexadecimal digits (either case); nothing when the text has an odd length or a
// character that is not a digit.
std::optional<std::vector<Byte>> ReadHex(std::string_view text);

// Appends a JSON string literal: the code page 437 bytes as the characters the screen shows.
void AppendCp437String(std::string_view bytes, std::string& out);
// Appends a JSON string literal of UTF-8 text (already Unicode).
void AppendJsonString(std::string_view utf8, std::string& out);

// Writes objects and arrays with two blanks of indent per level, one member or item a line.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // A member's name; the value follows through one of the calls below.
  void Key(std::string_view name);
  void String(std::string_view utf8);  // UTF-8 text
  void Cp437(std::string_view bytes);  // code page 437 bytes
  void Hex(const Byte* bytes, std::size_t count);
  void Number(long long value);
  // An array of scalars on one line: ["2200", "1234"].
  void InlineStrings(const std::vector<std::string>& utf8);

 private:
  void Open(char bracket);
  void Close(char bracket);
  void BeforeValue();
  void NewLine();

  std::string& out_;
  int depth_ = 0;
  bool first_ = true;      // no item yet at this level
  bool afterKey_ = false;  // a member name was written, its value comes next
};

}  // namespace quentaro::textform
