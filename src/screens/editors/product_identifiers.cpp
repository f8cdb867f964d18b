// The hardware and software product identifier forms.
#include "screens/editors/product_identifiers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "frame/common_services.h"
#include "frame/disk.h"
#include "frame/value_checks.h"
#include "messages/program_messages.h"
#include "screens/kit/entry_pager.h"
#include "screens/kit/form_scope.h"
#include "screens/kit/product_classification.h"
#include "screens/kit/vocabulary.h"
#include "screens/kit/form_run.h"
#include "store/derived_counts.h"
#include "store/file_layout.h"
#include "toolkit/forms/forms.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens {

namespace {

using store::Byte;
using store::ProductIdentifier;
using store::ProductSetId;
using store::ProductSubfield;

using store::layout::kExtraKey;
using store::layout::kHardwareIdFormat;
using store::layout::kHardwareIdKey;
using store::layout::kHardwareLevelKey;
using store::layout::kSoftwareIdKey;
using store::layout::kSoftwareLevelKey;
constexpr int kIdentifierHeaderBytes = static_cast<int>(store::layout::kIdentifierHeaderBytes);
constexpr int kHardwareIdBytes = static_cast<int>(store::layout::kHardwareIdBytes);
constexpr int kSoftwareLevelBytes = static_cast<int>(store::layout::kSoftwareLevelBytes);

// Key help: Esc, Ins, Del, PgUp, PgDn, F1 and the arrows with more than one identifier, without
// the page keys otherwise; a new identifier that was never stored offers no Ins and no paging.
// Enter stores what the form shows; the key-help line leaves it out.
constexpr int kKeyHelpSeveral = kKeyHelpEntries & ~frame::kKeyHelpEnter;
constexpr int kKeyHelpOne = kKeyHelpOneEntry & ~frame::kKeyHelpEnter;
constexpr int kKeyHelpNew = kKeyHelpNewEntry & ~frame::kKeyHelpEnter;

template <std::size_t N>
bool IsEmpty(const std::array<char, N>& text) {
  return text[0] == '\0';
}

// Copies a terminated text into a field of the record, zero after it; the last byte of the field
// stays zero.
template <std::size_t From, std::size_t To>
void CopyText(const std::array<char, From>& from, std::array<char, To>& to) {
  to.fill('\0');
  std::memcpy(to.data(), from.data(), ::strnlen(from.data(), std::min(From, To - 1)));
}

// The optional subfields are written only when their data, read as a text, is not empty.
int WrittenLength(const ProductSubfield& subfield) {
  return subfield.data[0] != '\0' ? subfield.length : 0;
}

bool SoftwareLevelPresent(const store::SoftwareLevel& level) {
  return !IsEmpty(level.version) || !IsEmpty(level.release) || !IsEmpty(level.modification);
}

// Stores a text into an optional subfield (X'0E' or X'0F'): cleared, and absent (its length 0
// once the identifier is settled) for an empty text.
template <std::size_t N>
void StoreOptional(const std::array<char, N>& text, Byte key, ProductSubfield& subfield) {
  subfield.data.fill('\0');
  if (IsEmpty(text))
    return;
  CopyText(text, subfield.data);
  subfield.key = key;
}

struct Refusal {
  int labelMsg;
  int errorMsg;
};

std::optional<Refusal> RefusalOf(frame::ValueRefusal refusal) {
  if (!refusal)
    return std::nullopt;
  return Refusal{refusal.subjectMsg, refusal.errorMsg};
}

// ---------------------------------------------------------------------------------------------
// What the two forms differ in: the layout, the working texts, the checks and the storing.

class IdentifierForm {
 public:
  virtual ~IdentifierForm() = default;
  virtual bool hardware() const = 0;
  virtual int titleMsg() const = 0;
  virtual int height() const = 0;
  virtual int insertRoom() const = 0;
  // Gives a record that never held a subfield the keys (and the hardware format) its kind uses.
  virtual void CreateMissingSubfields(ProductIdentifier& identifier) const = 0;
  virtual void Load(const ProductIdentifier& identifier) = 0;
  // The rows after the first line.
  virtual void AppendFields(const ProductIdentifier& identifier) = 0;
  virtual std::optional<Refusal> Check() const = 0;
  // Stores the texts into identifier: its subfields, subfieldCount and length.
  virtual void Store(ProductIdentifier& identifier) const = 0;
};

void AppendLabel(int row, int col, int msg) {
  toolkit::AppendFormLabel({.row = row, .col = col}, Text(msg));
}

template <std::size_t N>
void AppendText(int row, int col, int width, std::array<char, N>& buffer, int allowedMsg) {
  static_assert(N > 1);
  toolkit::AppendTextField({.row = row,
                            .col = col,
                            .width = width,
                            .flags = kVerifiedFieldFlags,
                            .buffer = buffer.data(),
                            .allowed = Text(allowedMsg)});
}

// A label and its field on one row: the field at the label's length + 3.
template <std::size_t N>
void AppendLabelledText(int row, int labelMsg, int width, std::array<char, N>& buffer,
                        int allowedMsg) {
  AppendLabel(row, 1, labelMsg);
  AppendText(row, TextLength(labelMsg) + 3, width, buffer, allowedMsg);
}

class HardwareForm final : public IdentifierForm {
 public:
  bool hardware() const override { return true; }
  int titleMsg() const override { return msg::kHardwareProductTitle; }
  int height() const override { return 16; }
  int insertRoom() const override { return kHardwareInsertRoom; }

