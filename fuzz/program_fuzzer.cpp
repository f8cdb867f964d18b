// fuzz_program: random key sequences fed to the whole program on the memory screen, from the main
// menu through every editor, on a small definition file or on one without definitions. The first
// byte chooses the file, each further byte is a key (keys.h of this folder), at most kMaxKeys of
// them; then the quit key and Yes end the run. After every run:
//   - the program ended (through its own end or the toolkit's);
//   - a save left the file as it was at start-up under the backup name, and a file that reads
//     back and that --check --strict accepts;
//   - a run that did not save left every file byte for byte as it was (a report may stay).
// Sanitizer reports and leaks end the fuzzer by themselves.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "batch/batch_commands.h"
#include "fuzz_program_keys.h"
#include "frame/program.h"
#include "screens/alert_list.h"
#include "screens/report_command.h"
#include "store/alert_file.h"
#include "toolkit/core/item_lists.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/testing/memory_display.h"

namespace {

namespace fs = std::filesystem;
using namespace quentaro;

constexpr std::size_t kMaxKeys = 3000;

struct Ended {
  int code;
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_program: %s\n", what.c_str());
  __builtin_trap();
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

using Files = std::map<std::string, std::string>;

Files FilesIn(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? ReadBytes(entry.path()) : "(no file)";
  }
  return files;
}

// The names of the files that one of the two has and the other has not, or has otherwise.
std::string FilesDiffering(const Files& a, const Files& b) {
  std::string names;
  auto note = [&](const std::string& name) { names += (names.empty() ? "" : ", ") + name; };
  for (const auto& [name, bytes] : a) {
    const auto other = b.find(name);
    if (other == b.end() || other->second != bytes)
      note(name);
  }
  for (const auto& [name, bytes] : b) {
    if (a.count(name) == 0)
      note(name);
  }
  return names;
}

// The scratch folder of this process, made once and removed when the process ends; each run
// starts in it afresh.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "fuzz-program-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      Fail("no scratch folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& Scratch() {
  static const ScratchFolder folder;
  return folder.path();
}

std::string EmptyDefinitionFile() {
  return std::string("\x02\x01\x02\x01\x03\x06\x02\x08\x00\x04\x00\x04\x00\x01\x09\x01", 16) +
         std::string("\xFF\xFF", 2);
}

void CheckSavedFile(const fs::path& file) {
  std::FILE* out = std::fopen("/dev/null", "w");
  std::FILE* err = std::tmpfile();
  const int code = batch::RunCheckCommand(file.string(), out, err, true);
  std::string why;
  if (code != 0) {
    std::rewind(err);
    char line[512] = {};
    if (std::fgets(line, sizeof line, err) != nullptr)
      why = line;
  }
  std::fclose(out);
  std::fclose(err);
  if (code != 0)
    Fail("a saved file fails --check --strict: " + why);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const fs::path& scratch = Scratch();
  for (const auto& entry : fs::directory_iterator(scratch))
    fs::remove_all(entry.path());
  const std::string loaded = (data[0] & 1) == 0
                                 ? ReadBytes(fs::path(QUENTARO_DATA_DIR) / "samples" / "sample.adf")
                                 : EmptyDefinitionFile();
  if (loaded.size() < 18)
    Fail("the sample file is missing");
  WriteBytes(scratch / "alerts.adf", loaded);
  const Files before = FilesIn(scratch);

  toolkit::MemoryDisplay display;
  for (std::size_t i = 1; i < size && i <= kMaxKeys; ++i)
    fuzz_keys::PushKeyOfByte(display, data[i]);
  fuzz_keys::PushQuit(display);

  frame::ProgramEnvironment environment;
  environment.toolkit.display = &display;
  environment.toolkit.runFile = "";
  environment.toolkit.helpFile = "";
  environment.toolkit.errorFile = "";
  environment.toolkit.clock = [] { return std::time_t{0}; };
  environment.toolkit.exitProcess = [](int code) { throw Ended{code}; };
  frame::MainMenuCommands commands;
  commands.runAlertList = screens::RunAlertList;
  commands.writeReport = screens::WriteSessionReport;
  screens::withDescriptions = false;

  const fs::path previous = fs::current_path();
  fs::current_path(scratch);
  try {
    frame::RunProgram((std::string(QUENTARO_BIN_DIR) + "/quentaro").c_str(), std::string("alerts"),
                      commands, std::move(environment));
  } catch (const Ended&) {
    // The toolkit ended the run from inside a screen (the quit key), as it ends the process: the
    // screens' item lists are still on the toolkit's stack, released here as the process's end
    // would.
    toolkit::ToolkitEnd();
    toolkit::ReleaseAllItemLists();
  }
  fs::current_path(previous);

  Files after = FilesIn(scratch);
  after.erase("alerts.rpt");
  if (after.count("alerts.bak") != 0) {
    if (after.at("alerts.bak") != loaded)
      Fail("a save did not keep the loaded file as the backup");
    if (after.count("alerts.adf") == 0)
      Fail("a save left no file");
    CheckSavedFile(scratch / "alerts.adf");
  } else if (after != before) {
    Fail("a run that did not save changed the files: " + FilesDiffering(before, after));
  }
  return 0;
}
