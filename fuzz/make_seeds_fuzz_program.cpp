// make_seeds_fuzz_program DIR: writes key scripts for fuzz_program that reach every item of the
// alert editor menu, the report and both ways of leaving, on the sample file and on an empty one,
// so that the fuzzer starts inside every editor (random keys alone never get that deep); and on
// every item, walks through the entries behind a count window (paging, Ins and Del) and into the
// detail editors of a code point.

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

// Inside an editor of entries: through its count window into the entries, paged both ways, one
// added from the form and one from the count window, one deleted (Yes), each form kept.
void WalkEntries(Bytes& bytes) {
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kPageDown, 3);
  Add(bytes, Key::kPageUp);
  Add(bytes, Key::kInsert);
  Add(bytes, Key::kDown, 3);
  AddText(bytes, "01");
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEscape);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEscape);
  Add(bytes, Key::kInsert);
  AddText(bytes, "AB");
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEscape);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kPageDown);
  Add(bytes, Key::kDelete);
  Add(bytes, Key::kDown);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kPageUp);
  Add(bytes, Key::kDelete);
  Add(bytes, Key::kEnter);
}

// Inside a code point grid: code points whose third digit asks for a chain of two detailed data
// elements (paged between) and for a product index element.
void WalkCodePointDetails(Bytes& bytes) {
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEnter);
  AddText(bytes, "12C5");
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kDown, 3);
  AddText(bytes, "01");
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kDown);
  Add(bytes, Key::kEnter);
  AddText(bytes, "0A 1B");
  Add(bytes, Key::kF10);
  Add(bytes, Key::kPageDown);
  Add(bytes, Key::kPageUp);
  Add(bytes, Key::kPageDown);
  Add(bytes, Key::kEscape);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kDown, 4);
  Add(bytes, Key::kEnter);
  AddText(bytes, "20E1");
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kDown);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kDown);
  AddText(bytes, "3");
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEscape);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kUp, 4);
  Add(bytes, Key::kEnter);
  AddText(bytes, "12A0");
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEscape);
}

// A new definition typed from the alert list, with its generic alert data, a probable cause, a
// failure cause with a chain of two elements, an action with its product index element and
// undetermined causes; saved.
Bytes NewDefinitionWithCauses() {
  Bytes bytes = {0};
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kInsert);
  AddText(bytes, "NEW");
  Add(bytes, Key::kEnter);
  AddText(bytes, "DEF");
  Add(bytes, Key::kEnter);
  AddText(bytes, "typed in");
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEscape);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kDown);
  AddText(bytes, "5678");
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEscape);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kDown);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEnter);
  AddText(bytes, "0A01");
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEscape);
  Add(bytes, Key::kDown, 4);
  WalkCodePointDetails(bytes);
  Add(bytes, Key::kDown);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEnter);
  AddText(bytes, "30B1");
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEscape);
  Leave(bytes, true);
  return bytes;
}

// The sample's first definition: detailed data entries added from the form and from the count
// window and one deleted, a self-defining text set, cleared and set again, hierarchy names up to
// the fullest list and a resource; saved.
Bytes ListEditorsOnTheSample() {
  Bytes bytes = {0};
  auto dataId = [&](const char* id) {
    Add(bytes, Key::kDown, 3);
    AddText(bytes, id);
    Add(bytes, Key::kEnter);
    Add(bytes, Key::kEscape);
    Add(bytes, Key::kEnter);
  };
  auto nameAndType = [&](const char* name, const char* type) {
    AddText(bytes, name);
    Add(bytes, Key::kEnter);
    AddText(bytes, type);
    Add(bytes, Key::kEnter);
    Add(bytes, Key::kEscape);
    Add(bytes, Key::kEnter);
  };
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kDown, 8);
  Add(bytes, Key::kEnter);
  dataId("01");
  Add(bytes, Key::kInsert);
  dataId("02");
  Add(bytes, Key::kEscape);
  Add(bytes, Key::kInsert);
  dataId("03");
  for (const Key key : {Key::kEscape, Key::kEnter, Key::kPageDown, Key::kDelete, Key::kDown,
                        Key::kEnter, Key::kEscape, Key::kEscape, Key::kDown, Key::kEnter})
    Add(bytes, key);
  AddText(bytes, "FRA");
  for (const Key key : {Key::kEnter, Key::kEnter, Key::kDown, Key::kEnter, Key::kEnter})
    Add(bytes, key);
  AddText(bytes, "LINE DOWN");
  for (const Key key : {Key::kF10, Key::kEscape, Key::kEnter, Key::kDelete, Key::kDown, Key::kEnter,
                        Key::kEnter, Key::kDown, Key::kDown, Key::kEnter})
    Add(bytes, key);
  AddText(bytes, "GONE");
  for (const Key key :
       {Key::kF10, Key::kEscape, Key::kEnter, Key::kEnter, Key::kDown, Key::kDown, Key::kEnter})
    Add(bytes, key);
  Add(bytes, Key::kBackspace, 4);
  for (const Key key :
       {Key::kF10, Key::kEscape, Key::kEnter, Key::kUp, Key::kUp, Key::kEnter, Key::kEnter})
    Add(bytes, key);
  nameAndType("N1", "01");
  for (const char* name : {"N2", "N3", "N4"}) {
    Add(bytes, Key::kInsert);
    nameAndType(name, "02");
  }
  Add(bytes, Key::kInsert);
  Add(bytes, Key::kEscape);
  Add(bytes, Key::kDown);
  Add(bytes, Key::kEnter);
  nameAndType("R1", "05");
  for (const Key key : {Key::kEscape, Key::kUp, Key::kInsert, Key::kEscape, Key::kEscape})
    Add(bytes, key);
  Leave(bytes, true);
  return bytes;
}

// The sample's first definition, the editor menu's item, a walk inside it, then out.
Bytes OnEditorItem(int item, void (*walk)(Bytes&), bool save) {
  Bytes bytes = {0};
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kEnter);
  Add(bytes, Key::kDown, item);
  walk(bytes);
  Leave(bytes, save);
  return bytes;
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
  // Deeper walks on every item: the entries behind the count windows, and the code point details
  // behind the cause grids.
  for (int item = 0; item < kEditorMenuItems; ++item) {
    const std::string number = std::to_string(item);
    written =
        Write(dir / ("seed-entries-" + number), OnEditorItem(item, WalkEntries, false)) && written;
    written = Write(dir / ("seed-details-" + number),
                    OnEditorItem(item, WalkCodePointDetails, item % 2 == 0)) &&
              written;
  }
  written = Write(dir / "seed-new-definition-causes", NewDefinitionWithCauses()) && written;
  written = Write(dir / "seed-list-editors", ListEditorsOnTheSample()) && written;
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
