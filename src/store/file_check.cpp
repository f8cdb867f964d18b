// The one-pass check of a whole file: every record is walked in the window it was read into, as
// the reader walks it, without building a record of the model. What a save would write
// differently is found on the way: the save writes each field as the reader took it, so the
// bytes it would not keep are those the walk passes over (reserved bytes, blocks given twice or
// out of their order, bytes after a stop byte, a hierarchy block without lists) and the lengths
// it derives (the block length words from the blocks walked, the product set from its encoding).
#include <algorithm>
#include <array>
#include <bit>
#include <bitset>

#include <cstring>
#include <memory>
#include <type_traits>

#include "store/file_fidelity.h"
#include "store/file_reading.h"
#include "store/loaded_bytes.h"
#include "store/product_set_area.h"

namespace quentaro::store {

namespace {

// The place of each block key's length word, or -1 (X'93' has none).
constexpr int LengthWordOf(Byte key) {
  for (std::size_t i = 0; i < kLengthWordKeys.size(); ++i) {
    if (kLengthWordKeys[i] == key)
      return static_cast<int>(i);
  }
  return -1;
}

Word WordAt(const Byte* bytes) { return static_cast<Word>(bytes[0] | (bytes[1] << 8)); }

// Eight bytes of the file as one number, the first the lowest (one load where the machine's
// order is that).
constexpr std::uint64_t EightBytesAt(const Byte* bytes) {
  if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < 8; ++i)
    word |= std::uint64_t{bytes[i]} << (8 * i);
  return word;
}

// The places of a code point list whose code point is followed by a detail (its third digit A to
// E), one bit each from the first place up. Most places are empty or carry none, so the 40 bytes
// are looked at four places at a time, without a branch.
constexpr std::uint32_t PlacesWithDetail(const Byte* places) {
  constexpr std::uint64_t kLowDigits = 0x0F0F0F0F0F0F0F0F;
  // Bit 4 of each code point's second byte.
  constexpr std::uint64_t kSecondBytes = 0x1000100010001000;
  // Moves bits 0, 16, 32 and 48 to bits 48 to 51; no two products meet below bit 64.
  constexpr std::uint64_t kGather = (1ULL << 48) | (1ULL << 33) | (1ULL << 18) | (1ULL << 3);
  std::uint32_t detailed = 0;
  for (std::size_t word = 0; word < 2 * kMaxCodePoints / 8; ++word) {
    // Each byte's high digit; adding 6 carries into bit 4 from A up, adding 1 only for F.
    const std::uint64_t digits = (EightBytesAt(places + 8 * word) >> 4) & kLowDigits;
    const std::uint64_t flags =
        (digits + 0x0606060606060606) & ~(digits + 0x0101010101010101) & kSecondBytes;
    detailed |= static_cast<std::uint32_t>(((flags >> 12) * kGather) >> 48) << (4 * word);
  }
  return detailed;
}

// Each second byte in every other place, beside neighbours with and without a detail (and in
// every place), against the rule.
constexpr bool PlacesWithDetailAgreesWithTheRule() {
  constexpr std::uint32_t kAll = (1U << kMaxCodePoints) - 1;
  constexpr std::uint32_t kEven = 0x55555 & kAll;
  for (unsigned value = 0; value < 256; ++value) {
    const auto second = static_cast<Byte>(value);
    const std::uint32_t detail = DetailRuleOf({0, second}).kind != DetailKind::kNone ? kAll : 0;
    for (const Byte neighbour : {Byte{0x9F}, Byte{0xEF}, second}) {
      const std::uint32_t neighbourDetail =
          DetailRuleOf({0, neighbour}).kind != DetailKind::kNone ? kAll : 0;
      for (const std::uint32_t places : {kEven, kAll & ~kEven}) {
        std::array<Byte, 2 * kMaxCodePoints> list{};
        for (std::size_t i = 0; i < kMaxCodePoints; ++i) {
          list[2 * i] = 0xFF;
          list[2 * i + 1] = (places >> i & 1) != 0 ? second : neighbour;
        }
        const std::uint32_t expected = (detail & places) | (neighbourDetail & ~places & kAll);
        if (PlacesWithDetail(list.data()) != expected)
          return false;
      }
    }
  }
  return true;
}
static_assert(PlacesWithDetailAgreesWithTheRule());

// Walks one record. Faults are told as the reader tells them; notes of what a save would not keep
// go to the report only while taking notes.
class RecordScanner {
 public:
  RecordScanner(std::span<const Byte> record, std::uint64_t offset, RecordFault& fault,
                std::vector<UnkeptBytes>* unkept)
      : record_(record.data()),
        at_(record.data()),
        end_(record.data() + record.size()),
        offset_(offset),
        fault_(fault),
        unkept_(unkept) {}

