// make_seeds_fuzz_program DIR: writes key scripts for fuzz_program that reach every item of the
// alert editor menu, the report and both ways of leaving, on the sample file and on an empty one,
// so that the fuzzer starts inside every editor (random keys alone never get that deep); and on
// every item, walks through the entries behind a count window (paging, Ins and Del) and into the
// detail editors of a code point.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "fuzz_program_keys.h"

namespace {

namespace keys = quentaro::fuzz_keys;
using quentaro::toolkit::Key;

using Bytes = std::vector<std::uint8_t>;

// The editor menu's items (its messages 160 to 185 without the separators).
constexpr int kEditorMenuItems = 23;

// One step of a key script: a key pressed one or more times, or a text typed.
struct Step {
  // Implicit, so that a script lists its keys and texts as they come.
  Step(Key pressed, int count = 1) : key(pressed), times(count) {}
  Step(const char* typed) : text(typed) {}
  Key key = Key::kEnter;
  int times = 0;
  const char* text = nullptr;
};

void Add(Bytes& bytes, std::initializer_list<Step> steps) {
  for (const Step& step : steps) {
    for (int i = 0; i < step.times; ++i)
      bytes.push_back(keys::ByteOfKey(step.key));
    if (step.text != nullptr)
      bytes.insert(bytes.end(), step.text, step.text + std::strlen(step.text));
  }
}

// Out of whatever screen the keys reached, back to the main menu (its Escape opens the leave
// menu), then saved or not.
void Leave(Bytes& bytes, bool save) {
  Add(bytes, {{Key::kEscape, 9}});
  if (!save)
    Add(bytes, {Key::kDown});
  Add(bytes, {Key::kEnter});
}

// Inside an editor: a value typed into a field, a new entry, a deleted one, a page turned.
void Edit(Bytes& bytes) {
  Add(bytes,
      {Key::kEnter, "1A2B", Key::kEnter, Key::kInsert, "0101", Key::kEnter, Key::kDown,
       Key::kDelete, Key::kEnter, Key::kPageDown, Key::kTab, "text", Key::kF10, Key::kEnter});
}

// Inside an editor of entries: through its count window into the entries, paged both ways, one
// added from the form and one from the count window, one deleted (Yes), each form kept.
void WalkEntries(Bytes& bytes) {
  Add(bytes,
      {Key::kEnter, {Key::kPageDown, 3}, Key::kPageUp, Key::kInsert, {Key::kDown, 3}, "01",
       Key::kEnter, Key::kEscape,        Key::kEnter,  Key::kEscape, Key::kInsert,    "AB",
       Key::kEnter, Key::kEscape,        Key::kEnter,  Key::kEnter,  Key::kPageDown,  Key::kDelete,
       Key::kDown,  Key::kEnter,         Key::kPageUp, Key::kDelete, Key::kEnter});
}

// Inside a code point grid: code points whose third digit asks for a chain of two detailed data
// elements (paged between), for a product index element, and for one element.
void WalkCodePointDetails(Bytes& bytes) {
  Add(bytes, {Key::kEnter,
              Key::kEnter,
              "12C5",
              Key::kEnter,
              {Key::kDown, 3},
              "01",
              Key::kEnter,
              Key::kDown,
              Key::kEnter,
              "0A 1B",
              Key::kF10,
              Key::kPageDown,
              Key::kPageUp,
              Key::kPageDown,
              Key::kEscape,
              Key::kEnter});
  Add(bytes, {{Key::kDown, 4},
              Key::kEnter,
              "20E1",
              Key::kEnter,
              Key::kEnter,
              Key::kDown,
              Key::kEnter,
              Key::kDown,
              "3",
              Key::kEnter,
              Key::kEscape,
              Key::kEnter});
  Add(bytes, {{Key::kUp, 4}, Key::kEnter, "12A0", Key::kEnter, Key::kEnter, Key::kEscape});
}

// A new definition typed from the alert list, with its generic alert data, a probable cause, a
// failure cause with a chain of two elements, an action with its product index element and
// undetermined causes; saved.
Bytes NewDefinitionWithCauses() {
  Bytes bytes = {0};
  Add(bytes, {Key::kEnter, Key::kInsert, "NEW", Key::kEnter, "DEF", Key::kEnter, "typed in",
              Key::kEnter, Key::kEscape, Key::kEnter});
  Add(bytes, {Key::kEnter, Key::kDown, "5678", Key::kEnter, Key::kEscape, Key::kEnter});
  Add(bytes,
      {Key::kDown, Key::kEnter, Key::kEnter, "0A01", Key::kEnter, Key::kEscape, {Key::kDown, 4}});
  WalkCodePointDetails(bytes);
  Add(bytes, {Key::kDown, Key::kEnter, Key::kEnter, "30B1", Key::kEnter, Key::kEscape});
  Leave(bytes, true);
  return bytes;
}

// The sample's first definition: detailed data entries added from the form and from the count
// window and one deleted, a self-defining text set, cleared and set again, hierarchy names up to
// the fullest list and a resource; saved.
Bytes ListEditorsOnTheSample() {
  Bytes bytes = {0};
  const auto dataId = [&](const char* id) {
    Add(bytes, {{Key::kDown, 3}, id, Key::kEnter, Key::kEscape, Key::kEnter});
  };
  const auto nameAndType = [&](const char* name, const char* type) {
    Add(bytes, {name, Key::kEnter, type, Key::kEnter, Key::kEscape, Key::kEnter});
  };
  Add(bytes, {Key::kEnter, Key::kEnter, {Key::kDown, 8}, Key::kEnter});
  dataId("01");
  Add(bytes, {Key::kInsert});
  dataId("02");
  Add(bytes, {Key::kEscape, Key::kInsert});
  dataId("03");
  Add(bytes, {Key::kEscape, Key::kEnter, Key::kPageDown, Key::kDelete, Key::kDown, Key::kEnter,
              Key::kEscape, Key::kEscape});
  Add(bytes, {Key::kDown, Key::kEnter, "FRA", Key::kEnter, Key::kEnter, Key::kDown, Key::kEnter,
              Key::kEnter, "LINE DOWN", Key::kF10, Key::kEscape, Key::kEnter});
  Add(bytes, {Key::kDelete, Key::kDown, Key::kEnter, Key::kEnter, Key::kDown, Key::kDown,
              Key::kEnter, "GONE", Key::kF10, Key::kEscape, Key::kEnter});
  Add(bytes, {Key::kEnter,
              Key::kDown,
              Key::kDown,
              Key::kEnter,
              {Key::kBackspace, 4},
              Key::kF10,
              Key::kEscape,
              Key::kEnter});
  Add(bytes, {Key::kUp, Key::kUp, Key::kEnter, Key::kEnter});
  nameAndType("N1", "01");
  for (const char* name : {"N2", "N3", "N4"}) {
    Add(bytes, {Key::kInsert});
    nameAndType(name, "02");
  }
  Add(bytes, {Key::kInsert, Key::kEscape, Key::kDown, Key::kEnter});
  nameAndType("R1", "05");
  Add(bytes, {Key::kEscape, Key::kUp, Key::kInsert, Key::kEscape, Key::kEscape});
  Leave(bytes, true);
  return bytes;
}

// The sample's first definition, the editor menu's item, a walk inside it, then out.
Bytes OnEditorItem(int item, void (*walk)(Bytes&), bool save) {
  Bytes bytes = {0};
  Add(bytes, {Key::kEnter, Key::kEnter, {Key::kDown, item}});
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
    const std::string saved = save ? "-saved" : "";
    // The sample file: the alert list, its first definition, the editor menu's item.
    for (int item = 0; item < kEditorMenuItems; ++item) {
      written = Write(dir / ("seed-editor-" + std::to_string(item) + saved),
                      OnEditorItem(item, Edit, save)) &&
                written;
    }
    // The file without definitions: a new one, named, then its editor menu.
    Bytes empty = {1};
    Add(empty, {Key::kEnter, Key::kInsert, "NEW", Key::kTab, "ONE", Key::kEnter});
    Edit(empty);
    Leave(empty, save);
    written = Write(dir / ("seed-empty-file" + saved), empty) && written;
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
    Add(report, {{Key::kDown, 2}, Key::kEnter, answer});
    Leave(report, false);
    written =
        Write(dir / (answer == Key::kF10 ? "seed-report-descriptions" : "seed-report"), report) &&
        written;
  }
  if (!written) {
    std::fprintf(stderr, "make_seeds_fuzz_program: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
