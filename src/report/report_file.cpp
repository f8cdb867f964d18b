#include "report/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "report/report_writer.h"
#include "store/alert_file.h"

namespace quentaro::report {

namespace {

bool SameFile(const struct stat& opened, const std::string& name) {
  struct stat other {};
  if (name.empty() || ::stat(name.c_str(), &other) != 0)
    return false;
  return opened.st_dev == other.st_dev && opened.st_ino == other.st_ino;
}

}  // namespace

common::FileHandle OpenReportFile(const std::string& reportFileName,
                                  const std::vector<std::string>& definitionFiles,
                                  ReportRefusal* refusal, const ReportOpener& open) {
  *refusal = ReportRefusal::kSystem;
  // Without O_TRUNC: nothing is lost before the identity is known. O_NONBLOCK: a FIFO never
  // holds the open.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = open ? open(reportFileName.c_str(), kFlags, 0666)
                      : ::open(reportFileName.c_str(), kFlags, 0666);
  if (fd < 0)
    return nullptr;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return nullptr;
  }
  ReportRefusal verdict = ReportRefusal::kNone;
  for (const std::string& name : definitionFiles) {
    if (SameFile(opened, name))
      verdict = ReportRefusal::kDefinitionFile;
  }
  if (verdict != ReportRefusal::kNone) {
    ::close(fd);
    *refusal = verdict;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  common::FileHandle file(::fdopen(fd, "wb"));
  if (!file) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return nullptr;
  }
  *refusal = ReportRefusal::kNone;
  return file;
}

int EmptyReportFile(std::FILE* file) {
  if (std::fflush(file) != 0)
    return -1;
  // A device or a pipe the report's name leads to has nothing to empty.
  struct stat status {};
  if (::fstat(::fileno(file), &status) != 0)
    return -1;
  if (!S_ISREG(status.st_mode))
    return 0;
  return ::ftruncate(::fileno(file), 0) == 0 ? 0 : -1;
}

int WriteReportFile(common::FileHandle file, const store::AlertList& alerts,
                    const std::string& reportFileName, bool descriptions) {
  AlertReportWriter writer(file.get(), descriptions);
  const int written = writer.WriteReport(alerts, reportFileName.c_str());
  const int closed = store::FinishWrittenFile(file.release());
  return written == 0 && closed == 0 ? 0 : 1;
}

int WriteReportFile(common::FileHandle file, const AlertReportWriter::DefinitionSource& definitions,
                    const std::string& reportFileName, bool descriptions) {
  AlertReportWriter writer(file.get(), descriptions);
  const int written = writer.WriteReport(definitions, reportFileName.c_str());
  const int closed = store::FinishWrittenFile(file.release());
  return written == 0 && closed == 0 ? 0 : 1;
}

}  // namespace quentaro::report
