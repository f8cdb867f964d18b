// Import of the additional (X'FE') subvectors and their subfields.

#include "frame/value_checks.h"
#include "store/derived_counts.h"
#include "textform/import_reader.h"

namespace quentaro::textform::importing {

template <class Record>
bool Importer::FeFields(Members& members, Record& record) {
  const Path& path = members.path();
  int format = 0;
  std::vector<Byte> data;
  bool good = All({HexMember(members, f::kKey, &record.key, 1, true),
                   NumberMember(members, f::kFormat, 0, 255, format)});
  const auto dataValue = Required(members, f::kData);
  good = dataValue && HexValue(*dataValue, path.Member(f::kData), data, -1) && good;
  if (!good)
    return false;
  if (data.size() > static_cast<std::size_t>(kMaxDataLength)) {
    problems_.Add(path.Member(f::kData), msg::kJsonTooLong, "at most 254 bytes");
    return false;
  }
  record.dataFormat = static_cast<Byte>(format);
  store::SetFeData(record, data.data(), data.size());
  if (check_ && format > kFeDecimal) {
    problems_.Add(path.Member(f::kFormat), msg::kJsonValueNotOffered);
    return false;
  }
  if (check_ && format == kFeDecimal && data.size() % 2 != 0) {
    problems_.Add(path.Member(f::kData), msg::kOnlyDecimalNumber, "16-bit numbers");
    return false;
  }
  return true;
}

// One X'FE' entry with its subfields, appended to the block (the block is kept only when every
// entry is good).
bool Importer::FeEntryOf(Members& members, FeBlock& block) {
  FeEntry& entry = *block.entries.Append(std::make_unique<FeEntry>());
  return All({FeFields(members, entry), FeSubfields(members, entry)});
}

// The subfields of one X'FE' entry; true when there are none.
bool Importer::FeSubfields(Members& members, FeEntry& entry) {
  const auto subs = members.Get(f::kSubfields);
  if (!subs)
    return true;
  const Path path = members.path().Member(f::kSubfields);
  dom::array array;
  if (!Array(*subs, path, array))
    return false;
  return ForEachObject(array, path, {.items = "subfields"},
                       [&](Members& sub) { return FeSubfield(sub, entry); });
}

// One subfield, appended to the entry unless it cannot be read; false when a value fails.
bool Importer::FeSubfield(Members& members, FeEntry& entry) {
  auto sub = std::make_unique<FeSubEntry>();
  if (!FeFields(members, *sub))
    return false;
  bool good = true;
  if (const int refusal = check_ ? frame::FeSubfieldKeyRefusal(sub->key) : -1; refusal != -1) {
    problems_.Add(members.path().Member(f::kKey), refusal);
    good = false;
  }
  store::SettleFeSubEntry(*sub);
  Kept kept(*this, members);
  kept.Byte1(f::kEmptyFlag, sub->emptyFlag);
  entry.subEntries.Append(std::move(sub));
  return good;
}

void Importer::AdditionalSubvectors(dom::element value, const Path& path, AlertBody& body) {
  dom::array array;
  if (!Array(value, path, array))
    return;
  auto block = std::make_unique<FeBlock>();
  const bool good = ForEachObject(array, path, {.items = "subvectors"},
                                  [&](Members& entry) { return FeEntryOf(entry, *block); });
  // The member stands for the block, as export writes it: a block without entries, which the
  // reader gives and a save keeps, comes back too.
  if (good)
    body.feBlock = std::move(block);
}

}  // namespace quentaro::textform::importing
