#pragma once
// Forms: sets of fields in a framed portal, through which the operator moves with the cursor keys
// and which end with Escape or a function key.
//
// A form is built in the current item list: each field is an item whose data block is its
// FormField. The caller saves the item list, starts a new one, appends fields, runs the form with
// RunForm, reads its values, releases the fields with FreeFormFields and restores the item list:
//
//   PushItemList(); BeginItemList();
//   AppendFormLabel({.row = 0, .col = 1}, GetMessage(89));
//   AppendTextField({.row = 1, .col = 1, .width = 35, .flags = 0x84, .buffer = name,
//                    .allowed = GetMessage(209)});
//   const int result = RunForm({.titleMsg = 20,
//                               .place = {.top = 10, .left = 21, .height = 5, .width = 39,
//                                         .virtualRows = 5, .virtualCols = 39},
//                               .askIfChanged = 16, .keyFlags = 0x1D, .keyRoutine = keyRoutine});
//   if (result != -1) FreeFormFields();
//   PopItemList();
//
// Everything here runs between ToolkitInit and ToolkitEnd, on the toolkit's single thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "toolkit/forms/allowed_characters.h"
#include "toolkit/core/item_lists.h"
#include "toolkit/core/menus.h"
#include "toolkit/core/portals.h"

namespace quentaro::toolkit {

struct FormField;
struct ChoiceList;

// The help contexts of forms (help.h): the help file's entries of these numbers say what the keys
// do. A field whose helpContext is above 0 shows its own context while it is current; the
// program's fields (0) and fields without help (-1) show the context of what is running.
enum FormHelpContext : int {
  kHelpForm = 100,         // moving through a form
  kHelpTextField = 110,    // editing a text field
  kHelpYesNoField = 120,   // a Yes/No field edited in place
  kHelpPopupEditor = 130,  // the pop-up multi-line editor
};

// FormField::flags.
enum FieldFlag : std::uint16_t {
  kFieldNotStop = 0x0001,   // the cursor never rests on it (labels)
  kFieldLocked = 0x0002,    // can be current; editing it shows toolkit message 0x8109 instead
  kFieldVerified = 0x0004,  // its check routine must agree when the form is accepted
  kFieldNotDrawn = 0x0008,
  kFieldLabel = 0x0010,      // set on labels, with kFieldNotStop
  kFieldStartHere = 0x0100,  // the cursor starts here, not on the first stop of the list
  // The flags byte 0x40 to 0x7F shows the standard display right-aligned, 0xC0 to 0xFF centred,
  // any other value left-aligned.
  kFieldAlignBits = 0x00C0,
  // Set by RunForm when the edit routine reported a change. A form run again over fields that
  // carry it (input refused after the form was accepted) starts changed: its Escape asks.
  kFieldChanged = 0x8000,
};

// FormField::keyActions: which keys call the edit routine, and the action each passes. A typed
// character always calls it, with action kActionCharacter; the character waits in the key queue
// for the routine to read.
enum FieldAction : int {
  kActionCharacter = 0,
  kActionEnter = 0x0001,
  kActionF3 = 0x0002,
  kActionInsert = 0x0004,
  kActionDelete = 0x0008,
};

// RunForm's keyFlags: the function keys that end the form when typed on it. Other bits have no
// effect.
enum FormKeyFlag : int {
  kFormEndsOnF2 = 0x0200,
  kFormEndsOnF4 = 0x0400,
  kFormEndsOnF6 = 0x0800,
  kFormEndsOnF8 = 0x1000,
  kFormEndsOnF10 = 0x2000,
};

// Writes the field's display text, at most max - 1 characters and a terminating zero, into out.
using DisplayRoutine = std::function<void(const FormField& field, char* out, int max)>;

// Runs when the field is edited: action kActionCharacter for a typed character, or the
// keyActions code of the key. Sets *changed (the word behind changed) to 1 when it changed the
// field's data, and may set redraw to 1 to have every field redrawn. Returns the logical key
// with which the form goes on: kKeyEnter (7) on to the next field, kKeyNothing (127) or 0
// nothing further (0 is not taken as Escape: only the operator's Escape leaves a form), any other
// code handled as if typed. An edit routine may run a whole other form.
using EditRoutine = std::function<int(FormField& field, int action, int& redraw, int& changed)>;

// Checks the field's data (for a text field being edited, the working text): nonzero accepts.
// final is 0 when the operator leaves a text field, 1 when the form is accepted.
using CheckRoutine = std::function<int(FormField& field, const void* data, int& redraw, int final)>;

// Called by FreeFormFields before the field is released.
using ReleaseRoutine = std::function<void(FormField& field)>;

// The form's key routine: called for every command key the form reads itself (after the
// function-key gate of keyFlags), with the key (which it may replace) and the current field (null
// when none). A negative result drops the key, 0 leaves it as read, a positive result takes the
// key as the routine left it. The extra words of the routine are whatever it captures.
using FormKeyRoutine = std::function<int(int& key, FormField* field)>;

// One field: the data block of its item.
struct FormField final : ItemData {
  Item* item = nullptr;  // the item that holds this field
  std::uint16_t flags = 0;
  std::uint8_t row = 0;  // position in the form's portal, buffer coordinates
  std::uint8_t col = 0;
  std::uint8_t width = 0;
  std::uint8_t attrIndex = 0;  // 0 for fields, 1 for labels
  std::uint16_t keyActions = 0;
  DisplayRoutine displayRoutine;
  EditRoutine editRoutine;    // empty: the field cannot be edited
  CheckRoutine checkRoutine;  // empty: nothing to check
  ReleaseRoutine releaseRoutine;
  void* data = nullptr;  // what the field shows and edits, owned by the caller
  void* aux = nullptr;   // the allowed set of a text field, the ChoiceList of a choice field, ...
  int helpContext = -1;  // help context while the field is current; -1 none
  int reserved = 0;      // passed through unchanged
  int pointerHint[2] = {-2, -2};
  // The fields reached by Up, Down, Left, Right, Backspace (previous) and the next field; RunForm
  // fills the null ones from the list order.
  FormField* up = nullptr;
  FormField* down = nullptr;
  FormField* left = nullptr;
  FormField* right = nullptr;
  FormField* previous = nullptr;
  FormField* next = nullptr;

