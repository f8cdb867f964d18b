// Import of the self-defining text subvector.

#include "textform/import_reader.h"
#include "frame/value_checks.h"
#include "store/derived_counts.h"

namespace quentaro::textform::importing {

void Importer::SelfDefining(Members& members, AlertBody& body) {
  const Path& path = members.path();
  auto text = std::make_unique<SelfDefiningText>();
  std::string shown, language;
  bool good = All({HexMember(members, f::kCharacterSet, text->characterSetId.data(), 2, true),
                   HexMember(members, f::kCodePage, text->codePageId.data(), 2, true),
                   TextMember(members, f::kText, kTextBytes, shown, true)});
  if (const auto languageValue = members.Get(f::kLanguageId)) {
    if (TextValue(*languageValue, path.Member(f::kLanguageId), 3, language)) {
      text->subfieldX12.emplace();
      PutText(language, text->subfieldX12->characters);
      if (check_) {
        if (const int refusal = frame::LanguageIdRefusal(language.c_str()); refusal != -1) {
          problems_.Add(path.Member(f::kLanguageId), refusal);
          good = false;
        }
      }
    } else {
      good = false;
    }
  }
  if (members.Get(f::kSenderId)) {
    text->subfieldX21.emplace();
    good = HexMember(members, f::kSenderId, &text->subfieldX21->value, 1, true) && good;
    if (good && check_ && !frame::IsOffered(text->subfieldX21->value, frame::OfferedSenderIds())) {
      problems_.Add(path.Member(f::kSenderId), msg::kJsonValueNotOffered);
      good = false;
    }
  }
  if (good && check_ && !shown.empty()) {
    if (const int refusal = frame::SelfDefiningTextRefusal(shown.c_str()); refusal != -1) {
      problems_.Add(path.Member(f::kText), refusal);
      good = false;
    }
  }
  if (!good)
    return;
  store::SetText(*text, shown.data(), shown.size());
  // The code set part and the subfields hold their fixed lengths until the kept values below.
  store::SettleSelfDefiningText(*text);
  Kept kept(*this, members);
  if (text->subfieldX12) {
    kept.Bytes(f::kLanguageId, text->subfieldX12->characters.data(), 3);
    kept.Byte1(f::kLanguageIdReserved, text->subfieldX12->reserved);
    kept.Byte1(f::kLanguageIdLength, text->subfieldX12->length);
  }
  if (text->subfieldX21) {
    kept.Byte1(f::kSenderIdReserved, text->subfieldX21->reserved);
    kept.Byte1(f::kSenderIdLength, text->subfieldX21->length);
  }
  kept.Byte1(f::kReserved, text->reserved);
  kept.Byte1(f::kSubfieldCount, text->subfieldCount);
  kept.Byte1(f::kCodeSetKey, text->codeSetKey);
  kept.Byte1(f::kCodeSetReserved, text->codeSetReserved);
  kept.Byte1(f::kCodeSetLength, text->codeSetLength);
  kept.Byte1(f::kTextKey, text->textKey);
  kept.Byte1(f::kEmptyFlag, text->emptyFlag);
  kept.Byte1(f::kTextLength, text->textLength);
  kept.Bytes(f::kTextArea, text->text.data(), kTextBytes);
  body.selfDefiningText = std::move(text);
}

}  // namespace quentaro::textform::importing
