// The X'FE' block editor: the entry form, the subfield count field with its count window, and
// the subfield form.
#include "screens/editors/additional_subvectors.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame/common_services.h"
#include "frame/value_checks.h"
#include "messages/program_messages.h"
#include "screens/kit/chain_cursor.h"
#include "screens/kit/choice_table.h"
#include "screens/kit/count_window.h"
#include "screens/kit/entry_pager.h"
#include "screens/kit/form_scope.h"
#include "screens/kit/input_checks.h"
#include "screens/kit/long_text_field.h"
#include "screens/kit/vocabulary.h"
#include "screens/kit/form_run.h"
#include "store/derived_counts.h"
#include "store/hex_text.h"
#include "toolkit/forms/forms.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens {

namespace {

using store::Byte;
using store::FeBlock;
using store::FeData;
using store::FeEntry;
using store::FeSubEntry;

constexpr int kCountWindowRow = 12;
constexpr int kCountWindowCol = 15;

// The text buffer holds the text form of the longest data, and its terminator.
constexpr int kTextBufferBytes = kFeTextCharacters + 1;
// A count of up to 255, its terminator, and a byte to spare.
constexpr int kCountTextBytes = 5;
constexpr int kCountFieldWidth = 3;

void CountText(char* text, std::size_t count) {
  std::snprintf(text, kCountTextBytes, "%2zu", count);
}

bool IsSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// ---------------------------------------------------------------------------------------------
// The working texts of an entry or subfield form.

class DataForm {
 public:
  void Load(Byte key, const FeData& data, int dataLength, int format) {
    store::FormatHexByte(key, keyText_.data());
    format_ = format;
    loadedFormat_ = format;
    text_.fill('\0');
    FeDataText(data, dataLength, format).copy(text_.data(), text_.size() - 1);
    // What the text holds as the form shows it (character data stops at a zero byte).
    loadedText_ = text_.data();
    startOnData_ = false;
  }

  char* keyText() { return keyText_.data(); }
  int* format() { return &format_; }
  char* text() { return text_.data(); }
  char* display() { return display_.data(); }

  bool KeyEmpty() const { return keyText_[0] == '\0'; }
  bool KeyNotHexadecimal() const {
    return frame::FindInvalidChar(Text(msg::kHexDigitCharacters), keyText_.data(), false) != 0;
  }
  Byte KeyValue() const {
    Byte value = 0;
    store::ReadHexByte(keyText_.data(), value);
    return value;
  }
  bool TextEmpty() const { return text_[0] == '\0'; }

  // Shows why the input is refused, when a check refuses it; the first keyChecks checks are
  // the key's, the others the data's. The form then starts on the field refused.
  bool Refused(const std::vector<kit::InputCheck>& checks, std::size_t keyChecks) {
    const kit::InputCheck* refusal = kit::FirstRefusal(checks);
    if (refusal == nullptr)
      return false;
    frame::ShowInputError(
        refusal->subjectText != nullptr ? refusal->subjectText : Text(refusal->subjectMsg),
        Text(refusal->errorMsg));
    startOnData_ = refusal >= checks.data() + keyChecks;
    return true;
  }
  bool startOnData() const { return startOnData_; }

  // The checks of the data text in the form's format: the characters each format allows, then
  // whether the text stands for data at all. A text the operator did not touch, in the format it
  // was loaded in, is the stored data itself and passes.
  std::vector<kit::InputCheck> DataChecks() {
    if (Untouched())
      return {};
    const char* subject = text_.data();
    return {
        {[this] { return format_ == store::kFeHexadecimal && HexTextHasOtherCharacters(); }, -1,
         subject, msg::kOnlyHexDigits},
        {[this] {
           return format_ == store::kFeDecimal &&
                  frame::FindInvalidChar(Text(msg::kDecimalNumberCharacters), text_.data(),
                                         false) != 0;
         },
         -1, subject, msg::kOnlyDecimalNumber},
        {[this] { return Parse() == FeTextFault::kNotHexadecimal; }, -1, subject,
         msg::kOnlyHexDigits},
        {[this] { return Parse() == FeTextFault::kNotNumber; }, -1, subject,
         msg::kOnlyDecimalNumber},
        {[this] { return Parse() == FeTextFault::kOutOfRange; }, -1, subject,
         msg::kNumberFrom0To65535},
        {[this] { return Parse() == FeTextFault::kTooLong; }, -1, subject, msg::kFeDataTooLong},
    };
  }

