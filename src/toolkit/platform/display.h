#pragma once
// The one interface through which the toolkit reaches a screen and a keyboard.
//
// The toolkit thinks in the terms of a character-cell text screen: each cell holds one code
// page 437 byte and one attribute byte (foreground colour in the low four bits, background in
// the high four), there is one cursor, and the keyboard delivers keystrokes. Two implementations
// stand behind it: the real terminal (backends/terminal_display.h, on ncursesw) and a screen held
// in memory with scripted keys (toolkit/testing/memory_display.h, for tests only) on which tests
// drive every screen.
//
// A Display keeps the image of the whole screen. The toolkit changes cells and the cursor, then
// calls Refresh to bring the changes to the terminal; the terminal backend sends only what
// changed since the last refresh. Colours follow the text screen's order (0 black, 1 blue, ...,
// 7 light grey, 8-15 bright); how attributes show without colours is told in run_settings.h.
//
// Displays are opened through OpenProgramDisplay (backends/open_display.h), which also checks the
// screen's size: at least 80 x 24, at most 255 x 255.

#include <cstdint>

namespace quentaro::toolkit {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;

  friend bool operator==(const Cell&, const Cell&) = default;
};

// A physical key as the keyboard delivers it, before the key table turns it into a logical key.
enum class Key : std::uint16_t {
  kNone,
  kEscape,
  kEnter,
  kTab,
  kBackspace,
  kInsert,
  kDelete,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kUp,
  kDown,
  kLeft,
  kRight,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kCharacter,  // a character key with a modifier (Alt-1, Alt-B, Ctrl-Q): value is the character
  kSequence,   // a byte sequence that a key table defined: value is the sequence's number
};

enum KeyModifier : std::uint8_t {
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
};

struct PhysicalKey {
  Key key = Key::kNone;
  std::uint8_t modifiers = 0;
  std::uint16_t value = 0;  // the character of kCharacter (lower case), the number of kSequence

  friend bool operator==(const PhysicalKey&, const PhysicalKey&) = default;
};

struct InputEvent {
  enum class Kind {
    kKey,        // a command key: see key
    kCharacter,  // a character key without modifier: see character (a code page 437 byte)
    kResize,     // the terminal changed its size; the backend has repainted the screen from its
                 // image (or shows a notice while the terminal is too small): nothing to redraw
    kTimeout,    // nothing arrived within the time asked for
    kEnd,        // the keyboard cannot be read any more (end of input, terminal gone); every
                 // later read reports it again at once, so a caller must stop reading
  };
  Kind kind = Kind::kEnd;
  PhysicalKey key;
  std::uint8_t character = 0;
};

class Display {
 public:
  virtual ~Display() = default;

  // The size of the screen the program works on. It changes only at a kResize event: a backend
  // whose window was resized to at least the minimum size takes the window's size (cells that
  // stay on the screen keep their contents, new ones are blank); a smaller window leaves the
  // size as it was and shows a notice that asks for the minimum size.
  virtual int rows() const = 0;
  virtual int cols() const = 0;

  // The smallest size the screen may take from here on (the toolkit sets it before each read,
  // so that every open window stays on the screen). A backend without resizing ignores it.
  virtual void SetMinimumSize(int rows, int cols) {
    (void)rows;
    (void)cols;
  }

  // Cells outside the screen are ignored on writing and read as a blank.
  virtual Cell cell(int row, int col) const = 0;
  virtual void SetCell(int row, int col, Cell cell) = 0;

  virtual void SetCursor(int row, int col, bool visible) = 0;
  virtual void Refresh() = 0;
  virtual void Beep() = 0;

  // Waits up to timeoutMs milliseconds (negative: without limit) for the next input event.
  virtual InputEvent ReadInput(int timeoutMs) = 0;

  // Teaches the keyboard a byte sequence; its keystrokes then arrive as kSequence with the
  // returned number. Returns 0 when the backend cannot take it.
  virtual std::uint16_t DefineSequence(const char* bytes) = 0;
};

}  // namespace quentaro::toolkit
