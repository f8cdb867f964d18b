#pragma once
// Running the toolkit in-process on a screen in memory, for the core's tests.
//
// ToolkitTest starts the toolkit on a MemoryDisplay that keeps every screen shown while the
// toolkit waits for a key, with fixture texts instead of a message file, help and
// error files written into a scratch directory, a fixed clock and an exit function that throws
// Exited, so a test survives the quit key and the end of its key script.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/memory_toolkit.h"
#include "toolkit/backends/memory_display.h"
#include "toolkit/toolkit.h"

namespace quentaro::toolkit::testing {

using test_support::Exited;

// The screen as text, one line per row, box bytes drawn as + - = | and arrows as ^ v.
std::string Readable(const ScreenImage& screen);
std::string ReadableRow(const ScreenImage& screen, int row);
inline std::string Readable(const MemoryDisplay& screen) { return Readable(screen.image()); }
inline std::string ReadableRow(const MemoryDisplay& screen, int row) {
  return ReadableRow(screen.image(), row);
}

// The screens a display kept at its key reads (KeepScreensAtKeyReads), as readable text, and
// whether any of them contains text.
std::vector<std::string> ReadableScreensSeen(const MemoryDisplay& screen);
bool AnySeenShows(const MemoryDisplay& screen, const std::string& text);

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

  void Keys(const std::vector<std::string>& keys) { PushKeys(*display_, keys); }
  void Type(const std::string& text) { display_->PushText(text); }
  MemoryDisplay& screen() { return *display_; }
  std::string Screen() { return Readable(*display_); }
  std::string Row(int row) { return ReadableRow(*display_, row); }
  // What the operator saw before each key, as readable text, and whether any of it shows text.
  std::vector<std::string> Seen() const { return ReadableScreensSeen(*display_); }
  bool Saw(const std::string& text) const { return AnySeenShows(*display_, text); }

  std::unique_ptr<MemoryDisplay> display_;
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
