// Import of the product set: hardware and software identifiers and their subfields.

#include "textform/import_reader.h"
#include "frame/value_checks.h"
#include "store/alert_file.h"
#include "store/derived_counts.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/platform/cp437.h"

namespace quentaro::textform::importing {

namespace {

// Toolkit texts are in code page 437, while the problem details are given in UTF-8.
std::string ToolkitLabel(int msg) { return toolkit::Cp437ToUtf8(toolkit::ToolkitText(msg)); }

}  // namespace

// An optional subfield from its text; its length byte and bytes may be kept.
bool Importer::Subfield(Members& members, std::string_view name, std::string_view lengthName,
                        Byte key, ProductSubfield& subfield, Kept& kept, bool required) {
  // The text may have up to 31 bytes. A refused text returns before the subfield is touched, so
  // its key is not set either.
  std::string text;
  if (!TextMember(members, name, 31, text, required))
    return false;
  subfield.key = key;
  PutText(text, subfield.data);
  subfield.data.back() = '\0';
  // The length is settled by one of two rules, depending on whether the subfield must be present.
  // This has to come before the kept length, which would otherwise be overwritten.
  if (required)
    store::SettleRequiredSubfield(subfield);
  else
    store::SettleOptionalSubfield(subfield);
  kept.Byte1(lengthName, subfield.length);
  // The kept bytes are read into a copy and written back only when they were accepted, so a
  // refused value cannot damage the text stored above.
  std::array<char, 31> bytes{};
  std::memcpy(bytes.data(), subfield.data.data(), 31);
  if (!kept.Bytes(name, bytes.data(), 31))
    return false;
  std::memcpy(subfield.data.data(), bytes.data(), 31);
  return true;
}

// One identifier, appended to the set (the set is kept only when every identifier is good).
bool Importer::Identifier(Members& members, Chain<ProductIdentifier>& identifiers) {
  ProductIdentifier& identifier = *identifiers.Append(std::make_unique<ProductIdentifier>());
  int classification = 0;
  // Without a classification it is not known which members to expect, so nothing more of this
  // identifier is read.
  if (!NumberMember(members, f::kClassification, 0, 255, classification))
    return false;
  // This must be stored before isHardware is asked below, as the choice between hardware and
  // software members rests on it.
  identifier.classification = static_cast<Byte>(classification);
  Kept kept(*this, members);
  const bool good = identifier.isHardware() ? HardwareIdentifier(members, identifier, kept)
                                            : SoftwareIdentifier(members, identifier, kept);
  // The additional text belongs to both kinds. It is read before good is looked at, so its
  // problems are reported along with those of the identifier.
  return Subfield(members, f::kAdditionalText, f::kAdditionalTextLength, 0x0F, identifier.extra,
                  kept, false) &&
         good;
}

bool Importer::HardwareIdentifier(Members& members, ProductIdentifier& identifier, Kept& kept) {
  HardwareProductId& hardware = identifier.hardware;
  bool good = HexMember(members, f::kFormat, &hardware.format, 1, true);
  std::string texts[4];
  // Each member with its field and the most bytes it may have. TextMember enforces that limit, and
  // the copy below depends on it.
  const std::pair<std::string_view, std::pair<char*, std::size_t>> fieldsOf[] = {
      {f::kMachineType, {hardware.machineType.data(), 4}},
      {f::kModel, {hardware.modelNumber.data(), 3}},
      {f::kPlant, {hardware.plantOfManufacture.data(), 2}},
      {f::kSerialNumber, {hardware.sequenceNumber.data(), 7}}};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& [name, field] = fieldsOf[i];
    if (!TextMember(members, name, field.second, texts[i], true)) {
      good = false;
      continue;
    }
    // Only the bytes of the text are copied, without a terminator: a 2-byte model leaves the third
    // byte as it was created. The check further down therefore uses texts, not these fields.
    std::memcpy(field.first, texts[i].data(), texts[i].size());
    kept.Bytes(name, field.first, field.second);
  }
  // The derived length and the fixed key are set first, so that kept values for either can replace
  // them.
  store::SettleHardwareId(hardware);
  hardware.key = f::kHardwareIdKey;
  kept.Byte1(f::kHardwareLength, hardware.length);
  kept.Byte1(f::kHardwareKey, hardware.key);
  good = Subfield(members, f::kHardwareName, f::kHardwareNameLength, 0x0E, identifier.hardwareLevel,
                  kept, false) &&
         good;
  // The combined check runs only when every text was read; otherwise it would judge texts left
  // empty by a problem already reported.
  if (good && check_) {
    good = IdentifierPasses(
        members.path(),
        frame::HardwareProductRefusal(texts[0].c_str(), texts[1].c_str(), texts[2].c_str(),
                                      texts[3].c_str(), identifier.hardwareLevel.data.data()));
  }
  return good;
}

