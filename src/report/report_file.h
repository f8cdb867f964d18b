#pragma once
// The report file: opening it and writing the whole report into it. Shared by the main menu's
// report command and the batch command, so both write the same bytes. The report's name is a
// file-name rule of the frame (frame::ReportFileName).

#include <string>

#include "common/file_handle.h"
#include "store/alert_model.h"

namespace quentaro::report {

// Opens the report file for binary writing: created, or emptied when it exists. Null when it
// cannot be opened (errno tells why).
common::FileHandle OpenReportFile(const std::string& reportFileName);

// Writes the report of every definition of alerts into file, headed by reportFileName, then
// flushes and closes the file (in every case). Returns 0 when every write, the flush and the
// close succeeded; 1 otherwise (the report is then written as far as it could be).
int WriteReportFile(common::FileHandle file, const store::AlertList& alerts,
                    const std::string& reportFileName, bool descriptions);

}  // namespace quentaro::report
