// The help: texts of the help file with the bindings of the key table, and the help viewer.
#include "toolkit/core/help.h"

#include <algorithm>
#include <cstring>

#include "toolkit/platform/key_names.h"
#include "toolkit/platform/keyboard.h"
#include "toolkit/core/string_steps.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/core/toolkit_state.h"

namespace quentaro::toolkit {

namespace {

using detail::State;

constexpr const char* kHelpNames[kLogicalKeyCount] = {
    "Esc",     "Quit",     "F7",        "Backspace", "Ins",     "Del",     "F3",
    "Enter",   "F1",       "F5",        "Tab",       "F9",      "Up",      "Down",
    "Left",    "Right",    "CtrlPgUp",  "CtrlPgDn",  "Home",    "End",     "PgUp",
    "PgDn",    "CtrlLeft", "CtrlRight", "ShiftF1",   "F2",      "ShiftF3", "F4",
    "ShiftF5", "F6",       "ShiftF7",   "F8",        "ShiftF9", "F10"};

// The widest key column of the help; longer key lists put their text on the next line.
constexpr std::size_t kKeyColumnLimit = 28;

// The default key of a logical key, its alternatives in parentheses: "F1 (Alt-1)".
std::string BindingsOf(int logicalKey) {
  const std::vector<PhysicalKey> keys = State().settings.keys.KeysOf(logicalKey);
  if (keys.empty())
    return std::string();
  std::string names = KeyName(keys[0]);
  for (std::size_t i = 1; i < keys.size(); ++i) {
    names += (i == 1 ? " (" : ", ") + KeyName(keys[i]);
  }
  return keys.size() > 1 ? names + ")" : names;
}

struct HelpLine {
  std::string keys;  // empty for a plain line
  std::string text;
  bool keyLine = false;
};

HelpLine ParseLine(const std::string& line) {
  if (line.empty() || line[0] != '@')
    return HelpLine{{}, line, false};
  const std::size_t blank = line.find(' ');
  const std::string names =
      line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
  HelpLine parsed{{}, blank == std::string::npos ? std::string() : line.substr(blank + 1), true};
  std::size_t start = 0;
  while (start <= names.size()) {
    const std::size_t comma = std::min(names.find(',', start), names.size());
    const std::string name = names.substr(start, comma - start);
    const int logical = LogicalKeyOfHelpName(name);
    const std::string shown = logical >= 0 ? BindingsOf(logical) : name;
    if (!shown.empty())
      parsed.keys += (parsed.keys.empty() ? "" : ", ") + shown;
    start = comma + 1;
  }
  return parsed;
}

std::vector<HelpLine> ParseText(const char* text) {
  std::vector<HelpLine> lines;
  std::string line;
  for (const char* p = text;; ++p) {
    if (*p == '\n' || *p == '\0') {
      lines.push_back(ParseLine(line));
      line.clear();
      if (*p == '\0')
        break;
    } else if (*p != '\r') {
      line.push_back(*p);
    }
  }
  while (!lines.empty() && !lines.back().keyLine && lines.back().text.empty())
    lines.pop_back();
  return lines;
}

// Every logical key with its bindings: the help when there is no help file.
std::vector<HelpLine> AllBindings() {
  std::vector<HelpLine> lines;
  for (int key = 0; key < kLogicalKeyCount; ++key) {
    lines.push_back(HelpLine{BindingsOf(key), kHelpNames[key], true});
  }
  return lines;
}

// The blanks a line starts with: its continuation lines start with as many.
std::size_t LeadingBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? 0 : first;
}

// Appends text wrapped to width (0: as it is), each continuation line after indent blanks.
void AppendWrapped(const std::string& firstPrefix, const std::string& text, std::size_t indent,
                   int width, std::vector<std::string>& shown) {
  if (width <= 0) {
    shown.push_back(firstPrefix + text);
    return;
  }
  const int room = std::max(1, width - static_cast<int>(std::max(firstPrefix.size(), indent)));
  const std::vector<std::string> pieces = WrapText(text, room, &CharByteCount);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    shown.push_back((i == 0 ? firstPrefix : std::string(indent, ' ')) + pieces[i]);
  }
}

// The help's lines: each key line as its keys, a column of blanks and its text; with a width,
// every line is wrapped to it, its continuation lines starting under its text.
std::vector<std::string> Layout(const std::vector<HelpLine>& lines, int width) {
  std::size_t column = 0;
  for (const HelpLine& line : lines) {
    if (line.keyLine && line.keys.size() <= kKeyColumnLimit)
      column = std::max(column, line.keys.size());
  }
  // The texts keep at least half the width beside the key column.
  if (width > 0 && static_cast<int>(column) + 2 > width / 2)
    column = 0;
  const std::size_t textCol = column + 2;
  std::vector<std::string> shown;
  for (const HelpLine& line : lines) {
    if (!line.keyLine) {
      const std::size_t indent = LeadingBlanks(line.text);
      AppendWrapped(line.text.substr(0, indent), line.text.substr(indent), indent, width, shown);
    } else if (line.keys.size() <= column) {
      AppendWrapped(line.keys + std::string(textCol - line.keys.size(), ' '), line.text, textCol,
                    width, shown);
    } else {
      AppendWrapped(std::string(), line.keys, 0, width, shown);
      AppendWrapped(std::string(textCol, ' '), line.text, textCol, width, shown);
    }
  }
  return shown;
}

