// bench_alert_list: the alert list over 50,000 definitions.
//
// Runs the real alert list on a memory screen with the program's message files and scripted
// keys, and times the gaps between the list's key reads: a cursor step (Down: the bar moves one
// line) and an action (Del answered No: the item list is freed, rebuilt from every definition
// and its first page drawn). The allocated heap is read at each rebuilt list, so that growth
// from one rebuild to the next shows. It prints figures and asserts nothing.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/common_services.h"
#include "frame/program.h"
#include "messages/message_files.h"
#include "sample_builder.h"
#include "screens/alert_list.h"
#include "toolkit/testing/memory_display.h"
#include "toolkit/core/toolkit.h"

namespace {

using namespace quentaro;
using Clock = std::chrono::steady_clock;

constexpr int kDefinitions = 50'000;
constexpr int kSteps = 200;
constexpr int kActions = 20;

// The memory screen, with the time and the heap in use at every key read.
class TimedScreen final : public toolkit::Display {
 public:
  int rows() const override { return screen_.rows(); }
  int cols() const override { return screen_.cols(); }
  toolkit::Cell cell(int row, int col) const override { return screen_.cell(row, col); }
  void SetCell(int row, int col, toolkit::Cell cell) override { screen_.SetCell(row, col, cell); }
  void SetCursor(int row, int col, bool visible) override { screen_.SetCursor(row, col, visible); }
  void Refresh() override { screen_.Refresh(); }
  void Beep() override { screen_.Beep(); }
  std::uint16_t DefineSequence(const char* bytes) override { return screen_.DefineSequence(bytes); }
  toolkit::InputEvent ReadInput(int timeoutMs) override {
    reads.push_back(Clock::now());
    heap.push_back(mallinfo2().uordblks);
    return screen_.ReadInput(timeoutMs);
  }

  toolkit::MemoryDisplay& screen() { return screen_; }
  std::vector<Clock::time_point> reads;
  std::vector<std::size_t> heap;

 private:
  toolkit::MemoryDisplay screen_;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
  double median;
  double worst;
};

Figures Of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.back()};
}

void BuildList(store::AlertList& list) {
  for (int i = 0; i < kDefinitions; ++i) {
    char name2[33];
    std::snprintf(name2, sizeof name2, "EVENT%06d", i);
    store::AlertBody& body =
        *samples::AddDefinition(list, "NETWORK", name2, "A definition of the benchmark's list")
             .body;
    samples::SetGenericAlert(body, 0x01, {0x31, 0x00});
    samples::SetProbableCauses(body, {{0x22, 0x00}});
  }
}

}  // namespace

int main(int /*argc*/, char** argv) {
  messages::ConfigureMessageFiles(messages::kWholeFileMode, nullptr, 2048);
  messages::SetLoadDirectory(std::filesystem::canonical("/proc/self/exe").string().c_str());
  (void)argv;
  std::string error;
  if (messages::OpenMessageFile(messages::kProgramSlot, "dorakmsg.msg", &error) < 0) {
    std::fprintf(stderr, "bench_alert_list: %s\n", error.c_str());
    return 1;
  }
  messages::SetMessageSlot(messages::kProgramSlot);

  frame::Session session;
  const Clock::time_point building = Clock::now();
  BuildList(session.alerts);
  const double buildMs = Ms(Clock::now() - building);

  TimedScreen display;
  for (int i = 0; i < kSteps; ++i)
    display.screen().PushKey(toolkit::Key::kDown);
  for (int i = 0; i < kActions; ++i) {
    display.screen().PushKey(toolkit::Key::kDelete);  // the question, No current
    display.screen().PushKey(toolkit::Key::kEnter);   // No: the list is built and drawn again
  }
  display.screen().PushKey(toolkit::Key::kEscape);

  toolkit::ToolkitEnvironment environment;
  environment.display = &display;
  environment.runFile = "";
  environment.helpFile = "";
  environment.errorFile = "";
  environment.clock = [] { return std::time_t{0}; };
  toolkit::ToolkitInit(28, 31, 32, 0, nullptr, std::move(environment));
  frame::StartCommonScreen();
  const Clock::time_point started = Clock::now();
  screens::RunAlertList(session);
  const Clock::time_point ended = Clock::now();
  frame::CloseCommonWindows();
  toolkit::ToolkitEnd();

  // Read 0 is the first list; reads 1 to kSteps follow the cursor steps; then each action
  // reads a key in the question and one in the list built again.
  const std::vector<Clock::time_point>& reads = display.reads;
  std::vector<double> steps;
  for (int i = 1; i <= kSteps; ++i)
    steps.push_back(
        Ms(reads[static_cast<std::size_t>(i)] - reads[static_cast<std::size_t>(i - 1)]));
  std::vector<double> rebuilds;
  std::vector<std::size_t> heapAfterRebuild;
  for (int a = 0; a < kActions; ++a) {
    const std::size_t question = static_cast<std::size_t>(kSteps + 1 + 2 * a);
    rebuilds.push_back(Ms(reads[question + 1] - reads[question]));
    heapAfterRebuild.push_back(display.heap[question + 1]);
  }
  const Figures step = Of(steps);
  const Figures rebuild = Of(rebuilds);
  const double firstList = Ms(reads[0] - started);
  const long long growth =
      static_cast<long long>(heapAfterRebuild.back()) - static_cast<long long>(heapAfterRebuild[1]);

  std::printf("alert list over %d definitions (memory screen, 80 x 25)\n", kDefinitions);
  std::printf("  building the definitions in memory    %8.2f ms\n", buildMs);
  std::printf("  first list (item list and first page) %8.2f ms\n", firstList);
  std::printf("  action: item list rebuilt and drawn   %8.2f ms median, %8.2f ms worst of %d\n",
              rebuild.median, rebuild.worst, kActions);
  std::printf("  cursor step (Down)                    %8.3f ms median, %8.3f ms worst of %d\n",
              step.median, step.worst, kSteps);
  std::printf("  heap in use with the list up          %8.2f MB\n",
              static_cast<double>(heapAfterRebuild.back()) / 1e6);
  std::printf("  heap growth, rebuild 2 to %d          %8lld bytes\n", kActions, growth);
  std::printf("  whole run                              %8.2f ms\n", Ms(ended - started));
  return 0;
}
