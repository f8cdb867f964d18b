// The common windows, the error box and the confirmation.
#include "frame/common_screen.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "messages/program_messages.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/core/scopes.h"

namespace quentaro::frame {

int screenRows = 0;
int screenCols = 0;
int menuRow = 0;
int menuCol = 0;

namespace {

using toolkit::kAttrFrame;
using toolkit::kAttrHighlight;
using toolkit::kAttrMarked;

constexpr int kNormalScheme = 0;
constexpr int kErrorScheme = 3;

// Header line layout.
constexpr int kHeaderTop = 3;
constexpr int kHeaderRows = 4;
constexpr int kContextTitleCol = 45;
constexpr int kContextTitleWidth = 30;
constexpr int kHeaderTextCol = 1;

// Error box layout.
constexpr int kErrorBoxTop = 10;
constexpr int kErrorBoxRows = 7;

// Input-error box: the two rows between the title line and the header line.
constexpr int kInputErrorMaxWidth = 78;
constexpr int kInputErrorRows = 2;

// The common windows' portals, -1 while closed.
int headerLine = -1;
int keyHelpLine = -1;
int messageBox = -1;
int messageBoxWidth = 0;  // w: the box is w + 2 columns wide
int keyHelpFlags = 0;     // what the key-help line shows, drawn again at a new screen size

int Length(const char* text) { return text != nullptr ? static_cast<int>(std::strlen(text)) : 0; }

std::uint8_t FillCharacter() {
  const char* fill = Text(msg::kFillCharacter);
  return fill[0] != '\0' ? static_cast<std::uint8_t>(fill[0]) : std::uint8_t{' '};
}

// Blanks an area of the current portal the way every common window does.
void Blank(int row, int col, int rows, int cols) {
  toolkit::FillArea({.row = row, .col = col, .rows = rows, .cols = cols}, FillCharacter(),
                    kAttrHighlight);
}

// At most limit bytes of text, never half a double-byte character.
std::string Cut(const char* text, int limit) {
  if (text == nullptr || limit <= 0)
    return {};
  std::string cut(static_cast<std::size_t>(limit) + 1, '\0');
  toolkit::CopyChars(cut.data(), text, limit);
  cut.resize(std::strlen(cut.c_str()));
  return cut;
}

void Write(int row, int col, const std::string& text) {
  toolkit::WriteText(row, col, text.c_str(), static_cast<int>(text.size()));
}

bool OpenHeaderLine() {
  if (headerLine >= 0)
    return true;
  const int handle = toolkit::OpenPortal(
      toolkit::FullBufferPlace(
          {.top = kHeaderTop, .left = 0, .height = kHeaderRows, .width = screenCols}),
      {.saveUnder = false, .border = toolkit::kSingleFrame});
  headerLine = handle >= 0 ? handle : -1;
  toolkit::SetPortalFollowsScreen(headerLine);
  return headerLine >= 0;
}

// Runs draw inside the header line (opened when needed) and shows the result.
template <class Draw>
void DrawInHeaderLine(Draw draw) {
  if (!toolkit::ToolkitRunning())
    return;
  const toolkit::ScreenStateScope scope(kNormalScheme);
  if (!OpenHeaderLine())
    return;
  toolkit::UsePortal(headerLine);
  draw();
  toolkit::RefreshPortal();
}

void CloseWindow(int& handle) {
  if (handle >= 0)
    toolkit::ClosePortal(handle);
  handle = -1;
}

void CloseMessageBox() {
  CloseWindow(messageBox);
  toolkit::ReservePlacementTopRows(0);
}

bool OpenMessageBox(int width) {
  if (messageBox >= 0 && width <= messageBoxWidth)
    return true;
  // A longer text than the open box holds: the box is opened again, wider.
  CloseMessageBox();
  const int handle = toolkit::OpenPortal(toolkit::FullBufferPlace({.top = toolkit::TitleLineRows(),
                                                                   .left = 0,
                                                                   .height = kInputErrorRows,
                                                                   .width = width + 2}),
                                         {.border = toolkit::kNoFrame});
  if (handle < 0)
    return false;
  messageBox = handle;
  messageBoxWidth = width;
  toolkit::ReservePlacementTopRows(kInputErrorRows);
  return true;
}

void ComputeGeometry() {
  toolkit::GetScreenSize(screenRows, screenCols);
  menuRow = screenRows / 2 + 3;
  menuCol = screenCols / 2;
}

// The terminal took another size: the frame follows at once (the header line as wide as the
// screen, the key-help line at its bottom; the input-error box stays under the title line), and
// every screen opened from here on is laid out on the new size.
void FollowScreenSize() {
  ComputeGeometry();
  if (headerLine >= 0)
    toolkit::MovePortal(headerLine, kHeaderTop, 0, kHeaderRows, screenCols);
  if (keyHelpLine >= 0) {
    toolkit::MovePortal(keyHelpLine, screenRows - 1, 0, 1, screenCols);
    ShowKeyHelp(keyHelpFlags);
  }
}

}  // namespace

const char* Text(int msg) { return toolkit::ToolkitText(msg); }

int TextLength(int msg) { return Length(Text(msg)); }

void StartCommonScreen() {
  ComputeGeometry();
  toolkit::SetResizeHandler(&FollowScreenSize);
  keyHelpFlags = 0;
  headerLine = -1;
  keyHelpLine = -1;
  messageBox = -1;
  messageBoxWidth = 0;
}

void CloseCommonWindows() {
  CloseWindow(keyHelpLine);
  CloseWindow(headerLine);
  CloseMessageBox();
}

void ShowFileLine(const char* text) {
  DrawInHeaderLine([text] {
    const int label = TextLength(msg::kFileLabel);
    Blank(0, 0, 2, screenCols - 2);
    Write(0, 1, Text(msg::kFileLabel));
    Blank(0, label + 2, 1, screenCols - 2 - (label + 2));
    Write(0, label + 2, text != nullptr ? text : "");
  });
}

std::string DefinitionLineText(const char* name1, const char* name2) {
  const auto named = [](int labelMsg, const char* name) {
    return std::string(Text(labelMsg)) + ": " + (name != nullptr ? name : "");
  };
  return named(msg::kName1Label, name1) + "  " + named(msg::kName2Label, name2);
}

void ShowDefinitionLine(const store::AlertEntry& entry) {
  DrawInHeaderLine([&entry] {
    // The names are whole texts even when an entry's buffers are full.
    const std::string name1 = Cut(entry.name1.data(), static_cast<int>(entry.name1.size()) - 1);
    const std::string name2 = Cut(entry.name2.data(), static_cast<int>(entry.name2.size()) - 1);
    const int room = screenCols - 2 - kHeaderTextCol - 1;
    Blank(1, kHeaderTextCol, 1, room);
    Write(1, kHeaderTextCol, Cut(DefinitionLineText(name1.c_str(), name2.c_str()).c_str(), room));
  });
}

void ClearDefinitionLine() {
  DrawInHeaderLine([] { Blank(1, kHeaderTextCol, 1, screenCols - 2 - kHeaderTextCol - 1); });
}

void ShowContextTitle(int msg) {
  DrawInHeaderLine([msg] {
    Blank(0, kContextTitleCol, 1, kContextTitleWidth);
    Write(0, kContextTitleCol, Cut(Text(msg), kContextTitleWidth));
  });
}

void ClearContextTitle() {
  DrawInHeaderLine([] { Blank(0, kContextTitleCol, 1, kContextTitleWidth); });
}

void ShowKeyHelp(int flags) {
  struct Entry {
    int flag;
    int msg;
  };
  static constexpr Entry kEntries[] = {
      {kKeyHelpEscape, msg::kKeyEscapeBack},
      {kKeyHelpEnter, msg::kKeyEnterOk},
      {kKeyHelpInsert, msg::kKeyInsertAdd},
      {kKeyHelpDelete, msg::kKeyDeleteErase},
      {kKeyHelpPrevious, msg::kKeyPageUpPrevious},
      {kKeyHelpNext, msg::kKeyPageDownNext},
      {kKeyHelpTop, msg::kKeyPageUpTop},
      {kKeyHelpBottom, msg::kKeyPageDownEnd},
      {kKeyHelpF1, msg::kKeyHelp},
      {kKeyHelpArrows, msg::kKeyArrows},
      {kKeyHelpF10, msg::kKeyDeleteDefinition},
      {kKeyHelpF10Report, msg::kKeyReportWithDescriptions},
      {kKeyHelpF10Keep, msg::kKeyKeepText},
      {kKeyHelpF3Find, msg::kKeyFind},
      {kKeyHelpF4Copy, msg::kKeyCopy},
  };
  if (!toolkit::ToolkitRunning())
    return;
  const toolkit::ScreenStateScope scope(kNormalScheme);
  if (keyHelpLine < 0) {
    const int handle = toolkit::OpenPortal(
        toolkit::FullBufferPlace(
            {.top = screenRows - 1, .left = 0, .height = 1, .width = screenCols}),
        {.border = toolkit::kNoFrame});
    if (handle < 0)
      return;
    keyHelpLine = handle;
    toolkit::SetPortalFollowsScreen(keyHelpLine);
  }
  keyHelpFlags = flags;
  toolkit::UsePortal(keyHelpLine);
  Blank(0, 0, 1, screenCols);
  Write(0, 1, Text(msg::kKeysLabel));
  int position = TextLength(msg::kKeysLabel) + 3;
  for (const Entry& entry : kEntries) {
    if ((flags & entry.flag) == 0)
      continue;
    Write(0, position, Text(entry.msg));
    position += TextLength(entry.msg) + 1;
  }
  toolkit::RefreshPortal();
}

int CurrentKeyHelp() { return keyHelpFlags; }

void ShowErrorBox(const char* text, const char* title) {
  if (!toolkit::ToolkitRunning())
    return;
  const char* pressAnyKey = Text(msg::kPressAnyKey);
  const int keyLine = Length(pressAnyKey);
  // A text wider than the screen is wrapped, and the box grows in height to hold it.
  std::vector<std::string> lines = toolkit::WrapText(
      text != nullptr ? text : "", std::max(1, screenCols - 4), &toolkit::CharByteCount);
  // Between the title line (and an input-error box under it) and the key-help line.
  const int firstRow = toolkit::PlacementFirstRow();
  const int maxLines = std::max(1, screenRows - 1 - firstRow - (kErrorBoxRows - 1));
  if (static_cast<int>(lines.size()) > maxLines)
    lines.resize(static_cast<std::size_t>(maxLines));
  int longest = keyLine;
  for (const std::string& line : lines)
    longest = std::max(longest, static_cast<int>(line.size()));
  const int width = std::min(longest + 4, screenCols);
  const int height = kErrorBoxRows - 1 + static_cast<int>(lines.size());
  // Row 10 unless a tall box would reach the key-help line.
  const int top = std::max(firstRow, std::min(kErrorBoxTop, screenRows - 1 - height));
  const int left = std::max(0, menuCol - width / 2);
  const toolkit::ScreenStateScope scope(kErrorScheme);
  const int box = toolkit::OpenPortal(
      toolkit::FullBufferPlace({.top = top, .left = left, .height = height, .width = width}),
      {.title = title != nullptr ? title : "",
       .titleAttr = kAttrMarked,
       .borderAttr = kAttrHighlight});
  if (box < 0)
    return;
  toolkit::UsePortal(box);
  const int keyRow = static_cast<int>(lines.size()) + 1;
  Blank(0, 0, keyRow + 1, width - 2);
  for (std::size_t i = 0; i < lines.size(); ++i)
    Write(static_cast<int>(i), 1, lines[i]);
  Write(keyRow, std::max(0, width / 2 - keyLine / 2 - 1), pressAnyKey);
  toolkit::RefreshPortal();
  int key = 0;
  toolkit::ReadKey(key);
  toolkit::ClosePortal(box);
}

void ShowErrorBox(int textMsg, int titleMsg) { ShowErrorBox(Text(textMsg), Text(titleMsg)); }

int ConfirmPrompt(int titleMsg) {
  if (!toolkit::ToolkitRunning())
    return 0;
  ShowKeyHelp(kKeyHelpMenus);
  const toolkit::ScreenStateScope scope(kNormalScheme);
  if (!scope.listSaved()) {
    toolkit::ShowToolkitError(toolkit::kErrItemListStack);
    return 0;
  }
  toolkit::BeginItemList();
  toolkit::AppendMenuItem(msg::kNo, 0);
  toolkit::AppendMenuItem(msg::kYes, 1);
  const int answer = toolkit::RunMenu(titleMsg, menuRow, menuCol, toolkit::CurrentItemList().head);
  toolkit::FreeItemList();
  return answer == 1 ? 1 : 0;
}

void ShowInputError(const char* line1, const char* line2) {
  if (!toolkit::ToolkitRunning())
    return;
  // Two rows between the title line and the header line: the heading with the subject, and
  // under them what is wrong.
  std::string first = Text(msg::kInputErrorHeading);
  if (line1 != nullptr && *line1 != '\0')
    first += std::string(": ") + line1;
  int width = std::max(Length(first.c_str()), std::min(Length(line2), kInputErrorMaxWidth));
  width = std::min(width, kInputErrorMaxWidth);
  const toolkit::ScreenStateScope scope(kErrorScheme);
  if (!OpenMessageBox(width))
    return;
  toolkit::UsePortal(messageBox);
  Blank(0, 0, kInputErrorRows, messageBoxWidth + 2);
  Write(0, 1, Cut(first.c_str(), messageBoxWidth));
  Write(1, 1, Cut(line2, messageBoxWidth));
  toolkit::RefreshPortal();
}

void CloseInputError() { CloseMessageBox(); }

bool InputErrorShown() { return messageBox >= 0; }

}  // namespace quentaro::frame
