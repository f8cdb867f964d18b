// bench_terminal_bytes: how many bytes the terminal backend writes for the changes of one key.
//
// Drives the real terminal backend on a pseudo-terminal (TERM=xterm-256color, 80 x 25, UTF-8) and
// counts what reaches the terminal for: the first paint of a full screen (for scale), one step of
// the bar in a 10-row list of 78-column items (two rows change), and one character typed into a
// form field (one cell and the cursor). Each is measured twice: with those cell changes made
// directly (the backend alone), and with the toolkit's own list (RunList) and form (RunForm)
// running on the terminal and fed keys (the whole way from a key to the terminal). It prints
// figures and asserts nothing.

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <deque>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/platform/backends/terminal_display.h"
#include "toolkit/forms/forms.h"
#include "toolkit/core/toolkit.h"

namespace {

using namespace quentaro::toolkit;

constexpr char kMarker[] = "\x01<end of refresh>\x01";
constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr std::uint8_t kNormal = 0x1F;  // the default scheme's normal text
constexpr std::uint8_t kFrame = 0x1E;
constexpr std::uint8_t kHighlight = 0x30;  // the list bar, the current field

class PseudoTerminal {
 public:
  bool Open() {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kCols;
    return openpty(&master_, &slave_, nullptr, nullptr, &size) == 0;
  }
  ~PseudoTerminal() {
    if (master_ >= 0)
      close(master_);
    if (slave_ >= 0)
      close(slave_);
  }
  int slave() const { return slave_; }

  // The bytes written since the last call: a marker written behind them tells where they end.
  std::size_t CountOutput() {
    if (write(slave_, kMarker, sizeof kMarker - 1) < 0)
      return 0;
    std::string bytes;
    while (bytes.find(kMarker) == std::string::npos) {
      pollfd poller{master_, POLLIN, 0};
      if (poll(&poller, 1, 10000) <= 0)
        break;
      char buffer[8192];
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0)
        break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes.find(kMarker) == std::string::npos ? bytes.size() : bytes.find(kMarker);
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

void Write(Display& display, int row, int col, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    display.SetCell(row, col + static_cast<int>(i), Cell{static_cast<std::uint8_t>(text[i]), attr});
  }
}

void Paint(Display& display, int row, int col, int width, std::uint8_t attr) {
  for (int c = col; c < col + width; ++c) {
    Cell cell = display.cell(row, c);
    cell.attr = attr;
    display.SetCell(row, c, cell);
  }
}

std::string ItemText(int n) {
  std::string text = "Alert definition " + std::to_string(n) + "  ALERT" + std::to_string(100 + n) +
                     "  a description that fills the row of the list";
  text.resize(78, ' ');
  return text;
}

// A title line, a framed list of 10 items of 78 columns with the bar on the first, a key line.
void DrawListScreen(Display& display) {
  Write(display, 0, 0, std::string(kCols, ' '), 0x70);
  Write(display, 0, 1, "QUENTARO  Alert definitions", 0x70);
  const int top = 5;
  Write(display, top, 0, "\xC9" + std::string(78, '\xCD') + "\xBB", kFrame);
  for (int i = 0; i < 10; ++i) {
    Write(display, top + 1 + i, 0, "\xBA", kFrame);
    Write(display, top + 1 + i, 1, ItemText(i + 1), i == 0 ? kHighlight : kNormal);
    Write(display, top + 1 + i, 79, "\xBA", kFrame);
  }
  Write(display, top + 11, 0, "\xC8" + std::string(78, '\xCD') + "\xBC", kFrame);
  Write(display, 24, 0, "F1 Help  Enter Choose  Esc Back" + std::string(49, ' '), 0x70);
  display.SetCursor(0, 0, false);
}

struct Figures {
  std::size_t min = 0;
  std::size_t max = 0;
  double average = 0;
};

Figures Summarise(const std::vector<std::size_t>& counts) {
  Figures figures;
  if (counts.empty())
    return figures;
  figures.min = *std::min_element(counts.begin(), counts.end());
  figures.max = *std::max_element(counts.begin(), counts.end());
  std::size_t total = 0;
  for (const std::size_t count : counts)
    total += count;
  figures.average = static_cast<double>(total) / static_cast<double>(counts.size());
  return figures;
}

void Print(const char* what, const Figures& figures, std::size_t steps, const char* unit) {
  std::printf("  %-40s %7.1f bytes (min %zu, max %zu) over %zu %s\n", what, figures.average,
              figures.min, figures.max, steps, unit);
}

// The terminal, seen by the toolkit: every call goes to the real terminal backend, but each time
// the toolkit waits for a key it first counts what the previous key's work wrote to the terminal
// and then gets the next key of the script.
class CountingDisplay final : public Display {
 public:
  CountingDisplay(Display& terminal, PseudoTerminal& pty) : terminal_(terminal), pty_(pty) {}

