#pragma once
// What the parts of the form machinery share: the form that is running, and drawing a field.

#include <optional>
#include <string>

#include "toolkit/forms/forms.h"

namespace quentaro::toolkit::forms_internal {

// The form RunForm is running (the innermost one when forms nest), for the edit routines that
// need its portal.
struct RunningForm {
  int portal = -1;
  FormField* current = nullptr;
};

// The running form, or null outside RunForm.
RunningForm* ActiveForm();
// Makes form the running one and returns the one it replaces.
RunningForm* SetActiveForm(RunningForm* form);

// What the standard displays show for text in a field of width with flags: the text cut to the
// width (a longer text shows its first width - 4 characters and " ..."), padded by the alignment
// flags; at most max - 1 characters and a terminating zero into out.
void FormatForField(const char* text, int width, std::uint16_t flags, char* out, int max);

// The choice of list that stands for value, or null.
Item* ChoiceOfValue(const ChoiceList& list, int value);

// Appends a choice field over setup.list that the field owns: released with the field (or at once
// when the field cannot be made).
FormField* AppendOwnListField(const ChoiceFieldSetup& setup, EditRoutine editRoutine);

// The field's display text, at most its width.
std::string DisplayTextOf(const FormField& field);

// Draws text over the field's width in the current portal, in attribute index attr.
void DrawFieldText(const FormField& field, const std::string& text, int attr);

// Draws the field by its display routine: in index 2 when it is current, else in its attrIndex.
void DrawField(const FormField& field, bool current);

// Asks a Yes/No question (first answer current) in a box placed just below the field.
// Returns AskYesNo's result.
int AskBesideField(const FormField& field, int titleMsg);

// Reads one key, with the screen brought up to date first. Returns ReadKey's result.
int ReadFormKey(int& key);

// The help context while field is current under the toolkit's own context ownContext.
int HelpContextFor(const FormField* field, int ownContext);

// Reads the trail byte of a double-byte character whose lead byte was read; the character as
// one or two bytes (a command key that follows a lead byte is put back).
std::string CompleteCharacter(int lead);

// Reads one key into key and hands it to an editor: a typed character, completed, to its Type,
// a command key to its Command. Nothing when the keyboard is lost (the next read ends the
// program).
template <class Editor>
std::optional<typename Editor::Outcome> NextEditorOutcome(Editor& editor, int& key) {
  const int read = ReadFormKey(key);
  if (read < 0)
    return std::nullopt;
  return read == 0 ? editor.Type(CompleteCharacter(key)) : editor.Command(key);
}

}  // namespace quentaro::toolkit::forms_internal
