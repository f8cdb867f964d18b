// The reader: turns an alert definition file into the AlertList.
//
// Each record is read whole into one buffer and parsed from memory by RecordParser, which checks
// every count and length against what is left of the record before it uses it. A fault is
// described by its position in the record; the file reader adds the record's offset in the file.

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <span>
#include <vector>

#include "store/alert_file.h"
#include "store/byte_cursor.h"
#include "store/describe.h"
#include "store/file_layout.h"
#include "store/product_set_area.h"

namespace quentaro::store {

namespace {

struct RecordFault {
  std::size_t position = 0;  // offset within the record
  std::string description;
};

class RecordParser {
 public:
  RecordParser(std::span<const Byte> record, RecordFault& fault,
               std::vector<UnkeptBytes>* unkept = nullptr, std::uint64_t recordOffset = 0)
      : cursor_(record), fault_(fault), unkept_(unkept), recordOffset_(recordOffset) {}

  // The fixed part: the record is at least kFixedPartBytes long.
  bool ParseFixedPart(AlertEntry& entry) {
    AlertBody& body = *entry.body;
    body.recordLength = cursor_.TakeWord();
    cursor_.TakeInto(body.name1);
    cursor_.TakeInto(body.name2);
    cursor_.TakeInto(body.name3);
    CopyName(body.name1, entry.name1);
    CopyName(body.name2, entry.name2);
    CopyName(body.name3, entry.name3);
    body.productSetLength = cursor_.TakeWord();
    std::array<Byte, kProductSetAreaBytes> area{};
    cursor_.TakeInto(area);
    GenericAlertData& alert = body.alertData;
    cursor_.TakeInto(alert.flags);
    alert.alertType = cursor_.TakeByte();
    alert.alertDescriptionCode = cursor_.TakeCodePoint();
    cursor_.TakeInto(alert.alertIdNumber);
    for (std::size_t i = 0; i < 3; ++i) {
      // Reserved: always zero in memory, so a save writes zero.
      const Byte reserved = cursor_.TakeByte();
      if (reserved != 0) {
        Note(layout::kReserved + i, Describe("a reserved byte X'%02X', which a save writes as zero", unsigned{reserved}));
      }
    }
    body.emptyDataCount = cursor_.TakeByte();
    body.subvectorCount = cursor_.TakeByte();
    for (Word& length : body.blockLengths) length = cursor_.TakeWord();
    if (body.productSetLength == 0) {
      body.unusedProductSetArea = area;
      return true;
    }
    body.productSet = std::make_unique<ProductSetId>();
    AreaFault areaFault;
    if (DecodeProductSetArea(area, *body.productSet, areaFault)) return true;
    return Fail(layout::kProductSetArea + areaFault.position, std::move(areaFault.description));
  }

  // The blocks, until the end of the record or a stop byte X'FF'.
  bool ParseBlocks(AlertBody& body) {
    for (;;) {
      const std::size_t start = cursor_.position();
      const Byte key = cursor_.Peek(0, layout::kStopKey);
      if (key != layout::kStopKey) NoteBlockPlace(key, start);
      switch (key) {
        case layout::kStopKey:
          if (cursor_.Has(1)) {
            Note(start, Describe("%zu bytes after the last block, from a stop byte X'FF' on",
                                 cursor_.remaining()));
          }
          if (!body.probableCauses) {
            Note(layout::kFixedPartBytes, "no X'93' block, where a save writes an empty one");
          }
          return true;
        case layout::kProbableCausesKey:
          if (!ParseProbableCauses(body.probableCauses)) return false;
          break;
        case layout::kUserCausesKey:
        case layout::kInstallCausesKey:
        case layout::kFailureCausesKey:
          if (!ParseCauses(*CauseSubvectorSlot(body, key))) return false;
          break;
        case layout::kCauseUndeterminedKey:
          if (!ParseCauseUndetermined(body.causeUndetermined)) return false;
          break;
        case layout::kDetailedDataKey:
          if (!ParseDetailedData(body.detailedData)) return false;
          break;
        case layout::kSelfDefiningTextKey:
          if (!ParseSelfDefiningText(body.selfDefiningText)) return false;
          break;
        case layout::kFeBlockKey:
          if (!ParseFeBlock(body.feBlock)) return false;
          break;
        case layout::kHierarchyKey:
          if (!ParseHierarchy(body.hierarchy)) return false;
          break;
        default:
          return Fail(start, Describe("unknown block key X'%02X'", key));
      }
    }
  }

