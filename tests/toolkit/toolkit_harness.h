#pragma once
// Running the toolkit in-process on a screen in memory, for the core's tests.
//
// ToolkitTest starts the toolkit on a MemoryDisplay (wrapped so that every screen shown while
// the toolkit waits for a key is kept), with fixture texts instead of a message file, help and
// error files written into a scratch directory, a fixed clock and an exit function that throws
// Exited, so a test survives the quit key and the end of its key script.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolkit/backends/memory_display.h"
#include "toolkit/toolkit.h"

namespace quentaro::toolkit::testing {

struct Exited {
  int code;
};

// A display that keeps a copy of the screen each time a key is read: what the operator saw.
class RecordingDisplay final : public Display {
 public:
  RecordingDisplay(int rows = 25, int cols = 80) : screen_(rows, cols) {}

  int rows() const override { return screen_.rows(); }
  int cols() const override { return screen_.cols(); }
  Cell cell(int row, int col) const override { return screen_.cell(row, col); }
  void SetCell(int row, int col, Cell cell) override { screen_.SetCell(row, col, cell); }
  void SetCursor(int row, int col, bool visible) override { screen_.SetCursor(row, col, visible); }
  void Refresh() override { screen_.Refresh(); }
  void Beep() override { screen_.Beep(); }
  InputEvent ReadInput(int timeoutMs) override;
  std::uint16_t DefineSequence(const char* bytes) override { return screen_.DefineSequence(bytes); }

  MemoryDisplay& screen() { return screen_; }
  const MemoryDisplay& screen() const { return screen_; }
  // The screens seen at each key read, as readable text.
  const std::vector<std::string>& seen() const { return seen_; }
  // Whether any screen seen contains text.
  bool Saw(const std::string& text) const;

 private:
  MemoryDisplay screen_;
  std::vector<std::string> seen_;
};

// The screen as text, one line per row, box bytes drawn as + - = | and arrows as ^ v.
std::string Readable(const MemoryDisplay& screen);
std::string ReadableRow(const MemoryDisplay& screen, int row);

// The fixture texts (program and toolkit messages). Tests may add or change texts.
std::map<int, std::string>& FixtureTexts();
const char* FixtureText(int number);

// A file in the layout of the message files, with the given numbered texts.
std::vector<unsigned char> NumberedFileBytes(const std::map<int, std::string>& texts);
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);

// A scratch directory for one test, removed afterwards.
std::string ScratchDirectory();

// Logical keys by name for scripts: "Esc", "Enter", "Down", "PgDn", "Ctrl PgDn", "F5", "Alt F10"
// (the default key of each code), and text typed character by character.
void PushKeys(MemoryDisplay& screen, const std::vector<std::string>& keys);
void PushLogicalKey(MemoryDisplay& screen, int logicalKey);

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the toolkit (SetUp does it with the defaults; a test may start it again).
  void Start(int rows = 25, int cols = 80);

  void Keys(const std::vector<std::string>& keys) { PushKeys(display_->screen(), keys); }
  void Type(const std::string& text) { display_->screen().PushText(text); }
  MemoryDisplay& screen() { return display_->screen(); }
  std::string Screen() { return Readable(display_->screen()); }
  std::string Row(int row) { return ReadableRow(display_->screen(), row); }

  std::unique_ptr<RecordingDisplay> display_;
  std::string scratch_;
  std::string helpFile_;
  std::string errorFile_;

 public:
  // The calls of the exit hook given to ToolkitInit.
  static int hookCalls_;
  static int lastHookCode_;
};

// Default help texts of the fixture help file.
std::map<int, std::string> FixtureHelpTexts();

}  // namespace quentaro::toolkit::testing
