#pragma once
// A screen held in memory with scripted keys: the backend of the tests.
//
// Tests queue input events (or load a script), run a screen, and read the screen back as text and
// attributes at any point. When the script runs out, reading a key reports the end of input, as a
// closed terminal would.
//
// The script language, one step a line (a line starting with "#" is a comment, blank lines are
// ignored):
//
//   keys F10 Enter M-F10 C-PgUp "\e[24;5~"   command keys by name (key_names.h), or a raw byte
//                                            sequence in quotes (\e \xHH \\ \"), which arrives as
//                                            the key DefineSequence taught, or not at all
//   text abc é                               the rest of the line after "text " typed character by
//                                            character (UTF-8; a character without a code page
//                                            437 byte is refused with a beep, as on a terminal)
//   screen                                   dump the screen as the last Refresh left it
//   attributes                               dump the attributes of that screen as a grid
//   resize                                   a resize event
//   timeout                                  a wait that ran out (the title line's clock)
//   end                                      the keyboard is gone (what follows never runs)
//
// The dumps happen when the program asks for the next key after the steps before them, so a
// dump shows the screen those keys left. A screen dump is a header line
// "--- screen N: cursor ROW,COL shown|hidden, B beeps" followed by the screen's rows as UTF-8
// through the code page 437 table, trailing blanks cut; an attribute dump is a header line
// "--- attributes N: a=1F b=30 ..." (a letter for each attribute byte on the screen, in the order
// of the bytes) followed by one letter a cell. When the display ends, "--- end" follows, with
// "(K steps not run)" when the program stopped reading before the script's end.

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/platform/display.h"

namespace quentaro::toolkit {

// A copy of a screen's cells: what the memory screen holds, or held at one moment. Cells
// outside the image read as a blank and are ignored on writing.
class ScreenImage {
 public:
  explicit ScreenImage(int rows = 0, int cols = 0);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  Cell cell(int row, int col) const;
  void SetCell(int row, int col, Cell cell);

  // The code page 437 bytes of one row, all rows joined by line feeds, and the attribute bytes
  // of one row.
  std::string RowBytes(int row) const;
  std::string ScreenBytes() const;
  std::vector<std::uint8_t> RowAttributes(int row) const;
  // The same as UTF-8 text through the code page 437 table; ScreenText cuts trailing blanks of
  // every row (byte 0 shows as a blank too), RowText keeps the full width.
  std::string RowText(int row) const;
  std::string ScreenText() const;
  // The attributes as a grid of letters, with legend "a=1F b=30" (see the dumps above).
  std::string AttributeGrid(std::string& legend) const;

 private:
  bool Inside(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }
  std::size_t Index(int row, int col) const { return static_cast<std::size_t>(row * cols_ + col); }

  int rows_;
  int cols_;
  std::vector<Cell> cells_;
};

class MemoryDisplay final : public Display {
 public:
  MemoryDisplay(int rows = 25, int cols = 80);
  ~MemoryDisplay() override;
  MemoryDisplay(const MemoryDisplay&) = delete;
  MemoryDisplay& operator=(const MemoryDisplay&) = delete;

  int rows() const override { return image_.rows(); }
  int cols() const override { return image_.cols(); }
  Cell cell(int row, int col) const override { return image_.cell(row, col); }
  void SetCell(int row, int col, Cell cell) override { image_.SetCell(row, col, cell); }
  void SetCursor(int row, int col, bool visible) override;
  void Refresh() override;
  void Beep() override { ++beepCount_; }
  InputEvent ReadInput(int timeoutMs) override;
  std::uint16_t DefineSequence(const char* bytes) override;

  // The script, built step by step.
  void PushEvent(const InputEvent& event);
  void PushKey(Key key, std::uint8_t modifiers = 0);
  void PushText(const std::string& characters);  // one character event per byte (code page 437)
  // The window resized to rows x cols: read as a kResize event. At least the minimum size, the
  // screen takes that size; smaller, it keeps its size and asks for the minimum (asked()), and
  // the keys that follow are dropped until a resize large enough.
  void PushResize(int rows, int cols);
  std::size_t pendingEvents() const;  // input steps not yet read

