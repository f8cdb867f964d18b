// Import of the details: the product index and detailed data elements, and the detailed data
// subvector.

#include "textform/import_reader.h"
#include "frame/value_checks.h"
#include "store/derived_counts.h"
#include "textform/json_text.h"

namespace quentaro::textform::importing {

// The product code, flag and index of a detailed data or product index element.
template <class Element>
bool Importer::Qualifier(Members& members, Element& element, std::span<const int> offeredCodes,
                         bool needsIndex) {
  int code = 0, flag = 0, index = 0;
  // The ranges matter beyond the message: they make the casts to Byte below lossless and keep the
  // index a single digit.
  const bool read = All({NumberMember(members, f::kProductCode, 0, 15, code),
                         NumberMember(members, f::kProductFlag, 0, 1, flag),
                         NumberMember(members, f::kProductIndex, 0, 7, index)});
  if (!read)
    return false;
  // The values are stored before they are checked. An element refused further down therefore holds
  // them already, and callers must drop it when this returns false.
  element.productCode = static_cast<Byte>(code);
  element.productFlag = static_cast<Byte>(flag);
  element.productIndex = static_cast<Byte>(index);
  if (!check_)
    return true;
  if (!frame::IsOffered(code, offeredCodes)) {
    problems_.Add(members.path().Member(f::kProductCode), msg::kJsonValueNotOffered);
    return false;
  }
  // The product set index form wants an index with a product code; the data element form
  // takes any index digit.
  const char indexText[2] = {static_cast<char>('0' + index), '\0'};
  // The check takes the index as text, so 3 is passed as "3". That works only because the index
  // was limited to 0 to 7 above.
  const int refusal = needsIndex ? frame::ProductIndexRefusal(code, indexText) : -1;
  if (refusal != -1) {
    problems_.Add(members.path().Member(f::kProductIndex), refusal);
    return false;
  }
  return true;
}

// The kept header bytes are read only after the qualifier has passed, and they overwrite what the
// element was created with.
bool Importer::ProductIndex(Members& members, ProductIndexElement& element) {
  if (!Qualifier(members, element, frame::OfferedIndexProductCodes(), true)) {
    return false;
  }
  Kept kept(*this, members);
  return All({kept.Byte1(f::kKey, element.key), kept.Byte1(f::kReserved, element.reserved),
              kept.Byte1(f::kLength, element.length)});
}

// One element, appended to the chain (the chain is kept only when every element is good).
bool Importer::DataElement(Members& members, Chain<DetailedDataElement>& chain) {
  const Path& path = members.path();
  auto owned = std::make_unique<DetailedDataElement>();
  // The chain owns the element from here on, before anything has been read. A failure below leaves
  // it in the chain, so a caller must discard the chain when this returns false.
  DetailedDataElement& element = *chain.Append(std::move(owned));
  bool good = All({HexMember(members, f::kDataId, &element.dataId, 1, true),
                   HexMember(members, f::kDataEncoding, &element.dataEncoding, 1, true)});
  std::vector<Byte> data;
  const auto dataValue = Required(members, f::kData);
  // The length is left open here with -1 and tested in the next step, so that data too long for an
  // element gets its own message.
  good = dataValue && HexValue(*dataValue, path.Member(f::kData), data, -1) && good;
  if (good && data.size() > static_cast<std::size_t>(kDetailDataBytes)) {
    problems_.Add(path.Member(f::kData), msg::kDataTooLong);
    good = false;
  }
  // Called before good is looked at, so the qualifier's problems are reported even when the id or
  // the data was refused.
  good = Qualifier(members, element, frame::OfferedProductCodes(), false) && good;
  if (!good)
    return false;
  // The copy relies on the size test above, since element.data has a fixed size. Data of 5 bytes
  // fills the first 5 places, and the element's length is then set from 5.
  std::copy(data.begin(), data.end(), element.data.begin());
  store::SetElementDataLength(element, static_cast<int>(data.size()));
  if (check_ && !CheckElementData(path, element.dataEncoding, data))
    return false;
  // Kept values come after the length and the check. The data area is read over its full
  // kDetailDataBytes, so it can bring back bytes behind the data, which the length does not cover.
  Kept kept(*this, members);
  return All({kept.Byte1(f::kKey, element.key), kept.Byte1(f::kEmptyFlag, element.emptyFlag),
              kept.Byte1(f::kLength, element.length),
              kept.Bytes(f::kDataArea, element.data.data(), kDetailDataBytes)});
}

// The data in the text form its editor shows it in, through the editor's checks.
bool Importer::CheckElementData(const Path& path, Byte encoding, const std::vector<Byte>& data) {
  if (!frame::IsOffered(encoding, frame::OfferedDataEncodings())) {
    problems_.Add(path.Member(f::kDataEncoding), msg::kJsonValueNotOffered);
    return false;
  }
  std::string shown;
  // The check works on text: encoding 0x00 is shown as hex, 0x11 as its characters. An encoding
  // without a branch here goes to the check with an empty text.
  if (encoding == 0x00)
    shown = HexOf(data.data(), data.size());
  if (encoding == 0x11)
    shown.assign(data.begin(), data.end());
  if (encoding == 0x01) {
    // Binary numbers have no text to check, only a size: 4 bytes or none pass, 3 are refused.
    if (data.size() != 4 && !data.empty()) {
      problems_.Add(path.Member(f::kData), msg::kOnlyDecimalNumber, "a binary number of 4 bytes");
      return false;
    }
    return true;
  }
  const int refusal = frame::DataElementRefusal(encoding, shown.c_str());
  if (refusal == -1)
    return true;
  problems_.Add(path.Member(f::kData), refusal);
  return false;
}

// Without an elements array nothing is stored. With one, every element is read before the
// decision, and the subvector goes into the body only when all were good; an empty array gives a
// subvector without elements.
void Importer::DetailedData(Members& members, AlertBody& body) {
  auto detailed = std::make_unique<DetailedDataSubvector>();
  const auto elements = Required(members, f::kElements);
  dom::array array;
  const Path elementsPath = members.path().Member(f::kElements);
  if (!elements || !Array(*elements, elementsPath, array))
    return;
  const bool good =
      ForEachObject(array, elementsPath, {.items = "elements"},
                    [&](Members& element) { return DataElement(element, detailed->elements); });
  Kept kept(*this, members);
  kept.Byte1(f::kReserved, detailed->reserved);
  if (good)
    body.detailedData = std::move(detailed);
}

}  // namespace quentaro::textform::importing