 private:
  // Where a save puts each block: X'93' first, then in this order.
  static int FileOrder(Byte key) {
    static constexpr std::array<Byte, 9> kOrder = {0x93, 0x94, 0x95, 0x96, 0x97,
                                                   0x98, 0x31, 0xFE, 0x05};
    const auto found = std::find(kOrder.begin(), kOrder.end(), key);
    return found == kOrder.end() ? -1 : static_cast<int>(found - kOrder.begin());
  }

  // A block given twice (the last one counts) or after one that a save writes later.
  void NoteBlockPlace(Byte key, std::size_t start) {
    const int order = FileOrder(key);
    if (order < 0) return;
    const auto bit = std::size_t(order);
    if (seenBlocks_[bit]) {
      Note(start, Describe("a second X'%02X' block, the only one a save keeps", unsigned{key}));
    } else if (order < lastOrder_) {
      Note(start, Describe("the X'%02X' block out of its order, where a save does not keep it",
                           unsigned{key}));
    }
    seenBlocks_[bit] = true;
    lastOrder_ = std::max(lastOrder_, order);
  }

  void Note(std::size_t position, std::string description) {
    if (unkept_ != nullptr) unkept_->push_back({recordOffset_ + position, std::move(description)});
  }

  template <std::size_t From, std::size_t To>
  static void CopyName(const std::array<char, From>& from, std::array<char, To>& to) {
    static_assert(To == From + 1);
    std::memcpy(to.data(), from.data(), From);
    to[From] = '\0';
  }

  // Checks that count more bytes are left in the record for the named thing.
  bool Need(std::size_t count, const char* what) {
    return cursor_.Has(count) || RunsPast(what);
  }

  bool RunsPast(const std::string& what) {
    return Fail(cursor_.position(), Describe("%s runs past its record", what.c_str()));
  }

  bool DetailRunsPast(CodePoint codePoint) {
    return RunsPast(
        Describe("the detail of code point X'%02X%02X'", codePoint[0], codePoint[1]));
  }

  bool Fail(std::size_t position, std::string description) {
    fault_.position = position;
    fault_.description = std::move(description);
    return false;
  }

  bool CheckCodePointBytes(Byte codePointBytes, std::size_t position) {
    if (codePointBytes <= layout::kMaxCodePointBytes) return true;
    return Fail(position, Describe("a code point byte count of %u does not fit 20 places",
                                   unsigned{codePointBytes}));
  }

  bool ParseProbableCauses(std::unique_ptr<ProbableCauseList>& slot) {
    if (!Need(layout::kCodePointListBytes, "the X'93' block")) return false;
    auto list = std::make_unique<ProbableCauseList>();
    list->key = cursor_.TakeByte();
    const std::size_t countPosition = cursor_.position();
    list->codePointBytes = cursor_.TakeByte();
    list->reserved = cursor_.TakeByte();
    if (!CheckCodePointBytes(list->codePointBytes, countPosition)) return false;
    cursor_.TakeCodePoints(list->codePoints);
    slot = std::move(list);
    return true;
  }

  bool ParseCauses(std::unique_ptr<CauseSubvector>& slot) {
    const Byte key = cursor_.Peek();
    if (!cursor_.Has(layout::kCauseHeaderBytes)) {
      return RunsPast(Describe("the X'%02X' block", key));
    }
    auto causes = std::make_unique<CauseSubvector>();
    causes->key = cursor_.TakeByte();
    causes->reserved = cursor_.TakeByte();
    causes->subfieldCount = cursor_.TakeByte();
    if (!ParseCodePointList(causes->causes, key) || !ParseCodePointList(causes->actions, key)) {
      return false;
    }
    slot = std::move(causes);
    return true;
  }

  bool ParseCauseUndetermined(std::unique_ptr<CauseUndeterminedSubvector>& slot) {
    if (!Need(layout::kCauseHeaderBytes, "the X'97' block")) return false;
    auto undetermined = std::make_unique<CauseUndeterminedSubvector>();
    undetermined->key = cursor_.TakeByte();
    undetermined->reserved = cursor_.TakeByte();
    undetermined->subfieldCount = cursor_.TakeByte();
    if (!ParseCodePointList(undetermined->actions, layout::kCauseUndeterminedKey)) return false;
    slot = std::move(undetermined);
    return true;
  }

