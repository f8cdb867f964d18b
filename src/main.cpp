// quentaro: maintains an alert definition file.
//
//   quentaro [FILE]                        edit FILE on the full screen
//   quentaro --check [--strict] FILE       read FILE and say whether it is a valid file
//   quentaro --report [--descriptions] FILE
//                                          write FILE's report beside it
//   quentaro --export FILE [-o OUT]        FILE's definitions as JSON text
//   quentaro --import JSON FILE            write FILE from the JSON text
//   quentaro --diff A B                    what differs between two definition files
//
// Only the first file name counts; a name that begins with "-" can follow "--".

#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "batch/text_commands.h"
#include "frame/file_names.h"
#include "frame/program.h"
#include "messages/message_files.h"
#include "screens/alert_list.h"
#include "screens/report_command.h"

namespace {

enum class Mode { kInteractive, kCheck, kReport, kExport, kImport, kDiff, kHelp, kVersion, kUsageError };

struct CommandLine {
  Mode mode = Mode::kInteractive;
  bool withDescriptions = false;
  bool strict = false;
  std::optional<std::string> fileName;
  std::vector<std::string> names;        // every name given, in order
  std::optional<std::string> outName;   // -o OUT of --export
  std::string problem;  // what was wrong, for kUsageError
};

constexpr const char* kUsage =
    "Usage: quentaro [FILE]\n"
    "       quentaro --check [--strict] FILE\n"
    "       quentaro --report [--descriptions] FILE\n"
    "       quentaro --export FILE [-o OUT]\n"
    "       quentaro --import JSON FILE\n"
    "       quentaro --diff A B\n"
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
    "  --export FILE      write FILE's definitions as JSON text to standard output,\n"
    "                     or with -o OUT into the file OUT\n"
    "  --import JSON FILE write the definition file FILE from the JSON text, every\n"
    "                     value checked as the editors check it (exit code 1 and\n"
    "                     nothing written when any fails); FILE's backups as at start\n"
    "  --diff A B         print which definitions were added, removed, changed or\n"
    "                     moved from A to B (either may be JSON text); exit code 0\n"
    "                     when the same, 1 when they differ, 2 on an error\n"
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
      } else if (std::strcmp(arg, "--export") == 0 && line.mode == Mode::kInteractive) {
        line.mode = Mode::kExport;
      } else if (std::strcmp(arg, "--import") == 0 && line.mode == Mode::kInteractive) {
        line.mode = Mode::kImport;
      } else if (std::strcmp(arg, "--diff") == 0 && line.mode == Mode::kInteractive) {
        line.mode = Mode::kDiff;
      } else if (std::strcmp(arg, "-o") == 0 && i + 1 < argc && !line.outName) {
        line.outName = argv[++i];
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
    line.names.push_back(arg);
  }
  const std::size_t namesNeeded =
      line.mode == Mode::kImport || line.mode == Mode::kDiff ? 2 : line.mode == Mode::kExport ? 1 : 0;
  if (line.outName && line.mode != Mode::kExport) {
    line.mode = Mode::kUsageError;
    line.problem = "-o goes with --export";
  } else if (namesNeeded != 0 && line.names.size() != namesNeeded) {
    line.mode = Mode::kUsageError;
    line.problem = namesNeeded == 1 ? "--export takes one file name"
                   : line.mode == Mode::kImport ? "--import takes a JSON file and a file name"
                                                : "--diff takes two file names";
  } else if (line.withDescriptions && line.mode != Mode::kReport) {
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
    case Mode::kExport:
    case Mode::kImport:
    case Mode::kDiff: {
      OpenProgramMessages(argv[0]);
      namespace batch = quentaro::batch;
      const int code =
          line.mode == Mode::kExport
              ? batch::RunExportCommand(line.names[0], line.outName, stdout, stderr)
          : line.mode == Mode::kImport
              ? batch::RunImportCommand(line.names[0], line.names[1], stdout, stderr)
              : batch::RunDiffCommand(line.names[0], line.names[1], stdout, stderr);
      quentaro::messages::CloseMessageFiles();
      return code;
    }
    case Mode::kInteractive:
      break;
  }
  quentaro::frame::MainMenuCommands commands;
  commands.runAlertList = quentaro::screens::RunAlertList;
  commands.writeReport = [](quentaro::frame::Session& session) {
    // During a run the data are in the working file's backups; the report may be none of them.
    std::vector<std::string> family = quentaro::frame::FamilyNames(session.workingFileName);
    family.push_back(session.heldOlderBackupName);
    quentaro::screens::WriteAlertReport(session.alerts, session.workingFileName, family);
  };
  return quentaro::frame::RunProgram(argv[0], line.fileName, commands);
}
