#pragma once
// The editing of one text field, without the screen: a working copy of the field's text, the
// cursor, the field's width as the limit and the set of characters that may be typed.
//
// The edit routine of text fields (form_fields.cpp) reads the keys, hands them to a LineEditor,
// draws the copy, asks the questions the editor calls for and stores the copy at the end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/forms/allowed_characters.h"
#include "toolkit/core/string_steps.h"

namespace quentaro::toolkit {

class LineEditor {
 public:
  enum class Start {
    kWithText,  // Enter, F3: the copy holds the field's text, the cursor after its end
    kEmpty,     // a typed character, Del: the copy starts empty, so typing replaces the text
  };

  enum class Outcome {
    kEdited,     // the key was taken; the copy or the cursor may have changed
    kIgnored,    // the key means nothing here
    kBeep,       // refused: the copy is full, or there is nothing to delete
    kAskRevert,  // ask whether to go back to the field's text (F7; Escape after a change)
    kEnd,        // the editing ends with this key; the form goes on with it
    kEndQuiet,   // Escape without a change: the editing ends and the form does nothing more
  };

  // fieldText is the text the field holds; a text longer than width starts the copy with its
  // first width bytes (never half a double-byte character). allowed must outlive the editor.
  LineEditor(std::string_view fieldText, int width, const AllowedCharacters& allowed, Start start,
             ByteCountOf byteCount = SingleByteCount);

  // A typed character: one byte, or a lead and a trail byte. A byte outside the allowed set is
  // tried as its capital and a blank as "_"; when no form of it is allowed it is ignored.
  // Two-byte characters are always allowed.
  Outcome Type(std::string_view character);

  // A command key (logical key code).
  Outcome Command(int key);

  // Goes back to the field's text (the answer Yes to the question of kAskRevert).
  void Revert();

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }
  // Whether Left and Right leave the field at once (switched by F9).
  bool leavesAtOnce() const { return leavesAtOnce_; }
  // Whether the copy differs from the field's text as the editor received it.
  bool changed() const { return text_ != fieldText_; }

 private:
  Outcome MoveLeftOrLeave();
  Outcome MoveRightOrLeave();
  Outcome DeleteBefore();
  Outcome DeleteAt();
  void MoveWordLeft();
  void MoveWordRight();

  std::string fieldText_;  // the field's text cut to the width: what Revert goes back to
  std::string text_;
  std::size_t cursor_ = 0;
  std::size_t width_;
  const AllowedCharacters& allowed_;
  ByteCountOf byteCount_;
  bool leavesAtOnce_ = false;
};

}  // namespace quentaro::toolkit
