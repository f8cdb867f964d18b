/*
 * Edits one field's text in memory: typed characters and command keys change the copy or the
 * cursor, and the returned outcome tells the caller what to do next. A typed character must pass
 * the allowed set first and the width second. The cursor is a byte offset that steps over whole
 * characters, using the byte count given at construction. Asking for a revert leaves the copy as
 * it is; the caller calls Revert if the answer is yes.
 */
#include "toolkit/forms/line_editor.h"

#include "toolkit/platform/logical_keys.h"

namespace quentaro::toolkit {

namespace {

// The longest start of text that fits in width bytes without splitting a character.
std::string CutToWidth(std::string_view text, std::size_t width, ByteCountOf byteCount) {
  const std::string whole(text);
  std::size_t end = 0;
  while (end < whole.size()) {
    const std::size_t next = NextCharAt(whole, end, byteCount);
    // A two-byte character that would cross the limit is left out whole: three of them cut to
    // width 5 give 4 bytes.
    if (next > width)
      break;
    end = next;
  }
  return whole.substr(0, end);
}

}  // namespace

LineEditor::LineEditor(std::string_view fieldText, int width, const AllowedCharacters& allowed,
                       Start start, ByteCountOf byteCount)
    : width_(width > 0 ? static_cast<std::size_t>(width) : 0),
      allowed_(allowed),
      byteCount_(byteCount) {
  // The saved text is cut before it is copied, so a text longer than the width does not count as
  // changed from the start.
  fieldText_ = CutToWidth(fieldText, width_, byteCount_);
  if (start == Start::kWithText)
    text_ = fieldText_;
  cursor_ = text_.size();
}

LineEditor::Outcome LineEditor::Type(std::string_view character) {
  if (character.empty())
    return Outcome::kIgnored;
  std::string stored(character.substr(0, 2));
  if (stored.size() == 1) {
    const auto ch = static_cast<std::uint8_t>(stored[0]);
    // The typed form is tried first, so a set that allows both cases keeps a small letter; the
    // capital is stored only when the small letter is refused.
    if (allowed_.Allows(ch)) {
      // taken as typed
    } else if (allowed_.Allows(CapitalOf(ch))) {
      stored[0] = static_cast<char>(CapitalOf(ch));
    } else if (ch == ' ' && allowed_.Allows('_')) {
      stored[0] = '_';
    } else {
      return Outcome::kIgnored;
    }
  }
  // Room is counted in bytes: with 9 of 10 bytes used, a one-byte character fits and a two-byte
  // one beeps.
  if (text_.size() + stored.size() > width_)
    return Outcome::kBeep;
  text_.insert(cursor_, stored);
  cursor_ += stored.size();
  return Outcome::kEdited;
}

LineEditor::Outcome LineEditor::Command(int key) {
  switch (key) {
    case kKeyLeft:
      return MoveLeftOrLeave();
    case kKeyRight:
      return MoveRightOrLeave();
    case kKeyHome:
      cursor_ = 0;
      return Outcome::kEdited;
    case kKeyEnd:
      cursor_ = text_.size();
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
      return DeleteAt();
    case kKeyF9:
      leavesAtOnce_ = !leavesAtOnce_;
      return Outcome::kEdited;
    case kKeyF7:
      return Outcome::kAskRevert;
    case kKeyEscape:
      // The texts are compared, not the keys counted: typing a character and deleting it again
      // ends quietly, while an editor started empty over a filled field asks at once.
      return changed() ? Outcome::kAskRevert : Outcome::kEndQuiet;
    case kKeyEnter:
    case kKeyUp:
    case kKeyDown:
    case kKeyPgUp:
    case kKeyPgDn:
    case kKeyF10:
      return Outcome::kEnd;
    default:
      return Outcome::kIgnored;
  }
}

void LineEditor::Revert() {
  text_ = fieldText_;
  // The old cursor may lie past the end of the restored text, so it is set anew.
  cursor_ = text_.size();
}

LineEditor::Outcome LineEditor::MoveLeftOrLeave() {
  if (leavesAtOnce_ || cursor_ == 0)
    return Outcome::kEnd;
  cursor_ = PrevCharAt(text_, cursor_, byteCount_);
  return Outcome::kEdited;
}

LineEditor::Outcome LineEditor::MoveRightOrLeave() {
  if (leavesAtOnce_ || cursor_ >= text_.size())
    return Outcome::kEnd;
  cursor_ = NextCharAt(text_, cursor_, byteCount_);
  return Outcome::kEdited;
}

LineEditor::Outcome LineEditor::DeleteBefore() {
  if (cursor_ == 0)
    return Outcome::kBeep;
  const std::size_t start = PrevCharAt(text_, cursor_, byteCount_);
  text_.erase(start, cursor_ - start);
  cursor_ = start;
  return Outcome::kEdited;
}

LineEditor::Outcome LineEditor::DeleteAt() {
  if (cursor_ >= text_.size())
    return Outcome::kBeep;
  text_.erase(cursor_, NextCharAt(text_, cursor_, byteCount_) - cursor_);
  return Outcome::kEdited;
}

// A word is a run of characters other than the blank.
void LineEditor::MoveWordLeft() { cursor_ = PrevWordAt(text_, cursor_, byteCount_, " "); }

void LineEditor::MoveWordRight() { cursor_ = NextWordAt(text_, cursor_, byteCount_, " "); }

}  // namespace quentaro::toolkit
