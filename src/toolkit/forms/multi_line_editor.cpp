/*
 * Edits a text held as one string with line feeds, and works out its folded rows anew from that
 * string whenever they are needed. Keys become insertions, deletions, cursor moves or block
 * actions, and the outcome tells the driver what happened. Most changes check for room first, then
 * let the block go, then change the text, and finally place the cursor through MoveTo, which also
 * extends a block being marked and scrolls the box. Rows and PlaceOf must fold lines by the same
 * rule, or the cursor would be shown away from its character.
 */
#include "toolkit/forms/multi_line_editor.h"

#include <algorithm>

#include "toolkit/platform/logical_keys.h"

namespace quentaro::toolkit {

namespace {

constexpr std::size_t kTabColumns = 4;
constexpr char kLineBreak = '\n';

}  // namespace

// At least one column and one row are kept, because the folding divides by the column count.
MultiLineEditor::MultiLineEditor(std::string_view text, std::size_t limit, int cols, int rows,
                                 ByteCountOf byteCount)
    : original_(text),
      text_(text),
      limit_(limit),
      cols_(std::max(cols, 1)),
      rows_(std::max(rows, 1)),
      byteCount_(byteCount) {
  // As in a text field, the editing goes on from the end of the text.
  MoveTo(text_.size());
}

MultiLineEditor::Outcome MultiLineEditor::Type(std::string_view character) {
  // A zero byte would end the text in the caller's buffer.
  if (character.empty() || character[0] == '\0')
    return Outcome::kIgnored;
  const std::string_view bytes = character.substr(0, 2);
  // At the end of a line or of the text, overwriting inserts instead, so typing there lengthens
  // the line and does not replace the break and join the next line to it.
  const bool overwrites = overwriting_ && cursor_ < text_.size() && text_[cursor_] != kLineBreak;
  return overwrites ? Overwrite(bytes) : Insert(bytes);
}

MultiLineEditor::Outcome MultiLineEditor::Command(int key) {
  // Vertical moves in a row share the column the first one started from, so crossing a short line
  // does not lose it; other command keys forget it.
  if (key != kKeyUp && key != kKeyDown && key != kKeyPgUp && key != kKeyPgDn)
    goalCol_ = -1;
  switch (key) {
    case kKeyEnter:
      return Insert(std::string_view(&kLineBreak, 1));
    case kKeyTab:
      return InsertTab();
    case kKeyLeft:
      MoveTo(PrevCharAt(text_, cursor_, byteCount_));
      return Outcome::kEdited;
    case kKeyRight:
      MoveTo(NextCharAt(text_, cursor_, byteCount_));
      return Outcome::kEdited;
    case kKeyUp:
      MoveRows(-1);
      return Outcome::kEdited;
    case kKeyDown:
      MoveRows(1);
      return Outcome::kEdited;
    case kKeyPgUp:
      // The box is moved before the cursor, so the cursor keeps its place in it: with 10 rows, top
      // 20 and cursor row 25 become 10 and 15.
      top_ = std::max(0, top_ - rows_);
      MoveRows(-rows_);
      return Outcome::kEdited;
    case kKeyPgDn:
      // The last box stays full where the text allows it: 25 rows in a box of 10 give a top of at
      // most 15.
      top_ = std::min(std::max(0, RowCount() - rows_), top_ + rows_);
      MoveRows(rows_);
      return Outcome::kEdited;
    case kKeyHome:
      MoveTo(LineStart(cursor_));
      return Outcome::kEdited;
    case kKeyEnd:
      MoveTo(LineEnd(cursor_));
      return Outcome::kEdited;
    case kKeyCtrlPgUp:
      MoveTo(0);
      return Outcome::kEdited;
    case kKeyCtrlPgDn:
      MoveTo(text_.size());
      return Outcome::kEdited;
    case kKeyCtrlLeft:
      MoveWordLeft();
      return Outcome::kEdited;
    case kKeyCtrlRight:
      MoveWordRight();
      return Outcome::kEdited;
    case kKeyBackspace:
      return DeleteBefore();
    case kKeyDelete:
      return DeleteAtOrCutBlock();
    case kKeyF9:
      overwriting_ = !overwriting_;
      return Outcome::kEdited;
    case kKeyF5:
      SwitchMarking();
      return Outcome::kEdited;
    case kKeyF3:
      return CopyBlock();
    case kKeyInsert:
      return PutKeptText();
    case kKeyF10:
      return Outcome::kAccept;
    case kKeyEscape:
      return Outcome::kLeave;
    default:
      return Outcome::kIgnored;
  }
}

std::vector<MultiLineEditor::Row> MultiLineEditor::Rows() const {
  std::vector<Row> rows;
  const auto cols = static_cast<std::size_t>(cols_);
  std::size_t lineStart = 0;
  for (;;) {
    const std::size_t lineEnd = LineEnd(lineStart);
    const std::size_t length = lineEnd - lineStart;
    // The extra round gives an empty line its row, and a line that exactly fills its rows an empty
    // one for the cursor: 20 bytes at 10 columns give lengths 10, 10 and 0. The result therefore
    // has at least one row, even for an empty text.
    for (std::size_t k = 0; k <= length / cols; ++k) {
      rows.push_back({lineStart + k * cols, std::min(cols, length - k * cols)});
    }
    if (lineEnd >= text_.size())
      return rows;
    lineStart = lineEnd + 1;
  }
}

int MultiLineEditor::cursorRow() const { return PlaceOf(cursor_).row; }
int MultiLineEditor::cursorCol() const { return PlaceOf(cursor_).col; }

std::size_t MultiLineEditor::blockBegin() const {
  // The cursor may have moved back past the starting point, so the two ends are put in order here:
  // marking from 8 back to 3 gives [3, 8).
  return marking_ || marked_ ? std::min(markFrom_, markTo_) : 0;
}

std::size_t MultiLineEditor::blockEnd() const {
  return marking_ || marked_ ? std::max(markFrom_, markTo_) : 0;
}

MultiLineEditor::Outcome MultiLineEditor::Insert(std::string_view bytes) {
  // A refused insertion returns before the block is let go, so the block stays marked.
  if (text_.size() + bytes.size() > limit_)
    return Outcome::kFull;
  LetBlockGo();
  text_.insert(cursor_, bytes);
  MoveTo(cursor_ + bytes.size());
  return Outcome::kEdited;
}

MultiLineEditor::Outcome MultiLineEditor::Overwrite(std::string_view bytes) {
  const std::size_t replaced = NextCharAt(text_, cursor_, byteCount_) - cursor_;
  // A replacement that does not lengthen the text is taken even when the text is full; a two-byte
  // character over a one-byte one needs a spare byte.
  if (bytes.size() > replaced && text_.size() + bytes.size() - replaced > limit_) {
    return Outcome::kFull;
  }
  LetBlockGo();
  text_.replace(cursor_, replaced, bytes);
  MoveTo(cursor_ + bytes.size());
  return Outcome::kEdited;
}

MultiLineEditor::Outcome MultiLineEditor::InsertTab() {
  // The column counts from the start of the line, not of the folded row: column 6 gets 2 blanks,
  // column 8 gets 4. They go in together or not at all.
  const std::size_t column = cursor_ - LineStart(cursor_);
  return Insert(std::string(kTabColumns - column % kTabColumns, ' '));
}

MultiLineEditor::Outcome MultiLineEditor::DeleteBefore() {
  if (cursor_ == 0)
    return Outcome::kBeep;
  LetBlockGo();
  const std::size_t start = PrevCharAt(text_, cursor_, byteCount_);
  text_.erase(start, cursor_ - start);
  MoveTo(start);
  return Outcome::kEdited;
}

MultiLineEditor::Outcome MultiLineEditor::DeleteAtOrCutBlock() {
  if (hasBlock()) {
    // The bounds and the bytes are taken first, since blockBegin and blockEnd give 0 once the
    // block is let go.
    const std::size_t begin = blockBegin();
    kept_ = text_.substr(begin, blockEnd() - begin);
    hasKept_ = true;
    LetBlockGo();
    text_.erase(begin, kept_.size());
    MoveTo(begin);
    return Outcome::kEdited;
  }
  if (cursor_ >= text_.size())
    return Outcome::kBeep;
  LetBlockGo();
  text_.erase(cursor_, NextCharAt(text_, cursor_, byteCount_) - cursor_);
  // The cursor has not moved, but deleting may have removed a row, so the top may have to come
  // back.
  KeepCursorVisible();
  return Outcome::kEdited;
}

MultiLineEditor::Outcome MultiLineEditor::CopyBlock() {
  if (!hasBlock())
    return Outcome::kNoBlock;
  kept_ = text_.substr(blockBegin(), blockEnd() - blockBegin());
  hasKept_ = true;
  return Outcome::kEdited;
}

MultiLineEditor::Outcome MultiLineEditor::PutKeptText() {
  if (!hasKept_)
    return Outcome::kNoBlock;
  // Checked here as well as in Insert, so that the driver hears that the kept text is too long and
  // not just that the text is full. The kept text stays and can be put in again.
  if (text_.size() + kept_.size() > limit_)
    return Outcome::kBlockTooLong;
  return Insert(kept_);
}

void MultiLineEditor::SwitchMarking() {
  if (marking_) {
    marking_ = false;
    marked_ = true;
    return;
  }
  marking_ = true;
  marked_ = false;
  // The new block is empty, so hasBlock stays false until the cursor moves away from this point.
  markFrom_ = markTo_ = cursor_;
}

void MultiLineEditor::MoveTo(std::size_t offset) {
  // The offset is limited by the present text, so a change of the text has to come before this
  // call.
  cursor_ = std::min(offset, text_.size());
  if (marking_)
    markTo_ = cursor_;
  KeepCursorVisible();
}

void MultiLineEditor::MoveRows(int delta) {
  const Place here = PlaceOf(cursor_);
  if (goalCol_ < 0)
    goalCol_ = here.col;
  const int row = std::clamp(here.row + delta, 0, RowCount() - 1);
  MoveTo(OffsetAt(row, goalCol_));
}

// A word is a run of characters other than blanks and line breaks.
void MultiLineEditor::MoveWordLeft() { MoveTo(PrevWordAt(text_, cursor_, byteCount_, " \n")); }

void MultiLineEditor::MoveWordRight() { MoveTo(NextWordAt(text_, cursor_, byteCount_, " \n")); }

std::size_t MultiLineEditor::LineStart(std::size_t offset) const {
  if (offset == 0)
    return 0;
  // The search starts one byte back because a cursor on a line break belongs to the line it ends:
  // in "ab\ncd", offset 2 gives 0 and offset 3 gives 3. Offset 0 is handled above, as subtracting
  // from it would wrap around.
  const std::size_t previousBreak = text_.rfind(kLineBreak, offset - 1);
  return previousBreak == std::string::npos ? 0 : previousBreak + 1;
}

std::size_t MultiLineEditor::LineEnd(std::size_t offset) const {
  const std::size_t nextBreak = text_.find(kLineBreak, offset);
  return nextBreak == std::string::npos ? text_.size() : nextBreak;
}

MultiLineEditor::Place MultiLineEditor::PlaceOf(std::size_t offset) const {
  const auto cols = static_cast<std::size_t>(cols_);
  int row = 0;
  std::size_t lineStart = 0;
  for (;;) {
    const std::size_t lineEnd = LineEnd(lineStart);
    if (offset <= lineEnd || lineEnd >= text_.size()) {
      const std::size_t inLine = std::min(offset, lineEnd) - lineStart;
      // With 10 columns, the end of a 20-byte line is row 2, column 0 of that line, the empty row
      // that Rows adds.
      return {row + static_cast<int>(inLine / cols), static_cast<int>(inLine % cols)};
    }
    row += static_cast<int>((lineEnd - lineStart) / cols) + 1;
    lineStart = lineEnd + 1;
  }
}

// The offset shown at (row, col), or the nearest one on that row; never inside a character.
std::size_t MultiLineEditor::OffsetAt(int row, int col) const {
  const std::vector<Row> rows = Rows();
  const int last = static_cast<int>(rows.size()) - 1;
  const Row& target = rows[static_cast<std::size_t>(std::clamp(row, 0, last))];
  // Only a line's last row is shorter than the box. On a full row the offset after its last
  // byte is shown at the start of the next row, so the last column is the row's last byte.
  const bool continued = target.length == static_cast<std::size_t>(cols_);
  const std::size_t lastCol = continued ? target.length - 1 : target.length;
  const auto column = static_cast<std::size_t>(std::max(col, 0));
  const std::size_t wanted = target.start + std::min(column, lastCol);
  // The walk begins at the line's start, not the row's, because a fold can fall inside a two-byte
  // character and stepping from there would misread the bytes.
  std::size_t pos = LineStart(target.start);
  while (pos < wanted) {
    const std::size_t next = NextCharAt(text_, pos, byteCount_);
    if (next > wanted)
      break;
    pos = next;
  }
  return pos;
}

int MultiLineEditor::RowCount() const { return static_cast<int>(Rows().size()); }

void MultiLineEditor::LetBlockGo() {
  marking_ = false;
  marked_ = false;
}

void MultiLineEditor::KeepCursorVisible() {
  const int row = cursorRow();
  if (row < top_)
    top_ = row;
  if (row >= top_ + rows_)
    top_ = row - rows_ + 1;
  // After the text shrinks, this pulls the top back so that no rows are wasted below its end; the
  // cursor stays visible, since its row is within the text.
  top_ = std::min(top_, std::max(0, RowCount() - rows_));
}

}  // namespace quentaro::toolkit
