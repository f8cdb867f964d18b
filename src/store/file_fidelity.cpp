// The check of what a save would not keep, one record at a time: the record is read as a file
// of its own, its reader's notes kept, its product set area and length words set beside their
// encodings, and the writer's bytes for it beside the record's; then the bytes after the end
// marker.
#include "store/file_fidelity.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "store/describe.h"
#include "store/file_layout.h"
#include "store/file_reading.h"
#include "store/product_set_area.h"

namespace quentaro::store {

namespace {

using Bytes = std::vector<Byte>;

Word WordAt(std::span<const Byte> bytes, std::size_t at) {
  return static_cast<Word>(bytes[at] | (bytes[at + 1] << 8));
}

// A file of one record: the signature, the record, the end marker.
Bytes FileOfOneRecord(std::span<const Byte> record) {
  Bytes file(layout::kSignature.begin(), layout::kSignature.end());
  file.insert(file.end(), record.begin(), record.end());
  file.push_back(0xFF);
  file.push_back(0xFF);
  return file;
}

int ReadBytes(Bytes& file, AlertList& list, std::vector<UnkeptBytes>* unkept) {
  std::FILE* in = fmemopen(file.data(), file.size(), "rb");
  if (in == nullptr)
    return 1;
  const int result = ReadAlertFile(in, list, nullptr, nullptr, unkept);
  std::fclose(in);
  return result;
}

std::optional<Bytes> WriteBytes(AlertList& list, WriteProblem& problem) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  if (out == nullptr)
    return std::nullopt;
  const int result = WriteAlertFile(out, list, &problem);
  std::fclose(out);
  Bytes bytes(buffer, buffer + size);
  std::free(buffer);
  if (result != 0)
    return std::nullopt;
  return bytes;
}

void ReleaseAll(AlertList& list) {
  while (!list.empty())
    ReleaseDefinition(UnlinkDefinition(list, list.head()));
}

// The notes of one record, its offsets from the record's start.
class RecordCheck {
 public:
  RecordCheck(std::span<const Byte> record, std::vector<UnkeptBytes>& unkept, std::uint64_t at)
      : record_(record), unkept_(unkept), at_(at) {}

  void Note(std::size_t position, std::string description) {
    unkept_.push_back({at_ + position, std::move(description)});
  }

  // The product set area and its length word against the encoding a save writes.
  void CheckProductSet(AlertBody& body) {
    if (!body.productSet)
      return;
    std::array<Byte, kProductSetAreaBytes> encoded{};
    std::string problem;
    const int length = EncodeProductSetArea(*body.productSet, encoded, problem);
    if (length < 0)
      return;  // the writer refuses it, which the report says
    NoteProductSetDifferences(
        record_.data(), encoded, length,
        [this](std::size_t at, std::string what) { Note(at, std::move(what)); });
  }

  void CheckLengthWords(const AlertBody& body) {
    for (std::size_t i = 0; i < kLengthWordKeys.size(); ++i) {
      const std::size_t at = layout::kBlockLengths + 2 * i;
      const int encoded = EncodedBlockLength(body, static_cast<BlockIndex>(i));
      if (WordAt(record_, at) == encoded)
        continue;
      Note(at, texts::LengthWord(kLengthWordKeys[i], WordAt(record_, at), encoded));
    }
  }

  // Whatever else makes the record come back differently, named by its first differing byte,
  // so that no difference goes unnamed.
  void CompareWith(std::span<const Byte> written) {
    if (std::equal(record_.begin(), record_.end(), written.begin(), written.end()))
      return;
    if (noted_ != unkept_.size())
      return;
    const auto differ =
        std::mismatch(record_.begin(), record_.end(), written.begin(), written.end());
    const auto at = static_cast<std::size_t>(differ.first - record_.begin());
    if (differ.first == record_.end() || differ.second == written.end()) {
      Note(at, "record bytes a save does not write as they are");
    } else {
      Note(at, Describe("a save writes X'%02X' where the file holds X'%02X'",
                        unsigned{*differ.second}, unsigned{*differ.first}));
    }
  }

