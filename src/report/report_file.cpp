#include "report/report_file.h"

#include "messages/message_files.h"
#include "messages/program_messages.h"
#include "report/report_writer.h"
#include "store/alert_file.h"
#include "toolkit/string_steps.h"

namespace quentaro::report {

namespace {

// The extension of message 212 takes at most this many bytes (five with the terminating zero).
constexpr int kExtensionBytes = 4;

// The position of the "." that begins the extension of the name's last path component, or
// npos when that component has none.
std::size_t ExtensionDot(const std::string& fileName) {
  const char* start = fileName.c_str();
  const char* p = start + fileName.size();
  while (p != start) {
    p = toolkit::PrevChar(start, p);
    if (*p == '/') break;
    if (*p == '.') return static_cast<std::size_t>(p - start);
  }
  return std::string::npos;
}

}  // namespace

std::string ReportFileName(const std::string& fileName) {
  std::string name = fileName.substr(0, ExtensionDot(fileName));
  char extension[kExtensionBytes + 1] = {};
  toolkit::CopyChars(extension, messages::GetMessage(msg::kReportExtension), kExtensionBytes);
  name += extension;
  return name;
}

ReportFile OpenReportFile(const std::string& reportFileName) {
  return ReportFile(std::fopen(reportFileName.c_str(), "wb"));
}

int WriteReportFile(ReportFile file, const store::AlertList& alerts,
                    const std::string& reportFileName, bool descriptions) {
  AlertReportWriter writer(file.get(), descriptions);
  const int written = writer.WriteReport(alerts, reportFileName.c_str());
  const int closed = store::FinishWrittenFile(file.release());
  return written == 0 && closed == 0 ? 0 : 1;
}

}  // namespace quentaro::report