  // A list of 43 bytes, then for each of its 20 places the detail that the place's code point
  // asks for by its third digit.
  bool ParseCodePointList(CodePointList& list, Byte blockKey) {
    if (!cursor_.Has(layout::kCodePointListBytes)) {
      return RunsPast(Describe("a code point list of the X'%02X' block", blockKey));
    }
    list.key = cursor_.TakeByte();
    list.reserved = cursor_.TakeByte();
    const std::size_t countPosition = cursor_.position();
    list.codePointBytes = cursor_.TakeByte();
    if (!CheckCodePointBytes(list.codePointBytes, countPosition)) return false;
    // The 40 bytes are there (the list's 43 were checked). The details are chosen from the
    // record's bytes rather than from the copy just made: reading single bytes back from a wide
    // copy stalls the processor, twenty times a list.
    const Byte* places = cursor_.Take(2 * kMaxCodePoints);
    std::memcpy(list.codePoints.data(), places, 2 * kMaxCodePoints);
    for (std::size_t i = 0; i < list.codePoints.size(); ++i) {
      const CodePoint codePoint = {places[2 * i], places[2 * i + 1]};
      if (!ParseDetail(codePoint, list.detailSlots[i])) return false;
    }
    return true;
  }

  bool ParseDetail(CodePoint codePoint, DetailSlot& slot) {
    const DetailRule rule = DetailRuleOf(codePoint);
    if (rule.kind == DetailKind::kNone) return true;
    if (rule.kind == DetailKind::kProductIndex) {
      if (!cursor_.Has(layout::kProductIndexBytes)) return DetailRunsPast(codePoint);
      ProductIndexElement& element = slot.SetProductIndex(nullptr);
      element.key = cursor_.TakeByte();
      element.reserved = cursor_.TakeByte();
      element.length = cursor_.TakeByte();
      SetQualifierByte(element, cursor_.TakeByte());
      return true;
    }
    if (rule.kind != DetailKind::kDataElements) return true;
    Chain<DetailedDataElement> elements;
    for (int k = 0; k < rule.dataElements; ++k) {
      if (!cursor_.Has(layout::kDataElementBytes)) return DetailRunsPast(codePoint);
      auto element = std::make_unique<DetailedDataElement>();
      if (!ParseDataElement(*element)) return false;
      elements.Append(std::move(element));
    }
    slot.SetChain(std::move(elements));
    return true;
  }

  // One detailed data element; its 50 bytes are known to be there.
  bool ParseDataElement(DetailedDataElement& element) {
    element.key = cursor_.TakeByte();
    element.emptyFlag = cursor_.TakeByte();
    const std::size_t lengthPosition = cursor_.position();
    element.length = cursor_.TakeByte();
    element.dataId = cursor_.TakeByte();
    element.dataEncoding = cursor_.TakeByte();
    cursor_.TakeInto(element.data, kDetailDataBytes);
    SetQualifierByte(element, cursor_.TakeByte());
    if (element.length <= layout::kMaxElementLength) return true;
    // The length counts data bytes + 3; more than 44 data bytes do not fit the element.
    return Fail(lengthPosition, Describe("a detailed data element length of %u is above %d",
                                         unsigned{element.length}, layout::kMaxElementLength));
  }

  bool ParseDetailedData(std::unique_ptr<DetailedDataSubvector>& slot) {
    if (!Need(3, "the X'98' block")) return false;
    auto detailed = std::make_unique<DetailedDataSubvector>();
    detailed->key = cursor_.TakeByte();
    detailed->reserved = cursor_.TakeByte();
    const Byte count = cursor_.TakeByte();
    if (!cursor_.Has(std::size_t{count} * layout::kDataElementBytes)) {
      return Fail(cursor_.position() - 1,
                  Describe("the X'98' count of %u elements runs past its record",
                           unsigned{count}));
    }
    for (int k = 0; k < count; ++k) {
      auto element = std::make_unique<DetailedDataElement>();
      if (!ParseDataElement(*element)) return false;
      detailed->elements.Append(std::move(element));
    }
    slot = std::move(detailed);
    return true;
  }