  void CreateMissingSubfields(ProductIdentifier& identifier) const override {
    if (identifier.hardware.length == 0) {
      identifier.hardware.key = kHardwareIdKey;
      identifier.hardware.format = kHardwareIdFormat;
    }
    if (identifier.hardwareLevel.length == 0)
      identifier.hardwareLevel.key = kHardwareLevelKey;
    if (identifier.extra.length == 0)
      identifier.extra.key = kExtraKey;
  }

  void Load(const ProductIdentifier& identifier) override {
    const store::HardwareProductId& id = identifier.hardware;
    CopyText(id.machineType, machineType_);
    CopyText(id.modelNumber, model_);
    CopyText(id.plantOfManufacture, plant_);
    CopyText(id.sequenceNumber, sequence_);
    CopyText(identifier.hardwareLevel.data, name_);
    CopyText(identifier.extra.data, extra_);
  }

  void AppendFields(const ProductIdentifier& identifier) override {
    AppendLabel(1, 0, msg::kHardwareClassificationLabel);
    AppendLabel(2, 1,
                identifier.classification == 3 ? msg::kClassificationX03 : msg::kClassificationX09);
    AppendLabel(3, 0, msg::kHardwareIdentificationLabel);
    AppendLabelledText(4, msg::kMachineTypeLabel, 4, machineType_, msg::kDecimalNumberCharacters);
    AppendLabelledText(5, msg::kModelLabel, 3, model_, msg::kCharacterData);
    AppendLabelledText(6, msg::kPlantLabel, 2, plant_, msg::kCharacterData);
    AppendLabelledText(7, msg::kSerialNumberLabel, 7, sequence_, msg::kCharacterData);
    AppendLabel(8, 0, msg::kHardwareNameLabel);
    AppendText(9, 1, 15, name_, msg::kCommonNameCharacters);
    AppendLabel(10, 0, msg::kAdditionalTextLabel);
    AppendText(11, 1, 16, extra_, msg::kCharacterData);
  }

  std::optional<Refusal> Check() const override {
    return RefusalOf(frame::HardwareProductRefusal(machineType_.data(), model_.data(),
                                                   plant_.data(), sequence_.data(), name_.data()));
  }

  void Store(ProductIdentifier& identifier) const override {
    store::HardwareProductId& id = identifier.hardware;
    CopyText(machineType_, id.machineType);
    CopyText(model_, id.modelNumber);
    CopyText(plant_, id.plantOfManufacture);
    CopyText(sequence_, id.sequenceNumber);
    id.key = kHardwareIdKey;
    StoreOptional(name_, kHardwareLevelKey, identifier.hardwareLevel);
    StoreOptional(extra_, kExtraKey, identifier.extra);
    store::SettleHardwareIdentifier(identifier);
  }

