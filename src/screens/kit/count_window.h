#pragma once
// The count window of an editor of entries: a small framed window that shows how many entries the
// list holds while the editor waits for one key, Escape to leave, Enter to go through the
// entries, Ins to add one. It is opened for each key and closed after it, so that keys it ignores
// never pile windows up; the portal current before it is current again when it closes.
//
//   for (;;) {
//     switch (kit::RunCountWindow(options)) {   // open, one key, closed
//       case kit::CountCommand::kEntries: ...
//
// The lines stand one under the other: each label at column 1, the counts in one column a gap
// after the longest label. The window is as wide as the longest label, the gap, the longest count
// and a margin need, framed; it has a title only when given one.

#include <optional>
#include <string>
#include <vector>

#include "screens/kit/entry_pager.h"
#include "toolkit/core/scopes.h"

namespace quentaro::screens::kit {

// What the key read in a count window asks for. A typed character is never a command, whatever
// its byte; a keyboard that cannot be read leaves.
enum class CountCommand { kNothing, kLeave, kEntries, kInsert };

struct CountLine {
  const char* label = "";
  std::string count;  // as the window shows it
};

// The key filter of a count window in front of an entry pager: Ins, Del, Enter, PgUp and PgDn
// (only Ins and Enter act in the window).
inline constexpr int kPagerCountWindowKeys = kEntryKeys | frame::kFilterSelect;

struct CountWindowOptions {
  int top = 0;  // the frame's place on the screen
  int left = 0;
  const char* title = nullptr;  // null: no title
  std::vector<CountLine> lines;
  int gap = 2;     // blanks between the longest label and the counts
  int margin = 1;  // blanks after the longest count
  // The form key filter's allowed actions for the key (Ins and Enter must be among them).
  int keyFilter = 0;
  // F8 and F6 themselves act as Ins and Enter do (the filter turns those into F8 and F6).
  bool functionKeysAct = false;
  // The portal current before the window is current again while the key is awaited (else the
  // window is, until it closes).
  bool outerCurrentWhileWaiting = false;
  // A message box shown under the window goes as soon as the key is read, before the window.
  bool closeInputErrorOnKey = false;
};

// The count window, shown for the life of the object. A window that cannot be opened shows
// nothing; its key is read all the same.
class CountWindow {
 public:
  explicit CountWindow(const CountWindowOptions& options);
  ~CountWindow();
  CountWindow(const CountWindow&) = delete;
  CountWindow& operator=(const CountWindow&) = delete;

  // Reads one key and tells what it asks for.
  CountCommand ReadCommand() const;

 private:
  void Draw() const;

  const CountWindowOptions options_;
  std::optional<toolkit::PortalScope> outer_;
  int window_ = -1;
};

// Shows the window for one key and tells what the key asked for.
CountCommand RunCountWindow(const CountWindowOptions& options);

}  // namespace quentaro::screens::kit