  // The whole record; the product set, when there is one and it is not in its canonical form,
  // decoded into set.
  bool Scan(ProductSetId& set, bool& hasSet) { return ScanFixedPart(set, hasSet) && ScanBlocks(); }

  // The fixed part, which the reader takes before the blocks (ScanBlocks).
  bool ScanFixedPart(ProductSetId& set, bool& hasSet) {
    for (std::size_t i = 0; i < 3; ++i) {
      const Byte reserved = record_[layout::kReserved + i];
      if (reserved != 0)
        Note(layout::kReserved + i, texts::ReservedByte(reserved));
    }
    const Word setLength = WordAt(record_ + layout::kProductSetLength);
    hasSet = setLength != 0;
    // A set in its canonical form decodes and is written back as it stands, so it needs neither.
    canonicalSet_ = hasSet && IsCanonicalProductSetArea(
                                  std::span<const Byte, kProductSetAreaBytes>(
                                      record_ + layout::kProductSetArea, kProductSetAreaBytes),
                                  setLength);
    if (hasSet && !canonicalSet_) {
      std::array<Byte, kProductSetAreaBytes> area;
      std::memcpy(area.data(), record_ + layout::kProductSetArea, area.size());
      AreaFault areaFault;
      if (!DecodeProductSetArea(area, set, areaFault)) {
        return Fail(layout::kProductSetArea + areaFault.position, std::move(areaFault.description));
      }
    }
    at_ = record_ + layout::kFixedPartBytes;
    return true;
  }

  // The blocks after the fixed part, until the end of the record or a stop byte.
  bool ScanBlocks() {
    for (;;) {
      const Byte* start = at_;
      const Byte key = Peek(0, layout::kStopKey);
      if (key == layout::kStopKey) {
        if (Has(1))
          Note(Position(), texts::AfterStopByte(Remaining()));
        if (!seenBlocks_[0])
          Note(layout::kFixedPartBytes, texts::kNoProbableCauses);
        return true;
      }
      NoteBlockPlace(key);
      if (!ScanBlock(key))
        return false;
      const int word = LengthWordOf(key);
      if (word < 0)
        continue;
      const bool leftOut = key == layout::kHierarchyKey && !hierarchyHasLists_;
      lengths_[static_cast<std::size_t>(word)] = leftOut ? 0 : static_cast<Word>(at_ - start);
    }
  }

  // The bytes a save writes for the blocks after the fixed part: the last block of each kind (a
  // hierarchy without lists is left out) and the 43 bytes of X'93', given or not.
  std::size_t WrittenBytes() const {
    std::size_t bytes = layout::kFixedPartBytes + layout::kCodePointListBytes;
    for (const Word length : lengths_)
      bytes += length;
    return bytes;
  }

  // The length words of the record beside the blocks walked.
  void CheckLengthWords() {
    // The words are stored as the machine stores them where its order is the file's: then the
    // common case, every word right, is one comparison.
    static_assert(sizeof(lengths_) == 2 * kBlockCount);
    if (std::endian::native == std::endian::little &&
        std::memcmp(record_ + layout::kBlockLengths, lengths_.data(), sizeof(lengths_)) == 0) {
      return;
    }
    for (std::size_t i = 0; i < kLengthWordKeys.size(); ++i) {
      const std::size_t at = layout::kBlockLengths + 2 * i;
      const Word word = WordAt(record_ + at);
      if (word == lengths_[i])
        continue;
      Note(at, texts::LengthWord(kLengthWordKeys[i], word, int{lengths_[i]}));
    }
  }

  // The product set area and its length word beside the encoding a save writes (set is the
  // area decoded). False, with the writer's problem, when the set cannot be encoded.
  bool CheckProductSet(ProductSetId& set, std::string& problem) {
    if (canonicalSet_)
      return true;
    std::array<Byte, kProductSetAreaBytes> encoded{};
    const int length = EncodeProductSetArea(set, encoded, problem);
    if (length < 0)
      return false;
    NoteProductSetDifferences(record_, encoded, length, [this](std::size_t at, std::string what) {
      Note(at, std::move(what));
    });
    return true;
  }

 private:
  std::size_t Position() const { return static_cast<std::size_t>(at_ - record_); }
  std::size_t Remaining() const { return static_cast<std::size_t>(end_ - at_); }
  bool Has(std::size_t count) const { return count <= Remaining(); }
  Byte Peek(std::size_t ahead = 0, Byte pastEnd = 0) const {
    return ahead < Remaining() ? at_[ahead] : pastEnd;
  }