  bool ParseSelfDefiningText(std::unique_ptr<SelfDefiningText>& slot) {
    if (!Need(layout::kSelfDefiningTextBytes, "the X'31' block")) return false;
    auto text = std::make_unique<SelfDefiningText>();
    text->key = cursor_.TakeByte();
    text->reserved = cursor_.TakeByte();
    text->subfieldCount = cursor_.TakeByte();
    text->codeSetKey = cursor_.TakeByte();
    text->codeSetReserved = cursor_.TakeByte();
    text->codeSetLength = cursor_.TakeByte();
    cursor_.TakeInto(text->characterSetId);
    cursor_.TakeInto(text->codePageId);
    text->textKey = cursor_.TakeByte();
    text->emptyFlag = cursor_.TakeByte();
    const std::size_t lengthPosition = cursor_.position();
    text->textLength = cursor_.TakeByte();
    cursor_.TakeInto(text->text, kTextBytes);
    if (text->textLength > kTextBytes) {
      return Fail(lengthPosition, Describe("a text length of %u is above %d",
                                           unsigned{text->textLength}, kTextBytes));
    }
    if (cursor_.Peek() == layout::kSubfieldX12Key) {
      if (!Need(layout::kSubfieldX12Bytes, "the X'12' subfield")) return false;
      text->subfieldX12.emplace();
      text->subfieldX12->key = cursor_.TakeByte();
      text->subfieldX12->reserved = cursor_.TakeByte();
      text->subfieldX12->length = cursor_.TakeByte();
      cursor_.TakeInto(text->subfieldX12->characters);
    }
    if (cursor_.Peek() == layout::kSubfieldX21Key) {
      if (!Need(layout::kSubfieldX21Bytes, "the X'21' subfield")) return false;
      text->subfieldX21.emplace();
      text->subfieldX21->key = cursor_.TakeByte();
      text->subfieldX21->reserved = cursor_.TakeByte();
      text->subfieldX21->length = cursor_.TakeByte();
      text->subfieldX21->value = cursor_.TakeByte();
    }
    slot = std::move(text);
    return true;
  }

  bool CheckDataLength(Byte dataLength, std::size_t position) {
    if (dataLength <= kMaxDataLength) return true;
    return Fail(position, Describe("a data length of %u is above %d", unsigned{dataLength},
                                   kMaxDataLength));
  }

  bool ParseFeBlock(std::unique_ptr<FeBlock>& slot) {
    if (!Need(2, "the X'FE' block")) return false;
    auto block = std::make_unique<FeBlock>();
    block->key = cursor_.TakeByte();
    const Byte count = cursor_.TakeByte();
    for (int k = 0; k < count; ++k) {
      auto entry = std::make_unique<FeEntry>();
      if (!ParseFeEntry(*entry)) return false;
      block->entries.Append(std::move(entry));
    }
    slot = std::move(block);
    return true;
  }

  bool ParseFeEntry(FeEntry& entry) {
    if (!Need(layout::kFeHeaderBytes, "an X'FE' entry")) return false;
    entry.key = cursor_.TakeByte();
    const std::size_t lengthPosition = cursor_.position();
    entry.dataLength = cursor_.TakeByte();
    const Byte subEntryCount = cursor_.TakeByte();
    entry.dataFormat = cursor_.TakeByte();
    if (!CheckDataLength(entry.dataLength, lengthPosition)) return false;
    if (!Need(entry.dataLength, "the data of an X'FE' entry")) return false;
    entry.data.Assign(cursor_.Take(entry.dataLength), entry.dataLength);
    for (int k = 0; k < subEntryCount; ++k) {
      auto sub = std::make_unique<FeSubEntry>();
      if (!Need(layout::kFeHeaderBytes, "an X'FE' sub-entry")) return false;
      sub->key = cursor_.TakeByte();
      sub->emptyFlag = cursor_.TakeByte();
      const std::size_t subLengthPosition = cursor_.position();
      sub->dataLength = cursor_.TakeByte();
      sub->dataFormat = cursor_.TakeByte();
      if (!CheckDataLength(sub->dataLength, subLengthPosition)) return false;
      if (!Need(sub->dataLength, "the data of an X'FE' sub-entry")) return false;
      sub->data.Assign(cursor_.Take(sub->dataLength), sub->dataLength);
      entry.subEntries.Append(std::move(sub));
    }
    return true;
  }

