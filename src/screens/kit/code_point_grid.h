#pragma once
// The code-point grid: the editors of code point lists (probable causes, the cause subvectors,
// cause undetermined) show each list as four rows of five fields of four hexadecimal digits.
//
// The fields are not typed into. Enter (or any character), Ins and Del on a field call the
// editor's field action, which opens a pop-up for the code point, makes room before the field or
// empties it, and then ends the grid form (EndGrid). The grid then reads its texts back through
// the editor's read-back and is shown again, rebuilt from the record, with the cursor on the
// field startField names. Leaving the grid form without such an action ends the editor (or,
// when the editor's left hook says so, shows the grid again).
//
//   CodePointGrid grid({{nullptr, list.codePoints.data(), &list.codePointBytes, kLabelMsg}},
//                      {keyHelpFlags, titleMsg, 8, 10, 9, 28});
//   grid.fieldAction = [&](toolkit::FormField& field, int action, GridFieldDescriptor& d) {...};
//   grid.readBack = [&] {...};
//   grid.Run();
//
// A group is one list of twenty places: its fields take four rows under its label (the first
// group rows 1 to 4 under a label at row 0, a second group rows 6 to 9 under a label at row 5),
// at columns 1, 6, 11, 16 and 21. Up and Down go five fields back and on, from the first row to
// the last and back round; Left and Right follow the fields' order.

#include <array>
#include <functional>
#include <vector>

#include "screens/kit/code_point_text.h"
#include "store/alert_model.h"
#include "toolkit/forms/forms.h"
#include "toolkit/platform/logical_keys.h"

namespace quentaro::screens::kit {

inline constexpr int kGridColumns = 5;
inline constexpr int kGridRowsPerGroup = 4;
inline constexpr int kGridFieldsPerGroup = kGridColumns * kGridRowsPerGroup;  // 20

// What a grid field's action needs to find its code point; the auxiliary data of the field.
struct GridFieldDescriptor {
  store::CodePointList* list = nullptr;  // the field's list; null for the probable causes
  int byteOffset = 0;                    // 2 x the code point's place in its list
  int fieldIndex = 0;                    // the field's index in the whole grid
  char* texts = nullptr;                 // the grid text of place 0 of the field's list

  int place() const { return byteOffset / 2; }
  // The field's own text (kCodePointTextBytes bytes).
  char* text() const { return texts + kCodePointTextBytes * static_cast<std::size_t>(place()); }
};

// One list of the grid.
struct GridGroup {
  store::CodePointList* list;          // handed to the descriptors; may be null
  const store::CodePoint* codePoints;  // the list's twenty places
  const store::Byte* codePointBytes;   // read at every showing: places below half of it show
  int labelMsg;                        // shown at column 1 of the row above the group
};

// The grid's key-help line and its form.
struct GridForm {
  int keyHelpFlags;
  int titleMsg;
  int top;
  int left;
  int height;
  int width;
  int askIfChanged = 16;
  int keyFlags = 0;
};

// What a field action returns to go on with the grid, or to end it.
inline constexpr int kGridGoesOn = toolkit::kKeyNothing;
inline constexpr int kGridEnds = toolkit::kKeyF2;  // a function key made by an edit routine

// Ends the grid form with a change: closes the input-error box, the run's action 8; returns what
// the field action returns.
int EndGrid();
// Lets the grid form go on, to be read back and shown again when it ends: closes the input-error
// box, the run's action 1; returns what the field action returns.
int ContinueGrid();

class CodePointGrid {
 public:
  CodePointGrid(std::vector<GridGroup> groups, GridForm form);
  CodePointGrid(const CodePointGrid&) = delete;
  CodePointGrid& operator=(const CodePointGrid&) = delete;

  int fieldCount() const { return static_cast<int>(texts_.size()); }
  char* Text(int field) { return texts_.at(static_cast<std::size_t>(field)).data(); }
  GridFieldDescriptor& Descriptor(int field) {
    return descriptors_.at(static_cast<std::size_t>(field));
  }

  // Shows the grid until it is left: after each field action that ended it, readBack and the grid
  // again. Every showing is built from the records.
  void Run();

  // The field the cursor starts on at the next showing (0 when the editor starts; set by the
  // field actions and the read-back). A value equal to fieldCount() starts on field 0.
  int startField = 0;

  // The editor's hooks. fieldAction is the edit routine of every field (action 1 Enter, 4 Ins,
  // 8 Del, 0 a character); it returns kGridGoesOn or the result of EndGrid / ContinueGrid.
  std::function<int(toolkit::FormField& field, int action, GridFieldDescriptor& descriptor)>
      fieldAction;
  // Reads the texts back into the records after a field action ended the grid (with an action
  // other than 0); sets startField.
  std::function<void()> readBack;
  // Called before each showing to reset startField in the editor's own cases; may be empty.
  std::function<void()> adjustStart;
  // Called when the grid was left (action 0): true shows the grid again (the editor refused
  // to be left), false ends Run. Empty: the grid ends. Not called when the grid's form could not
  // be shown: Run then ends at once.
  std::function<bool()> left;

 private:
  // One showing; true when a field action ended it (an action other than 0).
  bool ShowOnce();
  void FillTexts();
  std::vector<toolkit::FormField*> AppendFields();
  void AppendLabels();
  void LinkRows(const std::vector<toolkit::FormField*>& fields) const;

  std::vector<GridGroup> groups_;
  GridForm form_;
  bool shown_ = false;  // the last showing's form could be shown
  std::vector<std::array<char, kCodePointTextBytes>> texts_;
  std::vector<GridFieldDescriptor> descriptors_;
};

// The pop-up in which the code point of a grid field is typed: a label (message 63) and one
// field of four hexadecimal digits over working (kCodePointTextBytes bytes), which holds the code
// point when the pop-up opens (empty for a free place). Only Enter ends it with its text kept.
struct CodePointPopup {
  int titleMsg;
  int top;
  int left;
  int questionRow;  // where question 233 (a changed code point) is asked...
  int questionCol;  // ...and its column beside half the pop-up's width
};

enum class PopupOutcome {
  kStore,      // working holds four valid hexadecimal digits (or the unchanged code): store it
  kNothing,    // nothing is to change: Enter on an empty text, or left without keeping a change
  kDeclined,   // the change was declined at question 233: the field keeps its old text
  kCancelled,  // the pop-up cannot be shown, or Escape at question 233: the grid goes on
};

// Runs the pop-up until its text passes the checks (message 202: a character that is not a
// hexadecimal digit; 203: not four characters; the box stays until the next attempt) or the
// operator gives up. The pop-up is closed on return, and the input-error box too.
PopupOutcome RunCodePointPopup(const CodePointPopup& shape, char* working);

}  // namespace quentaro::screens::kit
