#pragma once
// A choice field over a list built from a table: each choice a message and the value it stands
// for, in the order of the pop-up.
//
//   constexpr kit::Choice kFlags[] = {{msg::kFlagOff, 0}, {msg::kFlagOn, 1}};
//   kit::AppendChoiceTableField({.row = 5, .col = 1, .value = &flag,
//                                .popup = {.titleMsg = msg::kFlagLabel, ...}, .choices = kFlags});

#include <span>

#include "messages/program_messages.h"
#include "screens/kit/vocabulary.h"
#include "toolkit/forms/forms.h"

namespace quentaro::screens::kit {

struct Choice {
  int msg = -1;
  int value = 0;
};

// The product flag's two choices, the same in every form that edits one.
inline constexpr Choice kProductFlagChoices[] = {{msg::kProductFlagOff, 0},
                                                 {msg::kProductFlagOn, 1}};

struct ChoiceTableField {
  int row = 0;
  int col = 0;
  int flags = kVerifiedFieldFlags;
  int* value = nullptr;
  toolkit::ChoicePopup popup;  // the list's pop-up: its title and where it opens
  std::span<const Choice> choices;
};

// Makes the list and the field over it. The field releases the list with the form's fields; a
// list that gets no field is released at once. Returns the field, or null when the list or the
// field could not be made.
toolkit::FormField* AppendChoiceTableField(const ChoiceTableField& field);

}  // namespace quentaro::screens::kit
