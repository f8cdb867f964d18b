#pragma once
// The alert definitions in memory.
//
// One AlertList per run holds the definitions in file order. Each AlertEntry carries the three
// names and an AlertBody: the definition's fixed part and one record per subvector it holds, in
// the encodings of the SNA alert major vector (X'92' generic alert data, X'93' probable causes,
// X'94'/X'95'/X'96' user, install and failure causes, X'97' cause undetermined, X'98' detailed
// data, X'05' hierarchy/resource list, X'10'/X'11' product set identification, X'31'
// self-defining text) plus the program's own X'FE' block of further subvectors.
//
// Records own their children: a null pointer, an empty optional or an empty chain means the thing
// is absent, and releasing a definition releases its whole tree. Every record starts zero-filled
// apart from its key byte; fields named reserved are carried unchanged from the file and zero
// otherwise. The file reader and writer (alert_file.h) convert between these records and the file's
// bytes.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "store/chain.h"
#include "store/record_pool.h"

namespace quentaro::store {

using Byte = std::uint8_t;
using Word = std::uint16_t;

// A code point as it is written in hexadecimal: X'12C4' is {0x12, 0xC4}.
using CodePoint = std::array<Byte, 2>;

inline constexpr int kMaxCodePoints = 20;

// Sizes of the fields that hold data or text in the file. Where a record may print such a field as
// a terminated text, its array is one byte longer and that last byte always stays zero, so a field
// that is full in the file is still a terminated text in memory.
inline constexpr int kDetailDataBytes = 44;     // data of a detailed data element
inline constexpr int kTextBytes = 254;          // text of the self-defining text
inline constexpr int kHierarchyNameBytes = 56;  // name of a hierarchy entry
inline constexpr int kMaxDataLength = 254;      // data of an X'FE' entry or sub-entry
inline constexpr int kProductSetAreaBytes = 128;

// ---------------------------------------------------------------------------------------------
// The detail rule: the third hexadecimal digit of a cause or recommended-action code point (the
// high half of its second byte) says what detail follows it: A or B one detailed data element,
// C two, D three, E one product index element, any other digit nothing. The reader depends on it
// to know how many element images follow a list, so an editor that changes a code point changes
// its detail slot to match.

enum class DetailKind { kNone, kDataElements, kProductIndex };

struct DetailRule {
  DetailKind kind = DetailKind::kNone;
  int dataElements = 0;  // 1 to 3 for kDataElements, else 0
};

constexpr DetailRule DetailRuleOf(CodePoint codePoint) {
  switch (codePoint[1] >> 4) {
    case 0xA:
    case 0xB:
      return {DetailKind::kDataElements, 1};
    case 0xC:
      return {DetailKind::kDataElements, 2};
    case 0xD:
      return {DetailKind::kDataElements, 3};
    case 0xE:
      return {DetailKind::kProductIndex, 0};
    default:
      return {};
  }
}

// ---------------------------------------------------------------------------------------------
// Detail elements.

// The detailed data element (key X'82'). In the file its 50th byte, the qualifier byte, packs
// productCode (four bits), productFlag (one bit) and productIndex (three bits); here they are kept
// apart.
struct DetailedDataElement : Links<DetailedDataElement>, Pooled<DetailedDataElement> {
  Byte key = 0x82;
  Byte emptyFlag = 0;  // 1 when the element carries no data bytes
  Byte length = 0;     // number of data bytes + 3
  Byte dataId = 0;
  Byte dataEncoding = 0;  // 0 hexadecimal bytes, 1 binary number (4 bytes), X'11' characters
  std::array<Byte, kDetailDataBytes + 1> data{};  // 44 bytes in the file, zero after the data
  Byte productCode = 0;
  Byte productFlag = 0;
  Byte productIndex = 0;
};

// The product set index element (key X'83').
struct ProductIndexElement : Pooled<ProductIndexElement> {
  Byte key = 0x83;
  Byte reserved = 0;
  Byte length = 1;
  Byte productCode = 0;
  Byte productFlag = 0;
  Byte productIndex = 0;
};

inline constexpr Byte PackQualifier(Byte productCode, Byte productFlag, Byte productIndex) {
  return static_cast<Byte>(((productCode & 0x0F) << 4) | ((productFlag & 0x01) << 3) |
                           (productIndex & 0x07));
}

template <class Element>
Byte QualifierByteOf(const Element& element) {
  return PackQualifier(element.productCode, element.productFlag, element.productIndex);
}

template <class Element>
void SetQualifierByte(Element& element, Byte qualifier) {
  element.productCode = static_cast<Byte>(qualifier >> 4);
  element.productFlag = static_cast<Byte>((qualifier >> 3) & 0x01);
  element.productIndex = static_cast<Byte>(qualifier & 0x07);
}

// What one code point carries: nothing, a chain of one to three detailed data elements, or one
// product index element. The content lives on the heap, so an empty slot (most of the twenty
// places of a list) costs one pointer. Slots move with their code points (std::swap or move
// assignment); they are not copied.
class DetailSlot {
 public:
  bool empty() const { return content_ == nullptr; }
  bool holdsChain() const { return chain() != nullptr; }
  bool holdsProductIndex() const { return productIndex() != nullptr; }

