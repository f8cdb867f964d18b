// File-name checks and extensions.
#include "frame/file_names.h"

#include <algorithm>
#include <cstring>

#include "messages/message_files.h"
#include "messages/program_messages.h"
#include "toolkit/core/string_steps.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::frame {

namespace {

constexpr int kExtensionBytes = 5;

// At most four bytes of the report's extension are taken.
constexpr int kReportExtensionBytes = 4;

bool IsSlash(char ch) { return ch == '\\' || ch == '/'; }
bool IsDotOrSlash(char ch) { return ch == '.' || IsSlash(ch); }

// The start of the last character of name[0, end) that is one of the wanted bytes, or nothing.
// Walks back character by character, so only whole one-byte characters count.
template <class Wanted>
std::optional<std::size_t> FindLastChar(const std::string& name, std::size_t end, Wanted wanted) {
  const char* start = name.c_str();
  const char* p = start + end;
  while (p != start) {
    p = toolkit::PrevChar(start, p);
    if (toolkit::CharByteCount(static_cast<unsigned char>(*p)) == 1 && wanted(*p)) {
      return static_cast<std::size_t>(p - start);
    }
  }
  return std::nullopt;
}

// Whether the name holds a one-byte "\" or "/" character anywhere.
bool HoldsSlash(const std::string& name) {
  return FindLastChar(name, name.size(), IsSlash).has_value();
}

// The position of the "." that begins the extension of the name's last path component (a slash
// of either kind ends the component, as in the name rules), or the end of the name when that
// component has none.
std::size_t LastComponentDot(const std::string& fileName) {
  const std::optional<std::size_t> found = FindLastChar(fileName, fileName.size(), IsDotOrSlash);
  if (!found || IsSlash(fileName[*found]))
    return fileName.size();
  return *found;
}

}  // namespace

std::string ExtensionText(int msg, int maxBytes) {
  char text[kExtensionBytes + 1] = {};
  toolkit::CopyChars(text, toolkit::ToolkitText(msg), std::min(maxBytes, kExtensionBytes));
  return text;
}

std::optional<std::size_t> FindExtensionPosition(const std::string& name) {
  if (!name.empty() && name[0] == '.' && !HoldsSlash(name))
    return std::nullopt;
  const std::optional<std::size_t> found = FindLastChar(name, name.size(), IsDotOrSlash);
  // A name without a last component would make a hidden file of the bare extension.
  if (name.empty() || (found && *found + 1 == name.size() && IsSlash(name[*found])))
    return std::nullopt;
  if (!found || IsSlash(name[*found]))
    return name.size();
  if (*found == 0)
    return std::nullopt;
  const char* start = name.c_str();
  const char* before = toolkit::PrevChar(start, start + *found);
  const bool oneByte = toolkit::CharByteCount(static_cast<unsigned char>(*before)) == 1;
  if (oneByte && IsDotOrSlash(*before))
    return std::nullopt;
  return *found;
}

bool ExtensionEquals(const std::string& name, std::size_t position, int msg) {
  if (position > name.size())
    return false;
  return toolkit::CompareText(name.c_str() + position, toolkit::ToolkitText(msg)) == 0;
}

std::string WithExtension(const std::string& name, std::size_t position, int msg) {
  return name.substr(0, position) + ExtensionText(msg);
}

std::optional<std::string> ScreenFileName(const std::string& name) {
  const std::optional<std::size_t> extension = FindExtensionPosition(name);
  if (!extension || ExtensionEquals(name, *extension, msg::kBackupExtension))
    return std::nullopt;
  return WithExtension(name, *extension, msg::kDefinitionExtension);
}

std::string WithLastExtensionReplaced(const std::string& name, int msg) {
  return WithExtension(name, LastComponentDot(name), msg);
}

std::vector<std::string> FamilyNames(const std::string& name) {
  return {WithLastExtensionReplaced(name, msg::kDefinitionExtension),
          WithLastExtensionReplaced(name, msg::kBackupExtension),
          WithLastExtensionReplaced(name, msg::kOlderBackupExtension)};
}

std::string ReportFileName(const std::string& fileName) {
  std::string name = fileName.substr(0, LastComponentDot(fileName));
  char extension[kReportExtensionBytes + 1] = {};
  toolkit::CopyChars(extension, messages::GetMessage(msg::kReportExtension), kReportExtensionBytes);
  name += extension;
  return name;
}

}  // namespace quentaro::frame
