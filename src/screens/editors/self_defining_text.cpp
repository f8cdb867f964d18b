#include "screens/editors/self_defining_text.h"

#include <cstring>
#include <memory>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screens/kit/choice_table.h"
#include "screens/kit/code_point_text.h"
#include "screens/kit/form_scope.h"
#include "screens/kit/input_checks.h"
#include "screens/kit/long_text_field.h"
#include "screens/kit/vocabulary.h"
#include "store/derived_counts.h"
#include "store/hex_text.h"
#include "toolkit/forms/forms.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens {
namespace {

using store::SelfDefiningText;
using toolkit::ToolkitText;

constexpr toolkit::PortalPlace kFormPlace =
    toolkit::FullBufferPlace({.top = 8, .left = 5, .height = 10, .width = 36});
constexpr int kSenderChoiceRow = 16;
constexpr int kSenderChoiceCol = 25;
constexpr kit::Choice kSenders[] = {{msg::kSenderIdX01, 0x01},
                                    {msg::kSenderIdX02, 0x02},
                                    {msg::kSenderIdX11, 0x11},
                                    {msg::kSenderIdX12, 0x12}};

constexpr int kLanguageChars = 3;
constexpr int kIdChars = 4;
// The pop-up editor leaves at most 253 characters in the 254 bytes it is given.
constexpr int kTextBufferBytes = 256;
constexpr int kPopupTextBytes = 254;
constexpr int kDisplayBytes = 37;
constexpr int kDisplayChars = 36;

// The form's values, as the operator sees and types them.
struct TextValues {
  char characterSet[kIdChars + 1] = {};
  char codePage[kIdChars + 1] = {};
  char language[kLanguageChars + 1] = {};
  int sender = 1;
  char text[kTextBufferBytes] = {};
};

// The first n characters of message msg when they are all allowed by isAllowed; otherwise
// nothing (a message file whose text is shorter or holds other characters gives no default).
template <class Allowed>
void DefaultFromMessage(int msg, int n, char* out, Allowed isAllowed) {
  const char* text = ToolkitText(msg);
  out[0] = '\0';
  if (::strnlen(text, static_cast<std::size_t>(n)) < static_cast<std::size_t>(n))
    return;
  for (int i = 0; i < n; ++i) {
    if (!isAllowed(text[i]))
      return;
  }
  std::memcpy(out, text, static_cast<std::size_t>(n));
  out[n] = '\0';
}

// An ID without a valid default in the message file is zero.
void DefaultId(int msg, char* out) {
  DefaultFromMessage(msg, kIdChars, out, store::IsHexDigit);
  if (out[0] == '\0')
    std::strcpy(out, "0000");
}

bool IsLanguageLetter(char c) {
  const char one[2] = {c, '\0'};
  return c != '\0' &&
         frame::FindInvalidChar(ToolkitText(msg::kLanguageIdCharacters), one, false) == 0;
}

TextValues LoadValues(const SelfDefiningText& record, bool created) {
  TextValues values;
  if (created) {
    DefaultId(msg::kDefaultCharacterSetId, values.characterSet);
    DefaultId(msg::kDefaultCodePageId, values.codePage);
  } else {
    kit::FormatCodePoint(record.characterSetId, values.characterSet);
    kit::FormatCodePoint(record.codePageId, values.codePage);
  }
  if (record.subfieldX12) {
    std::memcpy(values.language, record.subfieldX12->characters.data(), kLanguageChars);
  } else {
    DefaultFromMessage(msg::kDefaultLanguageId, kLanguageChars, values.language, IsLanguageLetter);
  }
  values.sender = record.subfieldX21 ? record.subfieldX21->value : 1;
  std::memcpy(values.text, record.text.data(), ::strnlen(record.text.data(), store::kTextBytes));
  return values;
}

// The three letters as the record holds them, up to a zero byte.
bool LanguageUnchanged(const SelfDefiningText& record, const char* language) {
  if (!record.subfieldX12)
    return false;
  char held[kLanguageChars + 1] = {};
  std::memcpy(held, record.subfieldX12->characters.data(), kLanguageChars);
  return std::strcmp(held, language) == 0;
}

bool TextUnchanged(const SelfDefiningText& record, const char* text) {
  return std::strcmp(record.text.data(), text) == 0;
}

class TextEditor {
 public:
  TextEditor(SelfDefiningText& record, bool created)
      : record_(record), created_(created), values_(LoadValues(record, created)) {}

  // Runs the form until its input passes the checks or it is left; true when it was stored.
  bool Run() {
    frame::ShowKeyHelp(frame::kKeyHelpMenus);
    const kit::FormScope form;
    BuildForm();
    const kit::InputCheck checks[] = {
        {[&] { return values_.language[0] == '\0'; }, msg::kLanguageIdLabel, nullptr,
         msg::kTextRequired, languageField_},
        {[&] { return LanguageRefused(); }, msg::kLanguageIdLabel, nullptr, msg::kOnlyLettersAToZ,
         languageField_},
        {[&] { return values_.sender == 0; }, msg::kSenderIdLabel, nullptr, msg::kValueNotZero,
         senderField_},
        {[&] { return TextRefused(); }, msg::kTextLabel, nullptr, msg::kTextCharacterNotAllowed,
         textField_},
    };
    const int result = kit::RunCheckedForm(
        [&] {
          kit::CopyLongTextStart(display_, values_.text, kDisplayChars);
          return toolkit::RunForm({.titleMsg = msg::kSelfDefiningTextTitle,
                                   .place = kFormPlace,
                                   .askIfChanged = kAskIfChanged});
        },
        checks);
    if (result != 1)
      return false;
    Store();
    return true;
  }