  // Null unless the slot holds that kind of detail. The slot keeps ownership.
  Chain<DetailedDataElement>* chain() {
    return content_ ? std::get_if<Chain<DetailedDataElement>>(&content_->detail) : nullptr;
  }
  const Chain<DetailedDataElement>* chain() const {
    return content_ ? std::get_if<Chain<DetailedDataElement>>(&content_->detail) : nullptr;
  }
  ProductIndexElement* productIndex() const {
    return content_ ? std::get_if<ProductIndexElement>(&content_->detail) : nullptr;
  }

  // The number of detail elements the slot holds: each detailed data element and each product
  // index element counts one.
  int elementCount() const {
    if (const auto* elements = chain())
      return static_cast<int>(elements->size());
    return holdsProductIndex() ? 1 : 0;
  }

  // Replace whatever the slot held (releasing it) by the given detail and return the slot's own.
  Chain<DetailedDataElement>& SetChain(Chain<DetailedDataElement> elements) {
    content_ = std::make_unique<Content>(std::move(elements));
    return std::get<Chain<DetailedDataElement>>(content_->detail);
  }
  ProductIndexElement& SetProductIndex(std::unique_ptr<ProductIndexElement> element) {
    content_ = std::make_unique<Content>(element ? *element : ProductIndexElement{});
    return std::get<ProductIndexElement>(content_->detail);
  }
  void Clear() { content_.reset(); }

 private:
  struct Content : Pooled<Content> {
    explicit Content(Chain<DetailedDataElement> elements) : detail(std::move(elements)) {}
    explicit Content(const ProductIndexElement& element) : detail(element) {}
    std::variant<Chain<DetailedDataElement>, ProductIndexElement> detail;
  };
  std::unique_ptr<Content> content_;
};

// True when the slot holds what the detail rule asks of the code point: the writer refuses a
// definition in which this does not hold, since its file would be misread from that list on.
inline bool SlotMatchesCodePoint(const DetailSlot& slot, CodePoint codePoint) {
  const DetailRule rule = DetailRuleOf(codePoint);
  if (slot.empty())
    return rule.kind == DetailKind::kNone;
  if (rule.kind == DetailKind::kProductIndex)
    return slot.holdsProductIndex();
  return rule.kind == DetailKind::kDataElements && slot.holdsChain() &&
         slot.elementCount() == rule.dataElements;
}

// ---------------------------------------------------------------------------------------------
// Code point lists.

// Subvector X'93'. Places after the last code point keep whatever they last held and are written
// as they are.
struct ProbableCauseList : Pooled<ProbableCauseList> {
  Byte key = 0x93;
  Byte codePointBytes = 0;  // 2 x number of code points (0 to 40)
  Byte reserved = 0;
  std::array<CodePoint, kMaxCodePoints> codePoints{};
};

// One list inside a cause or cause-undetermined subvector: key X'01' (causes) or X'81'
// (recommended actions). Slot i holds the detail of code point i.
struct CodePointList {
  explicit CodePointList(Byte listKey = 0) : key(listKey) {}

