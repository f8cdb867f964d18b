#include "screens/kit/input_checks.h"

#include "frame/common_services.h"
#include "screens/kit/form_scope.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens::kit {

const InputCheck* FirstRefusal(std::span<const InputCheck> checks) {
  for (const InputCheck& check : checks) {
    if (check.refuses && check.refuses())
      return &check;
  }
  return nullptr;
}

namespace {

void ShowRefusal(const InputCheck& check) {
  const char* subject = check.subjectText;
  if (subject == nullptr)
    subject = check.subjectMsg >= 0 ? toolkit::ToolkitText(check.subjectMsg) : "";
  frame::ShowInputError(subject,
                        check.errorMsg >= 0 ? toolkit::ToolkitText(check.errorMsg) : nullptr);
  StartFormOn(check.cursor);
}

}  // namespace

int RunCheckedForm(const FormRun& run, std::span<const InputCheck> checks,
                   const DeclinedRun& declined) {
  for (;;) {
    const int result = run();
    // The box stayed up while the operator corrected the input; the next check decides again.
    frame::CloseInputError();
    if (result == -1)
      return -1;
    if (result != 1 && !(declined && declined()))
      return 0;
    const InputCheck* refusal = FirstRefusal(checks);
    if (refusal == nullptr)
      return result == 1 ? 1 : 0;
    ShowRefusal(*refusal);
  }
}

}  // namespace quentaro::screens::kit
