#include "toolkit/backends/memory_display.h"

namespace quentaro::toolkit {

MemoryDisplay::MemoryDisplay(int rows, int cols)
    : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols)) {}

Cell MemoryDisplay::cell(int row, int col) const {
  if (!Inside(row, col)) return Cell{};
  return cells_[static_cast<std::size_t>(row * cols_ + col)];
}

void MemoryDisplay::SetCell(int row, int col, Cell cell) {
  if (Inside(row, col)) cells_[static_cast<std::size_t>(row * cols_ + col)] = cell;
}

void MemoryDisplay::SetCursor(int row, int col, bool visible) {
  cursorRow_ = row;
  cursorCol_ = col;
  cursorVisible_ = visible;
}

InputEvent MemoryDisplay::ReadInput(int /*timeoutMs*/) {
  if (script_.empty()) return InputEvent{};  // kEnd
  InputEvent event = script_.front();
  script_.pop_front();
  return event;
}

std::uint16_t MemoryDisplay::DefineSequence(const char* bytes) {
  sequences_.emplace_back(bytes);
  return static_cast<std::uint16_t>(sequences_.size());
}

void MemoryDisplay::PushKey(Key key, std::uint8_t modifiers) {
  InputEvent event;
  event.kind = InputEvent::Kind::kKey;
  event.key = PhysicalKey{key, modifiers, 0};
  script_.push_back(event);
}

void MemoryDisplay::PushText(const std::string& characters) {
  for (const char ch : characters) {
    InputEvent event;
    event.kind = InputEvent::Kind::kCharacter;
    event.character = static_cast<std::uint8_t>(ch);
    script_.push_back(event);
  }
}

std::string MemoryDisplay::RowBytes(int row) const {
  std::string text;
  for (int col = 0; col < cols_; ++col) text.push_back(static_cast<char>(cell(row, col).ch));
  return text;
}

std::string MemoryDisplay::ScreenBytes() const {
  std::string text;
  for (int row = 0; row < rows_; ++row) {
    if (row > 0) text.push_back('\n');
    text += RowBytes(row);
  }
  return text;
}

std::vector<std::uint8_t> MemoryDisplay::RowAttributes(int row) const {
  std::vector<std::uint8_t> attributes;
  for (int col = 0; col < cols_; ++col) attributes.push_back(cell(row, col).attr);
  return attributes;
}

}  // namespace quentaro::toolkit
