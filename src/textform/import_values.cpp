// The import's values: where a value stands, an object's members, the checked readers of
// texts, numbers and hexadecimal bytes, and the kept values that replace derived ones.

#include <string>
#include <utility>

#include "textform/import_reader.h"
#include "frame/value_checks.h"
#include "textform/json_text.h"
#include "toolkit/platform/cp437.h"

namespace quentaro::textform::importing {

std::string Path::Pointer() const {
  if (parent == nullptr)
    return {};
  std::string pointer = parent->Pointer() + "/";
  if (index >= 0)
    return pointer + std::to_string(index);
  for (const char c : key) {
    if (c == '~') {
      pointer += "~0";
    } else if (c == '/') {
      pointer += "~1";
    } else {
      pointer += c;
    }
  }
  return pointer;
}

Members::Members(dom::object object, const Path& path, Problems& problems)
    : path_(path), problems_(problems) {
  for (const dom::key_value_pair field : object)
    members_.push_back({field.key, field.value, false});
}

Members::~Members() {
  for (const Member& member : members_) {
    if (!member.used)
      problems_.Add(path_.Member(member.key), msg::kJsonUnknownField);
  }
}

std::optional<dom::element> Members::Get(std::string_view name) {
  for (Member& member : members_) {
    if (member.key == name) {
      member.used = true;
      return member.value;
    }
  }
  return std::nullopt;
}

bool Importer::Object(dom::element value, const Path& path, dom::object& object) {
  if (value.get_object().get(object) == simdjson::SUCCESS)
    return true;
  problems_.Add(path, msg::kJsonWrongType, "an object");
  return false;
}

bool Importer::Array(dom::element value, const Path& path, dom::array& array) {
  if (value.get_array().get(array) == simdjson::SUCCESS)
    return true;
  problems_.Add(path, msg::kJsonWrongType, "an array");
  return false;
}

bool Importer::String(dom::element value, const Path& path, std::string_view& text) {
  if (value.get_string().get(text) == simdjson::SUCCESS)
    return true;
  problems_.Add(path, msg::kJsonWrongType, "a text");
  return false;
}

// A member that must be there.
std::optional<dom::element> Importer::Required(Members& members, std::string_view name) {
  auto value = members.Get(name);
  if (!value)
    problems_.Add(members.path().Member(name), msg::kJsonFieldMissing);
  return value;
}

// Hexadecimal bytes, exactly count of them (any number when count is -1).
bool Importer::HexValue(dom::element value, const Path& path, std::vector<Byte>& bytes, int count) {
  std::string_view text;
  if (!String(value, path, text))
    return false;
  const std::string digits(text);
  if (check_) {
    if (count == 2) {
      const int refusal = frame::CodePointRefusal(digits.c_str());
      if (refusal != -1) {
        problems_.Add(path, refusal);
        return false;
      }
    } else if (const int refusal = frame::HexDigitsRefusal(digits.c_str()); refusal != -1) {
      problems_.Add(path, refusal);
      return false;
    }
  }
  auto read = ReadHex(text);
  if (!read) {
    problems_.Add(path, msg::kOnlyHexDigits);
    return false;
  }
  if (count >= 0 && read->size() != static_cast<std::size_t>(count)) {
    problems_.Add(
        path,
        read->size() < static_cast<std::size_t>(count) ? msg::kTooFewCharacters : msg::kJsonTooLong,
        std::to_string(2 * count) + " hexadecimal digits");
    return false;
  }
  bytes = std::move(*read);
  return true;
}

bool Importer::HexMember(Members& members, std::string_view name, Byte* into, int count,
                         bool required) {
  const auto value = required ? Required(members, name) : members.Get(name);
  if (!value)
    return !required;
  std::vector<Byte> bytes;
  if (!HexValue(*value, members.path().Member(name), bytes, count))
    return false;
  std::copy(bytes.begin(), bytes.end(), into);
  return true;
}

bool Importer::NumberMember(Members& members, std::string_view name, int low, int high,
                            int& number) {
  const auto value = Required(members, name);
  if (!value)
    return false;
  const Path path = members.path().Member(name);
  int64_t read = 0;
  if (value->get_int64().get(read) != simdjson::SUCCESS) {
    problems_.Add(path, msg::kJsonWrongType, "a whole number");
    return false;
  }
  if (read < low || read > high) {
    problems_.Add(path, msg::kJsonValueNotOffered,
                  "from " + std::to_string(low) + " to " + std::to_string(high));
    return false;
  }
  number = static_cast<int>(read);
  return true;
}

// A text as code page 437 bytes, at most width of them.
bool Importer::TextValue(dom::element value, const Path& path, std::size_t width,
                         std::string& bytes) {
  std::string_view text;
  if (!String(value, path, text))
    return false;
  std::size_t bad = 0;
  if (!toolkit::Utf8ToCp437(text, bytes, &bad) || bytes.find('\0') != std::string::npos) {
    problems_.Add(path, msg::kJsonNotCodePage437, "at byte " + std::to_string(bad));
    return false;
  }
  if (bytes.size() > width) {
    problems_.Add(path, msg::kJsonTooLong, "at most " + std::to_string(width) + " characters");
    return false;
  }
  return true;
}

bool Importer::TextMember(Members& members, std::string_view name, std::size_t width,
                          std::string& bytes, bool required) {
  const auto value = required ? Required(members, name) : members.Get(name);
  if (!value)
    return !required;
  return TextValue(*value, members.path().Member(name), width, bytes);
}

Importer::Kept::Kept(Importer& importer, Members& owner)
    : importer_(importer), path_(owner.path().Member(f::kKept)) {
  if (const auto value = owner.Get(f::kKept)) {
    dom::object object;
    if (importer.Object(*value, path_, object)) {
      members_.emplace(object, path_, importer.problems_);
    }
  }
}

// Bytes of a field of count bytes; trailing zero bytes may be left out.
bool Importer::Kept::Bytes(std::string_view name, void* field, std::size_t count) {
  if (!members_)
    return true;
  const auto value = members_->Get(name);
  if (!value)
    return true;
  const Path path = path_.Member(name);
  std::string_view text;
  if (!importer_.String(*value, path, text))
    return false;
  const auto bytes = ReadHex(text);
  if (!bytes) {
    importer_.problems_.Add(path, msg::kOnlyHexDigits);
    return false;
  }
  if (bytes->size() > count) {
    importer_.problems_.Add(path, msg::kJsonKeptTooLong,
                            "at most " + std::to_string(count) + " bytes");
    return false;
  }
  auto* into = static_cast<Byte*>(field);
  std::fill(into, into + count, Byte{0});
  std::copy(bytes->begin(), bytes->end(), into);
  return true;
}

std::optional<dom::element> Importer::Kept::Structured(std::string_view name) {
  if (!members_)
    return std::nullopt;
  return members_->Get(name);
}

}  // namespace quentaro::textform::importing