 private:
  std::array<char, 5> machineType_{};
  std::array<char, 4> model_{};
  std::array<char, 3> plant_{};
  std::array<char, 8> sequence_{};
  // The X'0E' and X'0F' texts hold whatever their subfield holds (up to 31 characters), also
  // when that is more than the field shows, so that accepting a change elsewhere keeps them.
  std::array<char, 32> name_{};
  std::array<char, 32> extra_{};
};

class SoftwareForm final : public IdentifierForm {
 public:
  bool hardware() const override { return false; }
  int titleMsg() const override { return msg::kSoftwareProductTitle; }
  int height() const override { return 15; }
  int insertRoom() const override { return kSoftwareInsertRoom; }

  void CreateMissingSubfields(ProductIdentifier& identifier) const override {
    if (identifier.softwareId.length == 0)
      identifier.softwareId.key = kSoftwareIdKey;
    if (identifier.softwareLevel.length == 0)
      identifier.softwareLevel.key = kSoftwareLevelKey;
    if (identifier.extra.length == 0)
      identifier.extra.key = kExtraKey;
  }

  void Load(const ProductIdentifier& identifier) override {
    CopyText(identifier.softwareId.data, name_);
    CopyText(identifier.softwareLevel.version, version_);
    CopyText(identifier.softwareLevel.release, release_);
    CopyText(identifier.softwareLevel.modification, modification_);
    CopyText(identifier.extra.data, extra_);
  }

  void AppendFields(const ProductIdentifier& identifier) override {
    AppendLabel(1, 0, msg::kSoftwareClassificationLabel);
    AppendLabel(
        2, 1, identifier.classification == 14 ? msg::kClassificationX0E : msg::kClassificationX0C);
    AppendLabel(3, 0, msg::kSoftwareNameLabel);
    AppendText(4, 1, 30, name_, msg::kCommonNameCharacters);
    AppendLabel(5, 0, msg::kSoftwareLevelLabel);
    AppendLabelledText(6, msg::kVersionLabel, 2, version_, msg::kDecimalNumberCharacters);
    AppendLabelledText(7, msg::kReleaseLabel, 2, release_, msg::kDecimalNumberCharacters);
    AppendLabelledText(8, msg::kModificationLabel, 2, modification_, msg::kDecimalNumberCharacters);
    AppendLabel(9, 0, msg::kAdditionalTextLabel);
    AppendText(10, 1, 16, extra_, msg::kCharacterData);
  }

  std::optional<Refusal> Check() const override {
    return RefusalOf(frame::SoftwareProductRefusal(name_.data(), version_.data(), release_.data(),
                                                   modification_.data()));
  }

  void Store(ProductIdentifier& identifier) const override {
    ProductSubfield& id = identifier.softwareId;
    id.data.fill('\0');
    CopyText(name_, id.data);
    id.key = kSoftwareIdKey;
    store::SoftwareLevel& level = identifier.softwareLevel;
    CopyText(version_, level.version);
    CopyText(release_, level.release);
    CopyText(modification_, level.modification);
    StoreOptional(extra_, kExtraKey, identifier.extra);
    // The level takes its key and length when any of its three parts holds a text.
    store::SettleSoftwareIdentifier(identifier);
  }

 private:
  std::array<char, 32> name_{};  // the whole X'06' data, as for the hardware texts
  std::array<char, 3> version_{};
  std::array<char, 3> release_{};
  std::array<char, 3> modification_{};
  std::array<char, 32> extra_{};
};

// ---------------------------------------------------------------------------------------------
// The loop both forms share.

class IdentifierEditor : kit::EntryPager {
 public:
  IdentifierEditor(IdentifierForm& form, ProductSetId& set, ProductIdentifier*& current, int n,
                   int& newPending)
      : form_(form), set_(set), current_(current), n_(n), newPending_(newPending) {}

  int Run();

 private:
  using Next = kit::PagerStep;

  // A new identifier was never stored: leaving its form without storing removes it again.
  bool IsNew() const { return newPending_ != 0 || storedNot_; }
  bool OtherKind(const ProductIdentifier& identifier) const {
    return identifier.isHardware() != form_.hardware();
  }

  void LoadEntry() override;
  kit::FormEnd ShowEntry() override;
  Next OnNotShown() override { return LeaveUnstored(true); }
  // A new identifier must be stored or abandoned before the operator pages or inserts: its
  // form does not take those keys.
  Next OnPage(const kit::FormEnd& end) override;
  Next OnInsert(const kit::FormEnd& /*end*/) override { return IsNew() ? Next::kShow : Insert(); }
  Next OnDelete(const kit::FormEnd& /*end*/) override { return Delete(); }
  Next OnOtherEnd(const kit::FormEnd& end) override {
    return end.result == 1 ? Accept() : LeaveUnstored(false);
  }