  Byte key = 0;
  Byte reserved = 0;
  Byte codePointBytes = 0;  // 2 x number of code points (0 to 40)
  std::array<CodePoint, kMaxCodePoints> codePoints{};
  std::array<DetailSlot, kMaxCodePoints> detailSlots;

  int codePointCount() const { return codePointBytes / 2; }
};

// X'94' user causes, X'95' install causes, X'96' failure causes.
struct CauseSubvector : Pooled<CauseSubvector> {
  Byte key = 0;
  Byte reserved = 0;
  Byte subfieldCount = 0;  // 2 + the number of detail elements of both lists
  CodePointList causes{0x01};
  CodePointList actions{0x81};
};

// X'97' cause undetermined.
struct CauseUndeterminedSubvector : Pooled<CauseUndeterminedSubvector> {
  Byte key = 0x97;
  Byte reserved = 0;
  Byte subfieldCount = 0;  // 2 + the number of detail elements of the list
  CodePointList actions{0x81};
};

// X'98' detailed data.
struct DetailedDataSubvector : Pooled<DetailedDataSubvector> {
  Byte key = 0x98;
  Byte reserved = 0;
  Chain<DetailedDataElement> elements;

  std::size_t count() const { return elements.size(); }
};

// ---------------------------------------------------------------------------------------------
// Self-defining text (X'31').

struct TextSubfieldX12 {
  Byte key = 0x12;
  Byte reserved = 0;
  Byte length = 3;
  std::array<char, 3> characters{};
};

struct TextSubfieldX21 {
  Byte key = 0x21;
  Byte reserved = 0;
  Byte length = 1;
  Byte value = 0;
};

struct SelfDefiningText : Pooled<SelfDefiningText> {
  Byte key = 0x31;
  Byte reserved = 0;
  Byte subfieldCount = 0;  // 2 + one per optional subfield present; 0: empty, to be dropped
  Byte codeSetKey = 0x02;
  Byte codeSetReserved = 0;
  Byte codeSetLength = 4;
  std::array<Byte, 2> characterSetId{};
  std::array<Byte, 2> codePageId{};
  Byte textKey = 0x30;
  Byte emptyFlag = 0;                          // 1 when the text is empty
  Byte textLength = 0;                         // 0 to 254
  std::array<char, kTextBytes + 1> text{};     // 254 bytes in the file, zero after the text
  std::optional<TextSubfieldX12> subfieldX12;  // held in the record: empty while absent
  std::optional<TextSubfieldX21> subfieldX21;
};

// ---------------------------------------------------------------------------------------------
// Hierarchy and resource list (X'05').

struct HierarchyEntry : Links<HierarchyEntry>, Pooled<HierarchyEntry> {
  Byte nameLength = 0;  // length of the name + 1; 0 when the name is empty
  std::array<char, kHierarchyNameBytes + 1> name{};  // 56 bytes in the file, zero after the name
  Byte entryFlag = 0;                                // X'10' entries: 0 or 1; X'11' entries: 0
  Byte entryType = 0;
};

// A sub-list: key X'10' (names) or X'11' (resources).
struct HierarchyList {
  Byte key = 0;
  Byte emptyCount = 0;     // entries whose name is empty
  Byte contentLength = 0;  // 1 + per entry (nameLength + 2), or 3 for an entry with an empty name
  Byte listFlag = 0;
  Chain<HierarchyEntry> entries;

