// The check of what a save would not keep: the reader's notes, the product set area and the
// length words against their encodings, the bytes after the end marker, and record by record
// the writer's bytes against the file's.
#include "store/file_fidelity.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "store/describe.h"
#include "store/file_layout.h"
#include "store/product_set_area.h"

namespace quentaro::store {

namespace {

// The keys of the eight block length words, in the order of the words.
constexpr std::array<Byte, kBlockCount> kLengthWordKeys = {0x96, 0x94, 0x95, 0x97,
                                                           0x98, 0x31, 0x05, 0xFE};

struct RecordSpan {
  std::size_t offset = 0;
  std::size_t length = 0;
};

// The records of a file as the length words lay them out, and where the end marker stands.
struct FileLayout {
  std::vector<RecordSpan> records;
  std::size_t endMarker = 0;
};

Word WordAt(std::span<const Byte> bytes, std::size_t at) {
  return static_cast<Word>(bytes[at] | (bytes[at + 1] << 8));
}

// Only for bytes the reader accepted: every record lies inside them, the end marker too.
FileLayout LayOut(std::span<const Byte> file) {
  FileLayout layout;
  std::size_t at = layout::kSignature.size();
  while (at + 2 <= file.size()) {
    const Word length = WordAt(file, at);
    if (length == layout::kEndMarker || at + length > file.size()) break;
    layout.records.push_back({at, length});
    at += length;
  }
  layout.endMarker = at;
  return layout;
}

int ReadBytes(std::span<const Byte> file, AlertList& list, std::vector<UnkeptBytes>* unkept) {
  // fmemopen needs at least one byte; an empty file is a stream already at its end.
  std::vector<Byte> copy(std::max<std::size_t>(file.size(), 1), 0);
  std::copy(file.begin(), file.end(), copy.begin());
  std::FILE* in = fmemopen(copy.data(), copy.size(), "rb");
  if (in == nullptr) return 1;
  if (file.empty()) std::fgetc(in);
  const int result = ReadAlertFile(in, list, nullptr, nullptr, unkept);
  std::fclose(in);
  return result;
}

std::optional<std::vector<Byte>> WriteBytes(AlertList& list, WriteProblem& problem) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  if (out == nullptr) return std::nullopt;
  const int result = WriteAlertFile(out, list, &problem);
  std::fclose(out);
  std::vector<Byte> bytes(buffer, buffer + size);
  std::free(buffer);
  if (result != 0) return std::nullopt;
  return bytes;
}

void Note(std::vector<UnkeptBytes>& unkept, std::size_t offset, std::string description) {
  unkept.push_back({offset, std::move(description)});
}

// The product set area and its length word against the encoding a save writes.
void CheckProductSet(std::span<const Byte> file, const RecordSpan& record, AlertBody& body,
                     std::vector<UnkeptBytes>& unkept) {
  if (!body.productSet) return;
  std::array<Byte, kProductSetAreaBytes> encoded{};
  std::string problem;
  const int length = EncodeProductSetArea(*body.productSet, encoded, problem);
  if (length < 0) return;  // the writer refuses it, which the report says
  const std::size_t lengthAt = record.offset + layout::kProductSetLength;
  if (WordAt(file, lengthAt) != length) {
    Note(unkept, lengthAt,
         Describe("the product set length word says %u, its encoding takes %d",
                  unsigned{WordAt(file, lengthAt)}, length));
  }
  const std::size_t areaAt = record.offset + layout::kProductSetArea;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (file[areaAt + i] == encoded[i]) continue;
    if (i >= static_cast<std::size_t>(length)) {
      Note(unkept, areaAt + i, "bytes after the encoded product set");
    } else {
      Note(unkept, areaAt + i,
           "product set bytes the encoding does not give: a subfield whose data begins with a "
           "zero byte is left out");
    }
    return;
  }
}

