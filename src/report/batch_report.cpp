// quentaro --report [--descriptions] FILE: the report of a definition file without the screen.

#include <cerrno>
#include <cstring>
#include <string>

#include "messages/message_files.h"
#include "report/report_command.h"
#include "report/report_file.h"
#include "messages/program_messages.h"
#include "store/alert_file.h"
#include "store/check_command.h"

namespace quentaro::report {

namespace {

// The lines of this command name the file and say what went wrong; a message the message file
// does not give falls back to plain English, so a line is never empty.
const char* MessageText(int number) {
  const char* text = messages::GetMessage(number);
  if (text[0] != '\0') return text;
  switch (number) {
    case store::kMalformedFileMessage:
      return "Not a valid alert definition file";
    case store::kSignatureMessage:
      return "Not an alert definition file";
    case store::kCannotOpenMessage:
      return "File cannot be opened";
    case msg::kReportNotCreated:
      return "The report file cannot be created";
    default:
      return "Error";
  }
}

// Every label of the report is a message: without the program's message file the report would
// be a page of blanks, so the command refuses to write one.
bool ProgramMessagesLoaded() {
  return messages::MessageFilePath(messages::kProgramSlot)[0] != '\0' &&
         messages::GetMessage(msg::kReportExtension)[0] != '\0';
}

void ReportFailure(std::FILE* err, const std::string& fileName, int message, int reason) {
  if (reason != 0) {
    std::fprintf(err, "quentaro: %s: %s (%s)\n", fileName.c_str(), MessageText(message),
                 std::strerror(reason));
  } else {
    std::fprintf(err, "quentaro: %s: %s\n", fileName.c_str(), MessageText(message));
  }
}

}  // namespace

int RunReportCommand(const std::string& fileName, bool descriptions) {
  return RunReportCommand(fileName, descriptions, stdout, stderr);
}

int RunReportCommand(const std::string& fileName, bool descriptions, std::FILE* out,
                     std::FILE* err) {
  if (!ProgramMessagesLoaded()) {
    std::fputs("quentaro: the program's message file dorakmsg.msg cannot be found or has no "
               "report texts; no report is written\n",
               err);
    return 1;
  }

  store::AlertList alerts;
  {
    ReportFile in(std::fopen(fileName.c_str(), "rb"));
    if (!in) {
      ReportFailure(err, fileName, store::kCannotOpenMessage, errno);
      return 1;
    }
    store::ReadError error;
    if (store::ReadAlertFile(in.get(), alerts, nullptr, &error) != 0) {
      std::fprintf(err, "quentaro: %s: %s (%s at byte offset %llu)\n", fileName.c_str(),
                   MessageText(error.message), error.description.c_str(),
                   static_cast<unsigned long long>(error.offset));
      return 1;
    }
  }

  const std::string reportFileName = ReportFileName(fileName);
  if (reportFileName == fileName) {
    // Only an extension text that changes nothing can get here; the definition file is kept.
    ReportFailure(err, reportFileName, msg::kReportNotCreated, 0);
    return 1;
  }
  ReportFile report = OpenReportFile(reportFileName);
  if (!report) {
    ReportFailure(err, reportFileName, msg::kReportNotCreated, errno);
    return 1;
  }
  errno = 0;
  if (WriteReportFile(std::move(report), alerts, reportFileName, descriptions) != 0) {
    ReportFailure(err, reportFileName, msg::kReportNotCreated, errno);
    return 1;
  }
  std::fprintf(out, "%s\n", reportFileName.c_str());
  return 0;
}

}  // namespace quentaro::report
