#include "screens/kit/identification_form.h"

#include <array>
#include <cstring>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screens/kit/form_scope.h"
#include "screens/kit/input_checks.h"
#include "screens/kit/vocabulary.h"
#include "toolkit/forms/forms.h"
#include "toolkit/core/string_steps.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens {

namespace {

// The identification form.
constexpr int kFormTop = 10;
constexpr int kFormLeft = 7;
constexpr int kFormRows = 10;
constexpr int kFormCols = 67;
constexpr int kShortNameWidth = 32;
constexpr int kCommentWidth = 64;
constexpr int kPlainNameFlags = 0x80;
constexpr int kKeyNameFlags = 0x84;
// Two labels, two 32-character names and their separators, with room to spare.
constexpr int kDuplicateSubjectBytes = 160;

// Copies text into a name of the entry, zero-filled after the text.
template <std::size_t N>
void StoreName(std::array<char, N>& name, const std::array<char, N>& text) {
  name.fill('\0');
  std::memcpy(name.data(), text.data(), std::strlen(text.data()));
}

}  // namespace

int RunIdentificationForm(const store::AlertList& alerts, store::AlertEntry& entry) {
  std::array<char, 33> name1 = entry.name1;
  std::array<char, 33> name2 = entry.name2;
  std::array<char, 65> name3 = entry.name3;
  // The names are whole texts in the working copies even when the entry's were full.
  name1.back() = name2.back() = name3.back() = '\0';
  int result = 0;
  {
    const kit::FormScope form;
    const char* allowed = Text(msg::kCharacterData);
    toolkit::AppendFormLabel(0, 0, Text(msg::kName1Label), -2, -2);
    toolkit::AppendFormLabel(2, 0, Text(msg::kName2Label), -2, -2);
    toolkit::AppendFormLabel(4, 0, Text(msg::kCommentLabel), -2, -2);
    const toolkit::FormField* first = toolkit::AppendTextField(
        1, 0, kShortNameWidth, kPlainNameFlags, name1.data(), allowed, 0, 0, -2, -2);
    const toolkit::FormField* second = toolkit::AppendTextField(
        3, 0, kShortNameWidth, kKeyNameFlags, name2.data(), allowed, 0, 0, -2, -2);
    toolkit::AppendTextField(5, 0, kCommentWidth, kPlainNameFlags, name3.data(), allowed, 0, 0,
                             -2, -2);
    // The duplicate's subject names the pair the operator typed, as the header line shows it.
    std::array<char, kDuplicateSubjectBytes> duplicate{};
    const auto isDuplicate = [&] {
      if (!store::IsDuplicateKey(alerts, &entry, name1.data(), name2.data())) return false;
      toolkit::CopyChars(duplicate.data(),
                         frame::DefinitionLineText(name1.data(), name2.data()).c_str(),
                         kDuplicateSubjectBytes - 1);
      return true;
    };
    const kit::InputCheck checks[] = {
        {[&] { return name2[0] == '\0'; }, msg::kName2Label, nullptr, msg::kValueRequired, second},
        {isDuplicate, -1, duplicate.data(), msg::kNamesAlreadyUsed, first},
    };
    result = kit::RunCheckedForm(
        [] {
          frame::ShowKeyHelp(frame::kKeyHelpMenus);
          return toolkit::RunForm(msg::kIdentificationTitle, kFormTop, kFormLeft, kFormRows,
                                  kFormCols, kFormRows, kFormCols, kAskIfChanged, 0, 0, 0);
        },
        checks);
  }
  if (result == 1) {
    StoreName(entry.name1, name1);
    StoreName(entry.name2, name2);
    StoreName(entry.name3, name3);
  }
  frame::CloseInputError();
  frame::ShowDefinitionLine(entry);
  return result;
}

}  // namespace quentaro::screens