  // Stores the data the text stands for (after DataChecks passed); an untouched text leaves the
  // stored bytes exactly as they are.
  template <class Record>
  void StoreData(Record& record) {
    record.dataFormat = static_cast<Byte>(format_);
    if (Untouched())
      return;
    Parse();
    store::SetFeData(record, bytes_.data(), bytes_.size());
  }

 private:
  bool Untouched() const { return format_ == loadedFormat_ && loadedText_ == text_.data(); }

  // Blanks and line breaks may stand between the digits.
  bool HexTextHasOtherCharacters() const {
    std::string digits(text_.data());
    frame::StripLineBreaks(digits.data(), frame::kRemoveLineBreaksAndBlanks);
    return frame::FindInvalidChar(Text(msg::kHexDigitCharacters), digits.c_str(), false) != 0;
  }

  FeTextFault Parse() { return FeTextData(text_.data(), format_, bytes_); }

  std::array<char, 3> keyText_{};
  int format_ = store::kFeHexadecimal;
  std::array<char, kTextBufferBytes> text_{};
  std::array<char, 80> display_{};
  std::string loadedText_;
  int loadedFormat_ = store::kFeHexadecimal;
  std::vector<Byte> bytes_;
  bool startOnData_ = false;  // the data was refused: the cursor starts on it
};

// The three data formats, in the order of their choice list.
constexpr kit::Choice kFormats[] = {{msg::kEncodingHexadecimal, store::kFeHexadecimal},
                                    {msg::kFormatCharacters, store::kFeCharacters},
                                    {msg::kFormatDecimalNumbers, store::kFeDecimal}};

// The data format's field, at column 2 of row.
void AppendFormatField(int row, int* format, const toolkit::ChoicePopup& popup) {
  kit::AppendChoiceTableField(
      {.row = row, .col = 2, .value = format, .popup = popup, .choices = kFormats});
}

void AppendLabel(int row, int col, int msg) {
  toolkit::AppendFormLabel({.row = row, .col = col}, Text(msg));
}

// The first line of both forms: "<label> n  <label> count".
void AppendNumberLine(int numberMsg, std::size_t number, int countMsg, std::size_t count) {
  AppendLabel(0, 1, numberMsg);
  toolkit::AppendFormLabel({.row = 0, .col = TextLength(numberMsg) + 2},
                           std::to_string(number).c_str());
  AppendLabel(0, TextLength(numberMsg) + 5, countMsg);
  toolkit::AppendFormLabel({.row = 0, .col = TextLength(numberMsg) + TextLength(countMsg) + 6},
                           std::to_string(count).c_str());
}

void AppendKeyField(int row, int labelMsg, DataForm& form) {
  AppendLabel(row, 1, labelMsg);
  toolkit::AppendTextField({.row = row,
                            .col = TextLength(labelMsg) + 2,
                            .width = 2,
                            .flags = kVerifiedFieldFlags,
                            .buffer = form.keyText(),
                            .allowed = Text(msg::kHexDigitCharacters)});
}

template <class T>
void RemoveGoingBack(kit::ChainCursor<T>& cursor) {
  T* before = cursor.current()->prev;
  cursor.Remove();
  if (before != nullptr) {
    while (cursor.current() != before)
      cursor.Previous();
  }
}

// ---------------------------------------------------------------------------------------------
// The subfield form.

class SubEntryForm {
 public:
  SubEntryForm(FeSubEntry& sub, FeEntry& entry, std::size_t number, bool isNew)
      : sub_(sub), entry_(entry), number_(number), isNew_(isNew), neverStored_(isNew) {}

