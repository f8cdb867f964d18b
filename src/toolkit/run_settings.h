#pragma once
// The toolkit's run-time settings: colour schemes and key bindings, built in and read from the
// run-time file $RUN.OVL at start-up.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/keyboard.h"

namespace quentaro::toolkit {

// Six attribute bytes used by index: 0 normal text (and an inactive frame), 1 an active frame and
// title, 2 highlight (list bar, current field, error texts), 3 and 4 further frame variants,
// 5 highlight of a marked list item.
struct ColourScheme {
  std::array<std::uint8_t, 6> attributes{};
};

struct RunSettings {
  std::vector<ColourScheme> schemes;  // scheme 0 the normal one, scheme 3 the error boxes'
  KeyTable keys;
};

// The built-in settings, in force when there is no run-time file.
RunSettings DefaultRunSettings();

// Reads a run-time file over settings. Returns false with problem "file:line: what was wrong"
// when the file cannot be used.
bool LoadRunSettings(const std::string& path, RunSettings& settings, std::string& problem);

}  // namespace quentaro::toolkit
