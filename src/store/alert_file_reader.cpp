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
#include "store/file_reading.h"
#include "store/product_set_area.h"

namespace quentaro::store {

namespace {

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
        Note(layout::kReserved + i, texts::ReservedByte(reserved));
      }
    }
    body.emptyDataCount = cursor_.TakeByte();
    body.subvectorCount = cursor_.TakeByte();
    for (Word& length : body.blockLengths)
      length = cursor_.TakeWord();
    if (body.productSetLength == 0) {
      body.unusedProductSetArea = area;
      return true;
    }
    body.productSet = std::make_unique<ProductSetId>();
    AreaFault areaFault;
    if (DecodeProductSetArea(area, *body.productSet, areaFault))
      return true;
    return Fail(layout::kProductSetArea + areaFault.position, std::move(areaFault.description));
  }

  // The blocks, until the end of the record or a stop byte X'FF'.
  bool ParseBlocks(AlertBody& body) {
    for (;;) {
      const std::size_t start = cursor_.position();
      const Byte key = cursor_.Peek(0, layout::kStopKey);
      if (key == layout::kStopKey) {
        NoteBlocksEnd(body, start);
        return true;
      }
      NoteBlockPlace(key, start);
      if (!ParseBlock(body, key, start))
        return false;
    }
  }

 private:
  // What a save would not keep at the blocks' end: bytes after the stop byte, or no X'93' list.
  void NoteBlocksEnd(const AlertBody& body, std::size_t start) {
    if (cursor_.Has(1))
      Note(start, texts::AfterStopByte(cursor_.remaining()));
    if (!body.probableCauses)
      Note(layout::kFixedPartBytes, texts::kNoProbableCauses);
  }

  // The one block whose key stands at start.
  bool ParseBlock(AlertBody& body, Byte key, std::size_t start) {
    switch (key) {
      case layout::kProbableCausesKey:
        return ParseProbableCauses(body.probableCauses);
      case layout::kUserCausesKey:
      case layout::kInstallCausesKey:
      case layout::kFailureCausesKey:
        return ParseCauses(*CauseSubvectorSlot(body, key));
      case layout::kCauseUndeterminedKey:
        return ParseCauseUndetermined(body.causeUndetermined);
      case layout::kDetailedDataKey:
        return ParseDetailedData(body.detailedData);
      case layout::kSelfDefiningTextKey:
        return ParseSelfDefiningText(body.selfDefiningText);
      case layout::kFeBlockKey:
        return ParseFeBlock(body.feBlock);
      case layout::kHierarchyKey:
        return ParseHierarchy(body.hierarchy);
      default:
        return Fail(start, texts::UnknownKey(key));
    }
  }

  // A block given twice (the last one counts) or after one that a save writes later.
  void NoteBlockPlace(Byte key, std::size_t start) {
    const int order = FileOrder(key);
    if (order < 0)
      return;
    const auto bit = std::size_t(order);
    if (seenBlocks_[bit]) {
      Note(start, texts::SecondBlock(key));
    } else if (order < lastOrder_) {
      Note(start, texts::OutOfOrder(key));
    }
    seenBlocks_[bit] = true;
    lastOrder_ = std::max(lastOrder_, order);
  }

  void Note(std::size_t position, std::string description) {
    if (unkept_ != nullptr)
      unkept_->push_back({recordOffset_ + position, std::move(description)});
  }

  template <std::size_t From, std::size_t To>
  static void CopyName(const std::array<char, From>& from, std::array<char, To>& to) {
    static_assert(To == From + 1);
    std::memcpy(to.data(), from.data(), From);
    to[From] = '\0';
  }

  // Checks that count more bytes are left in the record for the named thing.
  bool Need(std::size_t count, const char* what) { return cursor_.Has(count) || RunsPast(what); }

  bool RunsPast(const std::string& what) {
    return Fail(cursor_.position(), texts::RunsPast(what.c_str()));
  }

  bool DetailRunsPast(CodePoint codePoint) {
    return RunsPast(texts::DetailOf(codePoint[0], codePoint[1]));
  }

  bool Fail(std::size_t position, std::string description) {
    fault_.position = position;
    fault_.description = std::move(description);
    return false;
  }

  bool CheckCodePointBytes(Byte codePointBytes, std::size_t position) {
    if (codePointBytes <= layout::kMaxCodePointBytes)
      return true;
    return Fail(position, texts::CodePointBytes(codePointBytes));
  }

  bool ParseProbableCauses(std::unique_ptr<ProbableCauseList>& slot) {
    if (!Need(layout::kCodePointListBytes, "the X'93' block"))
      return false;
    auto list = std::make_unique<ProbableCauseList>();
    list->key = cursor_.TakeByte();
    const std::size_t countPosition = cursor_.position();
    list->codePointBytes = cursor_.TakeByte();
    list->reserved = cursor_.TakeByte();
    if (!CheckCodePointBytes(list->codePointBytes, countPosition))
      return false;
    cursor_.TakeCodePoints(list->codePoints);
    slot = std::move(list);
    return true;
  }

  bool ParseCauses(std::unique_ptr<CauseSubvector>& slot) {
    const Byte key = cursor_.Peek();
    if (!cursor_.Has(layout::kCauseHeaderBytes)) {
      return RunsPast(texts::Block(key));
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
    if (!Need(layout::kCauseHeaderBytes, "the X'97' block"))
      return false;
    auto undetermined = std::make_unique<CauseUndeterminedSubvector>();
    undetermined->key = cursor_.TakeByte();
    undetermined->reserved = cursor_.TakeByte();
    undetermined->subfieldCount = cursor_.TakeByte();
    if (!ParseCodePointList(undetermined->actions, layout::kCauseUndeterminedKey))
      return false;
    slot = std::move(undetermined);
    return true;
  }

  // A list of 43 bytes, then for each of its 20 places the detail that the place's code point
  // asks for by its third digit.
  bool ParseCodePointList(CodePointList& list, Byte blockKey) {
    if (!cursor_.Has(layout::kCodePointListBytes)) {
      return RunsPast(texts::ListOfBlock(blockKey));
    }
    list.key = cursor_.TakeByte();
    list.reserved = cursor_.TakeByte();
    const std::size_t countPosition = cursor_.position();
    list.codePointBytes = cursor_.TakeByte();
    if (!CheckCodePointBytes(list.codePointBytes, countPosition))
      return false;
    // The 40 bytes are there (the list's 43 were checked). The details are chosen from the
    // record's bytes rather than from the copy just made: reading single bytes back from a wide
    // copy stalls the processor, twenty times a list.
    const Byte* places = cursor_.Take(2 * kMaxCodePoints);
    std::memcpy(list.codePoints.data(), places, 2 * kMaxCodePoints);
    for (std::size_t i = 0; i < list.codePoints.size(); ++i) {
      const CodePoint codePoint = {places[2 * i], places[2 * i + 1]};
      if (!ParseDetail(codePoint, list.detailSlots[i]))
        return false;
    }
    return true;
  }

  bool ParseDetail(CodePoint codePoint, DetailSlot& slot) {
    const DetailRule rule = DetailRuleOf(codePoint);
    if (rule.kind == DetailKind::kNone)
      return true;
    if (rule.kind == DetailKind::kProductIndex) {
      if (!cursor_.Has(layout::kProductIndexBytes))
        return DetailRunsPast(codePoint);
      ProductIndexElement& element = slot.SetProductIndex(nullptr);
      element.key = cursor_.TakeByte();
      element.reserved = cursor_.TakeByte();
      element.length = cursor_.TakeByte();
      SetQualifierByte(element, cursor_.TakeByte());
      return true;
    }
    if (rule.kind != DetailKind::kDataElements)
      return true;
    Chain<DetailedDataElement> elements;
    for (int k = 0; k < rule.dataElements; ++k) {
      if (!cursor_.Has(layout::kDataElementBytes))
        return DetailRunsPast(codePoint);
      auto element = std::make_unique<DetailedDataElement>();
      if (!ParseDataElement(*element))
        return false;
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
    if (element.length <= layout::kMaxElementLength)
      return true;
    // The length counts data bytes + 3; more than 44 data bytes do not fit the element.
    return Fail(lengthPosition, texts::ElementLength(element.length));
  }

  bool ParseDetailedData(std::unique_ptr<DetailedDataSubvector>& slot) {
    if (!Need(3, "the X'98' block"))
      return false;
    auto detailed = std::make_unique<DetailedDataSubvector>();
    detailed->key = cursor_.TakeByte();
    detailed->reserved = cursor_.TakeByte();
    const Byte count = cursor_.TakeByte();
    if (!cursor_.Has(std::size_t{count} * layout::kDataElementBytes)) {
      return Fail(cursor_.position() - 1, texts::DetailedDataCount(count));
    }
    for (int k = 0; k < count; ++k) {
      auto element = std::make_unique<DetailedDataElement>();
      if (!ParseDataElement(*element))
        return false;
      detailed->elements.Append(std::move(element));
    }
    slot = std::move(detailed);
    return true;
  }

  bool ParseSelfDefiningText(std::unique_ptr<SelfDefiningText>& slot) {
    if (!Need(layout::kSelfDefiningTextBytes, "the X'31' block"))
      return false;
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
      return Fail(lengthPosition, texts::TextLength(text->textLength));
    }
    if (cursor_.Peek() == layout::kSubfieldX12Key) {
      if (!Need(layout::kSubfieldX12Bytes, "the X'12' subfield"))
        return false;
      text->subfieldX12.emplace();
      text->subfieldX12->key = cursor_.TakeByte();
      text->subfieldX12->reserved = cursor_.TakeByte();
      text->subfieldX12->length = cursor_.TakeByte();
      cursor_.TakeInto(text->subfieldX12->characters);
    }
    if (cursor_.Peek() == layout::kSubfieldX21Key) {
      if (!Need(layout::kSubfieldX21Bytes, "the X'21' subfield"))
        return false;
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
    if (dataLength <= kMaxDataLength)
      return true;
    return Fail(position, texts::DataLength(dataLength));
  }

  bool ParseFeBlock(std::unique_ptr<FeBlock>& slot) {
    if (!Need(2, "the X'FE' block"))
      return false;
    auto block = std::make_unique<FeBlock>();
    block->key = cursor_.TakeByte();
    const Byte count = cursor_.TakeByte();
    for (int k = 0; k < count; ++k) {
      auto entry = std::make_unique<FeEntry>();
      if (!ParseFeEntry(*entry))
        return false;
      block->entries.Append(std::move(entry));
    }
    slot = std::move(block);
    return true;
  }

  bool ParseFeEntry(FeEntry& entry) {
    if (!Need(layout::kFeHeaderBytes, "an X'FE' entry"))
      return false;
    entry.key = cursor_.TakeByte();
    const std::size_t lengthPosition = cursor_.position();
    entry.dataLength = cursor_.TakeByte();
    const Byte subEntryCount = cursor_.TakeByte();
    entry.dataFormat = cursor_.TakeByte();
    if (!CheckDataLength(entry.dataLength, lengthPosition))
      return false;
    if (!Need(entry.dataLength, "the data of an X'FE' entry"))
      return false;
    entry.data.Assign(cursor_.Take(entry.dataLength), entry.dataLength);
    for (int k = 0; k < subEntryCount; ++k) {
      auto sub = std::make_unique<FeSubEntry>();
      if (!Need(layout::kFeHeaderBytes, "an X'FE' sub-entry"))
        return false;
      sub->key = cursor_.TakeByte();
      sub->emptyFlag = cursor_.TakeByte();
      const std::size_t subLengthPosition = cursor_.position();
      sub->dataLength = cursor_.TakeByte();
      sub->dataFormat = cursor_.TakeByte();
      if (!CheckDataLength(sub->dataLength, subLengthPosition))
        return false;
      if (!Need(sub->dataLength, "the data of an X'FE' sub-entry"))
        return false;
      sub->data.Assign(cursor_.Take(sub->dataLength), sub->dataLength);
      entry.subEntries.Append(std::move(sub));
    }
    return true;
  }

  bool ParseHierarchy(std::unique_ptr<HierarchySubvector>& slot) {
    if (!Need(3, "the X'05' block"))
      return false;
    auto hierarchy = std::make_unique<HierarchySubvector>();
    hierarchy->key = cursor_.TakeByte();
    hierarchy->reserved = cursor_.TakeByte();
    hierarchy->subListCount = cursor_.TakeByte();
    if (cursor_.Peek() == layout::kNamesListKey &&
        !ParseHierarchyList(hierarchy->namesList, texts::kNamesList)) {
      return false;
    }
    if (cursor_.Peek() == layout::kResourcesListKey &&
        !ParseHierarchyList(hierarchy->resourcesList, texts::kResourcesList)) {
      return false;
    }
    if (!hierarchy->namesList && !hierarchy->resourcesList) {
      Note(cursor_.position() - 3, texts::kHierarchyWithoutLists);
    }
    slot = std::move(hierarchy);
    return true;
  }

  bool ParseHierarchyList(std::optional<HierarchyList>& slot, const char* what) {
    if (!Need(layout::kHierarchyListHeaderBytes, what))
      return false;
    HierarchyList* list = &slot.emplace();
    list->key = cursor_.TakeByte();
    list->emptyCount = cursor_.TakeByte();
    list->contentLength = cursor_.TakeByte();
    list->listFlag = cursor_.TakeByte();
    const Byte count = cursor_.TakeByte();
    if (!cursor_.Has(std::size_t{count} * layout::kHierarchyEntryBytes)) {
      return Fail(cursor_.position() - 1, texts::HierarchyCount(what, count));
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

}  // namespace

int ReadAlertFile(std::FILE* in, AlertList& list, ReadProgress* progress, ReadError* error,
                  std::vector<UnkeptBytes>* unkept) {
  FileReader reader(in, error);
  bool started = false;
  const int result = reader.Read(
      [&] {
        started = true;
        if (progress != nullptr)
          progress->Started();
      },
      [&](std::span<const Byte> record, std::uint64_t offset, RecordFault& fault) {
        auto entry = NewDefinition();
        RecordParser parser(record, fault, unkept, offset);
        if (!parser.ParseFixedPart(*entry))
          return false;
        if (progress != nullptr)
          progress->DefinitionRead(*entry);
        if (!parser.ParseBlocks(*entry->body))
          return false;
        AppendDefinition(list, std::move(entry));
        return true;
      });
  if (started && progress != nullptr)
    progress->Finished(result);
  return result;
}

std::unique_ptr<AlertBody> DecodeRecord(std::span<const Byte> record) {
  // The names go into an entry of its own: the definition's own may have been renamed since.
  AlertEntry scratch;
  scratch.body = std::make_unique<AlertBody>();
  RecordFault fault;
  RecordParser parser(record, fault);
  // The record was checked whole when it was loaded; a record that no longer parses (it cannot
  // happen) keeps what was decoded of it.
  if (record.size() >= layout::kFixedPartBytes && parser.ParseFixedPart(scratch)) {
    parser.ParseBlocks(*scratch.body);
  }
  return std::move(scratch.body);
}

AlertBody& DecodeBody(AlertEntry& entry) {
  if (!entry.body)
    entry.body = DecodeRecord(entry.record);
  return *entry.body;
}

namespace {

// Decodes one record whose offset in the file is offset, hands the definition to use and
// releases it. False, with fault telling why, when the record does not decode.
bool DecodeAndUse(std::span<const Byte> record, std::uint64_t offset, RecordFault& fault,
                  const std::function<void(const AlertEntry&)>& use) {
  auto entry = NewDefinition();
  RecordParser parser(record, fault, nullptr, offset);
  if (!parser.ParseFixedPart(*entry) || !parser.ParseBlocks(*entry->body))
    return false;
  use(*entry);
  ReleaseDefinition(std::move(entry));
  return true;
}

}  // namespace

int ReadAlertFileEach(std::FILE* in, ReadError* error,
                      const std::function<void(const AlertEntry&)>& use) {
  FileReader reader(in, error);
  return reader.Read([] {},
                     [&](std::span<const Byte> record, std::uint64_t offset, RecordFault& fault) {
                       return DecodeAndUse(record, offset, fault, use);
                     });
}

int ReadRecordBatches(std::FILE* in, ReadError* error, std::size_t batchBytes,
                      const std::function<bool(RecordBatch&)>& use) {
  FileReader reader(in, error);
  RecordBatch batch;
  bool stopped = false;
  const auto handOver = [&] {
    stopped = !use(batch);
    batch.bytes.clear();
    batch.count = 0;
    return !stopped;
  };
  const int result =
      reader.Read([] {},
                  [&](std::span<const Byte> record, std::uint64_t offset, RecordFault&) {
                    if (batch.count == 0)
                      batch.offset = offset;
                    batch.bytes.insert(batch.bytes.end(), record.begin(), record.end());
                    ++batch.count;
                    // A stop ends Read as a fault of the record would; the result below tells them
                    // apart.
                    return batch.bytes.size() < batchBytes || handOver();
                  });
  if (stopped) {
    if (error != nullptr)
      *error = ReadError{};
    return 2;
  }
  if (batch.count > 0 && !handOver())
    return 2;
  return result;
}

int DecodeRecordBatch(const RecordBatch& batch, ReadError* error,
                      const std::function<void(const AlertEntry&)>& use) {
  const std::span<const Byte> bytes(batch.bytes);
  std::size_t at = 0;
  for (std::size_t i = 0; i < batch.count; ++i) {
    // Every length was checked as the batch was read, so each record lies whole in the bytes; a
    // batch whose bytes were changed since is refused rather than read past its end.
    const std::size_t length =
        bytes.size() - at < 2 ? 0 : bytes[at] | (std::size_t{bytes[at + 1]} << 8);
    if (length < 2 || length > bytes.size() - at) {
      if (error != nullptr) {
        error->fault = ReadFault::kDamaged;
        error->offset = batch.offset + at;
        error->description = "the record's length passes the end of its batch";
      }
      return 1;
    }
    RecordFault fault;
    if (!DecodeAndUse(bytes.subspan(at, length), batch.offset + at, fault, use)) {
      if (error != nullptr) {
        error->fault = ReadFault::kDamaged;
        error->offset = batch.offset + at + fault.position;
        error->description = std::move(fault.description);
      }
      return 1;
    }
    at += length;
  }
  return 0;
}

}  // namespace quentaro::store