  bool ParseHierarchy(std::unique_ptr<HierarchySubvector>& slot) {
    if (!Need(3, "the X'05' block")) return false;
    auto hierarchy = std::make_unique<HierarchySubvector>();
    hierarchy->key = cursor_.TakeByte();
    hierarchy->reserved = cursor_.TakeByte();
    hierarchy->subListCount = cursor_.TakeByte();
    if (cursor_.Peek() == layout::kNamesListKey &&
        !ParseHierarchyList(hierarchy->namesList, "the X'10' list of the X'05' block")) {
      return false;
    }
    if (cursor_.Peek() == layout::kResourcesListKey &&
        !ParseHierarchyList(hierarchy->resourcesList, "the X'11' list of the X'05' block")) {
      return false;
    }
    if (!hierarchy->namesList && !hierarchy->resourcesList) {
      Note(cursor_.position() - 3, "an X'05' block without lists, which a save leaves out");
    }
    slot = std::move(hierarchy);
    return true;
  }

  bool ParseHierarchyList(std::optional<HierarchyList>& slot, const char* what) {
    if (!Need(layout::kHierarchyListHeaderBytes, what)) return false;
    HierarchyList* list = &slot.emplace();
    list->key = cursor_.TakeByte();
    list->emptyCount = cursor_.TakeByte();
    list->contentLength = cursor_.TakeByte();
    list->listFlag = cursor_.TakeByte();
    const Byte count = cursor_.TakeByte();
    if (!cursor_.Has(std::size_t{count} * layout::kHierarchyEntryBytes)) {
      return Fail(cursor_.position() - 1,
                  Describe("%s: a count of %u entries runs past its record", what,
                           unsigned{count}));
    }
    for (int k = 0; k < count; ++k) {
      auto entry = std::make_unique<HierarchyEntry>();
      entry->nameLength = cursor_.TakeByte();
      cursor_.TakeInto(entry->name, kHierarchyNameBytes);
      entry->entryFlag = cursor_.TakeByte();
      entry->entryType = cursor_.TakeByte();
      list->entries.Append(std::move(entry));
    }
    return true;
  }

  ByteCursor cursor_;
  RecordFault& fault_;
  std::vector<UnkeptBytes>* unkept_;
  std::uint64_t recordOffset_;
  std::bitset<9> seenBlocks_;
  int lastOrder_ = -1;
};

// Reads the file in blocks of about a megabyte and parses each record from the block it lies in:
// a read per record would cost a call into the system for every few records. Tracks the offset of
// every byte it has taken so that a fault can be told by where it is in the file.
class FileReader {
 public:
  FileReader(std::FILE* in, ReadProgress* progress, ReadError* error,
             std::vector<UnkeptBytes>* unkept)
      : in_(in), progress_(progress), error_(error), unkept_(unkept) {}

  // Reads every definition and hands each, read whole, to keep(std::unique_ptr<AlertEntry>).
  template <class Keep>
  int Read(Keep keep) {
    const int result = ReadAll(keep);
    if (started_ && progress_ != nullptr) progress_->Finished(result);
    return result;
  }

 private:
  // The window starts small and doubles up to a megabyte: a large file is read in large blocks,
  // while a file of one record (the check of what a save keeps reads one per definition) does
  // not pay for clearing a megabyte.
  static constexpr std::size_t kFirstBlockBytes = 4096;
  static constexpr std::size_t kBlockBytes = 1 << 20;

  template <class Keep>
  int ReadAll(Keep& keep) {
    if (!ReadSignature()) return 1;
    Word length = 0;
    if (!ReadLengthWord(length)) return 1;
    started_ = true;
    if (progress_ != nullptr) progress_->Started();
    while (length != layout::kEndMarker) {
      auto entry = ReadRecord(length);
      if (!entry) return 1;
      keep(std::move(entry));
      if (!ReadLengthWord(length)) return 1;
    }
    return 0;
  }

  // Makes at least count bytes stand in the window from its start, reading as much of the file
  // as the window holds. False when the file ends (or cannot be read) before; then the window
  // holds what there was.
  bool Fill(std::size_t count) {
    if (end_ - start_ >= count) return true;
    if (start_ > 0) {
      std::memmove(window_.data(), window_.data() + start_, end_ - start_);
      end_ -= start_;
      start_ = 0;
    }
    const std::size_t grown = std::min(kBlockBytes, std::max(kFirstBlockBytes, 2 * window_.size()));
    const std::size_t capacity = std::max(count, grown);
    if (window_.size() < capacity) window_.resize(capacity);
    while (end_ < count && !atEnd_) {
      const std::size_t got = std::fread(window_.data() + end_, 1, window_.size() - end_, in_);
      end_ += got;
      fileOffset_ += got;
      if (got == 0) atEnd_ = true;
    }
    return end_ >= count;
  }

