/*
 * Fills alert definitions block by block and then derives their counts and lengths, so that a
 * definition built here is consistent enough to be written to a file. AddDefinition puts a named
 * entry into a list, the Set and Add functions hang blocks on its body, and Finish computes the
 * totals from what they left. Finish therefore comes last: a block changed after it leaves the
 * totals stale. The Set functions for blocks replace an earlier block, while the Add functions
 * create the block on first use and append to it. The sample definitions further down follow this
 * path and cover the block kinds between them.
 */
#include "sample_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "store/alert_file.h"

namespace quentaro::samples {

using namespace store;

namespace {

// Fills the whole array with zeros first, so no bytes of an earlier, longer text remain behind a
// shorter one. Text beyond the limit is cut without notice. The default limit keeps one zero at
// the end, which later strlen calls on the array rely on; an explicit limit must not exceed N.
template <std::size_t N>
void CopyText(std::array<char, N>& to, const char* text, std::size_t limit = N - 1) {
  to.fill('\0');
  std::memcpy(to.data(), text, std::min(std::strlen(text), limit));
}

// Cuts at the limit just as CopyText does, so a stored length agrees with the bytes copied when
// both get the same limit. The limit must fit in a Byte.
Byte TextLength(const char* text, std::size_t limit) {
  return static_cast<Byte>(std::min(std::strlen(text), limit));
}

// The detail a code point's slot gets: varied by code point and position, so that a round trip
// that mixes up elements shows.
std::unique_ptr<DetailedDataElement> DetailFor(CodePoint codePoint, int position) {
  const auto dataId = static_cast<Byte>(0x01 + position);
  // The first byte picks the kind and the position moves it on, so neighbouring elements of one
  // slot differ in kind. For {0x11, 0xD2} the sums at positions 0, 1 and 2 are 17, 18 and 19,
  // which give a hex, a number and an empty element.
  switch ((codePoint[0] + position) % 4) {
    case 0: {
      char text[16];
      std::snprintf(text, sizeof text, "LINE%02X%02X", codePoint[0], codePoint[1]);
      return TextElement(dataId, text, 2, static_cast<Byte>(position + 1));
    }
    case 1:
      return HexElement(dataId, {codePoint[0], codePoint[1], 0x00, static_cast<Byte>(position)});
    case 2:
      // Subtracting the position keeps numbers from the same code point apart: first byte 0x22
      // gives 8704 at position 0 and would give 8703 at position 1.
      return NumberElement(dataId, 256L * codePoint[0] - position);
    default:
      return EmptyElement(dataId, 0x11);
  }
}

int CountEmpty(const CodePointList& list) {
  int empty = 0;
  for (const DetailSlot& slot : list.detailSlots) {
    // Slots without a chain of data elements, such as those of plain code points, add nothing.
    if (const auto* elements = slot.chain()) {
      for (const DetailedDataElement* e = elements->first(); e != nullptr; e = e->next) {
        empty += e->emptyFlag != 0 ? 1 : 0;
      }
    }
  }
  return empty;
}

int ElementCount(const CodePointList& list) {
  int count = 0;
  for (const DetailSlot& slot : list.detailSlots)
    count += slot.elementCount();
  return count;
}

// Finds or creates the sub-list for the key; 0x10 selects the names and any other key the
// resources. The reference points into the body's own list, so entries added through it need no
// storing back.
HierarchyList& HierarchyListOf(AlertBody& body, Byte key) {
  if (!body.hierarchy)
    body.hierarchy = std::make_unique<HierarchySubvector>();
  auto& list = key == 0x10 ? body.hierarchy->namesList : body.hierarchy->resourcesList;
  if (!list) {
    list.emplace();
    list->key = key;
    // The content length starts at 1 before any entry; AddHierarchyEntry adds the share of each
    // entry to it.
    list->contentLength = 1;
  }
  // Counted afresh from the lists present, so calling this again for an existing list does not
  // raise the count.
  body.hierarchy->subListCount = static_cast<Byte>((body.hierarchy->namesList ? 1 : 0) +
                                                   (body.hierarchy->resourcesList ? 1 : 0));
  return *list;
}

void AddHierarchyEntry(HierarchyList& list, const char* name, Byte flag, Byte type) {
  auto entry = std::make_unique<HierarchyEntry>();
  const Byte length = TextLength(name, kHierarchyNameBytes);
  CopyText(entry->name, name, kHierarchyNameBytes);
  // The stored length is one more than the text, except that an empty name stores 0: "NETA" gives
  // 5, not 4.
  entry->nameLength = length == 0 ? Byte{0} : static_cast<Byte>(length + 1);
  entry->entryFlag = flag;
  entry->entryType = type;
  list.entries.Append(std::move(entry));
  // An entry adds three bytes besides its name. For the names "NETA", "NCP01" and "" the list
  // grows from 1 to 8, 16 and 19. The total is kept in a Byte, so the entries of one list have to
  // stay below 256 together.
  list.contentLength = static_cast<Byte>(list.contentLength + (length == 0 ? 3 : length + 3));
  // Finish takes this running count for the hierarchy instead of walking the entries, so an entry
  // appended by another way must update it too.
  if (length == 0)
    ++list.emptyCount;
}

ProductSetId& ProductSetOf(AlertBody& body) {
  if (!body.productSet)
    body.productSet = std::make_unique<ProductSetId>();
  return *body.productSet;
}

// An empty subfield stays zero-filled, as the reader leaves one that the file does not hold.
void SetSubfield(ProductSubfield& subfield, Byte key, const char* text) {
  const Byte length = TextLength(text, 31);
  // With the length left at 0, IdentifierLength can add the subfield without asking whether it is
  // present.
  if (length == 0)
    return;
  subfield.key = key;
  CopyText(subfield.data, text, 31);
  // The length covers two bytes besides the text, so "EC 1" is stored as 6.
  subfield.length = static_cast<Byte>(length + 2);
}

// The encoded length of one identifier as the identifier forms store it.
Byte IdentifierLength(const ProductIdentifier& identifier) {
  // Three bytes belong to the identifier itself, the rest to its subfields, whose lengths must
  // already be set. Software "PAYROLL BATCH" with a level and the extra text "JOB PAY0100" gives 3
  // + 15 + 8 + 13 = 39.
  int length = 3;
  if (identifier.isHardware()) {
    length += identifier.hardware.length + identifier.hardwareLevel.length;
  } else {
    length += identifier.softwareId.length + identifier.softwareLevel.length;
  }
  return static_cast<Byte>(length + identifier.extra.length);
}

}  // namespace

AlertEntry& AddDefinition(AlertList& list, const char* name1, const char* name2,
                          const char* name3) {
  auto entry = NewDefinition();
  CopyText(entry->name1, name1);
  CopyText(entry->name2, name2);
  CopyText(entry->name3, name3);
  // StoreNamesInBody gets nothing but the entry, so the three names have to be in place before
  // this call.
  StoreNamesInBody(*entry);
  return *AppendDefinition(list, std::move(entry));
}

void SetGenericAlert(AlertBody& body, Byte alertType, CodePoint descriptionCode) {
  body.alertData.alertType = alertType;
  body.alertData.alertDescriptionCode = descriptionCode;
}

ProbableCauseList& SetProbableCauses(AlertBody& body, std::initializer_list<CodePoint> codePoints) {
  body.probableCauses = std::make_unique<ProbableCauseList>();
  std::size_t i = 0;
  for (CodePoint codePoint : codePoints)
    body.probableCauses->codePoints.at(i++) = codePoint;
  // Two bytes per code point: the eleven causes of the disk sample give 22. Finish takes 0 here as
  // a block that does not count.
  body.probableCauses->codePointBytes = static_cast<Byte>(2 * i);
  return *body.probableCauses;
}

void FillCodePoints(CodePointList& list, std::initializer_list<CodePoint> codePoints) {
  std::size_t i = 0;
  for (CodePoint codePoint : codePoints) {
    // The checked at() comes before the unchecked index into detailSlots. A slot is written only
    // when its code point asks for detail, so the list should be a fresh one; otherwise old detail
    // would stay beside a new code point.
    list.codePoints.at(i) = codePoint;
    DetailSlot& slot = list.detailSlots[i];
    const DetailRule rule = DetailRuleOf(codePoint);
    if (rule.kind == DetailKind::kProductIndex) {
      ProductIndexElement& element = slot.SetProductIndex(std::make_unique<ProductIndexElement>());
      // Both values depend on the place in the list, with cycles of different length: code 3 to 6
      // and index 1 to 7. The first code point gets 3 and 1, the fifth 3 and 5, so a product index
      // that moved to another slot shows.
      element.productCode = static_cast<Byte>(3 + i % 4);
      element.productIndex = static_cast<Byte>(1 + i % 7);
    } else if (rule.kind == DetailKind::kDataElements) {
      Chain<DetailedDataElement> elements;
      for (int k = 0; k < rule.dataElements; ++k)
        elements.Append(DetailFor(codePoint, k));
      slot.SetChain(std::move(elements));
    }
    // Advances for plain code points too, which keeps slot i beside code point i.
    ++i;
  }
  list.codePointBytes = static_cast<Byte>(2 * i);
}

CauseSubvector& SetCauses(AlertBody& body, Byte key, std::initializer_list<CodePoint> causes,
                          std::initializer_list<CodePoint> actions) {
  std::unique_ptr<CauseSubvector>* found = CauseSubvectorSlot(body, key);
  // A key for which the body has no slot ends up in the user causes. An earlier subvector in the
  // chosen slot is replaced, not extended.
  auto& slot = found != nullptr ? *found : body.userCauses;
  slot = std::make_unique<CauseSubvector>();
  slot->key = key;
  FillCodePoints(slot->causes, causes);
  FillCodePoints(slot->actions, actions);
  // Two for the lists of causes and actions, plus the detail elements in both: three elements in
  // total give 5. It is computed here once, so elements added to the slots later are not in it.
  slot->subfieldCount =
      static_cast<Byte>(2 + ElementCount(slot->causes) + ElementCount(slot->actions));
  return *slot;
}

CauseUndeterminedSubvector& SetCauseUndetermined(AlertBody& body,
                                                 std::initializer_list<CodePoint> actions) {
  body.causeUndetermined = std::make_unique<CauseUndeterminedSubvector>();
  FillCodePoints(body.causeUndetermined->actions, actions);
  body.causeUndetermined->subfieldCount =
      static_cast<Byte>(2 + ElementCount(body.causeUndetermined->actions));
  return *body.causeUndetermined;
}

std::unique_ptr<DetailedDataElement> TextElement(Byte dataId, const char* text, Byte productCode,
                                                 Byte productIndex) {
  auto element = std::make_unique<DetailedDataElement>();
  element->dataId = dataId;
  element->dataEncoding = 0x11;
  const Byte length = TextLength(text, kDetailDataBytes);
  std::memcpy(element->data.data(), text, length);
  // Three bytes come on top of the data, here and in the other encodings: "UNIT 07" gives 10. The
  // length is taken after the cut, so it never covers more than was copied.
  element->length = static_cast<Byte>(length + 3);
  element->emptyFlag = length == 0 ? 1 : 0;
  element->productCode = productCode;
  element->productIndex = productIndex;
  // The flag follows the product code, so with the default code 0 an index alone does not set it.
  element->productFlag = productCode != 0 ? 1 : 0;
  return element;
}

std::unique_ptr<DetailedDataElement> HexElement(Byte dataId, std::vector<Byte> bytes) {
  auto element = std::make_unique<DetailedDataElement>();
  element->dataId = dataId;
  element->dataEncoding = 0;
  // Bytes beyond the size of the data field are dropped, and copy_n then reads no further than the
  // vector holds.
  const std::size_t length = std::min<std::size_t>(bytes.size(), kDetailDataBytes);
  std::copy_n(bytes.begin(), length, element->data.begin());
  element->length = static_cast<Byte>(length + 3);
  element->emptyFlag = length == 0 ? 1 : 0;
  element->productCode = 5;
  return element;
}

std::unique_ptr<DetailedDataElement> NumberElement(Byte dataId, long value) {
  auto element = std::make_unique<DetailedDataElement>();
  element->dataId = dataId;
  element->dataEncoding = 1;
  // Shifting the unsigned form makes negative values well defined. The loop stores the low 32 bits
  // with the highest byte first: 9600 becomes 00 00 25 80 and -1 becomes FF FF FF FF.
  const auto bits = static_cast<unsigned long>(value);
  for (int i = 0; i < 4; ++i) {
    element->data[static_cast<std::size_t>(i)] = static_cast<Byte>((bits >> (24 - 8 * i)) & 0xFF);
  }
  element->length = 7;
  element->productCode = 9;
  element->productIndex = 2;
  return element;
}

std::unique_ptr<DetailedDataElement> EmptyElement(Byte dataId, Byte encoding) {
  auto element = std::make_unique<DetailedDataElement>();
  element->dataId = dataId;
  element->dataEncoding = encoding;
  // An element without data still has its three leading bytes, and the empty flag is what Finish
  // counts.
  element->length = 3;
  element->emptyFlag = 1;
  return element;
}

DetailedDataSubvector& AddDetailedData(AlertBody& body,
                                       std::unique_ptr<DetailedDataElement> element) {
  // Created by the first element; later calls append, so the elements keep the order of the calls.
  if (!body.detailedData)
    body.detailedData = std::make_unique<DetailedDataSubvector>();
  body.detailedData->elements.Append(std::move(element));
  return *body.detailedData;
}

SelfDefiningText& SetSelfDefiningText(AlertBody& body, const char* text, const char* x12,
                                      Byte x21) {
  body.selfDefiningText = std::make_unique<SelfDefiningText>();
  SelfDefiningText& record = *body.selfDefiningText;
  record.characterSetId = {0x02, 0x97};
  record.codePageId = {0x00, 0x25};
  record.textLength = TextLength(text, kTextBytes);
  CopyText(record.text, text, kTextBytes);
  record.emptyFlag = record.textLength == 0 ? 1 : 0;
  // Starts at 2 and grows by one for either optional subfield: "ENG" with a value of 1 gives 4, a
  // null x12 with a value gives 3.
  record.subfieldCount = 2;
  if (x12 != nullptr) {
    record.subfieldX12.emplace();
    // Copies exactly three characters and no terminator, so x12 must point to at least three.
    std::memcpy(record.subfieldX12->characters.data(), x12, 3);
    ++record.subfieldCount;
  }
  // Zero means no subfield, so a subfield that holds the value 0 cannot be built through this
  // function.
  if (x21 != 0) {
    record.subfieldX21.emplace();
    record.subfieldX21->value = x21;
    ++record.subfieldCount;
  }
  return record;
}

void AddHierarchyName(AlertBody& body, const char* name, Byte flag, Byte type) {
  AddHierarchyEntry(HierarchyListOf(body, 0x10), name, flag, type);
}

void AddHierarchyResource(AlertBody& body, const char* name, Byte type) {
  AddHierarchyEntry(HierarchyListOf(body, 0x11), name, 0, type);
}

void AddHardwareProduct(AlertBody& body, Byte classification, const char* machineType,
                        const char* model, const char* plant, const char* sequence,
                        const char* level, const char* extra) {
  ProductSetId& set = ProductSetOf(body);
  auto identifier = std::make_unique<ProductIdentifier>();
  identifier->classification = classification;
  HardwareProductId& hardware = identifier->hardware;
  hardware.key = 0x00;
  hardware.format = 0x11;
  CopyText(hardware.machineType, machineType);
  CopyText(hardware.modelNumber, model);
  CopyText(hardware.plantOfManufacture, plant);
  CopyText(hardware.sequenceNumber, sequence);
  // Measures the stored copies, not the arguments, so a text that CopyText cut counts with its
  // kept length. "3745", "410", "51" and "0012345" give 3 + 4 + 3 + 2 + 7 = 19.
  hardware.length = static_cast<Byte>(3 + std::strlen(hardware.machineType.data()) +
                                      std::strlen(hardware.modelNumber.data()) +
                                      std::strlen(hardware.plantOfManufacture.data()) +
                                      std::strlen(hardware.sequenceNumber.data()));
  SetSubfield(identifier->hardwareLevel, 0x0E, level);
  SetSubfield(identifier->extra, 0x0F, extra);
  identifier->subfieldCount =
      static_cast<Byte>(1 + (level[0] != '\0' ? 1 : 0) + (extra[0] != '\0' ? 1 : 0));
  // Adds up the subfield lengths, so it has to follow the lines that set them.
  identifier->length = IdentifierLength(*identifier);
  set.identifiers.Append(std::move(identifier));
  ++set.productCount;
  ++set.hardwareCount;
}

void AddSoftwareProduct(AlertBody& body, Byte classification, const char* identity,
                        const char* version, const char* release, const char* modification,
                        const char* extra) {
  ProductSetId& set = ProductSetOf(body);
  auto identifier = std::make_unique<ProductIdentifier>();
  identifier->classification = classification;
  SetSubfield(identifier->softwareId, 0x06, identity);
  SoftwareLevel& level = identifier->softwareLevel;
  CopyText(level.version, version);
  CopyText(level.release, release);
  CopyText(level.modification, modification);
  // Version, release and modification share one subfield: a single part with text is enough to
  // make it present, and its length is then 8 however many parts are filled.
  const bool hasLevel = version[0] != '\0' || release[0] != '\0' || modification[0] != '\0';
  level.length = hasLevel ? 8 : 0;
  SetSubfield(identifier->extra, 0x0F, extra);
  identifier->subfieldCount =
      static_cast<Byte>(1 + (hasLevel ? 1 : 0) + (extra[0] != '\0' ? 1 : 0));
  identifier->length = IdentifierLength(*identifier);
  set.identifiers.Append(std::move(identifier));
  ++set.productCount;
  ++set.softwareCount;
}

FeEntry& AddFeEntry(AlertBody& body, Byte key, Byte format, std::vector<Byte> data) {
  if (!body.feBlock)
    body.feBlock = std::make_unique<FeBlock>();
  auto entry = std::make_unique<FeEntry>();
  entry->key = key;
  entry->dataFormat = format;
  // The length is cut first and Assign gets the cut value, so the two agree for data that are too
  // long.
  entry->dataLength = static_cast<Byte>(std::min<std::size_t>(data.size(), kMaxDataLength));
  entry->data.Assign(data.data(), entry->dataLength);
  return *body.feBlock->entries.Append(std::move(entry));
}

FeSubEntry& AddFeSubEntry(FeEntry& entry, Byte key, Byte format, std::vector<Byte> data) {
  auto sub = std::make_unique<FeSubEntry>();
  sub->key = key;
  sub->dataFormat = format;
  sub->dataLength = static_cast<Byte>(std::min<std::size_t>(data.size(), kMaxDataLength));
  sub->data.Assign(data.data(), sub->dataLength);
  // Only sub-entries carry this flag; an entry without data of its own, such as one that just
  // holds sub-entries, does not raise the count of empty data.
  sub->emptyFlag = sub->dataLength == 0 ? 1 : 0;
  return *entry.subEntries.Append(std::move(sub));
}

std::vector<Byte> Characters(const char* text) {
  // The terminating zero is left out, so the length of the vector is the length of the text.
  return std::vector<Byte>(text, text + std::strlen(text));
}

// Reads the blocks and assigns every total anew instead of adding to the old one. The product set
// takes part in the lengths but not in the subvector count.
void Finish(AlertBody& body) {
  // The summary counts the alert editor menu computes when the operator leaves a definition.
  int subvectors = 0;
  int empty = 0;
  if (body.probableCauses && body.probableCauses->codePointBytes != 0)
    ++subvectors;
  for (const CauseSubvector* causes :
       {body.failureCauses.get(), body.userCauses.get(), body.installCauses.get()}) {
    // A subvector whose two lists are both empty is passed over, though the body holds it.
    if (causes != nullptr &&
        (causes->causes.codePointBytes != 0 || causes->actions.codePointBytes != 0)) {
      ++subvectors;
      empty += CountEmpty(causes->causes) + CountEmpty(causes->actions);
    }
  }
  if (body.causeUndetermined && body.causeUndetermined->actions.codePointBytes != 0) {
    ++subvectors;
    empty += CountEmpty(body.causeUndetermined->actions);
  }
  if (body.detailedData) {
    ++subvectors;
    for (const DetailedDataElement* e = body.detailedData->elements.first(); e != nullptr;
         e = e->next) {
      empty += e->emptyFlag != 0 ? 1 : 0;
    }
  }
  if (body.selfDefiningText) {
    subvectors += body.selfDefiningText->subfieldCount != 0 ? 1 : 0;
    empty += body.selfDefiningText->emptyFlag != 0 ? 1 : 0;
  }
  if (body.hierarchy) {
    ++subvectors;
    if (body.hierarchy->namesList)
      empty += body.hierarchy->namesList->emptyCount;
    if (body.hierarchy->resourcesList)
      empty += body.hierarchy->resourcesList->emptyCount;
  }
  if (body.feBlock) {
    for (const FeEntry* entry = body.feBlock->entries.first(); entry != nullptr;
         entry = entry->next) {
      // Each entry counts as a subvector of its own, unlike detailed data or the hierarchy, which
      // count once however much they hold.
      ++subvectors;
      for (const FeSubEntry* sub = entry->subEntries.first(); sub != nullptr; sub = sub->next) {
        empty += sub->emptyFlag != 0 ? 1 : 0;
      }
    }
  }
  body.subvectorCount = static_cast<Byte>(subvectors);
  body.emptyDataCount = static_cast<Byte>(empty);

  for (int i = 0; i < kBlockCount; ++i) {
    body.blockLengths[static_cast<std::size_t>(i)] =
        static_cast<store::Word>(EncodedBlockLength(body, static_cast<BlockIndex>(i)));
  }
  if (body.productSet) {
    // Relies on the length stored in each identifier. The channel sample gives 3 + 41 + 22 + 30 =
    // 96. The same value goes into a Byte in the set and a Word in the body, which agree only
    // while the set stays below 256 bytes.
    int length = 3;
    for (const ProductIdentifier* p = body.productSet->identifiers.first(); p != nullptr;
         p = p->next) {
      length += p->length;
    }
    body.productSet->length = static_cast<Byte>(length);
    body.productSetLength = static_cast<store::Word>(length);
  }
  // The record length is a fixed 333 plus the block lengths, which the loop above must have filled
  // first.
  int total = 333;
  for (store::Word length : body.blockLengths)
    total += length;
  body.recordLength = static_cast<store::Word>(total);
}

// ---------------------------------------------------------------------------------------------
// The bundled sample.

namespace {

// A leased line that drops: failure causes with a plain cause, one with one element (digit A)
// and actions with digit B; a hardware product; the smallest complete definition otherwise.
void AddLineFailure(AlertList& list) {
  // The entry already belongs to the list here, so the blocks are filled in place through this
  // reference.
  AlertBody& body =
      *AddDefinition(list, "LINK", "LINEDROP", "Leased line to the branch office lost its carrier")
           .body;
  SetGenericAlert(body, 0x01, {0x31, 0x00});
  SetProbableCauses(body, {{0x22, 0x00}, {0x22, 0x10}, {0x10, 0x05}});
  SetCauses(body, 0x96, {{0x22, 0x01}, {0x22, 0xA1}}, {{0x32, 0xB0}, {0x00, 0x01}});
  AddHardwareProduct(body, 3, "3745", "410", "51", "0012345", "", "");
  Finish(body);
}

// A modem that reports no carrier: user and install causes with two (C) and three (D)
// elements, detailed data of every encoding, including an empty element.
void AddModemCarrier(AlertList& list) {
  AlertBody& body =
      *AddDefinition(list, "MODEM", "NOCARRIER", "Modem reports no carrier detect").body;
  SetGenericAlert(body, 0x02, {0x33, 0x02});
  SetProbableCauses(body, {{0x23, 0x00}});
  SetCauses(body, 0x94, {{0x01, 0xC1}}, {{0x01, 0x00}, {0x10, 0xA0}});
  SetCauses(body, 0x95, {{0x11, 0xD2}, {0x12, 0x00}}, {{0x20, 0x22}});
  AddDetailedData(body, TextElement(0x01, "MODEM-07 PORT 2", 2, 1));
  AddDetailedData(body, HexElement(0x0A, {0x00, 0x1F, 0xC3, 0x7E}));
  AddDetailedData(body, NumberElement(0x0C, 9600));
  AddDetailedData(body, EmptyElement(0x0D, 0x11));
  Finish(body);
}

// A host channel error: a product set of two hardware identifiers and a software one, cause
// undetermined with a product index (digit E), and a self-defining text with both subfields.
void AddChannelError(AlertList& list) {
  AlertBody& body =
      *AddDefinition(list, "HOST", "CHANNEL", "Channel adapter error on the host").body;
  SetGenericAlert(body, 0x01, {0x10, 0x01});
  SetProbableCauses(body, {{0x06, 0x00}, {0x06, 0x10}});
  SetCauses(body, 0x96, {{0x06, 0x01}}, {{0x32, 0xE1}, {0x00, 0x02}});
  // The first code point, at place 0, gets a product index element with code 3 and index 1.
  SetCauseUndetermined(body, {{0x11, 0xE0}, {0x11, 0xB2}, {0x11, 0x01}});
  AddHardwareProduct(body, 3, "3090", "600", "17", "0098765", "EC 227513", "RACK 4");
  AddHardwareProduct(body, 9, "3088", "001", "02", "0000417", "", "");
  AddSoftwareProduct(body, 12, "CHANNEL SUBSYSTEM", "03", "01", "00", "");
  SetSelfDefiningText(body,
                      "Channel adapter 2 stopped.\r\nCheck the channel cables and restart the "
                      "adapter from the console.",
                      "ENG", 0x01);
  Finish(body);
}

// An application that ends abnormally: the X'FE' block with data in all three formats and
// sub-entries (one of them empty), a software product, a text with only the X'21' subfield.
void AddApplicationEnd(AlertList& list) {
  AlertBody& body = *AddDefinition(list, "APPL", "ABEND", "Application ended abnormally").body;
  SetGenericAlert(body, 0x11, {0x50, 0x00});
  SetProbableCauses(body, {{0x13, 0x00}, {0x14, 0x00}});
  SetCauses(body, 0x94, {{0x13, 0xA4}}, {{0x13, 0x10}});
  AddSoftwareProduct(body, 14, "PAYROLL BATCH", "02", "04", "01", "JOB PAY0100");
  AddFeEntry(body, 0x82, 0, Characters("PAYROLL STEP 3"));
  // The entry has no data of its own; the reference is kept to hang the three sub-entries on it.
  FeEntry& codes = AddFeEntry(body, 0x48, 1, {});
  AddFeSubEntry(codes, 0x01, 1, {0x0C, 0x4A});
  AddFeSubEntry(codes, 0x02, 0, Characters("S0C4"));
  AddFeSubEntry(codes, 0x03, 1, {});
  AddFeEntry(body, 0x49, 2, {0x00, 0x05, 0xFF, 0xFF, 0x01, 0x00});
  // An empty text still makes a subvector, since its subfield count is 3, and it also counts as
  // empty data.
  SetSelfDefiningText(body, "", nullptr, 0x11);
  // Comes to 6 subvectors: probable causes, user causes, the text and three entries. The 3 empty
  // data are the text, the third sub-entry and the element of {0x13, 0xA4}, as 19 % 4 is 3.
  Finish(body);
}

// A route that fails: the hierarchy with both lists, one name left empty.
void AddRouteFailure(AlertList& list) {
  AlertBody& body =
      *AddDefinition(list, "NET", "ROUTE", "Explicit route to the data centre is down").body;
  SetGenericAlert(body, 0x01, {0x40, 0x01});
  SetProbableCauses(body, {{0x30, 0x00}});
  SetCauses(body, 0x95, {{0x30, 0x01}}, {{0x30, 0xC0}});
  AddHierarchyName(body, "NETA", 0, 0x0A);
  AddHierarchyName(body, "NCP01", 1, 0x31);
  // The empty name adds three bytes to its list and one to the empty data count.
  AddHierarchyName(body, "", 0, 0x33);
  AddHierarchyResource(body, "LINE 0031 TO THE DATA CENTRE", 0x35);
  Finish(body);
}

// A disk I/O error that carries only what every definition must have.
void AddDiskError(AlertList& list) {
  AlertBody& body = *AddDefinition(list, "", "IOERROR", "").body;
  SetGenericAlert(body, 0x03, {0x20, 0x00});
  // Eleven code points, where the other samples have at most three, so a longer list is written as
  // well.
  SetProbableCauses(body, {{0x02, 0x00},
                           {0x02, 0x01},
                           {0x02, 0x02},
                           {0x02, 0x03},
                           {0x02, 0x04},
                           {0x02, 0x05},
                           {0x02, 0x06},
                           {0x02, 0x07},
                           {0x02, 0x08},
                           {0x02, 0x09},
                           {0x02, 0x0A}});
  SetCauses(body, 0x96, {{0x02, 0x00}}, {{0x00, 0x03}});
  Finish(body);
}

}  // namespace

// Appends behind whatever the list already holds and clears nothing, so a caller that wants just
// the samples passes an empty list.
void BuildSampleList(AlertList& list) {
  AddLineFailure(list);
  AddModemCarrier(list);
  AddChannelError(list);
  AddApplicationEnd(list);
  AddRouteFailure(list);
  AddDiskError(list);
}

std::unique_ptr<AlertEntry> BuildEveryBlockDefinition(int serial) {
  // AddDefinition needs a list to append to, so a local one holds the entry while it is built.
  AlertList scratch;
  char name2[33];
  // At least five digits, so serial 1 gives "EVENT00001"; a larger number simply gets longer. This
  // name tells the definitions apart, as the description code below repeats every 256 serials.
  std::snprintf(name2, sizeof name2, "EVENT%05d", serial);
  AlertBody& body = *AddDefinition(scratch, "BENCH", name2, "A definition with every block").body;
  SetGenericAlert(body, 0x01, {static_cast<Byte>(serial & 0xFF), 0x01});
  SetProbableCauses(body, {{0x22, 0x00}, {0x22, 0x10}});
  SetCauses(body, 0x94, {{0x01, 0xA1}, {0x01, 0x00}}, {{0x10, 0xB0}});
  SetCauses(body, 0x95, {{0x02, 0xC1}}, {{0x20, 0x00}});
  SetCauses(body, 0x96, {{0x03, 0xD1}}, {{0x30, 0xE1}});
  SetCauseUndetermined(body, {{0x11, 0xE0}, {0x11, 0x01}});
  AddDetailedData(body, TextElement(0x01, "UNIT 07", 2, 1));
  AddDetailedData(body, NumberElement(0x0C, serial));
  SetSelfDefiningText(body, "Check the unit and restart it.", "ENG", 0x01);
  AddHierarchyName(body, "NETA", 0, 0x0A);
  AddHierarchyResource(body, "LINE 0031", 0x35);
  AddHardwareProduct(body, 3, "3745", "410", "51", "0012345", "EC 1", "");
  AddSoftwareProduct(body, 14, "NETWORK CONTROL", "05", "01", "00", "");
  FeEntry& entry = AddFeEntry(body, 0x48, 1, {});
  AddFeSubEntry(entry, 0x01, 1, {0x0C, 0x4A, 0x00});
  // A sub-entry without data, so that the empty flag occurs in this block too.
  AddFeSubEntry(entry, 0x02, 0, {});
  AddFeEntry(body, 0x82, 0, Characters("STEP 3"));
  Finish(body);
  // Unlinking hands the finished entry to the caller; left in the list, it would go when scratch
  // is destroyed.
  return scratch.entries.Unlink(scratch.head());
}

}  // namespace quentaro::samples