void CheckLengthWords(std::span<const Byte> file, const RecordSpan& record, const AlertBody& body,
                      std::vector<UnkeptBytes>& unkept) {
  for (std::size_t i = 0; i < kLengthWordKeys.size(); ++i) {
    const std::size_t at = record.offset + layout::kBlockLengths + 2 * i;
    const int encoded = EncodedBlockLength(body, static_cast<BlockIndex>(i));
    if (WordAt(file, at) == encoded) continue;
    Note(unkept, at,
         Describe("the length word of the X'%02X' block says %u, the block takes %d",
                  unsigned{kLengthWordKeys[i]}, unsigned{WordAt(file, at)}, encoded));
  }
}

bool NotedWithin(const std::vector<UnkeptBytes>& unkept, const RecordSpan& record) {
  return std::any_of(unkept.begin(), unkept.end(), [&record](const UnkeptBytes& note) {
    return note.offset >= record.offset && note.offset < record.offset + record.length;
  });
}

// Whatever else makes a record come back differently: named by its first differing byte, so
// that no difference goes unnamed.
void CompareRecords(std::span<const Byte> file, const FileLayout& read,
                    std::span<const Byte> written, std::vector<UnkeptBytes>& unkept) {
  const FileLayout again = LayOut(written);
  for (std::size_t r = 0; r < read.records.size(); ++r) {
    const RecordSpan& mine = read.records[r];
    if (NotedWithin(unkept, mine)) continue;
    const std::span<const Byte> before = file.subspan(mine.offset, mine.length);
    std::span<const Byte> after;
    if (r < again.records.size()) {
      after = written.subspan(again.records[r].offset, again.records[r].length);
    }
    if (std::equal(before.begin(), before.end(), after.begin(), after.end())) continue;
    const auto differ = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    const std::size_t at = static_cast<std::size_t>(differ.first - before.begin());
    if (differ.second == after.end()) {
      Note(unkept, mine.offset + at, "record bytes a save does not write");
    } else {
      Note(unkept, mine.offset + at,
           Describe("a save writes X'%02X' where the file holds X'%02X'", unsigned{*differ.second},
                    unsigned{before[at]}));
    }
  }
}

std::string NameOf(const char* name) { return name; }

}  // namespace

FidelityReport CheckFidelity(std::span<const Byte> file) {
  FidelityReport report;
  AlertList list;
  std::vector<UnkeptBytes> unkept;
  if (ReadBytes(file, list, &unkept) != 0) return report;
  report.readable = true;
  const FileLayout layout = LayOut(file);
  std::size_t r = 0;
  for (AlertEntry* entry = list.head(); entry != nullptr && r < layout.records.size();
       entry = entry->next, ++r) {
    CheckLengthWords(file, layout.records[r], *entry->body, unkept);
    CheckProductSet(file, layout.records[r], *entry->body, unkept);
  }
  const std::size_t fileEnd = layout.endMarker + 2;
  if (file.size() > fileEnd) {
    Note(unkept, fileEnd, Describe("%zu bytes after the end marker", file.size() - fileEnd));
  }
  const std::optional<std::vector<Byte>> written = WriteBytes(list, report.problem);
  if (!written) {
    if (report.problem.entry != nullptr) {
      report.problemName1 = NameOf(report.problem.entry->name1.data());
      report.problemName2 = NameOf(report.problem.entry->name2.data());
    }
    while (!list.empty()) ReleaseDefinition(UnlinkDefinition(list, list.head()));
    return report;
  }
  report.writable = true;
  CompareRecords(file, layout, *written, unkept);
  std::stable_sort(unkept.begin(), unkept.end(),
                   [](const UnkeptBytes& a, const UnkeptBytes& b) { return a.offset < b.offset; });
  report.unkept = std::move(unkept);
  while (!list.empty()) ReleaseDefinition(UnlinkDefinition(list, list.head()));
  return report;
}

}  // namespace quentaro::store
