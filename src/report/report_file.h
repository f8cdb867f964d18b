#pragma once
// The report file: opening it and writing the whole report into it. Shared by the main menu's
// report command and the batch command, so both write the same bytes. The report's name is a
// file-name rule of the frame (frame::ReportFileName).

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "common/file_handle.h"
#include "report/report_writer.h"
#include "store/alert_file.h"
#include "store/alert_model.h"

namespace quentaro::report {

// How the report file is opened: open(2) unless a caller (a test of a disk that refuses) says
// otherwise; a descriptor, or -1 with errno set.
using ReportOpener = std::function<int(const char* name, int flags, mode_t mode)>;

// Why OpenReportFile gave no file.
enum class ReportRefusal {
  kNone,
  kSystem,          // it cannot be opened or created: errno tells why
  kDefinitionFile,  // it is one of the definition files it must never overwrite
};

// Opens the report file for binary writing, created when it is missing, without emptying it
// (EmptyReportFile does, once the report is to be written). The name is compared with the
// definition files by identity (device and inode), not by name, before anything is written: a
// report name that is a link to, or another spelling of, one of them is refused. The open never
// blocks (a pipe without a reader fails at once). Null with *refusal telling why.
common::FileHandle OpenReportFile(const std::string& reportFileName,
                                  const std::vector<std::string>& definitionFiles,
                                  ReportRefusal* refusal, const ReportOpener& open = {});

// Empties the open report file before the report is written into it. 0 on success, else -1
// with errno set.
int EmptyReportFile(std::FILE* file);

// Writes the report of every definition of alerts into file, headed by reportFileName, then
// flushes and closes the file (in every case). Returns 0 when every write, the flush and the
// close succeeded; 1 otherwise (the report is then written as far as it could be).
int WriteReportFile(common::FileHandle file, const store::AlertList& alerts,
                    const std::string& reportFileName, bool descriptions);

// The same over the definitions that definitions hands over one at a time (the batch command's
// reader, which releases each once it is written): the report's memory does not grow with the
// file. Returns 1 also when the source fails.
int WriteReportFile(common::FileHandle file, const AlertReportWriter::DefinitionSource& definitions,
                    const std::string& reportFileName, bool descriptions);

// The batch command's report of the definition file in (opened for binary reading, checked whole
// before): the bytes WriteReportFile writes for its definitions, but the definitions are decoded
// and formatted in blocks on the given number of threads (at least one), and the blocks' texts are
// written in file order; the memory is that of a few blocks. The file is flushed and closed in
// every case. Returns 0 when the file read whole and every write succeeded, else 1;
// *readResult is then 1 when the file did not read (it changed since it was checked), with
// readError telling why, and the report holds the definitions before the fault.
int WriteFileReport(common::FileHandle file, std::FILE* in, const std::string& reportFileName,
                    bool descriptions, int threads, store::ReadError* readError, int* readResult);

}  // namespace quentaro::report
