#include <cstdio>

#include "report/report_command.h"

namespace quentaro::report {

void WriteAlertReport(const store::AlertList& /*alerts*/, const std::string& /*workingFileName*/) {}

int RunReportCommand(const std::string& /*fileName*/, bool /*withDescriptions*/) {
  std::fputs("quentaro: the report is not built yet\n", stderr);
  return 1;
}

}  // namespace quentaro::report
