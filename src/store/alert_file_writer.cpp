// The writer: turns the AlertList back into an alert definition file.
//
// Each record is built whole in one buffer before it is written with one call. The block
// lengths and the record length are measured from the bytes built, not taken from the body, so
// the file always describes itself; the writer then stores them back in the body. A record that
// would not read back as it was built (a detail slot that its code point does not ask for, a
// count or length beyond its field) is refused rather than written.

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

class RecordEncoder {
 public:
  RecordEncoder(std::vector<Byte>& bytes, std::string& problem)
      : bytes_(bytes), sink_(bytes), problem_(problem) {}

  // Builds the record of the definition in the buffer. On success the body's lengths and its
  // product set area are brought up to date; on failure nothing in the body changes.
  bool Encode(AlertEntry& entry) {
    AlertBody& body = *entry.body;
    bytes_.clear();
    sink_.PutZeros(layout::kFixedPartBytes);  // filled in once the lengths are known
    if (!EncodeProbableCauses(body.probableCauses.get()))
      return false;
    std::array<Word, kBlockCount> lengths{};
    if (!EncodeBlocks(body, lengths))
      return false;
    if (bytes_.size() > layout::kMaxRecordBytes) {
      return Fail(Describe("the record of %zu bytes is longer than %zu", bytes_.size(),
                           layout::kMaxRecordBytes));
    }
    // Last, since it stores the set's lengths back on success. With no product set to encode,
    // the area is written as it was read.
    std::array<Byte, kProductSetAreaBytes> area = body.unusedProductSetArea;
    int productSetLength = 0;
    if (body.productSet) {
      area.fill(0);
      productSetLength = EncodeProductSetArea(*body.productSet, area, problem_);
      if (productSetLength < 0)
        return false;
    }
    body.recordLength = static_cast<Word>(bytes_.size());
    body.productSetLength = static_cast<Word>(productSetLength);
    body.blockLengths = lengths;
    FillFixedPart(body, area);
    return true;
  }

 private:
  // The blocks in file order; each block's length is what it added to the buffer.
  bool EncodeBlocks(const AlertBody& body, std::array<Word, kBlockCount>& lengths) {
    struct Step {
      BlockIndex index;
      bool (RecordEncoder::*encode)(const AlertBody&);
    };
    static constexpr Step kFileOrder[] = {
        {kUserCausesBlock, &RecordEncoder::EncodeUserCauses},
        {kInstallCausesBlock, &RecordEncoder::EncodeInstallCauses},
        {kFailureCausesBlock, &RecordEncoder::EncodeFailureCauses},
        {kCauseUndeterminedBlock, &RecordEncoder::EncodeCauseUndetermined},
        {kDetailedDataBlock, &RecordEncoder::EncodeDetailedData},
        {kSelfDefiningTextBlock, &RecordEncoder::EncodeSelfDefiningText},
        {kFeBlockBlock, &RecordEncoder::EncodeFeBlock},
        {kHierarchyBlock, &RecordEncoder::EncodeHierarchy},
    };
    for (const Step& step : kFileOrder) {
      const std::size_t start = bytes_.size();
      if (!(this->*step.encode)(body))
        return false;
      const std::size_t length = bytes_.size() - start;
      if (length > layout::kMaxRecordBytes) {
        return Fail(Describe("a block of %zu bytes does not fit a record", length));
      }
      lengths[static_cast<std::size_t>(step.index)] = static_cast<Word>(length);
    }
    return true;
  }

