#include "toolkit/backends/open_display.h"

#include "toolkit/backends/memory_display.h"

namespace quentaro::toolkit {

std::unique_ptr<Display> OpenProgramDisplay(RunSettings& /*settings*/, std::string& /*problem*/) {
  return std::make_unique<MemoryDisplay>();
}

}  // namespace quentaro::toolkit
