#include "store/check_command.h"

namespace quentaro::store {

int RunCheckCommand(const std::string& /*fileName*/, std::FILE* /*out*/, std::FILE* err) {
  std::fputs("quentaro: the reader is not built yet\n", err);
  return 1;
}

}  // namespace quentaro::store