  void Note(std::size_t position, std::string description) {
    if (unkept_ != nullptr)
      unkept_->push_back({offset_ + position, std::move(description)});
  }
  // The faults are out of line, so that the walk of a sound record carries none of their texts.
  [[gnu::cold, gnu::noinline]] bool Fail(std::size_t position, std::string description) {
    fault_.position = position;
    fault_.description = std::move(description);
    return false;
  }
  [[gnu::cold, gnu::noinline]] bool RunsPast(const char* what) {
    return Fail(Position(), texts::RunsPast(what));
  }
  // A fault whose text is made of args by text, only when it is met.
  template <class... Params, class... Args>
  [[gnu::cold, gnu::noinline]] bool FailWith(std::size_t position, std::string (*text)(Params...),
                                             Args... args) {
    return Fail(position, text(args...));
  }
  template <class... Params, class... Args>
  [[gnu::cold, gnu::noinline]] bool RunsPastWith(std::string (*what)(Params...), Args... args) {
    return RunsPast(what(args...).c_str());
  }
  bool Need(std::size_t count, const char* what) { return Has(count) || RunsPast(what); }

  bool ScanBlock(Byte key) {
    switch (key) {
      case layout::kProbableCausesKey:
        if (!Need(layout::kCodePointListBytes, "the X'93' block"))
          return false;
        if (!CheckCodePointBytes(at_[1], Position() + 1))
          return false;
        at_ += layout::kCodePointListBytes;
        return true;
      case layout::kUserCausesKey:
      case layout::kInstallCausesKey:
      case layout::kFailureCausesKey:
        if (!Has(layout::kCauseHeaderBytes))
          return RunsPastWith(texts::Block, key);
        at_ += layout::kCauseHeaderBytes;
        return ScanCodePointList(key) && ScanCodePointList(key);
      case layout::kCauseUndeterminedKey:
        if (!Need(layout::kCauseHeaderBytes, "the X'97' block"))
          return false;
        at_ += layout::kCauseHeaderBytes;
        return ScanCodePointList(key);
      case layout::kDetailedDataKey:
        return ScanDetailedData();
      case layout::kSelfDefiningTextKey:
        return ScanSelfDefiningText();
      case layout::kFeBlockKey:
        return ScanFeBlock();
      case layout::kHierarchyKey:
        return ScanHierarchy();
      default:
        return FailWith(Position(), texts::UnknownKey, key);
    }
  }

  void NoteBlockPlace(Byte key) {
    const int order = FileOrder(key);
    if (order < 0)
      return;
    const auto bit = std::size_t(order);
    if (seenBlocks_[bit]) {
      Note(Position(), texts::SecondBlock(key));
    } else if (order < lastOrder_) {
      Note(Position(), texts::OutOfOrder(key));
    }
    seenBlocks_[bit] = true;
    lastOrder_ = std::max(lastOrder_, order);
  }

  bool CheckCodePointBytes(Byte codePointBytes, std::size_t position) {
    if (codePointBytes <= layout::kMaxCodePointBytes)
      return true;
    return FailWith(position, texts::CodePointBytes, codePointBytes);
  }

  bool ScanCodePointList(Byte blockKey) {
    if (!Has(layout::kCodePointListBytes))
      return RunsPastWith(texts::ListOfBlock, blockKey);
    if (!CheckCodePointBytes(at_[2], Position() + 2))
      return false;
    const Byte* places = at_ + 3;
    at_ += layout::kCodePointListBytes;
    for (std::uint32_t detailed = PlacesWithDetail(places); detailed != 0;
         detailed &= detailed - 1) {
      const auto i = static_cast<std::size_t>(std::countr_zero(detailed));
      if (!ScanDetail(places[2 * i], places[2 * i + 1]))
        return false;
    }
    return true;
  }

  bool ScanDetail(Byte first, Byte second) {
    const DetailRule rule = DetailRuleOf({first, second});
    if (rule.kind == DetailKind::kNone)
      return true;
    if (rule.kind == DetailKind::kProductIndex) {
      if (!Has(layout::kProductIndexBytes))
        return RunsPastWith(texts::DetailOf, first, second);
      at_ += layout::kProductIndexBytes;
      return true;
    }
    for (int k = 0; k < rule.dataElements; ++k) {
      if (!Has(layout::kDataElementBytes))
        return RunsPastWith(texts::DetailOf, first, second);
      if (!ScanDataElement())
        return false;
    }
    return true;
  }

