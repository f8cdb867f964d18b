#pragma once
// The multi-line text editor of the pop-up box, without the screen.
//
// The editor works on a copy of a text of at most `limit` bytes; line breaks are line feed bytes.
// Lines longer than the box are shown folded at its width: a line of n bytes takes n / cols + 1
// rows of the box, so the cursor after a line that fills whole rows stands at the start of the
// next row. The driver (popup_editor.cpp) reads the keys, shows the rows, and turns the outcomes
// into the toolkit's messages and questions.
//
// Keys (logical codes), besides the characters:
//   Enter            a line break          Tab          blanks up to the next column of four
//   Left, Right      one character         Up, Down     one row, keeping the column
//   Home, End        start, end of line    PgUp, PgDn   one box of rows
//   Ctrl PgUp/PgDn   start, end of text    Ctrl Left/Right  previous, next word
//   Backspace        the character before  Del          the character at the cursor
//   F9               inserting / overwriting
//   F5               starts marking a block at the cursor; the block follows the cursor until the
//                    next F5 fixes it; a third F5 starts a new one
//   F3               keeps a copy of the block          Del   cuts the block (and keeps it)
//   Ins              puts the kept text in at the cursor
//   F10              accept                Escape       leave (the driver asks after a change)
// Any change of the text other than cutting the block lets the block go.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/string_steps.h"

namespace quentaro::toolkit {

class MultiLineEditor {
 public:
  enum class Outcome {
    kEdited,        // taken; text, cursor or block may have changed
    kIgnored,       // means nothing here
    kBeep,          // nothing to delete
    kFull,          // the text is full: the key is ignored
    kNoBlock,       // a block action without a block, or Ins with nothing kept
    kBlockTooLong,  // the kept text does not fit into the text
    kAccept,        // F10
    kLeave,         // Escape
  };

  struct Row {
    std::size_t start = 0;   // byte offset of the row's first character
    std::size_t length = 0;  // bytes shown on the row (the line break is not shown)
  };

  // text at most limit bytes (the caller refuses longer ones); cols and rows the text area. The
  // cursor starts after the end of the text.
  MultiLineEditor(std::string_view text, std::size_t limit, int cols, int rows,
                  ByteCountOf byteCount = SingleByteCount);

  Outcome Type(std::string_view character);
  Outcome Command(int key);

  const std::string& text() const { return text_; }
  bool changed() const { return text_ != original_; }
  bool overwriting() const { return overwriting_; }
  std::size_t cursor() const { return cursor_; }

  // The rows of the whole text, the row and column of the cursor in them, and the first row
  // the box shows (kept so that the cursor is visible).
  std::vector<Row> Rows() const;
  int cursorRow() const;
  int cursorCol() const;
  int topRow() const { return top_; }

  // The marked block as [begin, end) byte offsets; begin == end when there is none.
  std::size_t blockBegin() const;
  std::size_t blockEnd() const;
  bool hasBlock() const { return blockBegin() != blockEnd(); }

 private:
  struct Place {
    int row = 0;
    int col = 0;
  };

  Outcome Insert(std::string_view bytes);
  Outcome Overwrite(std::string_view bytes);
  Outcome InsertTab();
  Outcome DeleteBefore();
  Outcome DeleteAtOrCutBlock();
  Outcome CopyBlock();
  Outcome PutKeptText();
  void SwitchMarking();
  void MoveTo(std::size_t offset);
  void MoveRows(int delta);
  void MoveWordLeft();
  void MoveWordRight();
  std::size_t LineStart(std::size_t offset) const;
  std::size_t LineEnd(std::size_t offset) const;
  Place PlaceOf(std::size_t offset) const;
  std::size_t OffsetAt(int row, int col) const;
  int RowCount() const;
  void LetBlockGo();
  void KeepCursorVisible();

  std::string original_;
  std::string text_;
  std::size_t limit_;
  int cols_;
  int rows_;
  ByteCountOf byteCount_;
  std::size_t cursor_ = 0;
  int top_ = 0;
  int goalCol_ = -1;  // the column Up and Down keep; -1 after any other key
  bool overwriting_ = false;
  bool marking_ = false;  // the block follows the cursor
  bool marked_ = false;   // the block is fixed
  std::size_t markFrom_ = 0;
  std::size_t markTo_ = 0;
  std::string kept_;
  bool hasKept_ = false;
};

}  // namespace quentaro::toolkit