void DrawHelp(const std::vector<std::string>& lines, int first, int rows, int width) {
  for (int row = 0; row < rows; ++row) {
    FillArea({.row = row, .col = 0, .rows = 1, .cols = width}, ' ', kAttrNormal);
    const auto index = static_cast<std::size_t>(first + row);
    if (index < lines.size()) {
      WriteText(row, 1, lines[index].c_str(), static_cast<int>(lines[index].size()));
    }
  }
}

// Scrolls the help until Escape, Enter or the help key closes it.
void RunHelpViewer(const std::vector<std::string>& lines, int rows, int width) {
  const int last = std::max(0, static_cast<int>(lines.size()) - rows);
  int first = 0;
  for (;;) {
    DrawHelp(lines, first, rows, width);
    int key = 0;
    const int result = ReadKey(key);
    if (result < 0)
      return;
    if (result == 0)
      continue;
    switch (key) {
      case kKeyEscape:
      case kKeyEnter:
      case kKeyHelp:
        return;
      case kKeyUp:
        first = std::max(0, first - 1);
        break;
      case kKeyDown:
        first = std::min(last, first + 1);
        break;
      case kKeyPgUp:
        first = std::max(0, first - (rows - 1));
        break;
      case kKeyPgDn:
        first = std::min(last, first + (rows - 1));
        break;
      case kKeyHome:
      case kKeyCtrlPgUp:
        first = 0;
        break;
      case kKeyEnd:
      case kKeyCtrlPgDn:
        first = last;
        break;
      default:
        break;
    }
  }
}

}  // namespace

int SetHelpContext(int context) {
  const int previous = State().helpContext;
  State().helpContext = context;
  return previous;
}

int CurrentHelpContext() { return State().helpContext; }

const char* KeyHelpName(int logicalKey) {
  return logicalKey >= 0 && logicalKey < kLogicalKeyCount ? kHelpNames[logicalKey] : nullptr;
}

int LogicalKeyOfHelpName(const std::string& name) {
  for (int key = 0; key < kLogicalKeyCount; ++key) {
    if (name == kHelpNames[key])
      return key;
  }
  return -1;
}

std::vector<std::string> HelpLines(int context, int width) {
  const NumberedTextFile& file = State().helpFile;
  std::vector<HelpLine> lines;
  if (!file.loaded()) {
    lines.push_back(HelpLine{{}, ToolkitText(kMsgHelpMissing), false});
    lines.push_back(HelpLine{});
    const std::vector<HelpLine> all = AllBindings();
    lines.insert(lines.end(), all.begin(), all.end());
    return Layout(lines, width);
  }
  if (context > 0) {
    lines = ParseText(file.Text(context));
    if (lines.empty())
      lines.push_back(HelpLine{{}, ToolkitText(kMsgNoHelpHere), false});
  }
  const std::vector<HelpLine> general = ParseText(file.Text(kHelpGeneral));
  if (!lines.empty() && !general.empty())
    lines.push_back(HelpLine{});
  lines.insert(lines.end(), general.begin(), general.end());
  return Layout(lines, width);
}

void ShowHelp() {
  detail::ToolkitState& state = State();
  if (!state.running || state.showingHelp)
    return;
  const char* title = ToolkitText(kMsgHelpTitle);
  int rows = 0;
  int cols = 0;
  GetScreenSize(rows, cols);
  // The lines are written from the window's second inner column and keep one blank before its
  // right frame.
  const std::vector<std::string> lines = HelpLines(state.helpContext, std::max(1, cols - 4));
  std::size_t longest = std::strlen(title);
  for (const std::string& line : lines)
    longest = std::max(longest, line.size());
  const int width = std::min(static_cast<int>(longest) + 4, cols);
  const int frameRows = *title != '\0' ? 4 : 2;
  const int height = std::min(static_cast<int>(lines.size()) + frameRows, PlacementRowCount());
  int top = 0;
  int left = 0;
  if (!PlaceBox(height, width, 0, 0, top, left)) {
    Beep();
    return;
  }
  const int remembered = GetCurrentPortal();
  const int box =
      OpenPortal({.top = top, .left = left, .height = height, .width = width}, {.title = title});
  if (box < 0) {
    Beep();
    SelectPortal(remembered);
    return;
  }
  UsePortal(box);
  state.showingHelp = true;
  RunHelpViewer(lines, FindPortal(box)->innerHeight, FindPortal(box)->innerWidth);
  state.showingHelp = false;
  if (!state.running)
    return;
  ClosePortal(box);
  SelectPortal(remembered);
  if (remembered < 0)
    UsePortal(-1);
}

}  // namespace quentaro::toolkit