  // Appends the steps of a script (language above). Returns false with problem
  // "name:line: what" and nothing appended when a line is not understood.
  bool LoadScript(const std::string& text, const std::string& name, std::string& problem);
  // Where the dumps go besides dumps(): an open file (the display closes it), or null.
  void SetDumpFile(std::FILE* file);
  // Every dump so far, as written to the dump file.
  const std::string& dumps() const { return dumps_; }

  // What the screen holds now: the image the toolkit drew, refreshed or not (ScreenImage tells
  // what each of the views gives).
  const ScreenImage& image() const { return image_; }
  std::string RowBytes(int row) const { return image_.RowBytes(row); }
  std::string ScreenBytes() const { return image_.ScreenBytes(); }
  std::vector<std::uint8_t> RowAttributes(int row) const { return image_.RowAttributes(row); }
  std::string RowText(int row) const { return image_.RowText(row); }
  std::string ScreenText() const { return image_.ScreenText(); }

  // What the last Refresh brought to the screen, as a terminal would show it.
  std::string ShownScreenText() const;
  // The attributes of that screen as a grid of letters, with legend "a=1F b=30" (see above).
  std::string ShownAttributeGrid(std::string& legend) const;

  // Looking back at what the operator saw, for tests. Both are off until switched on, so a long
  // scripted run keeps nothing. Key reads: each ReadInput made while an input step of the script
  // is still to come keeps a copy of the image, the screen the operator saw before that key; a
  // read after the script ran out keeps nothing. Refreshes: each Refresh keeps a copy of the
  // image it brought to the screen, also of screens no key was read on (a busy box).
  void KeepScreensAtKeyReads(bool on = true) { keepAtKeyReads_ = on; }
  void KeepScreensAtRefreshes(bool on = true) { keepAtRefreshes_ = on; }
  // The copies kept, oldest first.
  const std::vector<ScreenImage>& screensAtKeyReads() const { return keptAtKeyReads_; }
  const std::vector<ScreenImage>& screensAtRefreshes() const { return keptAtRefreshes_; }

  void SetMinimumSize(int rows, int cols) override {
    minRows_ = rows;
    minCols_ = cols;
  }
  // The size the notice of a window too small asked for last ("80 x 24"), empty while none was
  // shown, and whether the window is too small now.
  const std::string& asked() const { return asked_; }
  bool tooSmall() const { return tooSmall_; }

  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  bool cursorVisible() const { return cursorVisible_; }
  int beepCount() const { return beepCount_; }
  int refreshCount() const { return refreshCount_; }
  const std::vector<std::string>& definedSequences() const { return sequences_; }

 private:
  struct Step {
    enum class Kind { kInput, kSequence, kRefusedCharacter, kDumpScreen, kDumpAttributes };
    Kind kind = Kind::kInput;
    InputEvent event;
    std::string bytes;  // kSequence
    int rows = 0;       // a kResize event pushed with a size; 0: the size stays
    int cols = 0;
  };
  struct Shown {
    ScreenImage image;
    int cursorRow = 0;
    int cursorCol = 0;
    bool cursorVisible = false;
  };

  static bool IsInputStep(const Step& step);
  // The steps of one line of a script ("text", "keys" or a plain step); false with problem set.
  static bool TextSteps(std::string_view line, std::deque<Step>& steps, std::string& problem);
  static bool KeySteps(std::string_view line, std::deque<Step>& steps, std::string& problem);
  static bool PlainStep(std::string_view line, std::string_view command, std::deque<Step>& steps,
                        std::string& problem);
  // A resize to rows x cols: takes the size, or asks for the minimum.
  void Resize(int rows, int cols);
  void Dump(const std::string& text);
  void DumpScreen();
  void DumpAttributes();

  ScreenImage image_;
  Shown shown_;
  int minRows_ = 0;
  int minCols_ = 0;
  bool tooSmall_ = false;
  std::string asked_;
  int cursorRow_ = 0;
  int cursorCol_ = 0;
  bool cursorVisible_ = false;
  int beepCount_ = 0;
  int refreshCount_ = 0;
  int screenDumps_ = 0;
  int attributeDumps_ = 0;
  std::deque<Step> script_;
  std::vector<std::string> sequences_;
  std::string dumps_;
  std::FILE* dumpFile_ = nullptr;
  bool keepAtKeyReads_ = false;
  bool keepAtRefreshes_ = false;
  std::vector<ScreenImage> keptAtKeyReads_;
  std::vector<ScreenImage> keptAtRefreshes_;
};

}  // namespace quentaro::toolkit