// The software name is required, the three level parts are optional. A refused part does not stop
// the others from being read.
bool Importer::SoftwareIdentifier(Members& members, ProductIdentifier& identifier, Kept& kept) {
  bool good = Subfield(members, f::kSoftwareName, f::kSoftwareNameLength, f::kSoftwareIdKey,
                       identifier.softwareId, kept, true);
  kept.Byte1(f::kSoftwareNameKey, identifier.softwareId.key);
  SoftwareLevel& level = identifier.softwareLevel;
  const std::pair<std::string_view, std::array<char, 3>*> parts[] = {
      {f::kVersionText, &level.version},
      {f::kRelease, &level.release},
      {f::kModification, &level.modification}};
  for (const auto& [name, part] : parts) {
    std::string text;
    if (!TextMember(members, name, 2, text, false)) {
      good = false;
      continue;
    }
    // Each part is two characters and a zero byte. The terminator is set explicitly because the
    // check below reads the part as a C string.
    PutText(text, *part);
    part->back() = '\0';
  }
  // The level is settled once all three parts are in place. Kept bytes follow in a second loop so
  // that settling cannot change them, and they cover only the first 2 bytes, which leaves the
  // terminator alone.
  store::SettleSoftwareLevel(level);
  for (const auto& [name, part] : parts)
    kept.Bytes(name, part->data(), 2);
  kept.Byte1(f::kLevelLength, level.length);
  // Unlike the hardware check, this one reads the stored fields, so it sees the kept bytes where
  // they were given.
  if (good && check_) {
    good = IdentifierPasses(
        members.path(),
        frame::SoftwareProductRefusal(identifier.softwareId.data.data(), level.version.data(),
                                      level.release.data(), level.modification.data()));
  }
  return good;
}

// The identifier form's check of the texts once they are read; its subject goes with the
// message.
bool Importer::IdentifierPasses(const Path& path, const frame::ValueRefusal& refusal) {
  if (!refusal)
    return true;
  problems_.Add(path, refusal.errorMsg, ToolkitLabel(refusal.subjectMsg));
  return false;
}

// The set is built apart from the body. It gets there only when every identifier is good and the
// encoded form fits, so a failure leaves body.productSet unchanged.
void Importer::ProductSet(Members& members, AlertBody& body) {
  auto set = std::make_unique<ProductSetId>();
  const auto identifiers = Required(members, f::kIdentifiers);
  const Path listPath = members.path().Member(f::kIdentifiers);
  dom::array array;
  if (!identifiers || !Array(*identifiers, listPath, array))
    return;
  const bool good = ForEachObject(array, listPath, {}, [&](Members& identifier) {
    return Identifier(identifier, set->identifiers);
  });
  Kept kept(*this, members);
  kept.Byte1(f::kReserved, set->reserved);
  if (!good)
    return;
  const int length = EncodedProductSetLength(*set);
  // This applies even with checks off, since the set has to fit a fixed area. A length equal to
  // the area is refused too: of 128 bytes, 127 is the most that passes. A negative length is
  // refused with the same message.
  if (length < 0 || length >= kProductSetAreaBytes) {
    problems_.Add(listPath, msg::kJsonTooLong, "the product set does not fit its 128 bytes");
    return;
  }
  // The set must be in the body before its encoded length is stored, because that call is given
  // the body and not the set.
  body.productSet = std::move(set);
  store::StoreEncodedProductSetLength(body);
}

}  // namespace quentaro::textform::importing
