// The toolkit's own boxes: its errors and the messages it shows by itself.
#include "toolkit/core/error_box.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/core/help.h"
#include "toolkit/platform/key_names.h"
#include "toolkit/core/placement.h"
#include "toolkit/core/string_steps.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/core/toolkit_messages.h"
#include "toolkit/core/toolkit_state.h"

namespace quentaro::toolkit {

namespace {

using detail::State;

constexpr int kErrorScheme = 3;

std::vector<std::string> SplitLines(const char* text) {
  std::vector<std::string> lines(1);
  for (; *text != '\0'; ++text) {
    if (*text == '\n') {
      lines.emplace_back();
    } else if (*text != '\r') {
      lines.back().push_back(*text);
    }
  }
  return lines;
}

// A modal box with a heading (may be empty) and text lines; waits for one key.
void ShowBox(const std::string& heading, const std::vector<std::string>& textLines) {
  if (!State().running)
    return;
  int rows = 0;
  int cols = 0;
  GetScreenSize(rows, cols);
  const int maxText = std::max(1, cols - 4);
  // A line wider than the screen is wrapped, and the box grows in height to hold it.
  std::vector<std::string> lines;
  const auto append = [&lines, maxText](const std::string& line) {
    for (std::string& part : WrapText(line, maxText, &CharByteCount))
      lines.push_back(std::move(part));
  };
  if (!heading.empty())
    append(heading);
  const std::size_t headingLines = lines.size();
  for (const std::string& line : textLines)
    append(line);
  const int maxLines = std::max(1, PlacementRowCount() - 2);
  if (static_cast<int>(lines.size()) > maxLines)
    lines.resize(static_cast<std::size_t>(maxLines));
  int textWidth = 1;
  for (const std::string& line : lines)
    textWidth = std::max(textWidth, static_cast<int>(line.size()));
  const int height = static_cast<int>(lines.size()) + 2;
  const int width = textWidth + 4;
  int top = 0;
  int left = 0;
  if (!PlaceBox(height, width, 0, 0, top, left)) {
    Beep();
    return;
  }
  const int remembered = State().currentPortal;
  const int box = detail::OpenPortalInScheme(
      kErrorScheme, {.top = top, .left = left, .height = height, .width = width});
  if (box < 0) {
    Beep();
    return;
  }
  UsePortal(box);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool isHeading = i < headingLines;
    const int row = static_cast<int>(i);
    if (isHeading)
      PaintArea({.row = row, .col = 0, .rows = 1, .cols = width - 2}, kAttrHighlight);
    WriteText(row, 1, lines[i].c_str(), static_cast<int>(lines[i].size()));
  }
  int key = 0;
  ReadKey(key);
  if (State().running) {
    ClosePortal(box);
    UsePortal(remembered);
  }
}

// The name the operator knows a logical key by: that of the first key bound to it (the one the
// key-help line and the help name), or the help's name when nothing is bound.
std::string NameOfLogicalKey(int logicalKey) {
  const std::vector<PhysicalKey> bound = State().settings.keys.KeysOf(logicalKey);
  if (!bound.empty())
    return KeyName(bound.front());
  const char* name = KeyHelpName(logicalKey);
  return name != nullptr ? name : std::to_string(logicalKey);
}

}  // namespace

int ErrorTextMessage(int errorNumber) {
  const int k = errorNumber & 0x7FFF;
  const char* entry = State().errorFile.Text(k);
  if (*entry != '\0') {
    char* end = nullptr;
    errno = 0;
    const long named = std::strtol(entry, &end, 0);
    if (errno == 0 && end != entry && named >= 0 && named <= 0xFFFF) {
      return 0x8000 | static_cast<int>(named & 0x7FFF);
    }
  }
  return 0x8000 | k;
}

void ShowToolkitError(int errorNumber, std::optional<int> code) {
  if (errorNumber == kErrUnhandledKey && code)
    return ShowUnusedKey(*code);
  char number[32];
  if (code) {
    std::snprintf(number, sizeof number, " %04X (%d)", static_cast<unsigned>(errorNumber & 0xFFFF),
                  *code);
  } else {
    std::snprintf(number, sizeof number, " %04X", static_cast<unsigned>(errorNumber & 0xFFFF));
  }
  const std::string heading = std::string(ToolkitText(kMsgErrorHeading)) + number;
  const char* text = ToolkitText(ErrorTextMessage(errorNumber));
  // A message file that lacks the named text still says something.
  if (*text == '\0')
    text = ToolkitText(0x8000 | (errorNumber & 0x7FFF));
  ShowBox(heading, SplitLines(text));
}

void ShowUnusedKey(int logicalKey) {
  std::string heading = ToolkitText(kMsgUnusedKeyHeading);
  if (!heading.empty())
    heading += ' ';
  heading += NameOfLogicalKey(logicalKey);
  std::vector<std::string> lines = SplitLines(ToolkitText(ErrorTextMessage(kErrUnhandledKey)));
  lines.emplace_back();
  lines.emplace_back(ToolkitText(kMsgPressAnyKey));
  ShowBox(heading, lines);
}

void ShowToolkitMessage(int number) { ShowBox(std::string(), SplitLines(ToolkitText(number))); }

}  // namespace quentaro::toolkit
