// quentaro: maintains an alert definition file (frame/command_line.h has the command line).

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "batch/text_commands.h"
#include "frame/command_line.h"
#include "frame/program.h"
#include "messages/message_files.h"
#include "screens/alert_list.h"
#include "screens/report_command.h"

namespace {

using quentaro::frame::ProgramCommand;

// Everything but the screen uses the program's message file without the screen.
void OpenProgramMessages(const char* programPath) {
  namespace msg = quentaro::messages;
  msg::SetLoadDirectory(programPath);
  msg::ConfigureMessageFiles(1, nullptr, 256);
  msg::OpenMessageFile(1, "dorakmsg.msg", nullptr);
}

int RunWithoutScreen(const char* programPath, const quentaro::frame::ParsedCommandLine& parsed) {
  const quentaro::frame::CommandLine& line = parsed.line;
  OpenProgramMessages(programPath);
  int code = 0;
  if (parsed.problem != quentaro::frame::UsageProblem::kNone) {
    quentaro::frame::PrintUsageProblem(parsed, stderr);
    code = quentaro::frame::kUsageExitCode;
  } else if (line.command == ProgramCommand::kHelp) {
    code = quentaro::frame::PrintHelp(stdout, stderr);
  } else if (line.command == ProgramCommand::kCheck) {
    code = quentaro::batch::RunCheckCommand(line.names.front(), stdout, stderr, line.strict);
  } else if (line.command == ProgramCommand::kReport) {
    code = quentaro::batch::RunReportCommand(line.names.front(), line.descriptions, stdout, stderr);
  } else if (line.command == ProgramCommand::kExport) {
    const std::optional<std::string> output =
        line.hasOutput ? std::optional<std::string>(line.output) : std::nullopt;
    code = quentaro::batch::RunExportCommand(line.names.front(), output, stdout, stderr);
  } else if (line.command == ProgramCommand::kImport) {
    code = quentaro::batch::RunImportCommand(line.names[0], line.names[1], stdout, stderr);
  } else if (line.command == ProgramCommand::kDiff) {
    code = quentaro::batch::RunDiffCommand(line.names[0], line.names[1], stdout, stderr);
  }
  quentaro::messages::CloseMessageFiles();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // A write beyond a file-size limit (ulimit -f) would end the process at once, before the write
  // could fail: the save's and the report's failure paths would never run and the run's edits
  // would be lost. Ignored, the write fails with EFBIG and is reported like any other.
  std::signal(SIGXFSZ, SIG_IGN);
  const quentaro::frame::ParsedCommandLine parsed =
      quentaro::frame::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.problem == quentaro::frame::UsageProblem::kNone &&
      parsed.line.command == ProgramCommand::kVersion) {
    std::printf("quentaro %s\n", QUENTARO_VERSION);
    return 0;
  }
  if (parsed.problem != quentaro::frame::UsageProblem::kNone ||
      parsed.line.command != ProgramCommand::kScreen) {
    return RunWithoutScreen(argv[0], parsed);
  }
  quentaro::frame::MainMenuCommands commands;
  commands.runAlertList = quentaro::screens::RunAlertList;
  commands.writeReport = quentaro::screens::WriteSessionReport;
  const std::optional<std::string> fileName =
      parsed.line.names.empty() ? std::nullopt
                                : std::optional<std::string>(parsed.line.names.front());
  return quentaro::frame::RunProgram(argv[0], fileName, commands);
}