  void FillFixedPart(const AlertBody& body, const std::array<Byte, kProductSetAreaBytes>& area) {
    sink_.WordAt(0, body.recordLength);
    sink_.ArrayAt(layout::kName1, body.name1);
    sink_.ArrayAt(layout::kName2, body.name2);
    sink_.ArrayAt(layout::kName3, body.name3);
    sink_.WordAt(layout::kProductSetLength, body.productSetLength);
    sink_.ArrayAt(layout::kProductSetArea, area);
    const GenericAlertData& alert = body.alertData;
    sink_.ArrayAt(layout::kAlertData, alert.flags);
    sink_.ByteAt(layout::kAlertData + 2, alert.alertType);
    sink_.ArrayAt(layout::kAlertData + 3, alert.alertDescriptionCode);
    sink_.ArrayAt(layout::kAlertData + 5, alert.alertIdNumber);
    // The three reserved bytes at kReserved stay zero.
    sink_.ByteAt(layout::kEmptyDataCount, body.emptyDataCount);
    sink_.ByteAt(layout::kSubvectorCount, body.subvectorCount);
    for (std::size_t i = 0; i < body.blockLengths.size(); ++i) {
      sink_.WordAt(layout::kBlockLengths + 2 * i, body.blockLengths[i]);
    }
  }

  bool Fail(std::string description) {
    problem_ = std::move(description);
    return false;
  }

  bool CheckCodePointBytes(Byte codePointBytes, Byte blockKey) {
    if (codePointBytes <= layout::kMaxCodePointBytes)
      return true;
    return Fail(Describe("the X'%02X' block has a code point byte count of %u", blockKey,
                         unsigned{codePointBytes}));
  }

  bool CheckCount(std::size_t count, const char* what) {
    if (count <= static_cast<std::size_t>(layout::kMaxCount))
      return true;
    return Fail(Describe("%s holds %zu, more than %d", what, count, layout::kMaxCount));
  }

  // A definition without probable causes gets an empty list, which reads back as one.
  bool EncodeProbableCauses(const ProbableCauseList* list) {
    sink_.Put(layout::kProbableCausesKey);
    if (list == nullptr) {
      sink_.PutZeros(layout::kCodePointListBytes - 1);
      return true;
    }
    if (!CheckCodePointBytes(list->codePointBytes, layout::kProbableCausesKey))
      return false;
    sink_.Put(list->codePointBytes);
    sink_.Put(list->reserved);
    sink_.PutCodePoints(list->codePoints);
    return true;
  }

  bool EncodeUserCauses(const AlertBody& body) {
    return EncodeCauses(body, layout::kUserCausesKey);
  }
  bool EncodeInstallCauses(const AlertBody& body) {
    return EncodeCauses(body, layout::kInstallCausesKey);
  }
  bool EncodeFailureCauses(const AlertBody& body) {
    return EncodeCauses(body, layout::kFailureCausesKey);
  }

  // The block's key is the one its place in the body stands for, since that is what the reader
  // dispatches on.
  bool EncodeCauses(const AlertBody& body, Byte key) {
    const CauseSubvector* causes = CauseSubvectorOf(body, key);
    if (causes == nullptr)
      return true;
    sink_.Put(key);
    sink_.Put(causes->reserved);
    sink_.Put(causes->subfieldCount);
    return EncodeCodePointList(causes->causes, key) && EncodeCodePointList(causes->actions, key);
  }

  bool EncodeCauseUndetermined(const AlertBody& body) {
    const CauseUndeterminedSubvector* undetermined = body.causeUndetermined.get();
    if (undetermined == nullptr)
      return true;
    sink_.Put(layout::kCauseUndeterminedKey);
    sink_.Put(undetermined->reserved);
    sink_.Put(undetermined->subfieldCount);
    return EncodeCodePointList(undetermined->actions, layout::kCauseUndeterminedKey);
  }

  bool EncodeCodePointList(const CodePointList& list, Byte blockKey) {
    if (!CheckCodePointBytes(list.codePointBytes, blockKey))
      return false;
    sink_.Put(list.key);
    sink_.Put(list.reserved);
    sink_.Put(list.codePointBytes);
    sink_.PutCodePoints(list.codePoints);
    for (std::size_t i = 0; i < list.codePoints.size(); ++i) {
      if (!EncodeDetail(list.codePoints[i], list.detailSlots[i], blockKey))
        return false;
    }
    return true;
  }

