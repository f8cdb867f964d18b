#pragma once
// The signals a handler of the process's end takes: a fixed list, then the real-time signals,
// whose numbers are known only at run time.

#include <csignal>
#include <span>
#include <vector>

namespace quentaro::common {

// fixed, then every real-time signal below slots (the size of the handler's tables).
inline std::vector<int> WithRealTimeSignals(std::span<const int> fixed, int slots) {
  std::vector<int> list(fixed.begin(), fixed.end());
  for (int signal = SIGRTMIN; signal <= SIGRTMAX && signal < slots; ++signal)
    list.push_back(signal);
  return list;
}

}  // namespace quentaro::common
