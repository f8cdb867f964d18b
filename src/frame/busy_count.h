#pragma once
// How far loading or saving a large file has come, in the busy box: the number of definitions
// done so far, written at most four times a second. Writing the screen for every definition
// would cost more than reading it.

#include <chrono>
#include <cstddef>

namespace quentaro::frame {

class BusyCount {
 public:
  // msg: the message of the line, whose "%s" becomes the count.
  explicit BusyCount(int msg) : msg_(msg), shown_(std::chrono::steady_clock::now()) {}

  // count definitions are done; shows the count when a quarter of a second has passed since the
  // busy box came up or since it was last shown.
  void Done(std::size_t count) {
    // The clock is asked only every few definitions: a definition takes well under a microsecond.
    if (count % kClockEvery != 0)
      return;
    const auto now = std::chrono::steady_clock::now();
    if (now - shown_ < std::chrono::milliseconds(250))
      return;
    shown_ = now;
    Show(count);
  }

 private:
  static constexpr std::size_t kClockEvery = 64;
  void Show(std::size_t count) const;

  int msg_;
  std::chrono::steady_clock::time_point shown_;
};

}  // namespace quentaro::frame