  Next Page(ProductIdentifier* target, int position);
  Next Insert();
  Next Delete();
  Next Accept();
  Next LeaveUnstored(bool leaveForms);
  Next ReturnWith(int value) {
    returnValue_ = value;
    return Next::kLeave;
  }
  // Takes the identifier out of the set with its counts and length.
  void Remove(ProductIdentifier* identifier);

  IdentifierForm& form_;
  ProductSetId& set_;
  ProductIdentifier*& current_;
  int n_;
  int& newPending_;
  bool storedNot_ = false;  // current was inserted by this form and has not been stored
  bool refused_ = false;    // the form's input was refused: it is shown again with it
  int returnValue_ = 0;
};

int IdentifierEditor::Run() {
  RunPages(Next::kLoad);
  frame::CloseInputError();
  return returnValue_;
}

void IdentifierEditor::LoadEntry() {
  form_.CreateMissingSubfields(*current_);
  form_.Load(*current_);
}

kit::FormEnd IdentifierEditor::ShowEntry() {
  frame::ShowKeyHelp(IsNew() ? kKeyHelpNew : set_.productCount > 1 ? kKeyHelpSeveral : kKeyHelpOne);
  const kit::FormScope scope;
  AppendLabel(0, 0, msg::kIdentifierEntryLabel);
  toolkit::AppendFormLabel({.row = 0, .col = TextLength(msg::kIdentifierEntryLabel) + 2},
                           std::to_string(n_).c_str());
  AppendLabel(0, 23, msg::kIdentifierTotalLabel);
  toolkit::AppendFormLabel({.row = 0, .col = TextLength(msg::kIdentifierTotalLabel) + 25},
                           std::to_string(set_.productCount).c_str());
  form_.AppendFields(*current_);
  // Shown again with input its checks refused: Escape asks whether to keep it, as on any
  // changed form.
  if (refused_)
    kit::MarkFormChanged();
  // A new identifier must be stored or abandoned before the operator moves on: its form leaves
  // Ins, PgUp and PgDn to the form itself.
  const int filter = IsNew() ? frame::kFilterDelete : kit::kEntryKeys;
  const kit::FormEnd end = kit::RunFormWithHelp(
      kit::kHelpEntryForm, {.titleMsg = form_.titleMsg(),
                            .place = {.top = 7,
                                      .left = 23,
                                      .height = form_.height(),
                                      .width = 55,
                                      .virtualRows = 16,
                                      .virtualCols = 55},
                            .askIfChanged = kAskIfChanged,
                            .keyFlags = kEntryFormKeyFlags,
                            .keyRoutine = frame::FormKeyFilterRoutine(filter)});
  frame::CloseInputError();
  refused_ = false;
  return end;
}

IdentifierEditor::Next IdentifierEditor::OnPage(const kit::FormEnd& end) {
  if (IsNew())
    return Next::kShow;
  return end.action == frame::kFormActionPrevious ? Page(current_->prev, n_ - 1)
                                                  : Page(current_->next, n_ + 1);
}

IdentifierEditor::Next IdentifierEditor::Page(ProductIdentifier* target, int position) {
  if (target == nullptr)
    return Next::kLoad;
  current_ = target;
  n_ = position;
  if (OtherKind(*target)) {
    newPending_ = 0;
    return ReturnWith(n_);
  }
  return Next::kLoad;
}

IdentifierEditor::Next IdentifierEditor::Insert() {
  if (store::kProductSetAreaBytes - set_.length < form_.insertRoom()) {
    frame::ShowInputError(Text(msg::kProductSetTitle), Text(msg::kNoRoomForProduct));
    return Next::kShow;
  }
  const int classification = kit::ChooseProductClassification();
  if (classification < 0)
    return Next::kShow;
  auto fresh = std::make_unique<ProductIdentifier>();
  fresh->classification = static_cast<Byte>(classification);
  current_ = set_.identifiers.InsertAfter(current_, std::move(fresh));
  store::CountProducts(set_);
  if (OtherKind(*current_)) {
    newPending_ = 1;
    return ReturnWith(n_ + 1);
  }
  ++n_;
  storedNot_ = true;
  return Next::kLoad;
}

void IdentifierEditor::Remove(ProductIdentifier* identifier) {
  store::RemoveProductIdentifier(set_, identifier);
}

IdentifierEditor::Next IdentifierEditor::Delete() {
  // A declined delete leaves the identifier as it was, new or not.
  if (frame::ConfirmPrompt(msg::kDeleteQuestion) != 1)
    return Next::kLoad;
  ProductIdentifier* removed = current_;
  ProductIdentifier* following = removed->next != nullptr ? removed->next : removed->prev;
  if (removed->next == nullptr)
    --n_;
  Remove(removed);
  // The neighbour that becomes current is no new identifier.
  storedNot_ = false;
  newPending_ = 0;
  current_ = following;
  if (current_ == nullptr)
    return ReturnWith(0);
  if (OtherKind(*current_))
    return ReturnWith(n_);
  return Next::kLoad;
}

IdentifierEditor::Next IdentifierEditor::Accept() {
  if (const std::optional<Refusal> refusal = form_.Check()) {
    frame::ShowInputError(Text(refusal->labelMsg), Text(refusal->errorMsg));
    refused_ = true;
    return Next::kShow;
  }
  ProductIdentifier stored = *current_;
  form_.Store(stored);
  // The set must still fit its area with a zero after it; the room test before an insert does
  // not see how long the identifier will become.
  int encoded = kIdentifierHeaderBytes + stored.length;
  for (const ProductIdentifier* other = set_.identifiers.first(); other != nullptr;
       other = other->next) {
    if (other != current_)
      encoded += IdentifierLength(*other);
  }
  if (encoded > kMaxProductSetLength) {
    // The identifier exists already or is being filled in: the set would be too long, by so much.
    frame::ShowInputError(Text(msg::kProductSetTitle),
                          frame::MessageWith(msg::kProductSetTooLong,
                                             {std::to_string(kMaxProductSetLength),
                                              std::to_string(encoded - kMaxProductSetLength)})
                              .c_str());
    refused_ = true;
    return Next::kShow;
  }
  const int oldLength = storedNot_ ? 0 : current_->length;
  const store::Links<ProductIdentifier> links = *current_;
  *current_ = stored;
  static_cast<store::Links<ProductIdentifier>&>(*current_) = links;
  store::FollowIdentifierLength(set_, oldLength, *current_);
  storedNot_ = false;
  newPending_ = 0;
  return Next::kShow;
}

// The form ended without storing (nothing changed, the changes were declined, or it could not
// be shown). A new identifier goes again; leaveForms ends the identifier forms even when others
// remain.
IdentifierEditor::Next IdentifierEditor::LeaveUnstored(bool leaveForms) {
  const bool wasNew = IsNew();
  newPending_ = 0;
  storedNot_ = false;
  if (!wasNew)
    return ReturnWith(0);
  ProductIdentifier* removed = current_;
  ProductIdentifier* following = removed->prev != nullptr ? removed->prev : removed->next;
  Remove(removed);
  current_ = following;
  if (current_ == nullptr || leaveForms)
    return ReturnWith(0);
  if (n_ > 1)
    --n_;
  return ReturnWith(n_);
}

}  // namespace

int IdentifierLength(const ProductIdentifier& identifier) {
  int length = kIdentifierHeaderBytes;
  if (identifier.isHardware()) {
    length += kHardwareIdBytes + WrittenLength(identifier.hardwareLevel);
  } else {
    length += identifier.softwareId.length;
    if (SoftwareLevelPresent(identifier.softwareLevel))
      length += kSoftwareLevelBytes;
  }
  return length + WrittenLength(identifier.extra);
}

int EditHardwareIdentifier(ProductSetId& set, ProductIdentifier*& current, int n, int& newPending) {
  HardwareForm form;
  return IdentifierEditor(form, set, current, n, newPending).Run();
}

int EditSoftwareIdentifier(ProductSetId& set, ProductIdentifier*& current, int n, int& newPending) {
  SoftwareForm form;
  return IdentifierEditor(form, set, current, n, newPending).Run();
}

}  // namespace quentaro::screens