  // One detailed data element; its 50 bytes are known to be there.
  bool ScanDataElement() {
    const Byte length = at_[2];
    const std::size_t lengthPosition = Position() + 2;
    at_ += layout::kDataElementBytes;
    if (length <= layout::kMaxElementLength)
      return true;
    return FailWith(lengthPosition, texts::ElementLength, length);
  }

  bool ScanDetailedData() {
    if (!Need(3, "the X'98' block"))
      return false;
    const Byte count = at_[2];
    at_ += 3;
    if (!Has(std::size_t{count} * layout::kDataElementBytes)) {
      return FailWith(Position() - 1, texts::DetailedDataCount, count);
    }
    for (int k = 0; k < count; ++k) {
      if (!ScanDataElement())
        return false;
    }
    return true;
  }

  bool ScanSelfDefiningText() {
    if (!Need(layout::kSelfDefiningTextBytes, "the X'31' block"))
      return false;
    constexpr std::size_t kTextLength = 12;  // key, 0, count, 7 code set bytes, X'30', empty flag
    const Byte textLength = at_[kTextLength];
    const std::size_t lengthPosition = Position() + kTextLength;
    at_ += layout::kSelfDefiningTextBytes;
    if (textLength > kTextBytes)
      return FailWith(lengthPosition, texts::TextLength, textLength);
    if (Peek() == layout::kSubfieldX12Key) {
      if (!Need(layout::kSubfieldX12Bytes, "the X'12' subfield"))
        return false;
      at_ += layout::kSubfieldX12Bytes;
    }
    if (Peek() == layout::kSubfieldX21Key) {
      if (!Need(layout::kSubfieldX21Bytes, "the X'21' subfield"))
        return false;
      at_ += layout::kSubfieldX21Bytes;
    }
    return true;
  }

  bool CheckDataLength(Byte dataLength, std::size_t position) {
    if (dataLength <= kMaxDataLength)
      return true;
    return FailWith(position, texts::DataLength, dataLength);
  }

  bool ScanFeBlock() {
    if (!Need(2, "the X'FE' block"))
      return false;
    const Byte count = at_[1];
    at_ += 2;
    for (int k = 0; k < count; ++k) {
      if (!Need(layout::kFeHeaderBytes, "an X'FE' entry"))
        return false;
      const Byte dataLength = at_[1];
      const Byte subEntryCount = at_[2];
      const std::size_t lengthPosition = Position() + 1;
      at_ += layout::kFeHeaderBytes;
      if (!CheckDataLength(dataLength, lengthPosition))
        return false;
      if (!Need(dataLength, "the data of an X'FE' entry"))
        return false;
      at_ += dataLength;
      for (int j = 0; j < subEntryCount; ++j) {
        if (!Need(layout::kFeHeaderBytes, "an X'FE' sub-entry"))
          return false;
        const Byte subLength = at_[2];
        const std::size_t subLengthPosition = Position() + 2;
        at_ += layout::kFeHeaderBytes;
        if (!CheckDataLength(subLength, subLengthPosition))
          return false;
        if (!Need(subLength, "the data of an X'FE' sub-entry"))
          return false;
        at_ += subLength;
      }
    }
    return true;
  }

  bool ScanHierarchy() {
    if (!Need(3, "the X'05' block"))
      return false;
    at_ += 3;
    bool lists = false;
    if (Peek() == layout::kNamesListKey) {
      if (!ScanHierarchyList(texts::kNamesList))
        return false;
      lists = true;
    }
    if (Peek() == layout::kResourcesListKey) {
      if (!ScanHierarchyList(texts::kResourcesList))
        return false;
      lists = true;
    }
    if (!lists)
      Note(Position() - 3, texts::kHierarchyWithoutLists);
    hierarchyHasLists_ = lists;
    return true;
  }

  bool ScanHierarchyList(const char* what) {
    if (!Need(layout::kHierarchyListHeaderBytes, what))
      return false;
    const Byte count = at_[4];
    at_ += layout::kHierarchyListHeaderBytes;
    if (!Has(std::size_t{count} * layout::kHierarchyEntryBytes)) {
      return FailWith(Position() - 1, texts::HierarchyCount, what, count);
    }
    at_ += std::size_t{count} * layout::kHierarchyEntryBytes;
    return true;
  }

