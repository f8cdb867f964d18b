#pragma once
// The command line: which command a run does, and on which file names.
//
//   quentaro [FILE]                              the full screen on FILE (or on no name yet)
//   quentaro --check [--strict] FILE             the batch commands, without the screen
//   quentaro --report [--descriptions] FILE
//   quentaro --export FILE [-o OUT]              the definitions as JSON text, and back
//   quentaro --import JSON FILE
//   quentaro --diff A B
//   quentaro --help | --version
//
// The commands and their options are rows of two tables (command_line.cpp): a new command is
// one row there, one line of the usage message and one entry of the help. A command line that
// does not fit the tables is refused as a whole before anything starts: an unknown option, a
// second command, an option without the command it goes with, a missing name or a name too many
// (a tool that silently dropped a name the operator typed would edit another file than meant).
// "--" ends the options; a lone "-" is a name.

#include <cstdio>
#include <string>
#include <vector>

namespace quentaro::frame {

enum class ProgramCommand { kScreen, kCheck, kReport, kExport, kImport, kDiff, kHelp, kVersion };

struct CommandLine {
  ProgramCommand command = ProgramCommand::kScreen;
  std::vector<std::string> names;
  bool strict = false;        // --check: places a save would not keep make the check fail
  bool descriptions = false;  // --report: coded values followed by the texts that name them
  bool hasOutput = false;     // --export: -o OUT was given...
  std::string output;         // ...and this is OUT
};

enum class UsageProblem {
  kNone,
  kUnknownOption,         // argument: the option
  kSecondCommand,         // argument: the second command option, command: the first
  kOptionWithoutCommand,  // argument: the option, command: the command option it goes with
  kNameMissing,           // command: the command option
  kNameTooMany,           // argument: the first name too many, command: empty for the screen
};

struct ParsedCommandLine {
  CommandLine line;
  UsageProblem problem = UsageProblem::kNone;
  std::string argument;
  std::string command;
};

// The exit code of a command line that was refused.
inline constexpr int kUsageExitCode = 2;

// Reads the arguments after the program's name. --help and --version end the reading: what
// follows them is not looked at.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The refusal's line and the usage, on err. Uses the program's message file when it is loaded,
// and a built-in English usage when it is not, so a refusal is never silent.
void PrintUsageProblem(const ParsedCommandLine& parsed, std::FILE* err);

// The usage, the help and the folders the program's files are looked for in, on out; returns 0.
// Without the program's message file the help cannot be given: the usage and the folders
// searched go to err instead, and the result is 1.
int PrintHelp(std::FILE* out, std::FILE* err);

}  // namespace quentaro::frame