  // Runs the form until it ends with a key the caller acts on, the subfield is stored, or the
  // operator leaves it; returns RunForm's last result and the key that ended that run. abandoned
  // is set when the subfield was new and is to go again without being stored.
  kit::FormEnd Run(bool& abandoned);

 private:
  kit::FormEnd Show();
  bool Store();
  int width() const {
    return TextLength(msg::kNumberLabel) + TextLength(msg::kSubfieldsLabel) + 12;
  }

  FeSubEntry& sub_;
  FeEntry& entry_;
  std::size_t number_;
  bool isNew_;
  bool neverStored_;
  DataForm form_;
};

kit::FormEnd SubEntryForm::Show() {
  const int w = width();
  kit::LongTextDescriptor descriptor{
      18, 56, 5, 64, msg::kSubfieldDataLabel, form_.text(), kTextBufferBytes, w - 5};
  kit::CopyLongTextStart(form_.display(), form_.text(), descriptor.displayWidth);
  const bool several = entry_.subEntryCount() > 1;
  frame::ShowKeyHelp(several ? kKeyHelpEntries : kKeyHelpOneEntry);
  const kit::FormScope scope;
  AppendNumberLine(msg::kNumberLabel, number_, msg::kSubfieldsLabel, entry_.subEntryCount());
  AppendKeyField(1, msg::kSubfieldKeyLabel, form_);
  AppendLabel(2, 1, msg::kSubfieldFormatLabel);
  AppendFormatField(3, form_.format(),
                    {.titleMsg = msg::kSubfieldFormatLabel, .popupRow = 18, .popupCol = 34});
  AppendLabel(4, 1, msg::kSubfieldDataLabel);
  const toolkit::FormField* data = kit::AppendLongTextField(5, 2, form_.display(), descriptor);
  if (form_.startOnData())
    kit::StartFormOn(data);
  return kit::RunFormWithHelp(
      kit::kHelpEntryForm,
      {.titleMsg = msg::kSubfieldTitle,
       .place = toolkit::FullBufferPlace({.top = 12, .left = 16, .height = 10, .width = w}),
       .askIfChanged = kAskIfChanged,
       .keyFlags = kEntryFormKeyFlags,
       .keyRoutine =
           frame::FormKeyFilterRoutine(several ? kit::kEntryKeys : kit::kInsertDeleteKeys)});
}

// Checks the texts and stores them; false after showing why they were refused.
bool SubEntryForm::Store() {
  std::vector<kit::InputCheck> checks = {
      {[this] { return form_.KeyEmpty(); }, msg::kSubfieldKeyLabel, nullptr, msg::kValueRequired},
      {[this] { return form_.KeyNotHexadecimal(); }, msg::kSubfieldKeyLabel, nullptr,
       msg::kOnlyHexDigits},
      {[this] { return frame::FeSubfieldKeyRefusal(form_.KeyValue()) != -1; },
       msg::kSubfieldKeyLabel, nullptr, msg::kSubfieldKeyNotZero},
  };
  const std::size_t keyChecks = checks.size();
  for (kit::InputCheck& check : form_.DataChecks())
    checks.push_back(std::move(check));
  frame::CloseInputError();
  if (form_.Refused(checks, keyChecks))
    return false;
  form_.StoreData(sub_);
  sub_.key = form_.KeyValue();
  store::SettleFeSubEntry(sub_);
  neverStored_ = false;
  return true;
}

kit::FormEnd SubEntryForm::Run(bool& abandoned) {
  abandoned = false;
  kit::LongTextLocked = 0;
  form_.Load(sub_.key, sub_.data, sub_.dataLength, sub_.dataFormat);
  bool errorShown = false;
  kit::FormEnd end;
  for (;;) {
    end = Show();
    const int result = end.result;
    const int action = end.action;
    if (result == -1) {
      // Nothing can be shown: leave, and a subfield that was never stored goes again.
      abandoned = neverStored_;
      break;
    }
    if (action == frame::kFormActionDelete) {
      if (frame::ConfirmPrompt(msg::kDeleteQuestion) == 1)
        break;
      continue;
    }
    const bool paging = action == frame::kFormActionPrevious || action == frame::kFormActionNext;
    const bool insertOnNew = action == frame::kFormActionInsert && isNew_;
    if (result == 0 && isNew_ && !paging && action != frame::kFormActionInsert) {
      abandoned = true;
      break;
    }
    if (result == 1 || paging || insertOnNew) {
      errorShown = !Store();
      if (errorShown)
        continue;
      break;
    }
    if (!errorShown)
      break;
  }
  frame::CloseInputError();
  return end;
}

// ---------------------------------------------------------------------------------------------
// The subfield count field.

// The count window: the number of subfields, until the operator chooses Enter, Ins or Escape.
// A refused Ins leaves its box up under the next window.
kit::CountCommand RunCountWindow(const FeEntry& entry, const char* countText) {
  frame::ShowKeyHelp(kKeyHelpCountWindow);
  const kit::CountWindowOptions window{.top = kCountWindowRow,
                                       .left = kCountWindowCol,
                                       .lines = {{Text(msg::kSubfieldsLabel), countText}},
                                       .keyFilter = kit::kPagerCountWindowKeys};
  for (;;) {
    const kit::CountCommand command = kit::RunCountWindow(window);
    if (command == kit::CountCommand::kInsert && entry.subEntryCount() >= kMaxFeSubEntries) {
      frame::ShowInputError(Text(msg::kSubfieldTitle), Text(msg::kFeSubfieldsFull));
      continue;
    }
    if (command != kit::CountCommand::kNothing)
      return command;
  }
}

// The subfield form on sub, the number-th subfield of entry (isNew: just created). Returns
// RunForm's last result and the key the caller acts on (previous, next, insert, or delete,
// already confirmed). abandoned: the subfield was new and goes again unstored.
kit::FormEnd EditFeSubEntry(FeSubEntry& sub, FeEntry& entry, std::size_t number, bool isNew,
                            bool& abandoned) {
  return SubEntryForm(sub, entry, number, isNew).Run(abandoned);
}

// Pages through the subfields from the first one, one form each, until the operator leaves.
class SubEntryPages : kit::EntryPager {
 public:
  SubEntryPages(FeEntry& entry, bool firstIsNew)
      : entry_(entry), cursor_(entry.subEntries), isNew_(firstIsNew) {}