  bool EncodeDetail(CodePoint codePoint, const DetailSlot& slot, Byte blockKey) {
    if (slot.empty() && DetailRuleOf(codePoint).kind == DetailKind::kNone)
      return true;
    if (!SlotMatchesCodePoint(slot, codePoint)) {
      return Fail(
          Describe("code point X'%02X%02X' of the X'%02X' block holds %d detail "
                   "elements of the wrong kind or number for its third digit",
                   codePoint[0], codePoint[1], blockKey, slot.elementCount()));
    }
    if (const ProductIndexElement* element = slot.productIndex()) {
      sink_.Put(element->key);
      sink_.Put(element->reserved);
      sink_.Put(element->length);
      sink_.Put(QualifierByteOf(*element));
      return true;
    }
    if (const Chain<DetailedDataElement>* elements = slot.chain()) {
      for (const DetailedDataElement* element = elements->first(); element != nullptr;
           element = element->next) {
        if (!EncodeDataElement(*element))
          return false;
      }
    }
    return true;
  }

  bool EncodeDataElement(const DetailedDataElement& element) {
    if (element.length > layout::kMaxElementLength) {
      return Fail(Describe("a detailed data element has the length %u, above %d",
                           unsigned{element.length}, layout::kMaxElementLength));
    }
    sink_.Put(element.key);
    sink_.Put(element.emptyFlag);
    sink_.Put(element.length);
    sink_.Put(element.dataId);
    sink_.Put(element.dataEncoding);
    sink_.PutFrom(element.data, kDetailDataBytes);
    sink_.Put(QualifierByteOf(element));
    return true;
  }

  bool EncodeDetailedData(const AlertBody& body) {
    const DetailedDataSubvector* detailed = body.detailedData.get();
    if (detailed == nullptr)
      return true;
    if (!CheckCount(detailed->count(), "the X'98' block"))
      return false;
    sink_.Put(layout::kDetailedDataKey);
    sink_.Put(detailed->reserved);
    sink_.Put(static_cast<Byte>(detailed->count()));
    for (const DetailedDataElement* element = detailed->elements.first(); element != nullptr;
         element = element->next) {
      if (!EncodeDataElement(*element))
        return false;
    }
    return true;
  }

  bool EncodeSelfDefiningText(const AlertBody& body) {
    const SelfDefiningText* text = body.selfDefiningText.get();
    if (text == nullptr)
      return true;
    if (text->textLength > kTextBytes) {
      return Fail(
          Describe("the X'31' text length %u is above %d", unsigned{text->textLength}, kTextBytes));
    }
    sink_.Put(layout::kSelfDefiningTextKey);
    sink_.Put(text->reserved);
    sink_.Put(text->subfieldCount);
    sink_.Put(text->codeSetKey);
    sink_.Put(text->codeSetReserved);
    sink_.Put(text->codeSetLength);
    sink_.PutFrom(text->characterSetId);
    sink_.PutFrom(text->codePageId);
    sink_.Put(text->textKey);
    sink_.Put(text->emptyFlag);
    sink_.Put(text->textLength);
    sink_.PutFrom(text->text, kTextBytes);
    if (const std::optional<TextSubfieldX12>& x12 = text->subfieldX12) {
      sink_.Put(layout::kSubfieldX12Key);
      sink_.Put(x12->reserved);
      sink_.Put(x12->length);
      sink_.PutFrom(x12->characters);
    }
    if (const std::optional<TextSubfieldX21>& x21 = text->subfieldX21) {
      sink_.Put(layout::kSubfieldX21Key);
      sink_.Put(x21->reserved);
      sink_.Put(x21->length);
      sink_.Put(x21->value);
    }
    return true;
  }

  bool CheckDataLength(Byte dataLength, const char* what) {
    if (dataLength <= kMaxDataLength)
      return true;
    return Fail(Describe("%s has the data length %u, above %d", what, unsigned{dataLength},
                         kMaxDataLength));
  }

