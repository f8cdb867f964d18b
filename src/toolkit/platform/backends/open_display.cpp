/*
 * Opens the program's display and then matches the key bindings in settings to it. An opener that
 * was set gets the first try, and the terminal follows only if it gives neither a display nor a
 * problem. The raw sequences are taught last, since only an open display can number them.
 */
#include "toolkit/platform/backends/open_display.h"

#include "toolkit/platform/backends/terminal_display.h"

namespace quentaro::toolkit {
namespace {

DisplayOpener gDisplayOpener = nullptr;

// Teaches the display the run-time file's raw sequences; their bindings take the numbers the
// display gives (moved out of the way first, so that renumbering never merges two).
bool TeachSequences(Display& display, RunSettings& settings, std::string& problem) {
  // With two sequences numbered 2 and 3 by the display, renaming 1 to 2 directly would collide
  // with the second binding; parked at 0x8000 and 0x8001, both move freely.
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
  if (gDisplayOpener != nullptr)
    display = gDisplayOpener(problem);
  // problem must be empty on entry, or the terminal is not tried.
  if (!display && problem.empty()) {
    TerminalOptions options;
    options.minRows = kMinScreenRows;
    options.minCols = kMinScreenCols;
    options.maxRows = kMaxScreenRows;
    options.maxCols = kMaxScreenCols;
    display = OpenTerminalDisplay(options, problem);
  }
  // Returning null destroys the display, so the terminal leaves screen mode before the caller
  // prints problem.
  if (display && !TeachSequences(*display, settings, problem))
    return nullptr;
  return display;
}

void SetProgramDisplayOpener(DisplayOpener opener) { gDisplayOpener = opener; }

}  // namespace quentaro::toolkit
