#pragma once
// A screen held in memory with scripted keys: the backend of the tests.
//
// Tests queue input events, run a screen, and read the screen back as text and attributes at
// any point. When the script runs out, reading a key reports the end of input, as a closed
// terminal would.

#include <deque>
#include <string>
#include <vector>

#include "toolkit/display.h"

namespace quentaro::toolkit {

class MemoryDisplay final : public Display {
 public:
  MemoryDisplay(int rows = 25, int cols = 80);

  int rows() const override { return rows_; }
  int cols() const override { return cols_; }
  Cell cell(int row, int col) const override;
  void SetCell(int row, int col, Cell cell) override;
  void SetCursor(int row, int col, bool visible) override;
  void Refresh() override { ++refreshCount_; }
  void Beep() override { ++beepCount_; }
  InputEvent ReadInput(int timeoutMs) override;
  std::uint16_t DefineSequence(const char* bytes) override;

  // The script.
  void PushEvent(const InputEvent& event) { script_.push_back(event); }
  void PushKey(Key key, std::uint8_t modifiers = 0);
  void PushText(const std::string& characters);  // one character event per byte
  std::size_t pendingEvents() const { return script_.size(); }

  // What the screen shows: the bytes of one row, all rows joined by line feeds, and the
  // attribute bytes of one row.
  std::string RowBytes(int row) const;
  std::string ScreenBytes() const;
  std::vector<std::uint8_t> RowAttributes(int row) const;

  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  bool cursorVisible() const { return cursorVisible_; }
  int beepCount() const { return beepCount_; }
  int refreshCount() const { return refreshCount_; }
  const std::vector<std::string>& definedSequences() const { return sequences_; }

 private:
  bool Inside(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }

  int rows_;
  int cols_;
  std::vector<Cell> cells_;
  int cursorRow_ = 0;
  int cursorCol_ = 0;
  bool cursorVisible_ = false;
  int beepCount_ = 0;
  int refreshCount_ = 0;
  std::deque<InputEvent> script_;
  std::vector<std::string> sequences_;
};

}  // namespace quentaro::toolkit