  std::size_t count() const { return entries.size(); }
};

struct HierarchySubvector : Pooled<HierarchySubvector> {
  Byte key = 0x05;
  Byte reserved = 0;
  Byte subListCount = 0;                       // 0, 1 or 2
  std::optional<HierarchyList> namesList;      // key X'10'; held in the record, empty while absent
  std::optional<HierarchyList> resourcesList;  // key X'11'
};

// ---------------------------------------------------------------------------------------------
// Product set identification (X'10' with X'11' product identifiers).

// The hardware product identifier subfield; each text keeps a terminator here (the file packs
// the 4 + 3 + 2 + 7 characters without them).
struct HardwareProductId {
  Byte length = 0;
  Byte key = 0;
  Byte format = 0;
  std::array<char, 5> machineType{};
  std::array<char, 4> modelNumber{};
  std::array<char, 3> plantOfManufacture{};
  std::array<char, 8> sequenceNumber{};
};

// A subfield of a product identifier: the software identity, X'0E' hardware level or X'0F'
// extra data. Empty (and not written) when its data, read as a text, is empty. The last byte
// always stays zero, so the data is a terminated text even at its full 31 bytes.
struct ProductSubfield {
  Byte length = 0;  // counts itself and the key
  Byte key = 0;
  std::array<char, 32> data{};
};

// The X'04' software level; absent from the file when all three are empty.
struct SoftwareLevel {
  Byte length = 0;
  Byte key = 0x04;
  std::array<char, 3> version{};
  std::array<char, 3> release{};
  std::array<char, 3> modification{};
};

// One X'11' product identifier. Classification 3 and 9 are hardware, any other software; every
// identifier carries the records of both kinds, and the classification says which are in use.
struct ProductIdentifier : Links<ProductIdentifier>, Pooled<ProductIdentifier> {
  Byte length = 0;  // encoded length of this X'11' subvector
  Byte key = 0x11;
  Byte classification = 0;
  Byte subfieldCount = 0;         // hardware: 1 + one per optional subfield present
  HardwareProductId hardware;     // identity of a hardware product
  ProductSubfield softwareId;     // identity of a software product
  ProductSubfield hardwareLevel;  // X'0E', hardware only
  SoftwareLevel softwareLevel;    // X'04', software only
  ProductSubfield extra;          // X'0F'

  bool isHardware() const { return classification == 3 || classification == 9; }
};

struct ProductSetId : Pooled<ProductSetId> {
  Byte length = 0;  // total encoded length of the X'10' subvector (equals productSetLength)
  Byte key = 0x10;
  Byte reserved = 0;  // the third byte of the X'10' header
  Byte productCount = 0;
  Byte hardwareCount = 0;
  Byte softwareCount = 0;
  Chain<ProductIdentifier> identifiers;
};

// ---------------------------------------------------------------------------------------------
// The X'FE' block: subvectors the operator composes freely, each holding data or subfields.

// The data area of an X'FE' entry or sub-entry: 254 bytes, of which the first dataLength are the
// data. Only the front part that has been written is stored, so a short entry costs a few bytes
// rather than 254; every byte beyond it reads as zero. Shorter data written over longer data
// leaves the bytes after it as they were, as an area of fixed size would.
class FeData {
 public:
  static constexpr std::size_t kSize = kMaxDataLength;

  std::size_t size() const { return kSize; }
  // Byte i of the area (zero beyond what has been written, and for i of 254 and above).
  Byte operator[](std::size_t i) const { return i < stored_.size() ? stored_[i] : Byte{0}; }

  // Writes byte i; an index of 254 or above changes nothing.
  void Set(std::size_t i, Byte value) {
    if (i >= kSize)
      return;
    if (i >= stored_.size())
      stored_.resize(i + 1, 0);
    stored_[i] = value;
  }
  // Writes count bytes (at most 254) to the front of the area.
  void Assign(const Byte* bytes, std::size_t count) {
    if (count > kSize)
      count = kSize;
    if (count >= stored_.size()) {
      stored_.assign(bytes, bytes + count);
      return;
    }
    std::copy(bytes, bytes + count, stored_.begin());
  }
  // Zeroes the whole area.
  void Clear() { stored_.clear(); }
  // The first count bytes (at most 254) into `to`.
  void CopyTo(Byte* to, std::size_t count) const {
    if (count > kSize)
      count = kSize;
    for (std::size_t i = 0; i < count; ++i)
      to[i] = (*this)[i];
  }

