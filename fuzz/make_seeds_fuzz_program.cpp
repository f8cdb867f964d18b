// make_seeds_fuzz_program DIR: writes key scripts for fuzz_program that reach every item of the
// alert editor menu, the report and both ways of leaving, on the sample file and on an empty one,
// so that the fuzzer starts inside every editor (random keys alone never get that deep).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_program_keys.h"

namespace {

namespace keys = quentaro::fuzz_keys;
using quentaro::toolkit::Key;

using Bytes = std::vector<std::uint8_t>;

// The editor menu's items (its messages 160 to 185 without the separators).
constexpr int kEditorMenuItems = 23;

void Add(Bytes& bytes, Key key, int times = 1) {
  for (int i = 0; i < times; ++i)
    bytes.push_back(keys::ByteOfKey(key));
}

void AddText(Bytes& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// Out of whatever screen the keys reached, back to the main menu, then saved or not.
void Leave(Bytes& bytes, bool save) {
  Add(bytes, Key::kEscape, 8);
  Add(bytes, Key::kEscape);  // the leave menu
  if (!save)
    Add(bytes, Key::kDown);
  Add(bytes, Key::kEnter);
}

// Inside an editor: a value typed into a field, a new entry, a deleted one, a page turned.
void Edit(Bytes& bytes) {
  Add(bytes, Key::kEnter);
  AddText(bytes, "1A2B");
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kInsert);
  AddText(bytes, "0101");
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kDown);
  Add(bytes, Key::kDelete);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kPageDown);
  Add(bytes, Key::kTab);
  AddText(bytes, "text");
  Add(bytes, Key::kF10);
  Add(bytes, Key::kEnter);
}

bool Write(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: make_seeds_fuzz_program DIR\n", stderr);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  bool written = true;
  for (const bool save : {false, true}) {
    for (int item = 0; item < kEditorMenuItems; ++item) {
      // The sample file: the alert list, its first definition, the editor menu's item.
      Bytes bytes = {0};
      Add(bytes, Key::kEnter);
      Add(bytes, Key::kEnter);
      Add(bytes, Key::kDown, item);
      Edit(bytes);
      Leave(bytes, save);
      written =
          Write(dir / ("seed-editor-" + std::to_string(item) + (save ? "-saved" : "")), bytes) &&
          written;
    }
    // The file without definitions: a new one, named, then its editor menu.
    Bytes empty = {1};
    Add(empty, Key::kEnter);
    Add(empty, Key::kInsert);
    AddText(empty, "NEW");
    Add(empty, Key::kTab);
    AddText(empty, "ONE");
    Add(empty, Key::kEnter);
    Edit(empty);
    Leave(empty, save);
    written =
        Write(dir / (std::string("seed-empty-file") + (save ? "-saved" : "")), empty) && written;
  }
  // The report, plain and with descriptions.
  for (const Key answer : {Key::kEnter, Key::kF10}) {
    Bytes report = {0};
    Add(report, Key::kDown, 2);
    Add(report, Key::kEnter);
    Add(report, answer);
    Leave(report, false);
    written =
        Write(dir / (std::string("seed-report") + (answer == Key::kF10 ? "-descriptions" : "")),
              report) &&
        written;
  }
  if (!written) {
    std::fprintf(stderr, "make_seeds_fuzz_program: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
