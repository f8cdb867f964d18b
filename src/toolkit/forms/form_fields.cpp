// Building forms: fields, labels, text fields, their standard display, and releasing them.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "toolkit/forms/forms.h"
#include "toolkit/forms/forms_internal.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::toolkit {

namespace {

constexpr const char kLongTextMark[] = " ...";
// Must equal the length of kLongTextMark: FormatForField subtracts it from the field's width to
// make room for the mark.
constexpr int kLongTextMarkLength = 4;

enum class Alignment { kLeft, kRight, kCentre };

// Only the two bits 0x40 and 0x80 count. Flags 0x84 mask to 0x80, which matches neither case and
// so gives left.
Alignment AlignmentOf(std::uint16_t flags) {
  switch (flags & kFieldAlignBits) {
    case 0x40:
      return Alignment::kRight;
    case 0xC0:
      return Alignment::kCentre;
    default:
      return Alignment::kLeft;
  }
}

// The longest start of text of at most n bytes that ends on a character boundary.
std::string LeadingChars(const char* text, int n) {
  // One byte more than n leaves room for the terminating zero; the resize below then cuts the
  // string to what CopyChars wrote.
  std::string out(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
  const char* end = CopyChars(out.data(), text, n);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

// Pads but never cuts: text as wide as width or wider comes back as it is. When centring an odd
// gap, the extra blank goes to the right: 5 bytes in width 10 get 2 blanks before and 3 after.
std::string Padded(std::string text, int width, Alignment alignment) {
  const int gap = width - static_cast<int>(text.size());
  if (gap <= 0)
    return text;
  const int before = alignment == Alignment::kRight    ? gap
                     : alignment == Alignment::kCentre ? gap / 2
                                                       : 0;
  return std::string(static_cast<std::size_t>(before), ' ') + text +
         std::string(static_cast<std::size_t>(gap - before), ' ');
}

void WriteOut(const std::string& text, char* out, int max) {
  if (out == nullptr || max <= 0)
    return;
  // max counts the terminating zero, so at most max - 1 bytes are copied; with max 1 only the zero
  // is written.
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(max - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// The item takes over the field, so the plain pointer is fetched before the move. It stays good
// only as long as the item keeps its data block.
FormField* AppendField(std::unique_ptr<FormField> field) {
  FormField* raw = field.get();
  Item* item = AppendItem("", std::move(field));
  if (item == nullptr) {
    ShowToolkitError(kErrFieldMemory);
    return nullptr;
  }
  raw->item = item;
  return raw;
}

// Limits the value instead of letting it wrap: 300 becomes 255, where a bare cast would give 44,
// and -1 becomes 0.
std::uint8_t AsByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

FormField* AppendFormField(const FormFieldSetup& setup) {
  auto field = std::unique_ptr<FormField>(new (std::nothrow) FormField);
  if (field == nullptr) {
    ShowToolkitError(kErrFieldMemory);
    return nullptr;
  }
  field->row = AsByte(setup.row);
  field->col = AsByte(setup.col);
  field->width = AsByte(setup.width);
  field->attrIndex = AsByte(setup.attrIndex);
  field->displayRoutine = setup.displayRoutine;
  field->editRoutine = setup.editRoutine;
  field->checkRoutine = setup.checkRoutine;
  field->releaseRoutine = setup.releaseRoutine;
  field->data = setup.data;
  field->aux = setup.aux;
  field->flags = static_cast<std::uint16_t>(setup.flags);
  field->keyActions = static_cast<std::uint16_t>(setup.keyActions);
  field->helpContext = setup.helpContext;
  field->reserved = setup.reserved;
  field->pointerHint[0] = setup.pointerHint1;
  field->pointerHint[1] = setup.pointerHint2;
  return AppendField(std::move(field));
}

FormField* AppendFormLabel(const FieldPlace& place, const char* text) {
  const char* shown = text != nullptr ? text : "";
  FormField* label = AppendFormField({.row = place.row,
                                      .col = place.col,
                                      .width = static_cast<int>(std::strlen(shown)),
                                      .attrIndex = kAttrFrame,
                                      .displayRoutine = StandardTextDisplay,
                                      .flags = kFieldNotStop | kFieldLabel,
                                      .helpContext = -1,
                                      .pointerHint1 = place.pointerHint1,
                                      .pointerHint2 = place.pointerHint2});
  if (label == nullptr)
    return nullptr;
  // The label shows its item's copy of the text, so the caller's text need not outlive it.
  label->item->text = shown;
  // Taken only after the assignment, which may move the string's storage. Changing the item's text
  // later can leave this pointer dangling.
  label->data = label->item->text.data();
  return label;
}

FormField* AppendTextField(const TextFieldSetup& setup) {
  // Made before the field because aux needs its address. Moving the unique_ptr into the field
  // afterwards does not move the set, so aux stays valid; if no field is made, the set is released
  // on return.
  auto set =
      std::unique_ptr<AllowedCharacters>(new (std::nothrow) AllowedCharacters(setup.allowed));
  if (set == nullptr) {
    ShowToolkitError(kErrFieldMemory);
    return nullptr;
  }
  FormField* field = AppendFormField({.row = setup.row,
                                      .col = setup.col,
                                      .width = setup.width,
                                      .attrIndex = kAttrNormal,
                                      .displayRoutine = StandardTextDisplay,
                                      .editRoutine = EditTextField,
                                      .data = setup.buffer,
                                      .aux = set.get(),
                                      .flags = setup.flags,
                                      .keyActions = kActionEnter | kActionF3 | kActionDelete,
                                      .helpContext = setup.helpContext,
                                      .reserved = setup.reserved,
                                      .pointerHint1 = setup.pointerHint1,
                                      .pointerHint2 = setup.pointerHint2});
  if (field != nullptr)
    field->allowedSet = std::move(set);
  return field;
}

// Null data is shown as an empty text, which comes out as width blanks.
void StandardTextDisplay(const FormField& field, char* out, int max) {
  forms_internal::FormatForField(field.data != nullptr ? static_cast<const char*>(field.data) : "",
                                 field.width, field.flags, out, max);
}

void forms_internal::FormatForField(const char* text, int width, std::uint16_t flags, char* out,
                                    int max) {
  std::string shown;
  // Widths are in cells, and a character takes a cell per byte.
  if (std::strlen(text) <= static_cast<std::size_t>(width)) {
    shown = Padded(text, width, AlignmentOf(flags));
  } else if (width > kLongTextMarkLength) {
    // With width 10, a text of 12 characters shows its first 6 and the 4 of the mark.
    shown = LeadingChars(text, width - kLongTextMarkLength) + kLongTextMark;
    // LeadingChars may return fewer bytes than asked so as not to split a character; the blanks
    // added here keep the field at full width. The alignment flags do not apply to a shortened
    // text.
    shown = Padded(shown, width, Alignment::kLeft);
  } else {
    // Too narrow for the mark: the text's start.
    shown = LeadingChars(text, width);
  }
  WriteOut(shown, out, max);
}

// The release routines run while the items are still linked, and the walk reads next after each
// one, so a routine must not free items of this list. Two choice fields may share a list: the
// first routine frees it, and the second finds its weak pointer expired and only clears aux.
void FreeFormFields() {
  for (Item* item = CurrentItemList().head; item != nullptr; item = item->next) {
    FormField* field = DataOf<FormField>(item);
    if (field != nullptr && field->releaseRoutine)
      field->releaseRoutine(*field);
  }
  FreeItemList();
}

}  // namespace quentaro::toolkit
