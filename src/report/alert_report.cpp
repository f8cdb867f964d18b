#include "report/report_command.h"

namespace quentaro::report {

bool withDescriptions = false;

void WriteAlertReport(const store::AlertList& /*alerts*/, const std::string& /*workingFileName*/) {}

int AskReportKind() { return 0; }

}  // namespace quentaro::report
