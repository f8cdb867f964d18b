#include "toolkit/run_settings.h"

namespace quentaro::toolkit {

RunSettings DefaultRunSettings() {
  RunSettings settings;
  // White on blue for text, yellow frames, black on cyan highlight; red boxes for errors.
  const ColourScheme normal{{0x1F, 0x1E, 0x30, 0x1B, 0x1A, 0x3E}};
  const ColourScheme error{{0x4F, 0x4E, 0x70, 0x4E, 0x4F, 0x7E}};
  settings.schemes = {normal, normal, normal, error, normal, normal};
  settings.keys = KeyTable::Defaults();
  return settings;
}

bool LoadRunSettings(const std::string& /*path*/, RunSettings& /*settings*/, std::string& problem) {
  problem = "the run-time file is not read yet";
  return false;
}

}  // namespace quentaro::toolkit