  void Run() { RunPages(kit::PagerStep::kLoad); }

 private:
  // The subfield form loads the subfield itself.
  kit::FormEnd ShowEntry() override {
    const kit::FormEnd end =
        EditFeSubEntry(*cursor_.current(), entry_, cursor_.number(), isNew_, abandoned_);
    isNew_ = false;
    return end;
  }

  // A subfield the form abandons (never stored, and left, or not shown) goes again; the form
  // abandons none on Ins, Del or a page key.
  kit::PagerStep OnNotShown() override {
    if (abandoned_)
      cursor_.Remove();
    return kit::PagerStep::kLeave;
  }

  kit::PagerStep OnPage(const kit::FormEnd& end) override {
    kit::PageCursor(cursor_, end);
    return kit::PagerStep::kLoad;
  }

  kit::PagerStep OnInsert(const kit::FormEnd& /*end*/) override {
    if (entry_.subEntryCount() >= kMaxFeSubEntries) {
      frame::ShowInputError(Text(msg::kSubfieldTitle), Text(msg::kFeSubfieldsFull));
      return kit::PagerStep::kLoad;
    }
    cursor_.InsertAfter(std::make_unique<FeSubEntry>());
    isNew_ = true;
    return kit::PagerStep::kLoad;
  }

  // The form asked already.
  kit::PagerStep OnDelete(const kit::FormEnd& /*end*/) override {
    cursor_.Remove();
    return cursor_.empty() ? kit::PagerStep::kLeave : kit::PagerStep::kLoad;
  }

