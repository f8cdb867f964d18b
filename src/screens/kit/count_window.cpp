#include "screens/kit/count_window.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screens/kit/form_run.h"
#include "screens/kit/vocabulary.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens::kit {
namespace {

// The frame takes a column on either side, and a row above and below.
constexpr int kFrameCells = 2;
// A title takes its line and the rule under it.
constexpr int kTitleRows = 2;

int Longest(const std::vector<CountLine>& lines, auto length) {
  int longest = 0;
  for (const CountLine& line : lines)
    longest = std::max(longest, length(line));
  return longest;
}

int LabelLength(const CountLine& line) { return static_cast<int>(std::strlen(line.label)); }
int CountLength(const CountLine& line) { return static_cast<int>(line.count.size()); }

// The column of the counts: after the blank before the labels, the longest label and the gap.
int CountColumn(const CountWindowOptions& options) {
  return 1 + Longest(options.lines, LabelLength) + options.gap;
}

toolkit::PortalPlace PlaceOf(const CountWindowOptions& options) {
  const int width =
      CountColumn(options) + Longest(options.lines, CountLength) + options.margin + kFrameCells;
  const int height = static_cast<int>(options.lines.size()) + kFrameCells +
                     (options.title != nullptr ? kTitleRows : 0);
  return toolkit::FullBufferPlace(
      {.top = options.top, .left = options.left, .height = height, .width = width});
}

CountCommand CommandOfKey(int key, const CountWindowOptions& options) {
  const int action = FilterKeyAction(key, options.keyFilter);
  if (key == toolkit::kKeyEscape)
    return CountCommand::kLeave;
  if (action == frame::kFormActionInsert || (options.functionKeysAct && key == toolkit::kKeyF8))
    return CountCommand::kInsert;
  if (action == frame::kFormActionSelect || (options.functionKeysAct && key == toolkit::kKeyF6))
    return CountCommand::kEntries;
  return CountCommand::kNothing;
}

}  // namespace

CountWindow::CountWindow(const CountWindowOptions& options) : options_(options) {
  outer_.emplace();
  window_ = toolkit::OpenPortal(PlaceOf(options), {.title = options.title});
  if (window_ >= 0)
    Draw();
  if (window_ < 0 || options.outerCurrentWhileWaiting)
    outer_.reset();
}

CountWindow::~CountWindow() {
  if (window_ < 0)
    return;
  if (!outer_)
    outer_.emplace();
  toolkit::ClosePortal(window_);
}

void CountWindow::Draw() const {
  const toolkit::SavedItemListScope savedList;
  toolkit::UsePortal(window_);
  toolkit::ExplodePortal(static_cast<std::uint8_t>(Text(msg::kFillCharacter)[0]),
                         toolkit::kAttrNormal);
  const toolkit::ColourSchemeScope scheme(0);
  const int countColumn = CountColumn(options_);
  int row = 0;
  for (const CountLine& line : options_.lines) {
    toolkit::WriteText(row, 1, line.label, LabelLength(line));
    toolkit::WriteText(row, countColumn, line.count.c_str(), CountLength(line));
    ++row;
  }
  toolkit::RefreshPortal();
}

CountCommand CountWindow::ReadCommand() const {
  int key = 0;
  const int kind = toolkit::ReadKey(key);
  if (options_.closeInputErrorOnKey)
    frame::CloseInputError();
  if (kind < 0)
    return CountCommand::kLeave;
  // A typed character is no command, whatever its byte.
  if (kind == 0)
    return CountCommand::kNothing;
  return CommandOfKey(key, options_);
}

CountCommand RunCountWindow(const CountWindowOptions& options) {
  const CountWindow window(options);
  return window.ReadCommand();
}

}  // namespace quentaro::screens::kit