  // What the ready-made kinds keep for themselves: the allowed set of a text field (aux points
  // to it), the choice list of a choice field (it may be released before the field, so the field
  // only watches it).
  std::unique_ptr<AllowedCharacters> allowedSet;
  std::weak_ptr<ChoiceList> choices;
};

// The choices behind a choice field.
struct ChoiceList {
  int titleMsg = -1;  // title of the pop-up menu, -1 none
  int popupRow = 0;   // centre of the pop-up menu (placement.h)
  int popupCol = 0;
  int width = 0;         // length of the longest choice text; 0 for a new list
  MenuCallback routine;  // called by the pop-up menu with the choice; empty in this program
  // One menu item per choice (text of a message, MenuValue the value), from head along next.
  // The list owns them.
  Item* head = nullptr;
  Item* tail = nullptr;

  ChoiceList() = default;
  ChoiceList(const ChoiceList&) = delete;
  ChoiceList& operator=(const ChoiceList&) = delete;
  ~ChoiceList();
};

// ---------------------------------------------------------------------------------------------
// Building. Every Append* appends at the tail of the current item list and returns the field
// (owned by its item, released by FreeFormFields), or null after toolkit error 0x8006 when it
// cannot be made.

// A field's place in its form's portal (buffer coordinates), and the two words handed to the
// pointer handling, which every field of the program leaves at -2.
struct FieldPlace {
  int row = 0;
  int col = 0;
  int pointerHint1 = -2;
  int pointerHint2 = -2;
};

// Everything a field is made of, in the order of FormField's members.
struct FormFieldSetup {
  int row = 0;
  int col = 0;
  int width = 0;
  int attrIndex = 0;
  DisplayRoutine displayRoutine = {};
  EditRoutine editRoutine = {};
  CheckRoutine checkRoutine = {};
  ReleaseRoutine releaseRoutine = {};
  void* data = nullptr;
  void* aux = nullptr;
  int flags = 0;
  int keyActions = 0;
  int helpContext = 0;
  int reserved = 0;
  int pointerHint1 = -2;
  int pointerHint2 = -2;
};

FormField* AppendFormField(const FormFieldSetup& setup);

// A label showing text (copied) at place: width the text's length, attribute 1, flags 0x0011.
FormField* AppendFormLabel(const FieldPlace& place, const char* text);

// An editable text over buffer, which holds a terminated text and at least width + 1 bytes.
// allowed is the set of characters that may be typed, in range notation (allowed_characters.h);
// it is read once, here.
struct TextFieldSetup {
  int row = 0;
  int col = 0;
  int width = 0;
  int flags = 0;
  char* buffer = nullptr;
  const char* allowed = nullptr;
  int helpContext = 0;
  int reserved = 0;
  int pointerHint1 = -2;
  int pointerHint2 = -2;
};

// A text field: keyActions Enter, F3 and Del; the standard text display; the line editor.
FormField* AppendTextField(const TextFieldSetup& setup);

// The standard display of a text field: the field's data text, cut to its width; a text longer
// than the width shows its first width - 4 characters and " ..."; padded by the alignment flags.
void StandardTextDisplay(const FormField& field, char* out, int max);

// The line editor, the edit routine of text fields (exposed for fields that want it).
int EditTextField(FormField& field, int action, int& redraw, int& changed);

// ---------------------------------------------------------------------------------------------
// Choices.

// A new empty choice list whose pop-up menu has the title message titleMsg (-1 none) and is
// centred on (popupRow, popupCol) by the placement rule. Null after toolkit error 0x8009.
struct ChoicePopup {
  int titleMsg = -1;
  int popupRow = 0;
  int popupCol = 0;
  int reserved1 = 0;
  int reserved2 = 0;
};
ChoiceList* NewChoiceList(const ChoicePopup& popup);

// Appends a choice showing the text of message msg and standing for value. Returns 1, or 0 after
// toolkit error 0x8004 (no item list can be saved) or 0x8008 (the item cannot be made).
int AddChoice(ChoiceList* list, int msg, int value, int attr1 = -2, int attr2 = -2);

// A field showing the choice of list whose value equals *value (blank when none does).
struct ChoiceFieldSetup {
  int row = 0;
  int col = 0;
  int flags = 0;
  int* value = nullptr;
  ChoiceList* list = nullptr;
  int helpContext = 0;
  int pointerHint1 = -2;
  int pointerHint2 = -2;
};

// A choice field, as wide as its list is now (so choices are added first); keyActions Enter and
// F3; the choice pop-up edits it.
FormField* AppendChoiceField(const ChoiceFieldSetup& setup);

// A choice field over its own list of two choices: yesMsg stands for 1, noMsg for 0.
struct YesNoFieldSetup {
  int row = 0;
  int col = 0;
  int flags = 0;
  int* value = nullptr;
  int yesMsg = -1;
  int noMsg = -1;
  int helpContext = 0;
  int pointerHint1 = -2;
  int pointerHint2 = -2;
};

// A Yes/No field, edited in place. FreeFormFields releases its list.
FormField* AppendYesNoField(const YesNoFieldSetup& setup);

// Releases a choice list and its choices. The choice fields over it then show blanks and
// FreeFormFields does not release it again. A null list is ignored.
void FreeChoiceList(ChoiceList* list);

// How many choice lists exist (made and not yet released), for tests and leak checks.
int OpenChoiceListCount();

// The standard display of a choice field.
void StandardChoiceDisplay(const FormField& field, char* out, int max);

// Calls each field's release routine, then releases the fields with the current item list.
void FreeFormFields();

// ---------------------------------------------------------------------------------------------
// Running.

// How a form runs: titled by message titleMsg (-1 none), in a portal at place.top, place.left
// (height x width outside, a buffer of virtualRows x virtualCols). Escape asks toolkit question
// 0x8051 when askIfChanged is nonzero and a field changed, or when alwaysAsk is nonzero (help
// context questionHelp). keyFlags gates F2, F4, F6, F8 and F10 (FormKeyFlag); keyRoutine may be
// empty.
struct FormRun {
  int titleMsg = -1;
  PortalPlace place = {};
  int askIfChanged = 0;
  int alwaysAsk = 0;
  int questionHelp = 0;
  int keyFlags = 0;
  FormKeyRoutine keyRoutine = {};
};

// Runs the current item list as a form. Returns 1 (changed and accepted), 0 (nothing changed, or
// declined) or -1 (the portal cannot be opened; toolkit error 0x8000 shown). The fields stay in
// the item list.
int RunForm(const FormRun& run);

// The help context of the forms run while it lives, in place of kHelpForm: a program whose forms
// give keys meanings of their own (Del deletes the entry shown, PgUp pages) names the help of
// that kind of form. A form run inside (a pop-up) sets its own again; fields with a help context
// of their own keep it.
class FormHelpScope {
 public:
  explicit FormHelpScope(int context);
  ~FormHelpScope();
  FormHelpScope(const FormHelpScope&) = delete;
  FormHelpScope& operator=(const FormHelpScope&) = delete;

 private:
  int previous_;
};

// Called by RunPopup with the editor's result after each run; returning -1 runs the editor again.
using PopupRoutine = std::function<int(int editorResult)>;

// The pop-up multi-line text editor (multi_line_editor.h has its keys) on buffer, which holds a
// terminated text of at most size - 1 characters and size bytes. A box of cols x rows text cells,
// titled by message titleMsg (-1 none), centred on (row, col) by the placement rule.
// Returns 1 when the operator accepted a changed text (written back into buffer, line breaks as
// line feeds, terminated, the rest of the buffer zero), 0 when the editor ended without writing,
// 2 when it could not run: the box does not fit (toolkit error 0x8001), the portal cannot be
// opened (0x8000), or the buffer's text is already longer than size - 1 (toolkit message 0x804F).
// With a routine, its result after the last run. The caller gives back its own portal.
int RunPopup(int row, int col, int rows, int cols, int titleMsg, char* buffer, int size,
             const PopupRoutine& routine = {});

}  // namespace quentaro::toolkit
