// make_seeds_fuzz_message_file DIR: writes valid message files as the fuzzer's first corpus,
// and copies the message files of the build beside them.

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
  for (const auto& [name, bytes] : seeds) written = WriteSeed(dir / name, bytes) && written;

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
