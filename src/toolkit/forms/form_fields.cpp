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
constexpr int kLongTextMarkLength = 4;

enum class Alignment { kLeft, kRight, kCentre };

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
  std::string out(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
  const char* end = CopyChars(out.data(), text, n);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

std::string Padded(std::string text, int width, Alignment alignment) {
  const int gap = width - static_cast<int>(text.size());
  if (gap <= 0) return text;
  const int before = alignment == Alignment::kRight    ? gap
                     : alignment == Alignment::kCentre ? gap / 2
                                                       : 0;
  return std::string(static_cast<std::size_t>(before), ' ') + text +
         std::string(static_cast<std::size_t>(gap - before), ' ');
}

void WriteOut(const std::string& text, char* out, int max) {
  if (out == nullptr || max <= 0) return;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(max - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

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

std::uint8_t AsByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

FormField* AppendFormField(int row, int col, int width, int attrIndex,
                           DisplayRoutine displayRoutine, EditRoutine editRoutine,
                           CheckRoutine checkRoutine, ReleaseRoutine releaseRoutine, void* data,
                           void* aux, int flags, int keyActions, int helpContext, int reserved,
                           int pointerHint1, int pointerHint2) {
  auto field = std::unique_ptr<FormField>(new (std::nothrow) FormField);
  if (field == nullptr) {
    ShowToolkitError(kErrFieldMemory);
    return nullptr;
  }
  field->row = AsByte(row);
  field->col = AsByte(col);
  field->width = AsByte(width);
  field->attrIndex = AsByte(attrIndex);
  field->displayRoutine = std::move(displayRoutine);
  field->editRoutine = std::move(editRoutine);
  field->checkRoutine = std::move(checkRoutine);
  field->releaseRoutine = std::move(releaseRoutine);
  field->data = data;
  field->aux = aux;
  field->flags = static_cast<std::uint16_t>(flags);
  field->keyActions = static_cast<std::uint16_t>(keyActions);
  field->helpContext = helpContext;
  field->reserved = reserved;
  field->pointerHint[0] = pointerHint1;
  field->pointerHint[1] = pointerHint2;
  return AppendField(std::move(field));
}

FormField* AppendFormLabel(int row, int col, const char* text, int pointerHint1, int pointerHint2) {
  const char* shown = text != nullptr ? text : "";
  FormField* label = AppendFormField(row, col, static_cast<int>(std::strlen(shown)), kAttrFrame,
                                     StandardTextDisplay, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, kFieldNotStop | kFieldLabel, 0, -1, 0, pointerHint1,
                                     pointerHint2);
  if (label == nullptr) return nullptr;
  // The label shows its item's copy of the text, so the caller's text need not outlive it.
  label->item->text = shown;
  label->data = label->item->text.data();
  return label;
}

FormField* AppendTextField(int row, int col, int width, int flags, char* buffer,
                           const char* allowed, int helpContext, int reserved, int pointerHint1,
                           int pointerHint2) {
  auto set = std::unique_ptr<AllowedCharacters>(new (std::nothrow) AllowedCharacters(allowed));
  if (set == nullptr) {
    ShowToolkitError(kErrFieldMemory);
    return nullptr;
  }
  FormField* field = AppendFormField(row, col, width, kAttrNormal, StandardTextDisplay,
                                     EditTextField, nullptr, nullptr, buffer, set.get(), flags,
                                     kActionEnter | kActionF3 | kActionDelete, helpContext,
                                     reserved, pointerHint1, pointerHint2);
  if (field != nullptr) field->allowedSet = std::move(set);
  return field;
}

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
    shown = LeadingChars(text, width - kLongTextMarkLength) + kLongTextMark;
    shown = Padded(shown, width, Alignment::kLeft);
  } else {
    // Too narrow for the mark: the text's start.
    shown = LeadingChars(text, width);
  }
  WriteOut(shown, out, max);
}

void FreeFormFields() {
  for (Item* item = CurrentItemList().head; item != nullptr; item = item->next) {
    FormField* field = DataOf<FormField>(item);
    if (field != nullptr && field->releaseRoutine) field->releaseRoutine(*field);
  }
  FreeItemList();
}

}  // namespace quentaro::toolkit
