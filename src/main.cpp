// quentaro: maintains an alert definition file.
//
//   quentaro [FILE]                        edit FILE on the full screen
//   quentaro --check [--strict] FILE       read FILE and say whether it is a valid file
//   quentaro --report [--descriptions] FILE
//                                          write FILE's report beside it
//
// Only the first file name counts; a name that begins with "-" can follow "--".

#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "frame/file_names.h"
#include "frame/program.h"
#include "messages/message_files.h"
#include "screens/alert_list.h"
#include "screens/report_command.h"

namespace {

enum class Mode { kInteractive, kCheck, kReport, kHelp, kVersion, kUsageError };

struct CommandLine {
  Mode mode = Mode::kInteractive;
  bool withDescriptions = false;
  bool strict = false;
  std::optional<std::string> fileName;
  std::string problem;  // what was wrong, for kUsageError
};

constexpr const char* kUsage =
    "Usage: quentaro [FILE]\n"
    "       quentaro --check [--strict] FILE\n"
    "       quentaro --report [--descriptions] FILE\n"
    "       quentaro --help | --version\n"
    "\n"
    "Maintains an alert definition file on the full screen. Without FILE the\n"
    "definitions are saved under a name asked for when leaving.\n"
    "\n"
    "  --check FILE       read FILE and print the number of definitions, or what is\n"
    "                     wrong with it and where (exit code 1); also name each place\n"
    "                     a save would not write back as it is\n"
    "  --strict           with --check: such places make the exit code 1 too\n"
    "  --report FILE      write the plain-text report of FILE beside it\n"
    "  --descriptions     with --report: follow coded values by their descriptions\n"
    "  --                 the next argument is a file name even if it begins with -\n";

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
      if (std::strcmp(arg, "--") == 0) {
        optionsEnded = true;
      } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
        line.mode = Mode::kHelp;
        return line;
      } else if (std::strcmp(arg, "--version") == 0) {
        line.mode = Mode::kVersion;
        return line;
      } else if (std::strcmp(arg, "--check") == 0 && line.mode == Mode::kInteractive) {
        line.mode = Mode::kCheck;
      } else if (std::strcmp(arg, "--report") == 0 && line.mode == Mode::kInteractive) {
        line.mode = Mode::kReport;
      } else if (std::strcmp(arg, "--descriptions") == 0) {
        line.withDescriptions = true;
      } else if (std::strcmp(arg, "--strict") == 0) {
        line.strict = true;
      } else {
        line.mode = Mode::kUsageError;
        line.problem = std::string("unknown option ") + arg;
        return line;
      }
      continue;
    }
    // The program takes one file name; further names are ignored, as they always were.
    if (!line.fileName) line.fileName = arg;
  }
  if (line.withDescriptions && line.mode != Mode::kReport) {
    line.mode = Mode::kUsageError;
    line.problem = "--descriptions goes with --report";
  } else if (line.strict && line.mode != Mode::kCheck) {
    line.mode = Mode::kUsageError;
    line.problem = "--strict goes with --check";
  } else if ((line.mode == Mode::kCheck || line.mode == Mode::kReport) && !line.fileName) {
    line.mode = Mode::kUsageError;
    line.problem = "a file name is missing";
  }
  return line;
}

// The batch commands use the program's message file but not the screen.
void OpenProgramMessages(const char* programPath) {
  namespace msg = quentaro::messages;
  msg::SetLoadDirectory(programPath);
  msg::ConfigureMessageFiles(1, nullptr, 256);
  msg::OpenMessageFile(1, "dorakmsg.msg", nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // A write beyond a file-size limit (ulimit -f) would end the process at once, before the write
  // could fail: the save's and the report's failure paths would never run and the run's edits
  // would be lost. Ignored, the write fails with EFBIG and is reported like any other.
  std::signal(SIGXFSZ, SIG_IGN);
  const CommandLine line = ParseCommandLine(argc, argv);
  switch (line.mode) {
    case Mode::kHelp:
      std::fputs(kUsage, stdout);
      return 0;
    case Mode::kVersion:
      std::printf("quentaro %s\n", QUENTARO_VERSION);
      return 0;
    case Mode::kUsageError:
      std::fprintf(stderr, "quentaro: %s\n%s", line.problem.c_str(), kUsage);
      return 2;
    case Mode::kCheck: {
      OpenProgramMessages(argv[0]);
      const int code = quentaro::batch::RunCheckCommand(*line.fileName, stdout, stderr, line.strict);
      quentaro::messages::CloseMessageFiles();
      return code;
    }
    case Mode::kReport: {
      OpenProgramMessages(argv[0]);
      const int code =
          quentaro::batch::RunReportCommand(*line.fileName, line.withDescriptions, stdout, stderr);
      quentaro::messages::CloseMessageFiles();
      return code;
    }
    case Mode::kInteractive:
      break;
  }
  quentaro::frame::MainMenuCommands commands;
  commands.runAlertList = quentaro::screens::RunAlertList;
  commands.writeReport = quentaro::screens::WriteSessionReport;
  return quentaro::frame::RunProgram(argv[0], line.fileName, commands);
}
