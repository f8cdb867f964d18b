#include "toolkit/backends/open_display.h"

#include <cstdio>
#include <cstdlib>

#include "common/whole_file.h"
#include "toolkit/backends/memory_display.h"
#include "toolkit/backends/terminal_display.h"

namespace quentaro::toolkit {
namespace {

constexpr std::size_t kMaxScriptBytes = 1 << 20;

const char* Environment(const char* name) {
  const char* value = std::getenv(name);
  return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

bool ReadScript(const char* path, std::string& text, std::string& problem) {
  switch (common::ReadWholeFile(path, kMaxScriptBytes, text)) {
    case common::WholeFileResult::kRead:
      return true;
    case common::WholeFileResult::kCannotOpen:
      problem = std::string(path) + ": the test script cannot be opened";
      return false;
    case common::WholeFileResult::kTooLarge:
      problem = std::string(path) + ": the test script is larger than 1 MiB";
      return false;
    case common::WholeFileResult::kReadError:
      break;
  }
  problem = std::string(path) + ": the test script cannot be read";
  return false;
}

// "25x80": rows, then columns.
bool ParseSize(const char* text, int& rows, int& cols) {
  int values[2] = {0, 0};
  int which = 0;
  int digits = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == 'x' && which == 0 && digits > 0) {
      which = 1;
      digits = 0;
    } else if (*p >= '0' && *p <= '9' && digits < 4) {
      values[which] = values[which] * 10 + (*p - '0');
      ++digits;
    } else {
      return false;
    }
  }
  if (which != 1 || digits == 0) return false;
  rows = values[0];
  cols = values[1];
  return true;
}

std::string SizeProblem(int rows, int cols) {
  return "the screen has " + std::to_string(cols) + " x " + std::to_string(rows) +
         " characters; the program needs at least " + std::to_string(kMinScreenCols) + " x " +
         std::to_string(kMinScreenRows);
}

std::unique_ptr<Display> OpenScriptedDisplay(const char* scriptPath, std::string& problem) {
  // The tests' screen is the text screen's 25 x 80 unless they ask for another size.
  int rows = 25;
  int cols = 80;
  if (const char* size = Environment("QUENTARO_TEST_SCREEN_SIZE"); size && !ParseSize(size, rows, cols)) {
    problem = std::string("QUENTARO_TEST_SCREEN_SIZE \"") + size + "\" is not ROWSxCOLS";
    return nullptr;
  }
  if (rows < kMinScreenRows || cols < kMinScreenCols) {
    problem = SizeProblem(rows, cols);
    return nullptr;
  }
  rows = std::min(rows, kMaxScreenRows);
  cols = std::min(cols, kMaxScreenCols);
  std::string script;
  if (!ReadScript(scriptPath, script, problem)) return nullptr;
  auto display = std::make_unique<MemoryDisplay>(rows, cols);
  if (!display->LoadScript(script, scriptPath, problem)) return nullptr;
  if (const char* dumpPath = Environment("QUENTARO_TEST_SCREEN_DUMP")) {
    std::FILE* dump = std::fopen(dumpPath, "w");
    if (dump == nullptr) {
      problem = std::string(dumpPath) + ": the screen dump cannot be written";
      return nullptr;
    }
    display->SetDumpFile(dump);
  }
  return display;
}

// Teaches the display the run-time file's raw sequences; their bindings take the numbers the
// display gives (moved out of the way first, so that renumbering never merges two).
bool TeachSequences(Display& display, RunSettings& settings, std::string& problem) {
  constexpr std::uint16_t kParked = 0x8000;
  const auto sequenceKey = [](std::size_t number) {
    return PhysicalKey{Key::kSequence, 0, static_cast<std::uint16_t>(number)};
  };
  std::vector<std::uint16_t> numbers;
  for (std::size_t i = 0; i < settings.sequences.size(); ++i) {
    const TaughtSequence& sequence = settings.sequences[i];
    const std::uint16_t number = display.DefineSequence(sequence.bytes.c_str());
    if (number == 0) {
      problem = sequence.where + ": the sequence \"" + SequenceText(sequence.bytes) +
                "\" cannot be told apart from the other keys of this terminal";
      return false;
    }
    numbers.push_back(number);
    settings.keys.ReplaceKey(sequenceKey(i + 1), sequenceKey(kParked + i));
  }
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    settings.keys.ReplaceKey(sequenceKey(kParked + i), sequenceKey(numbers[i]));
  }
  return true;
}

}  // namespace

std::unique_ptr<Display> OpenProgramDisplay(RunSettings& settings, std::string& problem) {
  std::unique_ptr<Display> display;
  if (const char* script = Environment("QUENTARO_TEST_SCREEN")) {
    display = OpenScriptedDisplay(script, problem);
  } else {
    TerminalOptions options;
    options.minRows = kMinScreenRows;
    options.minCols = kMinScreenCols;
    options.maxRows = kMaxScreenRows;
    options.maxCols = kMaxScreenCols;
    display = OpenTerminalDisplay(options, problem);
  }
  if (display && !TeachSequences(*display, settings, problem)) return nullptr;
  return display;
}

}  // namespace quentaro::toolkit
