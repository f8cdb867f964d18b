#include "batch/batch_commands.h"
#include "batch/batch_lines.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/file_handle.h"
#include "frame/disk.h"
#include "frame/file_lock.h"
#include "frame/file_names.h"
#include "frame/read_faults.h"
#include "messages/message_files.h"
#include "messages/program_messages.h"
#include "report/report_file.h"
#include "store/alert_file.h"
#include "store/file_fidelity.h"

namespace quentaro::batch {

// The text of a message, or the English one when the message file does not give it.
const char* MessageText(int number) {
  const char* text = messages::GetMessage(number);
  if (text != nullptr && text[0] != '\0')
    return text;
  switch (number) {
    case msg::kFileDamaged:
      return "Not a valid alert definition file";
    case msg::kNotAnAlertFile:
      return "Not an alert definition file";
    case kCannotOpenMessage:
      return "File cannot be opened";
    case msg::kReportNotCreated:
      return "The report file cannot be created";
    case msg::kFileNotSavable:
      return "The file reads, but a save cannot write it";
    case msg::kBytesNotKept:
      return "A save does not keep these bytes";
    case msg::kReportIsDefinitionFile:
      return "The report's name leads to a definition file or its backup";
    case msg::kJsonNotReadable:
      return "The JSON text cannot be read";
    case msg::kOutputNotWritten:
      return "The file cannot be written";
    case msg::kImportNotWritten:
      return "Nothing was written";
    case msg::kFileInUse:
      return "The file is in use by another run of the program";
    case msg::kNotRegularFile:
      return "That name is not a file (a folder, a device or a pipe)";
    case msg::kLinkNotFollowed:
      return "%s is another user's link in a shared folder; it is not followed";
    default:
      return "Error";
  }
}

// The one failure line of the batch commands; an empty subject or detail is left out.
void PrintFailure(std::FILE* err, const std::string& subject, const char* text,
                  const std::string& detail) {
  std::string line = "quentaro: ";
  if (!subject.empty())
    line += subject + ": ";
  line += text;
  if (!detail.empty())
    line += " (" + detail + ")";
  line += '\n';
  std::fputs(line.c_str(), err);
}

void PrintSystemFailure(std::FILE* err, const std::string& fileName, int message, int reason) {
  PrintFailure(err, fileName, MessageText(message), reason != 0 ? std::strerror(reason) : "");
}

// A name the batch command cannot open. The screen would work on another name for it (the
// extension replaced); when that file is there, the operator has most likely given the screen's
// way of naming it, so the line says which file the screen would take.
void PrintOpenFailure(std::FILE* err, const std::string& fileName, int reason) {
  std::string detail = reason != 0 ? std::strerror(reason) : "";
  const std::optional<std::string> screenName = frame::ScreenFileName(fileName);
  struct stat info {};
  if (reason == ENOENT && screenName && *screenName != fileName &&
      ::stat(screenName->c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    const std::string screenWorksOn = frame::MessageWith(msg::kScreenWorksOn, {*screenName});
    if (!screenWorksOn.empty())
      detail += "; " + screenWorksOn;
  }
  PrintFailure(err, fileName, MessageText(kCannotOpenMessage), detail);
}

void PrintReadFailure(std::FILE* err, const std::string& fileName, const store::ReadError& error) {
  PrintFailure(err, fileName, MessageText(frame::ReadFaultMessage(error.fault)),
               error.description + " at byte offset " + std::to_string(error.offset));
}

namespace {

// Opens the definition file for reading, never blocking: a name that is no regular file (a
// folder, a FIFO, a device) is refused as the screen program refuses it. Null after printing why.
common::FileHandle OpenDefinitions(const std::string& fileName, std::FILE* err) {
  frame::DiskOperations disk;
  int error = 0;
  common::FileHandle in(frame::OpenRegularForReading(disk, fileName, &error));
  if (in)
    return in;
  if (error == frame::kNotRegularFile) {
    PrintFailure(err, fileName, MessageText(msg::kNotRegularFile), "");
  } else {
    PrintOpenFailure(err, fileName, error);
  }
  return nullptr;
}

// Opens the definition file and reads it once to see that it is whole (building no definition);
// null after printing why it could not be opened or read. The file is then at its start again.
common::FileHandle OpenCheckedDefinitions(const std::string& fileName, std::FILE* err) {
  common::FileHandle in = OpenDefinitions(fileName, err);
  if (!in)
    return nullptr;
  std::size_t definitions = 0;
  store::ReadError error;
  if (store::CheckAlertFile(in.get(), definitions, &error) != 0) {
    PrintReadFailure(err, fileName, error);
    return nullptr;
  }
  std::rewind(in.get());
  return in;
}

void PrintRefusal(std::FILE* err, const std::string& reportFileName,
                  report::ReportRefusal refusal) {
  switch (refusal) {
    case report::ReportRefusal::kDefinitionFile:
      PrintSystemFailure(err, reportFileName, msg::kReportIsDefinitionFile, 0);
      return;
    case report::ReportRefusal::kSystem:
    case report::ReportRefusal::kNone:
      break;
  }
  PrintSystemFailure(err, reportFileName, msg::kReportNotCreated, errno);
}

// The report formats its definitions on threads of their own while this one reads the file and
// writes the texts; a few are enough to outrun the disk.
int ReportThreads() {
  const auto cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 1, 4);
}

}  // namespace

// Every label of the report is a message: without the program's message file the report would
// be a page of blanks, so the command refuses to write one.
bool ProgramMessagesLoaded() {
  return messages::MessageFilePath(messages::kProgramSlot)[0] != '\0' &&
         messages::GetMessage(msg::kReportExtension)[0] != '\0';
}

int RunCheckCommand(const std::string& fileName, std::FILE* out, std::FILE* err, bool strict) {
  const common::FileHandle in = OpenDefinitions(fileName, err);
  if (!in)
    return 1;
  std::size_t definitions = 0;
  store::ReadError error;
  store::FidelityReport fidelity;
  if (store::CheckAlertFile(in.get(), definitions, &error, &fidelity) != 0) {
    PrintReadFailure(err, fileName, error);
    return 1;
  }
  if (!fidelity.writable) {
    PrintFailure(
        err, fileName, MessageText(msg::kFileNotSavable),
        fidelity.problemName1 + " " + fidelity.problemName2 + ": " + fidelity.problem.description);
    return 1;
  }
  std::fprintf(out, "%zu\n", definitions);
  for (const store::UnkeptBytes& unkept : fidelity.unkept) {
    PrintFailure(err, fileName, MessageText(msg::kBytesNotKept),
                 unkept.description + " at byte offset " + std::to_string(unkept.offset));
  }
  return strict && !fidelity.unkept.empty() ? 1 : 0;
}

int RunReportCommand(const std::string& fileName, bool descriptions, std::FILE* out,
                     std::FILE* err) {
  if (!ProgramMessagesLoaded()) {
    PrintFailure(err, "",
                 "the program's message file dorakmsg.msg cannot be found or has no report "
                 "texts; no report is written",
                 "");
    return 1;
  }
  // While a run works on the file, its data are in the backup and the file itself is empty or
  // half written: neither is the file the operator means.
  const frame::DiskOperations disk;
  std::vector<std::string> definitionFiles = frame::FamilyNames(fileName);
  if (frame::DefinitionLock::InUse(disk, definitionFiles.front())) {
    PrintFailure(err, fileName, MessageText(msg::kFileInUse), "");
    return 1;
  }
  // Checked whole first, so that a malformed file leaves no report behind; then read again one
  // definition at a time as the report is written.
  const common::FileHandle in = OpenCheckedDefinitions(fileName, err);
  if (!in)
    return 1;

  const std::string reportFileName = frame::ReportFileName(fileName);
  const frame::ResolvedName reportTarget = frame::ResolveLinks(disk, reportFileName);
  if (reportTarget.refused()) {
    std::string text = MessageText(msg::kLinkNotFollowed);
    const std::size_t slot = text.find("%s");
    if (slot != std::string::npos)
      text.replace(slot, 2, reportTarget.refusedLink);
    PrintFailure(err, "", text.c_str(), "");
    return 1;
  }
  // Whatever its extension, the input and every file of its family stay as they are.
  definitionFiles.push_back(fileName);
  report::ReportRefusal refusal = report::ReportRefusal::kNone;
  common::FileHandle file = report::OpenReportFile(reportFileName, definitionFiles, &refusal);
  if (!file) {
    PrintRefusal(err, reportFileName, refusal);
    return 1;
  }
  if (report::EmptyReportFile(file.get()) != 0) {
    PrintSystemFailure(err, reportFileName, msg::kReportNotCreated, errno);
    return 1;
  }
  errno = 0;
  store::ReadError readError;
  int readResult = 0;
  if (report::WriteFileReport(std::move(file), in.get(), reportFileName, descriptions,
                              ReportThreads(), &readError, &readResult) != 0) {
    // The file changed between the two readings.
    if (readResult != 0)
      PrintReadFailure(err, fileName, readError);
    else
      PrintSystemFailure(err, reportFileName, msg::kReportNotCreated, errno);
    return 1;
  }
  std::fprintf(out, "%s\n", reportFileName.c_str());
  return 0;
}

}  // namespace quentaro::batch
