#pragma once
// The plain-text report of all alert definitions.

#include <string>

#include "store/alert_model.h"

namespace quentaro::report {

// The main menu's report command: asks which kind of report, writes it beside the working file.
void WriteAlertReport(const store::AlertList& alerts, const std::string& workingFileName);

// quentaro --report [--descriptions] FILE: reads FILE, writes its report beside it without the
// screen. Returns the exit code: 0 when written, 1 after a message on standard error.
int RunReportCommand(const std::string& fileName, bool withDescriptions);

}  // namespace quentaro::report
