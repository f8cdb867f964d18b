#include "frame/program.h"

namespace quentaro::frame {

int RunProgram(const char* /*programPath*/, const std::optional<std::string>& /*fileName*/,
               const MainMenuCommands& /*commands*/) {
  return 0;
}

}  // namespace quentaro::frame