  kit::PagerStep OnOtherEnd(const kit::FormEnd& end) override {
    if (abandoned_) {
      cursor_.Remove();
      return kit::PagerStep::kLeave;
    }
    return end.result == 1 ? kit::PagerStep::kLoad : kit::PagerStep::kLeave;
  }

  FeEntry& entry_;
  kit::ChainCursor<FeSubEntry> cursor_;
  bool isNew_;
  bool abandoned_ = false;  // the last form's subfield was new and goes again unstored
};

void EditSubEntries(FeEntry& entry, bool firstIsNew) { SubEntryPages(entry, firstIsNew).Run(); }

// What the entry's subfields hold, byte for byte: a visit to them changes the entry only when
// this differs afterwards.
std::vector<Byte> SubfieldBytes(const FeEntry& entry) {
  std::vector<Byte> bytes;
  for (const FeSubEntry* sub = entry.subEntries.first(); sub != nullptr; sub = sub->next) {
    bytes.insert(bytes.end(), {sub->key, sub->emptyFlag, sub->dataLength, sub->dataFormat});
    for (std::size_t i = 0; i < sub->dataLength; ++i)
      bytes.push_back(sub->data[i]);
  }
  return bytes;
}

// The edit routine of the entry form's subfield count field: its data is the count text, its
// auxiliary data the entry.
int FeSubEntryFieldAction(toolkit::FormField& field, int action, int& redraw, int& changed) {
  auto& entry = *static_cast<FeEntry*>(field.aux);
  auto* countText = static_cast<char*>(field.data);
  const std::vector<Byte> before = SubfieldBytes(entry);
  if (action == toolkit::kActionCharacter) {
    // The field takes Enter only; a character typed on it is dropped.
    int key = 0;
    toolkit::ReadKey(key);
    return toolkit::kKeyNothing;
  }
  if (entry.subEntries.empty()) {
    entry.subEntries.Append(std::make_unique<FeSubEntry>());
    EditSubEntries(entry, true);
  } else {
    switch (RunCountWindow(entry, countText)) {
      case kit::CountCommand::kInsert:
        entry.subEntries.InsertAfter(nullptr, std::make_unique<FeSubEntry>());
        EditSubEntries(entry, true);
        break;
      case kit::CountCommand::kEntries:
        EditSubEntries(entry, false);
        break;
      default:
        break;
    }
  }
  frame::CloseInputError();
  frame::ShowKeyHelp(entry.prev != nullptr || entry.next != nullptr ? kKeyHelpEntries
                                                                    : kKeyHelpOneEntry);
  CountText(countText, entry.subEntryCount());
  kit::LongTextLocked = entry.subEntryCount() != 0 ? 1 : 0;
  redraw = 1;
  if (SubfieldBytes(entry) != before)
    changed = 1;
  return toolkit::kKeyEnter;
}

// ---------------------------------------------------------------------------------------------
// The entry form.

class EntryEditor : kit::EntryPager {
 public:
  explicit EntryEditor(FeBlock& block) : block_(block), cursor_(block.entries) {}

  void Run();

 private:
  using Next = kit::PagerStep;

  FeEntry& current() { return *cursor_.current(); }
  int width() const {
    return TextLength(msg::kIdentifierEntryLabel) + TextLength(msg::kIdentifierTotalLabel) + 12;
  }