  bool EncodeFeBlock(const AlertBody& body) {
    const FeBlock* block = body.feBlock.get();
    if (block == nullptr)
      return true;
    if (!CheckCount(block->count(), "the X'FE' block"))
      return false;
    sink_.Put(layout::kFeBlockKey);
    sink_.Put(static_cast<Byte>(block->count()));
    for (const FeEntry* entry = block->entries.first(); entry != nullptr; entry = entry->next) {
      if (!CheckDataLength(entry->dataLength, "an X'FE' entry") ||
          !CheckCount(entry->subEntryCount(), "an X'FE' entry")) {
        return false;
      }
      sink_.Put(entry->key);
      sink_.Put(entry->dataLength);
      sink_.Put(static_cast<Byte>(entry->subEntryCount()));
      sink_.Put(entry->dataFormat);
      PutData(entry->data, entry->dataLength);
      for (const FeSubEntry* sub = entry->subEntries.first(); sub != nullptr; sub = sub->next) {
        if (!CheckDataLength(sub->dataLength, "an X'FE' sub-entry"))
          return false;
        sink_.Put(sub->key);
        sink_.Put(sub->emptyFlag);
        sink_.Put(sub->dataLength);
        sink_.Put(sub->dataFormat);
        PutData(sub->data, sub->dataLength);
      }
    }
    return true;
  }

  void PutData(const FeData& data, Byte dataLength) {
    for (std::size_t i = 0; i < dataLength; ++i)
      sink_.Put(data[i]);
  }

  // A hierarchy with neither sub-list is not written at all.
  bool EncodeHierarchy(const AlertBody& body) {
    const HierarchySubvector* hierarchy = body.hierarchy.get();
    if (hierarchy == nullptr || (!hierarchy->namesList && !hierarchy->resourcesList))
      return true;
    sink_.Put(layout::kHierarchyKey);
    sink_.Put(hierarchy->reserved);
    sink_.Put(hierarchy->subListCount);
    return EncodeHierarchyList(hierarchy->namesList, layout::kNamesListKey) &&
           EncodeHierarchyList(hierarchy->resourcesList, layout::kResourcesListKey);
  }

  bool EncodeHierarchyList(const std::optional<HierarchyList>& list, Byte key) {
    if (!list)
      return true;
    if (!CheckCount(list->count(), "a hierarchy list"))
      return false;
    sink_.Put(key);
    sink_.Put(list->emptyCount);
    sink_.Put(list->contentLength);
    sink_.Put(list->listFlag);
    sink_.Put(static_cast<Byte>(list->count()));
    for (const HierarchyEntry* entry = list->entries.first(); entry != nullptr;
         entry = entry->next) {
      sink_.Put(entry->nameLength);
      sink_.PutFrom(entry->name, kHierarchyNameBytes);
      sink_.Put(entry->entryFlag);
      sink_.Put(entry->entryType);
    }
    return true;
  }

  std::vector<Byte>& bytes_;
  ByteSink sink_;
  std::string& problem_;
};

bool WriteBytes(std::FILE* out, const Byte* bytes, std::size_t count) {
  return std::fwrite(bytes, 1, count, out) == count;
}

}  // namespace

namespace {

// The file's bytes go out in batches of about this size, and records written as they stand in
// runs of neighbours of about this size: one write per record would cost a call into the system
// for every few records, and a write of several megabytes at once made a save with much else
// waiting for the disk take three times as long.
constexpr std::size_t kBatchBytes = 1 << 20;

// The file's bytes on their way out, in file order: records encoded now gather in a batch, and
// records written as they stand go straight from the loaded bytes, a run of neighbours at a time,
// without a copy (a file that nothing changed goes out in a few large writes).
class RecordOutput {
 public:
  RecordOutput(std::FILE* out, WriteProgress* progress) : out_(out), progress_(progress) {
    batch_.insert(batch_.end(), layout::kSignature.begin(), layout::kSignature.end());
  }

  bool Encoded(std::span<const Byte> record) {
    if (!SendRun())
      return false;
    batch_.insert(batch_.end(), record.begin(), record.end());
    return batch_.size() < kBatchBytes || SendBatch();
  }