  const Byte* record_;
  const Byte* at_;
  const Byte* end_;
  std::uint64_t offset_;
  RecordFault& fault_;
  std::vector<UnkeptBytes>* unkept_;
  std::bitset<9> seenBlocks_;
  int lastOrder_ = -1;
  bool hierarchyHasLists_ = false;
  bool canonicalSet_ = false;  // the product set area is as a save writes it (set not decoded)
  std::array<Word, kBlockCount> lengths_{};
};

// The names of a record as the list would show them: each up to its first zero byte.
std::string NameAt(std::span<const Byte> record, std::size_t at, std::size_t size) {
  const auto* first = reinterpret_cast<const char*>(record.data() + at);
  return std::string(first, strnlen(first, size));
}

}  // namespace

namespace {

template <std::size_t From, std::size_t To>
void CopyName(const Byte* from, std::array<char, To>& to) {
  static_assert(To == From + 1);
  std::memcpy(to.data(), from, From);
  to[From] = '\0';
}

}  // namespace

int LoadAlertFile(std::FILE* in, AlertList& list, ReadProgress* progress, ReadError* error) {
  WholeFile file = ReadWholeFile(in);
  const std::span<const Byte> bytes(file.bytes.get(), file.size);
  // The list holds the bytes before any definition points into them.
  list.loadedBytes = std::move(file.bytes);
  FileReader reader(bytes, file.readFailed, error);
  bool started = false;
  std::vector<UnkeptBytes> notes;
  const int result = reader.Read(
      [&] {
        started = true;
        if (progress != nullptr)
          progress->Started();
      },
      [&](std::span<const Byte> record, std::uint64_t offset, RecordFault& fault) {
        notes.clear();
        RecordScanner scanner(record, offset, fault, &notes);
        ProductSetId set;
        bool hasSet = false;
        if (!scanner.ScanFixedPart(set, hasSet))
          return false;
        auto entry = std::make_unique<AlertEntry>();
        CopyName<32>(record.data() + layout::kName1, entry->name1);
        CopyName<32>(record.data() + layout::kName2, entry->name2);
        CopyName<64>(record.data() + layout::kName3, entry->name3);
        if (progress != nullptr)
          progress->DefinitionRead(*entry);
        if (!scanner.ScanBlocks())
          return false;
        // Kept as it stands only when a save would write these very bytes: nothing noted, the
        // product set its own encoding, the record not too long once written.
        scanner.CheckLengthWords();
        std::string problem;
        bool kept = notes.empty() && (!hasSet || scanner.CheckProductSet(set, problem)) &&
                    notes.empty() && scanner.WrittenBytes() <= layout::kMaxRecordBytes;
        entry->record = record;
        entry->recordKept = kept;
        AppendDefinition(list, std::move(entry));
        return true;
      });
  if (started && progress != nullptr)
    progress->Finished(result);
  return result;
}

int CheckAlertFile(std::FILE* in, std::size_t& definitions, ReadError* error,
                   FidelityReport* fidelity) {
  definitions = 0;
  FidelityReport report;
  report.readable = true;
  report.writable = true;
  FileReader reader(in, error);
  const int result =
      reader.Read([] {},
                  [&](std::span<const Byte> record, std::uint64_t offset, RecordFault& fault) {
                    // Once a definition cannot be written back, only whether the rest reads counts.
                    const bool noting = fidelity != nullptr && report.writable;
                    RecordScanner scanner(record, offset, fault, noting ? &report.unkept : nullptr);
                    ProductSetId set;
                    bool hasSet = false;
                    if (!scanner.Scan(set, hasSet))
                      return false;
                    ++definitions;
                    if (!noting)
                      return true;
                    scanner.CheckLengthWords();
                    std::string problem;
                    const bool encodable = !hasSet || scanner.CheckProductSet(set, problem);
                    const std::size_t written = scanner.WrittenBytes();
                    if (written > layout::kMaxRecordBytes) {
                      problem = Describe("the record of %zu bytes is longer than %zu", written,
                                         layout::kMaxRecordBytes);
                    } else if (encodable) {
                      return true;
                    }
                    report.writable = false;
                    report.problem.description = std::move(problem);
                    report.problemName1 = NameAt(record, layout::kName1, 32);
                    report.problemName2 = NameAt(record, layout::kName2, 32);
                    return true;
                  });
  if (result != 0 || fidelity == nullptr)
    return result;
  const std::uint64_t after = reader.CountBytesAfterEndMarker();
  if (after > 0 && report.writable) {
    report.unkept.push_back(
        {reader.endMarkerOffset() + 2,
         Describe("%llu bytes after the end marker", static_cast<unsigned long long>(after))});
  }
  std::stable_sort(report.unkept.begin(), report.unkept.end(),
                   [](const UnkeptBytes& a, const UnkeptBytes& b) { return a.offset < b.offset; });
  *fidelity = std::move(report);
  return 0;
}

}  // namespace quentaro::store