  void LoadEntry() override;
  kit::FormEnd ShowEntry() override;
  Next OnNotShown() override { return OtherEnd(-1); }
  // A page key stores the entry before it moves.
  Next OnPage(const kit::FormEnd& end) override { return Accept(end.action, false); }
  Next OnInsert(const kit::FormEnd& /*end*/) override { return Insert(); }
  Next OnDelete(const kit::FormEnd& /*end*/) override { return Delete(); }
  Next OnOtherEnd(const kit::FormEnd& end) override {
    return end.result == 1 ? Accept(frame::kFormActionNone, false) : OtherEnd(end.result);
  }
  Next Delete();
  Next Insert();
  Next Accept(int action, bool thenInsert);
  Next OtherEnd(int result);
  void InsertNew();
  bool RefuseInsertWhenFull();
  std::vector<kit::InputCheck> Checks();

  FeBlock& block_;
  kit::ChainCursor<FeEntry> cursor_;
  bool isNew_ = false;        // made by an insert and not yet accepted
  bool neverStored_ = false;  // made here and never stored
  bool errorShown_ = false;   // the entry failed its checks: the operator stays on it
  DataForm form_;
  std::array<char, kCountTextBytes> countText_{};
};

void EntryEditor::Run() {
  if (block_.entries.empty())
    InsertNew();
  frame::ShowContextTitle(msg::kAdditionalSubvectorTitle);
  RunPages(Next::kLoad);
  frame::CloseInputError();
  kit::LongTextLocked = 0;
}

void EntryEditor::InsertNew() {
  cursor_.InsertAfter(std::make_unique<FeEntry>());
  isNew_ = true;
  neverStored_ = true;
}

void EntryEditor::LoadEntry() {
  const FeEntry& entry = current();
  form_.Load(entry.key, entry.data, entry.dataLength, entry.dataFormat);
  CountText(countText_.data(), entry.subEntryCount());
  kit::LongTextLocked = entry.subEntryCount() != 0 ? 1 : 0;
}

kit::FormEnd EntryEditor::ShowEntry() {
  const int w = width();
  kit::LongTextDescriptor descriptor{
      17, 45, 5, 64, msg::kSubvectorDataLabel, form_.text(), kTextBufferBytes, w - 5};
  kit::CopyLongTextStart(form_.display(), form_.text(), descriptor.displayWidth);
  frame::ShowKeyHelp(block_.count() == 1 ? kKeyHelpOneEntry : kKeyHelpEntries);
  kit::FormEnd end;
  {
    const kit::FormScope scope;
    AppendNumberLine(msg::kIdentifierEntryLabel, cursor_.number(), msg::kIdentifierTotalLabel,
                     block_.count());
    AppendKeyField(1, msg::kSubvectorKeyLabel, form_);
    AppendLabel(2, 1, msg::kSubfieldsLabel);
    toolkit::AppendFormField({.row = 2,
                              .col = TextLength(msg::kSubfieldsLabel) + 2,
                              .width = kCountFieldWidth,
                              .displayRoutine = toolkit::StandardTextDisplay,
                              .editRoutine = FeSubEntryFieldAction,
                              .data = countText_.data(),
                              .aux = &current(),
                              .flags = kPlainFieldFlags,
                              .keyActions = toolkit::kActionEnter});
    AppendLabel(3, 1, msg::kSubvectorFormatLabel);
    AppendFormatField(4, form_.format(),
                      {.titleMsg = msg::kSubvectorFormatLabel, .popupRow = 16, .popupCol = 25});
    AppendLabel(5, 1, msg::kSubvectorDataLabel);
    const toolkit::FormField* data = kit::AppendLongTextField(6, 2, form_.display(), descriptor);
    if (errorShown_ && form_.startOnData())
      kit::StartFormOn(data);
    end = kit::RunFormWithHelp(
        kit::kHelpEntryForm,
        {.titleMsg = msg::kAdditionalSubvectorTitle,
         .place = toolkit::FullBufferPlace({.top = 7, .left = 5, .height = 11, .width = w}),
         .askIfChanged = kAskIfChanged,
         .keyFlags = kEntryFormKeyFlags,
         .keyRoutine = frame::FormKeyFilterRoutine(kit::kEntryKeys)});
  }
  if (!errorShown_)
    frame::CloseInputError();
  return end;
}

EntryEditor::Next EntryEditor::Delete() {
  // A declined delete leaves the entry as it was, a new one still new.
  if (frame::ConfirmPrompt(msg::kDeleteQuestion) != 1)
    return Next::kLoad;
  cursor_.Remove();
  frame::CloseInputError();
  errorShown_ = false;
  isNew_ = false;
  neverStored_ = false;
  return block_.entries.empty() ? Next::kLeave : Next::kLoad;
}

bool EntryEditor::RefuseInsertWhenFull() {
  if (block_.count() < kMaxFeEntries)
    return false;
  frame::ShowInputError(Text(msg::kAdditionalSubvectorTitle), Text(msg::kFeEntriesFull));
  return true;
}

EntryEditor::Next EntryEditor::Insert() {
  // A new entry, or one whose input was refused and is now corrected, is stored first: one Ins
  // keeps it and adds the next, as when nothing was refused.
  if (isNew_ || errorShown_)
    return Accept(frame::kFormActionNone, true);
  if (RefuseInsertWhenFull())
    return Next::kShow;
  InsertNew();
  return Next::kLoad;
}

// The entry's checks: the key's two, then the data's.
constexpr std::size_t kEntryKeyChecks = 2;

std::vector<kit::InputCheck> EntryEditor::Checks() {
  const bool hasSubfields = current().subEntryCount() != 0;
  std::vector<kit::InputCheck> checks = {
      {[this] { return form_.KeyEmpty(); }, msg::kSubvectorKeyLabel, nullptr, msg::kValueRequired},
      {[this] { return form_.KeyNotHexadecimal(); }, msg::kSubvectorKeyLabel, nullptr,
       msg::kOnlyHexDigits},
      {[this, hasSubfields] { return !hasSubfields && form_.TextEmpty(); },
       msg::kSubvectorDataLabel, nullptr, msg::kValueRequired},
  };
  if (!hasSubfields) {
    for (kit::InputCheck& check : form_.DataChecks())
      checks.push_back(std::move(check));
  }
  return checks;
}

EntryEditor::Next EntryEditor::Accept(int action, bool thenInsert) {
  frame::CloseInputError();
  isNew_ = false;
  errorShown_ = true;
  if (form_.Refused(Checks(), kEntryKeyChecks))
    return Next::kShow;
  FeEntry& entry = current();
  if (entry.subEntryCount() != 0) {
    // An entry holds data or subfields, never both.
    entry.dataFormat = static_cast<Byte>(*form_.format());
    store::SetFeData(entry, nullptr, 0);
    kit::LongTextLocked = 1;
  } else {
    kit::LongTextLocked = 0;
    form_.StoreData(entry);
  }
  entry.key = form_.KeyValue();
  frame::CloseInputError();
  errorShown_ = false;
  neverStored_ = false;
  if (thenInsert) {
    if (!RefuseInsertWhenFull())
      InsertNew();
  } else if (action == frame::kFormActionPrevious) {
    cursor_.Previous();
  } else if (action == frame::kFormActionNext) {
    cursor_.Next();
  }
  return Next::kLoad;
}

EntryEditor::Next EntryEditor::OtherEnd(int result) {
  if (result == -1) {
    // The form cannot be shown: leave without storing, and without an entry that was never
    // stored.
    if (neverStored_)
      RemoveGoingBack(cursor_);
    return Next::kLeave;
  }
  if (result == 0 && isNew_) {
    RemoveGoingBack(cursor_);
    isNew_ = false;
    neverStored_ = false;
    errorShown_ = false;
    frame::CloseInputError();
    return block_.entries.empty() ? Next::kLeave : Next::kLoad;
  }
  return errorShown_ ? Next::kShow : Next::kLeave;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Text forms of the data.

std::string FeDataText(const FeData& data, int dataLength, int format) {
  const auto length = static_cast<std::size_t>(std::clamp(dataLength, 0, store::kMaxDataLength));
  std::string text;
  char piece[8];
  if (format == store::kFeHexadecimal) {
    for (std::size_t i = 0; i < length; ++i) {
      store::FormatHexByte(data[i], piece);
      text += piece;
      text += ' ';
    }
  } else if (format == store::kFeDecimal) {
    for (std::size_t i = 0; i < length; i += 2) {
      const unsigned value = i + 1 < length ? (unsigned{data[i]} << 8) | data[i + 1] : data[i];
      std::snprintf(piece, sizeof piece, "%u ", value);
      text += piece;
    }
  } else {
    for (std::size_t i = 0; i < length; ++i)
      text += static_cast<char>(data[i]);
  }
  return text;
}

namespace {

// Hexadecimal digits, two a byte; an odd last digit is a byte of its own.
FeTextFault HexTextData(const std::string& text, std::vector<Byte>& bytes) {
  int pending = -1;  // the high digit of a byte whose low digit has not come yet
  for (const char c : text) {
    if (IsSeparator(c))
      continue;
    const int digit = store::HexDigitValue(c);
    if (digit < 0)
      return FeTextFault::kNotHexadecimal;
    if (pending < 0) {
      pending = digit;
    } else {
      bytes.push_back(static_cast<Byte>(pending * 16 + digit));
      pending = -1;
    }
    if (bytes.size() > store::kMaxDataLength)
      return FeTextFault::kTooLong;
  }
  if (pending >= 0)
    bytes.push_back(static_cast<Byte>(pending));
  return FeTextFault::kNone;
}

// The decimal token that starts at i, up to the next separator; i moves past it.
FeTextFault DecimalToken(const std::string& text, std::size_t& i, unsigned long& value) {
  value = 0;
  for (; i < text.size() && !IsSeparator(text[i]); ++i) {
    if (text[i] < '0' || text[i] > '9')
      return FeTextFault::kNotNumber;
    value = value * 10 + static_cast<unsigned long>(text[i] - '0');
    // Saturated: the rest of a long token is still looked at for what is no digit.
    if (value > 0xFFFF)
      value = 0x10000;
  }
  return value > 0xFFFF ? FeTextFault::kOutOfRange : FeTextFault::kNone;
}

// Decimal numbers from 0 to 65535, two bytes each.
FeTextFault DecimalTextData(const std::string& text, std::vector<Byte>& bytes) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsSeparator(text[i])) {
      ++i;
      continue;
    }
    unsigned long value = 0;
    if (const FeTextFault fault = DecimalToken(text, i, value); fault != FeTextFault::kNone) {
      return fault;
    }
    bytes.push_back(static_cast<Byte>(value >> 8));
    bytes.push_back(static_cast<Byte>(value & 0xFF));
  }
  return FeTextFault::kNone;
}

}  // namespace

FeTextFault FeTextData(const std::string& text, int format, std::vector<Byte>& bytes) {
  bytes.clear();
  FeTextFault fault = FeTextFault::kNone;
  if (format == store::kFeHexadecimal) {
    fault = HexTextData(text, bytes);
  } else if (format == store::kFeDecimal) {
    fault = DecimalTextData(text, bytes);
  } else {
    bytes.assign(text.begin(), text.end());
  }
  if (fault != FeTextFault::kNone)
    return fault;
  return bytes.size() > store::kMaxDataLength ? FeTextFault::kTooLong : FeTextFault::kNone;
}

void EditFeBlock(FeBlock& block) { EntryEditor(block).Run(); }

}  // namespace quentaro::screens