  // The notes of this record begin at index notes (the reader's come first).
  void BeginAfter(std::size_t notes) { noted_ = notes; }

 private:
  std::span<const Byte> record_;
  std::vector<UnkeptBytes>& unkept_;
  std::uint64_t at_;
  std::size_t noted_ = 0;
};

// Checks one record at file offset at. False when it cannot be written back (report says why).
bool CheckRecord(std::span<const Byte> record, std::uint64_t at, FidelityReport& report) {
  Bytes file = FileOfOneRecord(record);
  AlertList list;
  std::vector<UnkeptBytes> notes;
  if (ReadBytes(file, list, &notes) != 0 || list.empty()) {
    report.readable = false;
    ReleaseAll(list);
    return false;
  }
  const std::size_t before = report.unkept.size();
  // The reader's notes stand at offsets of the one-record file.
  for (UnkeptBytes& note : notes) {
    report.unkept.push_back(
        {at + note.offset - layout::kSignature.size(), std::move(note.description)});
  }
  RecordCheck check(record, report.unkept, at);
  check.BeginAfter(before);
  AlertBody& body = *list.head()->body;
  check.CheckLengthWords(body);
  check.CheckProductSet(body);
  const std::optional<Bytes> written = WriteBytes(list, report.problem);
  if (!written) {
    if (report.problem.entry != nullptr) {
      report.problemName1 = report.problem.entry->name1.data();
      report.problemName2 = report.problem.entry->name2.data();
    }
    report.writable = false;
    ReleaseAll(list);
    return false;
  }
  const std::span<const Byte> bytes(*written);
  check.CompareWith(
      bytes.subspan(layout::kSignature.size(), bytes.size() - layout::kSignature.size() - 2));
  ReleaseAll(list);
  return true;
}

bool ReadExactly(std::FILE* in, Byte* into, std::size_t count) {
  return std::fread(into, 1, count, in) == count;
}

}  // namespace

FidelityReport CheckFidelity(std::FILE* in) {
  FidelityReport report;
  report.readable = true;
  report.writable = true;
  std::array<Byte, layout::kSignature.size()> signature{};
  if (!ReadExactly(in, signature.data(), signature.size()) || signature != layout::kSignature) {
    report.readable = false;
    return report;
  }
  std::uint64_t at = signature.size();
  Bytes record;
  for (;;) {
    std::array<Byte, 2> word{};
    if (!ReadExactly(in, word.data(), word.size())) {
      report.readable = false;
      return report;
    }
    const Word length = WordAt(word, 0);
    if (length == layout::kEndMarker)
      break;
    if (length < 2) {
      report.readable = false;
      return report;
    }
    record.assign(word.begin(), word.end());
    record.resize(length);
    if (!ReadExactly(in, record.data() + 2, std::size_t{length} - 2)) {
      report.readable = false;
      return report;
    }
    if (!CheckRecord(record, at, report))
      return report;
    at += length;
  }
  std::uint64_t after = 0;
  std::array<Byte, 4096> chunk{};
  for (std::size_t got = 0; (got = std::fread(chunk.data(), 1, chunk.size(), in)) > 0;)
    after += got;
  if (after > 0) {
    report.unkept.push_back({at + 2, Describe("%llu bytes after the end marker",
                                              static_cast<unsigned long long>(after))});
  }
  std::stable_sort(report.unkept.begin(), report.unkept.end(),
                   [](const UnkeptBytes& a, const UnkeptBytes& b) { return a.offset < b.offset; });
  return report;
}

FidelityReport CheckFidelity(std::span<const Byte> file) {
  // fmemopen needs at least one byte; an empty file is a stream already at its end.
  Bytes copy(std::max<std::size_t>(file.size(), 1), 0);
  std::copy(file.begin(), file.end(), copy.begin());
  std::FILE* in = fmemopen(copy.data(), copy.size(), "rb");
  if (in == nullptr)
    return {};
  if (file.empty())
    std::fgetc(in);
  FidelityReport report = CheckFidelity(in);
  std::fclose(in);
  return report;
}

}  // namespace quentaro::store