 private:
  std::vector<Byte> stored_;
};

// Data formats of X'FE' entries and sub-entries.
inline constexpr Byte kFeCharacters = 0;
inline constexpr Byte kFeHexadecimal = 1;
inline constexpr Byte kFeDecimal = 2;

struct FeSubEntry : Links<FeSubEntry>, Pooled<FeSubEntry> {
  Byte key = 0;  // never 0 in a stored sub-entry
  Byte emptyFlag = 0;
  Byte dataLength = 0;  // 0 to 254
  Byte dataFormat = kFeHexadecimal;
  FeData data;
};

struct FeEntry : Links<FeEntry>, Pooled<FeEntry> {
  Byte key = 0;
  Byte dataLength = 0;  // 0 to 254
  Byte dataFormat = kFeHexadecimal;
  FeData data;
  Chain<FeSubEntry> subEntries;

  std::size_t subEntryCount() const { return subEntries.size(); }
};

struct FeBlock : Pooled<FeBlock> {
  Byte key = 0xFE;
  Chain<FeEntry> entries;  // a block whose last entry goes is released

  std::size_t count() const { return entries.size(); }
};

// ---------------------------------------------------------------------------------------------
// One definition.

// The order of the blockLengths words.
enum BlockIndex : int {
  kFailureCausesBlock = 0,      // X'96'
  kUserCausesBlock = 1,         // X'94'
  kInstallCausesBlock = 2,      // X'95'
  kCauseUndeterminedBlock = 3,  // X'97'
  kDetailedDataBlock = 4,       // X'98'
  kSelfDefiningTextBlock = 5,   // X'31'
  kHierarchyBlock = 6,          // X'05'
  kFeBlockBlock = 7,            // X'FE'
  kBlockCount = 8,
};

// The content of the generic alert data subvector X'92' (its bytes 2 to 10). Only alertType and
// alertDescriptionCode are edited; the rest is carried unchanged.
struct GenericAlertData {
  std::array<Byte, 2> flags{};
  Byte alertType = 0;  // 0: the definition has no generic alert data
  CodePoint alertDescriptionCode{};
  std::array<Byte, 4> alertIdNumber{};
};

struct AlertBody : Pooled<AlertBody> {
  // The fixed part of the definition's record, in file order.
  // 333 + the sum of blockLengths. The writer computes both, and productSetLength, from the
  // records it encodes and stores them back here, so they always describe the bytes written.
  Word recordLength = 0;
  std::array<char, 32> name1{};  // zero after the name, no terminator at 32 characters
  std::array<char, 32> name2{};
  std::array<char, 64> name3{};
  // The length of the encoded product set; 0 exactly when productSet is null. The 128-byte area
  // that holds the encoded set in the file is not kept: the reader decodes it into productSet and
  // the writer encodes productSet into it.
  Word productSetLength = 0;
  // The 128-byte area of a record read without a product set (length 0), as it was read: with
  // no set to encode, the writer writes these bytes back unchanged. Zero in new definitions.
  std::array<Byte, kProductSetAreaBytes> unusedProductSetArea{};
  GenericAlertData alertData;
  // Three reserved bytes follow in the file; they are always zero in memory.
  Byte emptyDataCount = 0;
  Byte subvectorCount = 0;
  std::array<Word, kBlockCount> blockLengths{};

