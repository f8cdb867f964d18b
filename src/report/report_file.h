#pragma once
// The report file: its name, opening it and writing the whole report into it. Shared by the main
// menu's report command and the batch command, so both write the same bytes.

#include <cstdio>
#include <memory>
#include <string>

#include "store/alert_model.h"

namespace quentaro::report {

struct ReportFileCloser {
  void operator()(std::FILE* file) const noexcept {
    if (file != nullptr) std::fclose(file);
  }
};
using ReportFile = std::unique_ptr<std::FILE, ReportFileCloser>;

// The report's file name: fileName with the extension of its last path component (from its last
// ".") replaced by the text of message 212, of which at most four bytes are taken, never half a
// double-byte character; a last component without "." gets the extension appended. The name is
// stepped through character by character (PrevChar), so a trail byte is never taken for a ".".
std::string ReportFileName(const std::string& fileName);

// Opens the report file for binary writing: created, or emptied when it exists. Null when it
// cannot be opened (errno tells why).
ReportFile OpenReportFile(const std::string& reportFileName);

// Writes the report of every definition of alerts into file, headed by reportFileName, then
// flushes and closes the file (in every case). Returns 0 when every write, the flush and the
// close succeeded; 1 otherwise (the report is then written as far as it could be).
int WriteReportFile(ReportFile file, const store::AlertList& alerts,
                    const std::string& reportFileName, bool descriptions);

}  // namespace quentaro::report