  int rows() const override { return terminal_.rows(); }
  int cols() const override { return terminal_.cols(); }
  Cell cell(int row, int col) const override { return terminal_.cell(row, col); }
  void SetCell(int row, int col, Cell cell) override { terminal_.SetCell(row, col, cell); }
  void SetCursor(int row, int col, bool visible) override {
    terminal_.SetCursor(row, col, visible);
  }
  void Refresh() override { terminal_.Refresh(); }
  void Beep() override { terminal_.Beep(); }
  std::uint16_t DefineSequence(const char* bytes) override {
    return terminal_.DefineSequence(bytes);
  }
  InputEvent ReadInput(int /*timeoutMs*/) override {
    counts_.push_back(pty_.CountOutput());
    if (script_.empty())
      return InputEvent{};
    const InputEvent event = script_.front();
    script_.pop_front();
    return event;
  }

  void PushKey(Key key) {
    InputEvent event;
    event.kind = InputEvent::Kind::kKey;
    event.key = PhysicalKey{key, 0, 0};
    script_.push_back(event);
  }
  void PushText(const std::string& text) {
    for (const char ch : text) {
      InputEvent event;
      event.kind = InputEvent::Kind::kCharacter;
      event.character = static_cast<std::uint8_t>(ch);
      script_.push_back(event);
    }
  }
  // The counts taken since the last call: element 0 is the screen's first paint, element k the
  // work of the k-th key.
  std::vector<std::size_t> TakeCounts() { return std::exchange(counts_, {}); }