  // The subvectors, each null while absent.
  std::unique_ptr<ProbableCauseList> probableCauses;
  std::unique_ptr<CauseSubvector> failureCauses;  // X'96'
  std::unique_ptr<CauseSubvector> userCauses;     // X'94'
  std::unique_ptr<CauseSubvector> installCauses;  // X'95'
  std::unique_ptr<CauseUndeterminedSubvector> causeUndetermined;
  std::unique_ptr<HierarchySubvector> hierarchy;
  std::unique_ptr<DetailedDataSubvector> detailedData;
  std::unique_ptr<SelfDefiningText> selfDefiningText;
  std::unique_ptr<ProductSetId> productSet;  // the product set area, decoded
  std::unique_ptr<FeBlock> feBlock;
};

// The three cause subvectors share one record type and are told apart by their keys: X'94' user
// causes, X'95' install causes, X'96' failure causes. Whatever picks the body's subvector for a
// key (the reader, the writer, the report, the editors) does it through this table.
struct CauseKind {
  Byte key;
  BlockIndex block;
  std::unique_ptr<CauseSubvector> AlertBody::*subvector;
};
inline constexpr std::array<CauseKind, 3> kCauseKinds = {{
    {0x94, kUserCausesBlock, &AlertBody::userCauses},
    {0x95, kInstallCausesBlock, &AlertBody::installCauses},
    {0x96, kFailureCausesBlock, &AlertBody::failureCauses},
}};

// The entry of kCauseKinds for a key, or null when the key is none of the three.
constexpr const CauseKind* FindCauseKind(Byte key) {
  for (const CauseKind& kind : kCauseKinds) {
    if (kind.key == key)
      return &kind;
  }
  return nullptr;
}

// The body's slot of the cause subvector for the key, or null when the key is none of the three.
inline std::unique_ptr<CauseSubvector>* CauseSubvectorSlot(AlertBody& body, Byte key) {
  const CauseKind* kind = FindCauseKind(key);
  return kind != nullptr ? &(body.*(kind->subvector)) : nullptr;
}

// The body's cause subvector for the key; null while absent or when the key is none of the three.
inline const CauseSubvector* CauseSubvectorOf(const AlertBody& body, Byte key) {
  const CauseKind* kind = FindCauseKind(key);
  return kind != nullptr ? (body.*(kind->subvector)).get() : nullptr;
}

struct AlertEntry : Links<AlertEntry>, Pooled<AlertEntry> {
  // Never null for an entry in the list, except for a definition loaded by LoadAlertFile whose
  // body has not been needed yet: DecodeBody (alert_file.h) decodes it from its record.
  std::unique_ptr<AlertBody> body;
  // A definition loaded by LoadAlertFile: its record in the list's loaded bytes (empty for any
  // other definition), and whether a save writes that record as it stands while the body is not
  // decoded (it is then byte for byte what the writer would encode for it).
  std::span<const Byte> record;
  bool recordKept = false;
  // The working copy of the names, each terminated. (name1, name2) is the definition's key.
  std::array<char, 33> name1{};
  std::array<char, 33> name2{};  // never empty
  std::array<char, 65> name3{};
};

struct AlertList {
  Chain<AlertEntry> entries;  // file order; new definitions are appended
  // The whole file LoadAlertFile read, which the records of its definitions point into: a
  // private copy, so the file itself can become the backup.
  std::unique_ptr<Byte[]> loadedBytes;
  AlertEntry* currentEntry = nullptr;  // not owning: where the alert list screen opens; null: first

  AlertEntry* head() const { return entries.first(); }
  AlertEntry* tail() const { return entries.last(); }
  bool empty() const { return entries.empty(); }
};

// ---------------------------------------------------------------------------------------------
// Operations.

// A zero-filled entry with a zero-filled body.
std::unique_ptr<AlertEntry> NewDefinition();

// Links a definition after the list's tail and returns it (the list owns it).
AlertEntry* AppendDefinition(AlertList& list, std::unique_ptr<AlertEntry> entry);

// Takes a definition that is in the list out of it and hands it to the caller. currentEntry
// moves the way the alert list needs it after a deletion: to the definition after the one taken,
// to the one before when it was the last, to null when it was the only one.
std::unique_ptr<AlertEntry> UnlinkDefinition(AlertList& list, AlertEntry* entry);

// Releases a definition that has been unlinked from its list, with every record it holds.
void ReleaseDefinition(std::unique_ptr<AlertEntry> entry);

// Releases what slot i (0 to 19) of the list holds; the slot becomes empty. An index outside
// 0 to 19 changes nothing. Returns 0.
int FreeDetailSlot(CodePointList& list, int i);

// Copies the entry's working names into the body, which holds the copy the file gets: name1 and
// name2 zero-filled to 32 bytes, name3 followed by one zero byte when shorter than 64 characters
// (the bytes after that zero keep what they held).
void StoreNamesInBody(AlertEntry& entry);

// The first entry whose name1 and name2 equal the pair (exact, case-sensitive), or null.
AlertEntry* FindEntryByKey(const AlertList& list, const char* name1, const char* name2);

// True when an entry other than the given one has the pair (name1, name2).
bool IsDuplicateKey(const AlertList& list, const AlertEntry* entry, const char* name1,
                    const char* name2);

}  // namespace quentaro::store
