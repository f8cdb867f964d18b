// make_seeds_fuzz_message_file DIR: writes valid message files as the fuzzer's first corpus,
// and copies the message files of the build beside them.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "messages/message_image.h"

namespace {

namespace msg = quentaro::messages;

bool WriteSeed(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::vector<unsigned char> WithLongHeader(std::size_t headerLength) {
  std::vector<unsigned char> bytes = msg::EncodeMessageImage({{0, "zero"}, {1, "one"}});
  const std::size_t written = sizeof msg::kWrittenHeader - 1;
  bytes.insert(bytes.begin(), headerLength - written, 'h');
  return bytes;
}

// A file built byte by byte: header text, the header end, the six reserved bytes, the index
// entries (offsets relative to the index start) and whatever follows them.
std::vector<unsigned char> RawFile(const std::string& header,
                                   const std::vector<std::uint32_t>& entries,
                                   const std::string& after) {
  std::vector<unsigned char> bytes(header.begin(), header.end());
  bytes.push_back(msg::kHeaderEnd);
  bytes.insert(bytes.end(), msg::kReservedBytes, 0);
  for (const std::uint32_t entry : entries) {
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<unsigned char>(entry >> shift));
  }
  bytes.insert(bytes.end(), after.begin(), after.end());
  return bytes;
}

// Entries that each name the text right after the index, of a file of exactly size bytes.
std::vector<unsigned char> FileOfSize(std::size_t size) {
  std::vector<unsigned char> bytes = RawFile("h", {4, 4}, "t");
  bytes.resize(size, 'x');
  bytes.back() = 0;
  return bytes;
}

// The most index entries a file holds, all naming one text: larger than one memory block.
std::vector<unsigned char> MostEntries() {
  const std::uint32_t count = msg::kMaxMessageNumber + 1;
  std::vector<std::uint32_t> entries(count, count * 4);
  return RawFile("", entries, std::string("shared\0", 7));
}

// Seeds for each construct of the format and for each limit of the reader, so that the fuzzer
// starts from every branch instead of finding the rare ones by chance.
std::map<std::string, std::vector<unsigned char>> ConstructSeeds() {
  const std::string text = std::string("one\0two\0", 8);
  return {
      {"seed-no-header-end.msg", {'n', 'o', ' ', 'e', 'n', 'd'}},
      {"seed-header-end-only.msg", {msg::kHeaderEnd}},
      {"seed-reserved-cut.msg", {'h', msg::kHeaderEnd, 0, 0, 0}},
      {"seed-no-index.msg", RawFile("h", {}, "")},
      {"seed-header-409.msg", RawFile(std::string(409, 'h'), {4}, std::string("a\0", 2))},
      {"seed-header-410.msg", RawFile(std::string(410, 'h'), {4}, std::string("a\0", 2))},
      {"seed-header-end-in-reserved.msg", RawFile("h", {8, 12}, text)},
      {"seed-offset-into-index.msg", RawFile("h", {12, 0, 4}, text)},
      {"seed-offset-past-end.msg", RawFile("h", {8, 0xFFFFFFFF, 0x7FFFFFFF}, text)},
      {"seed-offset-at-end.msg", RawFile("h", {8, 16}, text)},
      {"seed-unsorted.msg", RawFile("h", {16, 12, 8}, text + std::string("three\0", 6))},
      {"seed-shared-text.msg", RawFile("h", {12, 12, 12}, text)},
      {"seed-text-without-zero.msg", RawFile("h", {8, 12}, "one\0two")},
      {"seed-empty-texts.msg", RawFile("h", {8, 9, 10}, std::string(3, '\0'))},
      {"seed-second-header-end.msg", RawFile("h\x1Ah", {8}, "\x1A\x1A text")},
      {"seed-high-bytes.msg", RawFile("\xFE\x81", {4}, std::string("\x81\x40\xE0\xFF\0", 5))},
      {"seed-size-65535.msg", FileOfSize(msg::kMaxWholeFileSize)},
      {"seed-size-65536.msg", FileOfSize(msg::kMaxWholeFileSize + 1)},
      {"seed-most-entries.msg", MostEntries()},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: make_seeds_fuzz_message_file DIR\n", stderr);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);

  const std::map<std::string, std::vector<unsigned char>> seeds = {
      {"seed-empty-index.msg", msg::EncodeMessageImage({})},
      {"seed-one.msg", msg::EncodeMessageImage({{0, "only"}})},
      {"seed-gaps.msg",
       msg::EncodeMessageImage({{0, ".bak"}, {5, "untitled.adf"}, {18, ".adf"}, {40, ""}})},
      {"seed-control-bytes.msg",
       msg::EncodeMessageImage({{1, "line\r\nnext\t\xB3\xC4\xDA"}, {2, "\x1A inside a text"}})},
      {"seed-long-text.msg", msg::EncodeMessageImage({{0, std::string(3000, 'L')}, {1, "after"}})},
      {"seed-long-header.msg", WithLongHeader(409)},
  };
  bool written = true;
  for (const auto& [name, bytes] : seeds)
    written = WriteSeed(dir / name, bytes) && written;
  for (const auto& [name, bytes] : ConstructSeeds())
    written = WriteSeed(dir / name, bytes) && written;

  // Message sources, which the fuzzer also compiles: the project's own and one line of each form.
  for (const char* source : {"data/messages/dorakmsg.msgsrc", "data/messages/sysmsg.msgsrc",
                             "data/toolkit/errors.msgsrc"}) {
    const std::filesystem::path from = std::filesystem::path(QUENTARO_SOURCE_DIR) / source;
    std::filesystem::copy_file(from, dir / ("seed-source-" + from.filename().string()),
                               std::filesystem::copy_options::overwrite_existing, error);
  }
  const std::string forms =
      "# a comment\r\n\n0 \"plain\"\n0x1F Named \"hex number\"\n2 Escapes \"\\\\ \\\" \\n \\r \\t "
      "\\xB3\"\n"
      "3 Continued \"first\"\n   \" and more\"\n32767 Last \"\"\n";
  written = WriteSeed(dir / "seed-source-forms.msgsrc",
                      std::vector<unsigned char>(forms.begin(), forms.end())) &&
            written;
  const std::string faults =
      "4 \"no end\n5 lower \"name\"\n6 \"bad \\q escape\"\n0x8000 \"too high\"\n4 \"twice\"\n"
      "  \"continues nothing\"\n7 \"\\x00\"\nX \"no number\"\n";
  written = WriteSeed(dir / "seed-source-faults.msgsrc",
                      std::vector<unsigned char>(faults.begin(), faults.end())) &&
            written;
  for (const char* built : {"dorakmsg.msg", "SYS$MSG.MSG"}) {
    const std::filesystem::path from = std::filesystem::path(QUENTARO_DATA_DIR) / built;
    std::filesystem::copy_file(from, dir / (std::string("seed-built-") + built),
                               std::filesystem::copy_options::overwrite_existing, error);
  }
  if (!written) {
    std::fprintf(stderr, "make_seeds_fuzz_message_file: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