  // A record of the loaded bytes, which stay in place until the output is finished.
  bool Kept(std::span<const Byte> record) {
    if (!SendBatch())
      return false;
    if (!run_.empty() && run_.data() + run_.size() == record.data()) {
      run_ = std::span<const Byte>(run_.data(), run_.size() + record.size());
    } else {
      if (!SendRun())
        return false;
      run_ = record;
    }
    return run_.size() < kBatchBytes || SendRun();
  }

  // Sends what is held; with the end marker after it when the file is complete.
  bool Finish(bool complete) {
    if (!SendRun())
      return false;
    if (complete) {
      batch_.push_back(0xFF);  // the end marker X'FFFF'
      batch_.push_back(0xFF);
    }
    return SendBatch();
  }

 private:
  bool Send(std::span<const Byte> bytes) {
    if (!WriteBytes(out_, bytes.data(), bytes.size()))
      return false;
    if (progress_ != nullptr)
      progress_->BytesSent();
    return true;
  }
  bool SendBatch() {
    if (batch_.empty())
      return true;
    const bool sent = Send(batch_);
    batch_.clear();
    return sent;
  }
  bool SendRun() {
    if (run_.empty())
      return true;
    const bool sent = Send(run_);
    run_ = {};
    return sent;
  }

  std::FILE* out_;
  WriteProgress* progress_;
  // The batch grows as records go in (a list of one record takes only its own bytes) and keeps
  // its size from one batch to the next.
  std::vector<Byte> batch_;
  std::span<const Byte> run_;
};

}  // namespace

int WriteAlertFile(std::FILE* out, AlertList& list, WriteProblem* problem,
                   WriteProgress* progress) {
  RecordOutput output(out, progress);
  std::vector<Byte> record;
  std::string description;
  RecordEncoder encoder(record, description);
  std::size_t written = 0;
  for (AlertEntry* entry = list.head(); entry != nullptr; entry = entry->next) {
    bool sent = false;
    if (!entry->body && entry->recordKept) {
      // Loaded, never needed, and already what the encoding gives: its bytes as they stand.
      sent = output.Kept(entry->record);
    } else {
      DecodeBody(*entry);
      if (!encoder.Encode(*entry)) {
        if (problem != nullptr) {
          problem->entry = entry;
          problem->description = std::move(description);
        }
        // What was encoded before the refused definition still goes out, as it did record by
        // record.
        output.Finish(false);
        return 1;
      }
      sent = output.Encoded(record);
    }
    if (!sent)
      return 1;
    if (progress != nullptr)
      progress->DefinitionsWritten(++written);
  }
  return output.Finish(true) ? 0 : 1;
}

std::unique_ptr<AlertEntry> CopyDefinition(AlertEntry& entry, WriteProblem* problem) {
  // A definition loaded without its body is copied from its decoded body too.
  DecodeBody(entry);
  std::vector<Byte> record;
  std::string description;
  RecordEncoder encoder(record, description);
  if (!encoder.Encode(entry)) {
    if (problem != nullptr) {
      problem->entry = &entry;
      problem->description = std::move(description);
    }
    return nullptr;
  }
  // The record read back as a file of its own: the reader builds every record afresh.
  std::vector<Byte> file(layout::kSignature.begin(), layout::kSignature.end());
  file.insert(file.end(), record.begin(), record.end());
  file.push_back(0xFF);
  file.push_back(0xFF);
  std::FILE* in = fmemopen(file.data(), file.size(), "rb");
  if (in == nullptr)
    return nullptr;
  AlertList copied;
  const int read = ReadAlertFile(in, copied, nullptr, nullptr);
  std::fclose(in);
  if (read != 0 || copied.empty())
    return nullptr;
  return copied.entries.Unlink(copied.head());
}

int FinishWrittenFile(std::FILE* file) {
  if (file == nullptr)
    return 1;
  const bool flushed = std::fflush(file) == 0;
  const bool clean = std::ferror(file) == 0;
  const bool closed = std::fclose(file) == 0;
  return flushed && clean && closed ? 0 : 1;
}

}  // namespace quentaro::store
