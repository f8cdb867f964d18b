#include "textform/json_text.h"

#include "store/hex_text.h"
#include "toolkit/platform/cp437.h"

namespace quentaro::textform {

namespace {

// Two upper-case digits.
void AppendHexByte(Byte value, std::string& out) {
  char digits[3];
  store::FormatHexByte(value, digits);
  out.append(digits, 2);
}

void AppendEscaped(char32_t character, std::string& out) {
  switch (character) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    default:
      break;
  }
  if (character < 0x20) {
    out += "\\u00";
    AppendHexByte(static_cast<Byte>(character), out);
    return;
  }
  toolkit::AppendUtf8(character, out);
}

}  // namespace

void AppendHex(const Byte* bytes, std::size_t count, std::string& out) {
  for (std::size_t i = 0; i < count; ++i)
    AppendHexByte(bytes[i], out);
}

std::string HexOf(const Byte* bytes, std::size_t count) {
  std::string text;
  AppendHex(bytes, count, text);
  return text;
}

std::optional<std::vector<Byte>> ReadHex(std::string_view text) {
  if (text.size() % 2 != 0)
    return std::nullopt;
  std::vector<Byte> bytes(text.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int high = store::HexDigitValue(text[2 * i]);
    const int low = store::HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    bytes[i] = static_cast<Byte>(high * 16 + low);
  }
  return bytes;
}

void AppendCp437String(std::string_view bytes, std::string& out) {
  out += '"';
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    // Printable ASCII is its own picture: the common case goes without the table.
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
      out += byte;
    } else {
      AppendEscaped(toolkit::Cp437ToUnicode(b), out);
    }
  }
  out += '"';
}

void AppendJsonString(std::string_view utf8, std::string& out) {
  out += '"';
  for (const char byte : utf8) {
    const auto b = static_cast<unsigned char>(byte);
    if (b == '"' || b == '\\' || b < 0x20) {
      AppendEscaped(b, out);
    } else {
      out += byte;
    }
  }
  out += '"';
}

void JsonWriter::NewLine() {
  out_ += '\n';
  out_.append(static_cast<std::size_t>(2 * depth_), ' ');
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_)
    out_ += ',';
  if (depth_ > 0)
    NewLine();
  first_ = false;
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  out_ += bracket;
  ++depth_;
  first_ = true;
}

void JsonWriter::Close(char bracket) {
  --depth_;
  if (!first_)
    NewLine();
  out_ += bracket;
  first_ = false;
  if (depth_ == 0)
    out_ += '\n';
}

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  AppendJsonString(name, out_);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::String(std::string_view utf8) {
  BeforeValue();
  AppendJsonString(utf8, out_);
}

void JsonWriter::Cp437(std::string_view bytes) {
  BeforeValue();
  AppendCp437String(bytes, out_);
}

void JsonWriter::Hex(const Byte* bytes, std::size_t count) {
  BeforeValue();
  out_ += '"';
  AppendHex(bytes, count, out_);
  out_ += '"';
}

void JsonWriter::Number(long long value) {
  BeforeValue();
  out_ += std::to_string(value);
}

void JsonWriter::InlineStrings(const std::vector<std::string>& utf8) {
  BeforeValue();
  out_ += '[';
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (i != 0)
      out_ += ", ";
    AppendJsonString(utf8[i], out_);
  }
  out_ += ']';
}

}  // namespace quentaro::textform