 private:
  void BuildForm() {
    const int codeSetCol = TextLength(msg::kCodeSetLabel) + 2;
    const int languageCol = TextLength(msg::kLanguageIdLabel) + 2;
    const int senderCol = TextLength(msg::kSenderIdLabel) + 2;
    toolkit::AppendFormLabel({.row = 0, .col = 0}, ToolkitText(msg::kCodeSetLabel));
    toolkit::AppendFormLabel({.row = 0, .col = codeSetCol},
                             ToolkitText(msg::kDefaultCharacterSetId));
    toolkit::AppendFormLabel({.row = 1, .col = codeSetCol}, ToolkitText(msg::kDefaultCodePageId));
    toolkit::AppendFormLabel({.row = 2, .col = 0}, ToolkitText(msg::kLanguageIdLabel));
    languageField_ = toolkit::AppendTextField({.row = 2,
                                               .col = languageCol,
                                               .width = kLanguageChars,
                                               .flags = kPlainFieldFlags,
                                               .buffer = values_.language,
                                               .allowed = ToolkitText(msg::kLanguageIdCharacters)});
    toolkit::AppendFormLabel({.row = 3, .col = 0}, ToolkitText(msg::kSenderIdLabel));
    senderField_ = kit::AppendChoiceTableField({.row = 3,
                                                .col = senderCol,
                                                .flags = kPlainFieldFlags,
                                                .value = &values_.sender,
                                                .popup = {.titleMsg = msg::kSenderIdLabel,
                                                          .popupRow = kSenderChoiceRow,
                                                          .popupCol = kSenderChoiceCol},
                                                .choices = kSenders});
    toolkit::AppendFormLabel({.row = 4, .col = 0}, ToolkitText(msg::kTextLabel));
    descriptor_ = {16, 40, 5, 64, msg::kTextLabel, values_.text, kPopupTextBytes, 34};
    kit::CopyLongTextStart(display_, values_.text, kDisplayChars);
    textField_ = kit::AppendLongTextField(5, 0, display_, descriptor_);
  }

  // Letters read from a file are kept as they are when the operator leaves them alone.
  bool LanguageRefused() const {
    if (LanguageUnchanged(record_, values_.language))
      return false;
    return frame::FindInvalidChar(ToolkitText(msg::kLanguageIdCharacters), values_.language,
                                  false) != 0;
  }

  // The text's line breaks do not count; a text read from a file and left alone is kept as it is.
  bool TextRefused() const {
    if (values_.text[0] == '\0' || (!created_ && TextUnchanged(record_, values_.text))) {
      return false;
    }
    char stripped[kTextBufferBytes];
    std::memcpy(stripped, values_.text, sizeof stripped);
    frame::StripLineBreaks(stripped, frame::kRemoveLineBreaks);
    return frame::FindInvalidChar(ToolkitText(msg::kSelfDefiningTextCharacters), stripped, false) !=
           0;
  }

  void Store() {
    kit::ReadCodePoint(values_.characterSet, record_.characterSetId);
    kit::ReadCodePoint(values_.codePage, record_.codePageId);
    record_.codeSetKey = 0x02;
    // A text read from a file and left alone keeps its bytes, its length and its empty flag.
    if (created_ || !TextUnchanged(record_, values_.text)) {
      store::SetText(record_, values_.text, ::strnlen(values_.text, kPopupTextBytes - 1));
    }
    record_.textKey = 0x30;
    if (!LanguageUnchanged(record_, values_.language)) {
      store::TextSubfieldX12& x12 =
          record_.subfieldX12 ? *record_.subfieldX12 : record_.subfieldX12.emplace();
      x12.characters.fill('\0');
      std::memcpy(x12.characters.data(), values_.language, std::strlen(values_.language));
    }
    record_.subfieldX12->key = 0x12;
    store::TextSubfieldX21& x21 =
        record_.subfieldX21 ? *record_.subfieldX21 : record_.subfieldX21.emplace();
    x21.value = static_cast<store::Byte>(values_.sender);
    x21.key = 0x21;
    record_.key = 0x31;
    // Both subfields are there now: the count is 4.
    store::SettleSelfDefiningText(record_);
  }

  SelfDefiningText& record_;
  bool created_;
  TextValues values_;
  char display_[kDisplayBytes] = {};
  kit::LongTextDescriptor descriptor_;
  const toolkit::FormField* languageField_ = nullptr;
  const toolkit::FormField* senderField_ = nullptr;
  const toolkit::FormField* textField_ = nullptr;
};

}  // namespace

int EditSelfDefiningText(store::AlertEntry& entry) {
  std::unique_ptr<SelfDefiningText>& record = entry.body->selfDefiningText;
  const bool created = record == nullptr;
  if (created)
    record = std::make_unique<SelfDefiningText>();
  const bool stored = TextEditor(*record, created).Run();
  frame::CloseInputError();
  // Only a record made for this visit goes again; a text read from a file stays, whatever its
  // sub-field count says.
  if (created && !stored) {
    record.reset();
    return 0;
  }
  return store::EncodedBlockLength(*entry.body, store::kSelfDefiningTextBlock);
}

}  // namespace quentaro::screens