 private:
  Display& terminal_;
  PseudoTerminal& pty_;
  std::deque<InputEvent> script_;
  std::vector<std::size_t> counts_;
};

const char* NoText(int /*number*/) { return ""; }
std::time_t FixedClock() { return 0; }

// The bar of RunList walks down a 10-row list of 78-column items; returns the bytes of each step.
std::vector<std::size_t> MeasureRunList(CountingDisplay& display) {
  PushItemList();
  BeginItemList();
  for (int n = 1; n <= 10; ++n)
    AppendItem(ItemText(n).c_str(), nullptr);
  for (int step = 0; step < 9; ++step)
    display.PushKey(Key::kDown);
  display.PushKey(Key::kEscape);
  Item* cur = nullptr;
  RunList({.row = 0, .col = 0, .rows = 10, .width = 78, .flags = 0x0011, .cur = &cur});
  FreeItemList();
  PopItemList();
  std::vector<std::size_t> counts = display.TakeCounts();
  counts.erase(counts.begin());  // the list's first paint
  return counts;
}

// Characters typed into a 30-column text field of a form; returns the bytes of each character.
std::vector<std::size_t> MeasureRunForm(CountingDisplay& display, const std::string& text) {
  std::array<char, 31> buffer{};
  PushItemList();
  BeginItemList();
  AppendTextField({.row = 0,
                   .col = 1,
                   .width = 30,
                   .flags = 0x84,
                   .buffer = buffer.data(),
                   .allowed = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-"});
  display.PushText(text);
  display.PushKey(Key::kEnter);
  display.PushKey(Key::kEscape);
  RunForm(
      {.place = {
           .top = 8, .left = 20, .height = 5, .width = 40, .virtualRows = 3, .virtualCols = 38}});
  FreeFormFields();
  PopItemList();
  std::vector<std::size_t> counts = display.TakeCounts();
  counts.erase(counts.begin());  // the form's first paint
  counts.resize(text.size());    // Enter and Escape end the editing and the form
  return counts;
}

}  // namespace

int main() {
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("NO_COLOR");
  PseudoTerminal pty;
  if (!pty.Open()) {
    std::fputs("bench_terminal_bytes: no pseudo-terminal\n", stderr);
    return 1;
  }
  TerminalOptions options;
  options.term = "xterm-256color";
  options.inputFd = pty.slave();
  options.outputFd = pty.slave();
  options.ownsProcess = false;
  std::string problem;
  const std::unique_ptr<Display> display = OpenTerminalDisplay(options, problem);
  if (!display) {
    std::fprintf(stderr, "bench_terminal_bytes: %s\n", problem.c_str());
    return 1;
  }
  const std::size_t start = pty.CountOutput();

  DrawListScreen(*display);
  display->Refresh();
  const std::size_t fullPaint = pty.CountOutput();

  // The bar walks down the list: the row it leaves and the row it reaches change.
  std::vector<std::size_t> barSteps;
  for (int row = 0; row + 1 < 10; ++row) {
    Paint(*display, 6 + row, 1, 78, kNormal);
    Paint(*display, 6 + row + 1, 1, 78, kHighlight);
    display->Refresh();
    barSteps.push_back(pty.CountOutput());
  }

  // A form field of 30 columns in the highlight, the cursor after its text, ten characters typed.
  Write(*display, 18, 10, "Second name:", kNormal);
  Write(*display, 18, 24, std::string(30, ' '), kHighlight);
  display->SetCursor(18, 24, true);
  display->Refresh();
  pty.CountOutput();
  std::vector<std::size_t> typed;
  const std::string text = "HOSTNODE01";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int col = 24 + static_cast<int>(i);
    display->SetCell(18, col, Cell{static_cast<std::uint8_t>(text[i]), kHighlight});
    display->SetCursor(18, col + 1, true);
    display->Refresh();
    typed.push_back(pty.CountOutput());
  }

  display->Refresh();
  const std::size_t idle = pty.CountOutput();

  // The same keys through the toolkit's own list and form.
  CountingDisplay counting(*display, pty);
  ToolkitEnvironment environment;
  environment.display = &counting;
  environment.lookupMessage = &NoText;
  environment.runFile = "";
  environment.helpFile = "";
  environment.errorFile = "";
  environment.clock = &FixedClock;
  ToolkitInit(28, 31, 32, 0, nullptr, std::move(environment));
  counting.TakeCounts();
  const std::vector<std::size_t> listSteps = MeasureRunList(counting);
  const std::vector<std::size_t> formTyping = MeasureRunForm(counting, text);
  ToolkitEnd();

  std::printf("bench_terminal_bytes: TERM=xterm-256color, %d x %d, UTF-8\n", kCols, kRows);
  std::printf("  %-40s %7zu bytes\n", "start-up (blank screen)", start);
  std::printf("  %-40s %7zu bytes\n", "full screen paint (for scale)", fullPaint);
  Print("list bar, one step (two rows of 78)", Summarise(barSteps), barSteps.size(), "steps");
  Print("form field, one typed character", Summarise(typed), typed.size(), "characters");
  std::printf("  %-40s %7zu bytes\n", "refresh without changes", idle);
  std::printf("  through the toolkit (RunList, RunForm):\n");
  Print("list bar, one step", Summarise(listSteps), listSteps.size(), "steps");
  Print("form field, one typed character", Summarise(formTyping), formTyping.size(), "characters");
  std::printf(
      "  aim: a step within the two changed rows plus cursor movement (a few hundred bytes),"
      " never a repaint\n");
  return 0;
}
