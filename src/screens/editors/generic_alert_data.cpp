// The generic alert data form.
#include "screens/editors/generic_alert_data.h"

#include <array>
#include <cstring>

#include "frame/common_services.h"
#include "screens/kit/choice_table.h"
#include "screens/kit/code_point_text.h"
#include "screens/kit/form_scope.h"
#include "screens/kit/input_checks.h"
#include "screens/kit/vocabulary.h"
#include "messages/program_messages.h"
#include "toolkit/forms/forms.h"
#include "toolkit/core/string_steps.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens {

namespace {

constexpr toolkit::PortalPlace kFormPlace =
    toolkit::FullBufferPlace({.top = 8, .left = 10, .height = 9, .width = 35});
// Row 17 is the first row below the form, which starts at row 8 and is 9 rows high.
constexpr int kChoicesRow = 17;
constexpr int kChoicesCol = 30;
constexpr int kDefaultAlertType = 0x01;

constexpr kit::Choice kAlertTypes[] = {
    {msg::kAlertTypeX01, 0x01}, {msg::kAlertTypeX02, 0x02}, {msg::kAlertTypeX03, 0x03},
    {msg::kAlertTypeX10, 0x10}, {msg::kAlertTypeX11, 0x11}, {msg::kAlertTypeX12, 0x12},
    {msg::kAlertTypeX14, 0x14}, {msg::kAlertTypeX15, 0x15},
};

// What the form edits, and what it started with.
struct Values {
  int alertType = kDefaultAlertType;
  std::array<char, kit::kCodePointTextBytes> code{};
};

// Only type 0 is replaced, since the menu does not offer it; another type from the body is kept as
// it is. A placeholder put into the code text is refused by the first check, so the operator has
// to type a code.
Values StartingValues(const store::GenericAlertData& data) {
  Values values;
  if (data.alertType != 0)
    values.alertType = data.alertType;
  kit::FormatCodePointOrPlaceholder(data.alertDescriptionCode, values.code.data());
  return values;
}

// Names no fields: it runs the form that is open at the time, so the caller's FormScope must still
// be alive. It is called again after a refused input.
int RunTheForm() {
  return toolkit::RunForm(
      {.titleMsg = msg::kGenericAlertTitle, .place = kFormPlace, .askIfChanged = kAskIfChanged});
}

}  // namespace

void EditGenericAlertData(store::AlertEntry& entry) {
  store::GenericAlertData& data = entry.body->alertData;
  frame::ShowKeyHelp(frame::kKeyHelpMenus);
  const Values started = StartingValues(data);
  // The form writes into this copy, and started stays untouched for putting the values back.
  Values values = started;
  int result = -1;
  {
    const kit::FormScope form;
    toolkit::AppendFormLabel({.row = 0, .col = 0}, Text(msg::kAlertTypeLabel));
    toolkit::AppendFormLabel({.row = 3, .col = 0}, Text(msg::kDescriptionCodeLabel));
    kit::AppendChoiceTableField({.row = 1,
                                 .value = &values.alertType,
                                 .popup = {.titleMsg = msg::kAlertTypeLabel,
                                           .popupRow = kChoicesRow,
                                           .popupCol = kChoicesCol},
                                 .choices = kAlertTypes});
    const toolkit::FormField* codeField =
        toolkit::AppendTextField({.row = 4,
                                  .col = 0,
                                  .width = kit::kCodePointChars,
                                  .flags = kVerifiedFieldFlags,
                                  .buffer = values.code.data(),
                                  .allowed = Text(msg::kHexDigitCharacters)});
    // Stays valid when a declined run restores the values, because the assignment overwrites the
    // array in place. The checks then read the restored code through the same pointer.
    const char* code = values.code.data();
    // 0000 needs a check of its own, as it consists of four valid hexadecimal digits and would
    // pass the two checks that follow.
    const kit::InputCheck checks[] = {
        {[code] { return kit::IsEmptyOrPlaceholder(code); }, msg::kDescriptionCodeLabel, nullptr,
         msg::kValueRequired, codeField},
        {[code] { return std::strcmp(code, "0000") == 0; }, msg::kDescriptionCodeLabel, nullptr,
         msg::kValueNotZero, codeField},
        {[code] { return toolkit::CountChars(code, kit::kCodePointChars) != kit::kCodePointChars; },
         -1, code, msg::kTooFewCharacters, codeField},
        {[code] {
           return frame::FindInvalidChar(Text(msg::kHexDigitCharacters), code, false) != 0;
         },
         -1, code, msg::kOnlyHexDigits, codeField},
    };
    // A declined form keeps nothing of what was typed, but must still end with a valid code.
    const kit::DeclinedRun putBack = [&values, &started] {
      // Restores the alert type along with the code. The restored code still goes through the
      // checks, so declining a form that started with the placeholder brings it back.
      values = started;
      return true;
    };
    result = kit::RunCheckedForm(RunTheForm, checks, putBack);
  }
  // A form that could not be shown has checked nothing, so the body must not be written.
  if (result == -1)
    return;
  // Reached with a code that passed all the checks, so the text can be converted without testing
  // it again.
  kit::ReadCodePoint(values.code.data(), data.alertDescriptionCode);
  data.alertType = static_cast<store::Byte>(values.alertType);
}

}  // namespace quentaro::screens
