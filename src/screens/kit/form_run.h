#pragma once
// A form's run with the key that ended it: the form key filter tells which filtered key ended a
// form through frame::FormAction, and this is the one place of the screens that touches it: it
// is read right after the run, so that no editor reads the global later or after another run has
// changed it, and a field action that ends its form with an action sets it here.
//
//   const kit::FormEnd end = kit::RunFormForAction({.titleMsg = ..., .place = ..., ...});
//   if (end.action == frame::kFormActionNext) ...

#include "frame/form_keys.h"
#include "toolkit/forms/forms.h"

namespace quentaro::screens::kit {

struct FormEnd {
  int result = 0;                       // what the run returned (RunForm: 1, 0 or -1)
  int action = frame::kFormActionNone;  // the filtered key that ended it, kFormActionNone else
};

// Clears the action, runs the form and gives its result and the action back.
inline FormEnd RunFormForAction(const toolkit::FormRun& run) {
  frame::FormAction = frame::kFormActionNone;
  const int result = toolkit::RunForm(run);
  return {result, frame::FormAction};
}

// RunForm under the help context helpContext (the form's own kind, as toolkit::FormHelpScope
// names it), with the key that ended it.
inline FormEnd RunFormWithHelp(int helpContext, const toolkit::FormRun& run) {
  const toolkit::FormHelpScope help(helpContext);
  return RunFormForAction(run);
}

// For a field action that ends its form (or has it shown again) as a key routine would: the run
// then ends with this action.
inline void SetFormAction(int action) { frame::FormAction = action; }

// The action of one key read outside a form: FormKeyFilter with these allowed actions (the key
// may be replaced as it replaces it).
inline int FilterKeyAction(int& key, int allowed) {
  frame::FormKeyFilter(key, allowed);
  return frame::FormAction;
}

}  // namespace quentaro::screens::kit
