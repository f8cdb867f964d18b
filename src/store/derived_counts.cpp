// The counts and lengths of a definition from its contents, and the block lengths the writer
// will emit, measured without writing.
#include "store/derived_counts.h"

#include <algorithm>
#include <cstring>

#include "store/alert_file.h"
#include "store/file_layout.h"

namespace quentaro::store {

namespace {

constexpr int kIdentifierHeaderBytes = static_cast<int>(layout::kIdentifierHeaderBytes);
constexpr int kProductSetHeaderBytes = 3;  // length, X'10', 0
constexpr Byte kSoftwareLevelBytes = static_cast<Byte>(layout::kSoftwareLevelBytes);
using layout::kSoftwareLevelKey;
constexpr int kCauseBaseLength =
    static_cast<int>(layout::kCauseHeaderBytes + 2 * layout::kCodePointListBytes);  // 89
constexpr int kUndeterminedBaseLength =
    static_cast<int>(layout::kCauseHeaderBytes + layout::kCodePointListBytes);  // 46

// A byte counter, as the file keeps it: counts above 255 keep their low byte.
struct ByteCount {
  Byte value = 0;
  void Add(std::size_t n) { value = static_cast<Byte>(value + n); }
};

template <std::size_t N>
int TextLength(const std::array<char, N>& text, std::size_t most) {
  return static_cast<int>(::strnlen(text.data(), std::min(N, most)));
}

// ---- the writer's lengths ----

int HeldDetailBytes(const CodePointList& list) {
  int bytes = 0;
  for (const DetailSlot& slot : list.detailSlots) {
    if (slot.holdsProductIndex())
      bytes += static_cast<int>(layout::kProductIndexBytes);
    if (const auto* elements = slot.chain()) {
      bytes += static_cast<int>(elements->size() * layout::kDataElementBytes);
    }
  }
  return bytes;
}

int CauseLength(const CauseSubvector* causes) {
  if (causes == nullptr)
    return 0;
  return kCauseBaseLength + HeldDetailBytes(causes->causes) + HeldDetailBytes(causes->actions);
}

int HierarchyListLength(const std::optional<HierarchyList>& list) {
  if (!list)
    return 0;
  return static_cast<int>(layout::kHierarchyListHeaderBytes +
                          list->count() * layout::kHierarchyEntryBytes);
}

int HierarchyLength(const HierarchySubvector* hierarchy) {
  if (hierarchy == nullptr || (!hierarchy->namesList && !hierarchy->resourcesList))
    return 0;
  return static_cast<int>(layout::kCauseHeaderBytes) + HierarchyListLength(hierarchy->namesList) +
         HierarchyListLength(hierarchy->resourcesList);
}

int FeBlockLength(const FeBlock* block) {
  if (block == nullptr)
    return 0;
  std::size_t length = 2;
  for (const FeEntry* entry = block->entries.first(); entry != nullptr; entry = entry->next) {
    length += layout::kFeHeaderBytes + entry->dataLength;
    for (const FeSubEntry* sub = entry->subEntries.first(); sub != nullptr; sub = sub->next) {
      length += layout::kFeHeaderBytes + sub->dataLength;
    }
  }
  return static_cast<int>(length);
}

// ---- the leaving counts ----

std::size_t EmptyElements(const Chain<DetailedDataElement>& elements) {
  std::size_t empty = 0;
  for (const auto* element = elements.first(); element != nullptr; element = element->next) {
    if (element->emptyFlag != 0)
      ++empty;
  }
  return empty;
}

std::size_t EmptyDetails(const CodePointList& list) {
  std::size_t empty = 0;
  for (const DetailSlot& slot : list.detailSlots) {
    if (const auto* elements = slot.chain())
      empty += EmptyElements(*elements);
  }
  return empty;
}

void CountCauses(const CauseSubvector* cause, ByteCount& subvectors, ByteCount& empty) {
  if (cause == nullptr)
    return;
  if (cause->causes.codePointBytes == 0 && cause->actions.codePointBytes == 0)
    return;
  subvectors.Add(1);
  empty.Add(CountEmptyDetails(*cause));
}

// The text of an optional product subfield holds characters: its length counts them, its length
// byte and key.
Byte OptionalSubfieldLength(const ProductSubfield& subfield) {
  if (subfield.data[0] == '\0')
    return 0;
  return static_cast<Byte>(TextLength(subfield.data, subfield.data.size() - 1) + 2);
}

bool SoftwareLevelPresent(const SoftwareLevel& level) {
  return level.version[0] != '\0' || level.release[0] != '\0' || level.modification[0] != '\0';
}

template <class Record>
void AssignFeData(Record& record, const Byte* bytes, std::size_t count) {
  count = std::min<std::size_t>(count, kMaxDataLength);
  record.data.Clear();
  record.data.Assign(bytes, count);
  record.dataLength = static_cast<Byte>(count);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

int EncodedBlockLength(const AlertBody& body, BlockIndex block) {
  for (const CauseKind& kind : kCauseKinds) {
    if (kind.block == block)
      return CauseLength((body.*(kind.subvector)).get());
  }
  switch (block) {
    case kFailureCausesBlock:
    case kUserCausesBlock:
    case kInstallCausesBlock:
      break;  // the cause subvectors, above
    case kCauseUndeterminedBlock:
      if (!body.causeUndetermined)
        return 0;
      return kUndeterminedBaseLength + HeldDetailBytes(body.causeUndetermined->actions);
    case kDetailedDataBlock:
      if (!body.detailedData)
        return 0;
      return static_cast<int>(3 + body.detailedData->count() * layout::kDataElementBytes);
    case kSelfDefiningTextBlock: {
      const SelfDefiningText* text = body.selfDefiningText.get();
      if (text == nullptr)
        return 0;
      return static_cast<int>(layout::kSelfDefiningTextBytes +
                              (text->subfieldX12 ? layout::kSubfieldX12Bytes : 0) +
                              (text->subfieldX21 ? layout::kSubfieldX21Bytes : 0));
    }
    case kHierarchyBlock:
      return HierarchyLength(body.hierarchy.get());
    case kFeBlockBlock:
      return FeBlockLength(body.feBlock.get());
    case kBlockCount:
      break;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Code point lists.

DetailSize DetailSizeOf(CodePoint codePoint) {
  const DetailRule rule = DetailRuleOf(codePoint);
  switch (rule.kind) {
    case DetailKind::kDataElements:
      return {rule.dataElements, rule.dataElements * static_cast<int>(layout::kDataElementBytes)};
    case DetailKind::kProductIndex:
      return {1, static_cast<int>(layout::kProductIndexBytes)};
    case DetailKind::kNone:
      break;
  }
  return {};
}

DetailSize ListedDetailSize(const CodePointList& list) {
  DetailSize sum;
  for (int p = 0; p < list.codePointCount() && p < kMaxCodePoints; ++p) {
    const DetailSize one = DetailSizeOf(list.codePoints[static_cast<std::size_t>(p)]);
    sum.elements += one.elements;
    sum.bytes += one.bytes;
  }
  return sum;
}

int HeldDetailElements(const CodePointList& list) {
  int elements = 0;
  for (const DetailSlot& slot : list.detailSlots)
    elements += slot.elementCount();
  return elements;
}

void SetCodePointCount(CodePointList& list, int count) {
  list.codePointBytes = static_cast<Byte>(2 * std::clamp(count, 0, kMaxCodePoints));
}

void SetCodePointCount(ProbableCauseList& list, int count) {
  list.codePointBytes = static_cast<Byte>(2 * std::clamp(count, 0, kMaxCodePoints));
}

void DropOneCodePoint(CodePointList& list) {
  if (list.codePointBytes >= 2)
    list.codePointBytes = static_cast<Byte>(list.codePointBytes - 2);
}

Byte CauseSubfieldCount(const CauseSubvector& causes) {
  return static_cast<Byte>(2 + HeldDetailElements(causes.causes) +
                           HeldDetailElements(causes.actions));
}

Byte UndeterminedSubfieldCount(const CauseUndeterminedSubvector& undetermined) {
  return static_cast<Byte>(2 + HeldDetailElements(undetermined.actions));
}

void SettleSubfieldCount(CauseSubvector& causes) {
  causes.subfieldCount = CauseSubfieldCount(causes);
}

void SettleSubfieldCount(CauseUndeterminedSubvector& undetermined) {
  undetermined.subfieldCount = UndeterminedSubfieldCount(undetermined);
}

Word SettleCauses(CauseSubvector& causes) {
  const DetailSize listedCauses = ListedDetailSize(causes.causes);
  const DetailSize listedActions = ListedDetailSize(causes.actions);
  causes.subfieldCount = static_cast<Byte>(2 + listedCauses.elements + listedActions.elements);
  return static_cast<Word>(kCauseBaseLength + listedCauses.bytes + listedActions.bytes);
}

Word SettleCauseUndetermined(CauseUndeterminedSubvector& undetermined) {
  const DetailSize listed = ListedDetailSize(undetermined.actions);
  undetermined.subfieldCount = static_cast<Byte>(2 + listed.elements);
  return static_cast<Word>(kUndeterminedBaseLength + listed.bytes);
}

// ---------------------------------------------------------------------------------------------
// Detail elements.

void SetElementDataLength(DetailedDataElement& element, int dataBytes) {
  dataBytes = std::clamp(dataBytes, 0, kDetailDataBytes);
  element.length = static_cast<Byte>(3 + dataBytes);
  element.emptyFlag = dataBytes == 0 ? 1 : 0;
}

int DataBytesOf(const DetailedDataElement& element) {
  return std::clamp(element.length - 3, 0, kDetailDataBytes);
}

void SettleProductIndexElement(ProductIndexElement& element) {
  element.key = 0x83;
  element.length = 1;
}

// ---------------------------------------------------------------------------------------------
// Self-defining text.

void SetText(SelfDefiningText& text, const char* characters, std::size_t length) {
  length = std::min<std::size_t>(length, kTextBytes);
  text.text.fill('\0');
  std::memcpy(text.text.data(), characters, length);
  text.textLength = static_cast<Byte>(length);
  text.emptyFlag = length == 0 ? 1 : 0;
}

Byte TextSubfieldCount(const SelfDefiningText& text) {
  return static_cast<Byte>(2 + (text.subfieldX12 ? 1 : 0) + (text.subfieldX21 ? 1 : 0));
}

void SettleSelfDefiningText(SelfDefiningText& text) {
  text.codeSetLength = 4;
  if (text.subfieldX12)
    text.subfieldX12->length = 3;
  if (text.subfieldX21)
    text.subfieldX21->length = 1;
  text.subfieldCount = TextSubfieldCount(text);
}

// ---------------------------------------------------------------------------------------------
// Hierarchy.

void SetHierarchyName(HierarchyEntry& entry, const char* name, std::size_t length) {
  length = std::min<std::size_t>(length, kHierarchyNameBytes);
  entry.name.fill(0);
  std::memcpy(entry.name.data(), name, length);
  entry.nameLength = static_cast<Byte>(length == 0 ? 0 : length + 1);
}

Byte HierarchyNameLength(const HierarchyEntry& entry) {
  const int length = TextLength(entry.name, kHierarchyNameBytes);
  return static_cast<Byte>(length == 0 ? 0 : length + 1);
}

void SettleHierarchyName(HierarchyEntry& entry) { entry.nameLength = HierarchyNameLength(entry); }

int HierarchyEntryContent(const HierarchyEntry& entry) {
  return entry.nameLength == 0 ? 3 : entry.nameLength + 2;
}

int HierarchyContentLength(const HierarchyList& list) {
  int length = 1;
  for (const HierarchyEntry* entry = list.entries.first(); entry != nullptr; entry = entry->next)
    length += HierarchyEntryContent(*entry);
  return length;
}

Byte HierarchyEmptyCount(const HierarchyList& list) {
  int empty = 0;
  for (const HierarchyEntry* entry = list.entries.first(); entry != nullptr; entry = entry->next) {
    if (entry->nameLength == 0)
      ++empty;
  }
  return static_cast<Byte>(empty);
}

void SettleHierarchyList(HierarchyList& list) {
  list.emptyCount = HierarchyEmptyCount(list);
  list.contentLength = static_cast<Byte>(HierarchyContentLength(list));
}

Byte SubListCount(const HierarchySubvector& hierarchy) {
  return static_cast<Byte>((hierarchy.namesList ? 1 : 0) + (hierarchy.resourcesList ? 1 : 0));
}

Word SettleHierarchy(HierarchySubvector& hierarchy) {
  hierarchy.subListCount = SubListCount(hierarchy);
  return static_cast<Word>(HierarchyLength(&hierarchy));
}

// ---------------------------------------------------------------------------------------------
// Product set identification.

void CountProducts(ProductSetId& set) {
  ByteCount all;
  ByteCount hardware;
  ByteCount software;
  for (const ProductIdentifier* identifier = set.identifiers.first(); identifier != nullptr;
       identifier = identifier->next) {
    all.Add(1);
    (identifier->isHardware() ? hardware : software).Add(1);
  }
  set.productCount = all.value;
  set.hardwareCount = hardware.value;
  set.softwareCount = software.value;
}

void SettleOptionalSubfield(ProductSubfield& subfield) {
  subfield.length = OptionalSubfieldLength(subfield);
}

void SettleRequiredSubfield(ProductSubfield& subfield) {
  subfield.length = static_cast<Byte>(TextLength(subfield.data, subfield.data.size() - 1) + 2);
}

void SettleHardwareId(HardwareProductId& id) {
  id.length = static_cast<Byte>(TextLength(id.machineType, 4) + TextLength(id.modelNumber, 3) +
                                TextLength(id.plantOfManufacture, 2) +
                                TextLength(id.sequenceNumber, 7) + 3);
}

void SettleSoftwareLevel(SoftwareLevel& level) {
  level.length = kSoftwareLevelBytes;
  level.key = kSoftwareLevelKey;
}

void SettleHardwareIdentifier(ProductIdentifier& identifier) {
  SettleHardwareId(identifier.hardware);
  int length = identifier.hardware.length + kIdentifierHeaderBytes;
  identifier.subfieldCount = 1;
  for (ProductSubfield* subfield : {&identifier.hardwareLevel, &identifier.extra}) {
    SettleOptionalSubfield(*subfield);
    length += subfield->length;
    if (subfield->length != 0)
      ++identifier.subfieldCount;
  }
  identifier.length = static_cast<Byte>(length);
}

void SettleSoftwareIdentifier(ProductIdentifier& identifier) {
  SettleRequiredSubfield(identifier.softwareId);
  int length = identifier.softwareId.length + kIdentifierHeaderBytes;
  identifier.subfieldCount = 1;
  if (SoftwareLevelPresent(identifier.softwareLevel)) {
    SettleSoftwareLevel(identifier.softwareLevel);
    length += kSoftwareLevelBytes;
    ++identifier.subfieldCount;
  }
  SettleOptionalSubfield(identifier.extra);
  length += identifier.extra.length;
  if (identifier.extra.length != 0)
    ++identifier.subfieldCount;
  identifier.length = static_cast<Byte>(length);
}

void FollowIdentifierLength(ProductSetId& set, int oldLength, const ProductIdentifier& identifier) {
  set.length = static_cast<Byte>(std::clamp(set.length - oldLength + identifier.length, 0, 255));
}

void RemoveProductIdentifier(ProductSetId& set, ProductIdentifier* identifier) {
  set.length = static_cast<Byte>(std::clamp(set.length - identifier->length, 0, 255));
  set.identifiers.Unlink(identifier);  // released here, with its subfield records
  CountProducts(set);
  if (set.identifiers.empty())
    set.length = 0;
}

std::unique_ptr<ProductSetId> NewProductSet() {
  auto set = std::make_unique<ProductSetId>();
  set->key = 0x10;
  set->length = kProductSetHeaderBytes;
  return set;
}

void FollowProductSetLength(AlertBody& body) {
  body.productSetLength = body.productSet ? body.productSet->length : 0;
}

void ReleaseProductSet(AlertBody& body) {
  body.productSet.reset();
  body.productSetLength = 0;
}

void StoreEncodedProductSetLength(AlertBody& body) {
  body.productSetLength =
      body.productSet ? static_cast<Word>(EncodedProductSetLength(*body.productSet)) : 0;
}

Word SettleProductSet(AlertBody& body) {
  if (body.productSet == nullptr) {
    body.productSetLength = 0;
    return 0;
  }
  ProductSetId& set = *body.productSet;
  int length = kProductSetHeaderBytes;
  for (const ProductIdentifier* identifier = set.identifiers.first(); identifier != nullptr;
       identifier = identifier->next) {
    length += identifier->length;
  }
  set.length = static_cast<Byte>(std::min(length, 255));
  body.productSetLength = set.length;
  return body.productSetLength;
}

// ---------------------------------------------------------------------------------------------
// X'FE' entries.

void SetFeData(FeEntry& entry, const Byte* bytes, std::size_t count) {
  AssignFeData(entry, bytes, count);
}

void SetFeData(FeSubEntry& sub, const Byte* bytes, std::size_t count) {
  AssignFeData(sub, bytes, count);
}

void SettleFeSubEntry(FeSubEntry& sub) { sub.emptyFlag = sub.dataLength == 0 ? 1 : 0; }

// ---------------------------------------------------------------------------------------------
// The definition.

Word StoreBlockLength(AlertBody& body, BlockIndex block, Word length) {
  body.blockLengths[static_cast<std::size_t>(block)] = length;
  return length;
}

Word StoreBlockLength(AlertBody& body, BlockIndex block) {
  return StoreBlockLength(body, block, static_cast<Word>(EncodedBlockLength(body, block)));
}

Byte CountEmptyDetails(const CauseSubvector& cause) {
  ByteCount empty;
  empty.Add(EmptyDetails(cause.causes));
  empty.Add(EmptyDetails(cause.actions));
  return empty.value;
}

LeavingCounts CountForLeaving(const AlertBody& body) {
  ByteCount subvectors;
  ByteCount empty;
  if (body.probableCauses && body.probableCauses->codePointBytes != 0)
    subvectors.Add(1);
  CountCauses(body.failureCauses.get(), subvectors, empty);
  CountCauses(body.userCauses.get(), subvectors, empty);
  CountCauses(body.installCauses.get(), subvectors, empty);
  if (const auto* undetermined = body.causeUndetermined.get()) {
    if (undetermined->actions.codePointBytes != 0)
      subvectors.Add(1);
    empty.Add(EmptyDetails(undetermined->actions));
  }
  if (const auto* detailed = body.detailedData.get()) {
    subvectors.Add(1);
    empty.Add(EmptyElements(detailed->elements));
  }
  if (const auto* text = body.selfDefiningText.get()) {
    if (text->subfieldCount != 0)
      subvectors.Add(1);
    if (text->emptyFlag != 0)
      empty.Add(1);
  }
  if (const auto* hierarchy = body.hierarchy.get()) {
    subvectors.Add(1);
    if (hierarchy->namesList)
      empty.Add(hierarchy->namesList->emptyCount);
    if (hierarchy->resourcesList)
      empty.Add(hierarchy->resourcesList->emptyCount);
  }
  if (const auto* block = body.feBlock.get()) {
    for (const auto* fe = block->entries.first(); fe != nullptr; fe = fe->next) {
      subvectors.Add(1);
      for (const auto* sub = fe->subEntries.first(); sub != nullptr; sub = sub->next) {
        if (sub->emptyFlag != 0)
          empty.Add(1);
      }
    }
  }
  return {empty.value, subvectors.value};
}

void StoreLeavingCounts(AlertBody& body) {
  const LeavingCounts counts = CountForLeaving(body);
  body.emptyDataCount = counts.emptyDataCount;
  body.subvectorCount = counts.subvectorCount;
}

}  // namespace quentaro::store
