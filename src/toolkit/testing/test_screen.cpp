#include "toolkit/testing/test_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/whole_file.h"
#include "toolkit/platform/backends/open_display.h"
#include "toolkit/testing/memory_display.h"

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
  if (which != 1 || digits == 0)
    return false;
  rows = values[0];
  cols = values[1];
  return true;
}

std::string SizeProblem(int rows, int cols) {
  return "the screen has " + std::to_string(cols) + " x " + std::to_string(rows) +
         " characters; the program needs at least " + std::to_string(kMinScreenCols) + " x " +
         std::to_string(kMinScreenRows);
}

}  // namespace

std::unique_ptr<Display> OpenTestScreen(std::string& problem) {
  const char* scriptPath = Environment("QUENTARO_TEST_SCREEN");
  if (scriptPath == nullptr)
    return nullptr;
  // The tests' screen is the text screen's 25 x 80 unless they ask for another size.
  int rows = 25;
  int cols = 80;
  if (const char* size = Environment("QUENTARO_TEST_SCREEN_SIZE");
      size && !ParseSize(size, rows, cols)) {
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
  if (!ReadScript(scriptPath, script, problem))
    return nullptr;
  auto display = std::make_unique<MemoryDisplay>(rows, cols);
  if (!display->LoadScript(script, scriptPath, problem))
    return nullptr;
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

void UseTestScreenWhenAsked() { SetProgramDisplayOpener(&OpenTestScreen); }

}  // namespace quentaro::toolkit
