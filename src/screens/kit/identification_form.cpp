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
constexpr toolkit::PortalPlace kFormPlace =
    toolkit::FullBufferPlace({.top = 10, .left = 7, .height = 10, .width = 67});
constexpr int kShortNameWidth = 32;
constexpr int kCommentWidth = 64;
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
    toolkit::AppendFormLabel({.row = 0, .col = 0}, Text(msg::kName1Label));
    toolkit::AppendFormLabel({.row = 2, .col = 0}, Text(msg::kName2Label));
    toolkit::AppendFormLabel({.row = 4, .col = 0}, Text(msg::kCommentLabel));
    const toolkit::FormField* first = toolkit::AppendTextField({.row = 1,
                                                                .col = 0,
                                                                .width = kShortNameWidth,
                                                                .flags = kPlainFieldFlags,
                                                                .buffer = name1.data(),
                                                                .allowed = allowed});
    const toolkit::FormField* second = toolkit::AppendTextField({.row = 3,
                                                                 .col = 0,
                                                                 .width = kShortNameWidth,
                                                                 .flags = kVerifiedFieldFlags,
                                                                 .buffer = name2.data(),
                                                                 .allowed = allowed});
    toolkit::AppendTextField({.row = 5,
                              .col = 0,
                              .width = kCommentWidth,
                              .flags = kPlainFieldFlags,
                              .buffer = name3.data(),
                              .allowed = allowed});
    // The duplicate's subject names the pair the operator typed, as the header line shows it.
    std::array<char, kDuplicateSubjectBytes> duplicate{};
    const auto isDuplicate = [&] {
      if (!store::IsDuplicateKey(alerts, &entry, name1.data(), name2.data()))
        return false;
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
          return toolkit::RunForm({.titleMsg = msg::kIdentificationTitle,
                                   .place = kFormPlace,
                                   .askIfChanged = kAskIfChanged});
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
