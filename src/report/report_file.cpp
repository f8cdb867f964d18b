#include "report/report_file.h"

#include "report/report_writer.h"
#include "store/alert_file.h"

namespace quentaro::report {

common::FileHandle OpenReportFile(const std::string& reportFileName) {
  return common::OpenFile(reportFileName, "wb");
}

int WriteReportFile(common::FileHandle file, const store::AlertList& alerts,
                    const std::string& reportFileName, bool descriptions) {
  AlertReportWriter writer(file.get(), descriptions);
  const int written = writer.WriteReport(alerts, reportFileName.c_str());
  const int closed = store::FinishWrittenFile(file.release());
  return written == 0 && closed == 0 ? 0 : 1;
}

}  // namespace quentaro::report
