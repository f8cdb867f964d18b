#pragma once
// Forms whose input is checked after the operator leaves them, and shown again until it passes.
//
// An editor lists its checks in the order they are made; the first that refuses the input shows
// the input-error box (its subject on the first line, its error message on the second) and the
// form is run again with the operator's values, its cursor on the check's field. That run counts
// as changed (its fields keep their marks): Escape asks whether to keep the changes, Yes checks
// them again and No leaves the form with 0, nothing stored:
//
//   const kit::InputCheck checks[] = {
//       {[&] { return name2[0] == '\0'; }, msg::kName2Label, nullptr, msg::kValueRequired, second},
//       {[&] { return Duplicate(); }, -1, typedPair.data(), msg::kNamesAlreadyUsed, first},
//   };
//   const int result = kit::RunCheckedForm(runTheForm, checks);
//
// The form's fields stay built between the runs (the caller's FormScope holds them).

#include <functional>
#include <span>

#include "toolkit/forms/forms.h"

namespace quentaro::screens::kit {

struct InputCheck {
  std::function<bool()> refuses;      // true when the input fails this check
  int subjectMsg = -1;                // the first line: the text of this message...
  const char* subjectText = nullptr;  // ...or this text (the operator's input) when not null
  int errorMsg = -1;                  // the second line
  const toolkit::FormField* cursor = nullptr;  // where the form starts again; null: as before
};

// Runs the form once and returns RunForm's result (1 accepted, 0 not, -1 not shown).
using FormRun = std::function<int()>;

// Asked when the form was left without accepting (result 0). It returns true to have the input
// checked all the same (after putting back the values it should hold: a form that cannot be
// left without valid input), false to end at once with 0.
using DeclinedRun = std::function<bool()>;

// The first check of the table that refuses the input, or null when all pass.
const InputCheck* FirstRefusal(std::span<const InputCheck> checks);

// Runs the form until its input passes the checks and returns the result of its last run:
//   1   accepted, and every check passed;
//   0   left without accepting: declined is empty or answered false (nothing checked), or it
//       answered true and the input passed;
//   -1  the form could not be shown: nothing is checked and the caller stores nothing.
// The input-error box is closed after every run and when the function returns.
int RunCheckedForm(const FormRun& run, std::span<const InputCheck> checks,
                   const DeclinedRun& declined = {});

}  // namespace quentaro::screens::kit