  // The next count bytes of the file, which Fill has made stand in the window.
  std::span<const Byte> Take(std::size_t count) {
    const std::span<const Byte> bytes(window_.data() + start_, count);
    start_ += count;
    offset_ += count;
    return bytes;
  }

  bool ReadSignature() {
    if (!Fill(layout::kSignature.size())) {
      return ShortRead(0, Describe("the file is shorter than its %zu-byte signature",
                                   layout::kSignature.size()));
    }
    const std::span<const Byte> signature = Take(layout::kSignature.size());
    for (std::size_t i = 0; i < signature.size(); ++i) {
      if (signature[i] != layout::kSignature[i]) {
        return Fail(ReadFault::kNotAnAlertFile, i, "the file does not begin with the signature");
      }
    }
    return true;
  }

  // Reads the length word that begins the next record (or is the end marker). The word stays in
  // the window: it is the record's first field.
  bool ReadLengthWord(Word& length) {
    recordOffset_ = offset_;
    if (!Fill(2)) return ShortRead(recordOffset_, "the file ends without its end marker X'FFFF'");
    length = static_cast<Word>(window_[start_] | (window_[start_ + 1] << 8));
    return true;
  }

  // The record whose length word has just been read, or null after a fault.
  std::unique_ptr<AlertEntry> ReadRecord(Word length) {
    if (length < layout::kFixedPartBytes) {
      Fail(ReadFault::kDamaged, recordOffset_,
           Describe("a record length of %u is below %zu", unsigned{length},
                    layout::kFixedPartBytes));
      return nullptr;
    }
    if (!Fill(length)) {
      ShortRead(recordOffset_,
                Describe("a record of %u bytes runs past the end of the file", unsigned{length}));
      return nullptr;
    }
    const std::span<const Byte> record = Take(length);
    auto entry = NewDefinition();
    RecordFault fault;
    RecordParser parser(record, fault, unkept_, recordOffset_);
    if (!parser.ParseFixedPart(*entry)) return RecordFailed(fault);
    if (progress_ != nullptr) progress_->DefinitionRead(*entry);
    if (!parser.ParseBlocks(*entry->body)) return RecordFailed(fault);
    return entry;
  }

  std::unique_ptr<AlertEntry> RecordFailed(RecordFault& fault) {
    Fail(ReadFault::kDamaged, recordOffset_ + fault.position, std::move(fault.description));
    return nullptr;
  }

  // A read that returned less than asked: the end of the file, or a read error of the system
  // (told at the first byte that could not be read).
  bool ShortRead(std::uint64_t offset, std::string atEnd) {
    if (std::ferror(in_) != 0) {
      return Fail(ReadFault::kDamaged, fileOffset_, "the file cannot be read to its end");
    }
    return Fail(ReadFault::kDamaged, offset, std::move(atEnd));
  }

  bool Fail(ReadFault fault, std::uint64_t offset, std::string description) {
    if (error_ != nullptr) {
      error_->fault = fault;
      error_->offset = offset;
      error_->description = std::move(description);
    }
    return false;
  }

  std::FILE* in_;
  ReadProgress* progress_;
  ReadError* error_;
  std::vector<UnkeptBytes>* unkept_;
  bool started_ = false;
  bool atEnd_ = false;              // a read has returned nothing: the end, or an error
  std::uint64_t offset_ = 0;        // bytes of the file taken from the window so far
  std::uint64_t fileOffset_ = 0;    // bytes read from the file so far
  std::uint64_t recordOffset_ = 0;  // where the current record (its length word) begins
  std::vector<Byte> window_;        // the file's bytes from start_ to end_ are not yet taken
  std::size_t start_ = 0;
  std::size_t end_ = 0;
};

}  // namespace

int ReadAlertFile(std::FILE* in, AlertList& list, ReadProgress* progress, ReadError* error,
                  std::vector<UnkeptBytes>* unkept) {
  FileReader reader(in, progress, error, unkept);
  return reader.Read(
      [&list](std::unique_ptr<AlertEntry> entry) { AppendDefinition(list, std::move(entry)); });
}

int CheckAlertFile(std::FILE* in, std::size_t& definitions, ReadError* error) {
  definitions = 0;
  FileReader reader(in, nullptr, error, nullptr);
  return reader.Read([&definitions](std::unique_ptr<AlertEntry> entry) {
    ReleaseDefinition(std::move(entry));
    ++definitions;
  });
}

}  // namespace quentaro::store
