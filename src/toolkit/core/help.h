#pragma once
// The help (F1): what the keys do on the current kind of screen, with every key bound to each.
//
// The help file SYS$HELP.HEP holds numbered texts in the layout of the message files (built from
// data/toolkit/help.msgsrc and help_forms.msgsrc). Entry n is the help of help context n; entry
// 0 is the help that holds on every screen and is shown after the context's own. In a help text
// a line that begins with "@" names logical keys before its first blank, separated by commas,
// by the names of KeyHelpName ("@Up,Down Move the bar"); the help shows such a line with every
// binding of those keys from the key table in force, each key's default first and its
// alternatives in parentheses ("F1 (Alt-1)"), then the rest of the line. Other lines are
// shown as they stand. So the help can never disagree with the keys.
//
// The toolkit sets the help context while its menus and lists run; forms set their own. Help is
// shown by ReadKey when the help key arrives; it scrolls with the cursor keys and closes with
// Escape, Enter or the help key.

#include <string>
#include <vector>

namespace quentaro::toolkit {

enum HelpContext : int {
  kHelpNone = -1,
  kHelpGeneral = 0,  // every screen
  kHelpMenu = 1,
  kHelpList = 2,
  kHelpFirstForms = 100,  // 100 to 199: forms, text fields and the pop-up editor
  kHelpLastForms = 199,
};

// Sets the help context and returns the one it replaces.
int SetHelpContext(int context);
int CurrentHelpContext();

// Sets a help context for the life of the object and puts the previous one back after.
class HelpContextScope {
 public:
  explicit HelpContextScope(int context) : previous_(SetHelpContext(context)) {}
  ~HelpContextScope() { SetHelpContext(previous_); }
  HelpContextScope(const HelpContextScope&) = delete;
  HelpContextScope& operator=(const HelpContextScope&) = delete;

 private:
  int previous_;
};

// The name of a logical key in help texts: "Esc", "Quit", "F7", "Backspace", "Ins", "Del", "F3",
// "Enter", "F1", "F5", "Tab", "F9", "Up", "Down", "Left", "Right", "CtrlPgUp", "CtrlPgDn",
// "Home", "End", "PgUp", "PgDn", "CtrlLeft", "CtrlRight", "ShiftF1", "F2", "ShiftF3", "F4",
// "ShiftF5", "F6", "ShiftF7", "F8", "ShiftF9", "F10" for codes 0 to 33; null for other codes.
const char* KeyHelpName(int logicalKey);
// The logical key of a help name, or -1.
int LogicalKeyOfHelpName(const std::string& name);

// The lines the help shows for a context: its entry, then entry 0, with the "@" lines expanded.
// With a width, every line is wrapped to at most width characters at its blanks (a key line's
// continuation lines start under its text); 0 leaves the lines as long as they are.
std::vector<std::string> HelpLines(int context, int width = 0);

// Shows the help of the current context and waits until it is closed (ReadKey does this on the
// help key).
void ShowHelp();

}  // namespace quentaro::toolkit
