/*
 * Turns the program's arguments into one command with its names and options, or into the first
 * problem met, and prints the refusal or the help. ParseCommandLine sorts the arguments against
 * two tables in a single pass from left to right, then hands the result to Checked for the rules
 * that need the whole line. Success and refusal share one result type, so problem must be kNone
 * before line is used. The printing functions take their texts from the message files and fall
 * back to built-in English when the usage message is empty.
 */
#include "frame/command_line.h"

#include <filesystem>
#include <string_view>

#include "frame/disk.h"
#include "messages/message_files.h"
#include "messages/program_messages.h"
#include "toolkit/platform/backends/open_display.h"

namespace quentaro::frame {

namespace {

// A command and how many file names it takes. The screen is the command of a line without one.
struct CommandRow {
  std::string_view option;  // empty for the screen
  ProgramCommand command;
  // Both bounds are inclusive, so equal values ask for exactly that many names.
  std::size_t minNames;
  std::size_t maxNames;
  bool endsReading;  // what follows is not read: asking for the help is never refused
};

// Order matters where two rows share a command: RowOf finds the first, so kHelp is named "--help"
// and not "-h". The screen's row must stay first, as it is RowOf's fallback.
constexpr CommandRow kCommands[] = {
    {"", ProgramCommand::kScreen, 0, 1, false},
    {"--check", ProgramCommand::kCheck, 1, 1, false},
    {"--report", ProgramCommand::kReport, 1, 1, false},
    {"--export", ProgramCommand::kExport, 1, 1, false},
    {"--import", ProgramCommand::kImport, 2, 2, false},
    {"--diff", ProgramCommand::kDiff, 2, 2, false},
    {"--help", ProgramCommand::kHelp, 0, 0, true},
    {"-h", ProgramCommand::kHelp, 0, 0, true},
    {"--version", ProgramCommand::kVersion, 0, 0, true},
};

// An option that changes what one command does.
struct OptionRow {
  std::string_view option;
  ProgramCommand goesWith;
  // Pointing at the member lets the parser set the right flag without a branch for each option.
  bool CommandLine::*flag;
};

constexpr OptionRow kOptions[] = {
    {"--strict", ProgramCommand::kCheck, &CommandLine::strict},
    {"--descriptions", ProgramCommand::kReport, &CommandLine::descriptions},
    {"-o", ProgramCommand::kExport, &CommandLine::hasOutput},  // takes the next argument
};

// The option whose value is the argument after it.
constexpr std::string_view kOutputOption = "-o";

const CommandRow& RowOf(ProgramCommand command) {
  for (const CommandRow& row : kCommands) {
    if (row.command == command)
      return row;
  }
  return kCommands[0];
}

const CommandRow* FindCommand(std::string_view option) {
  for (const CommandRow& row : kCommands) {
    // The screen's row has an empty option, which is no text to match.
    if (!row.option.empty() && row.option == option)
      return &row;
  }
  return nullptr;
}

const OptionRow* FindOption(std::string_view option) {
  for (const OptionRow& row : kOptions) {
    if (row.option == option)
      return &row;
  }
  return nullptr;
}

// The size is tested first, so an empty argument is a name and its first character is not read.
// "--" passes as an option here, and the parser handles it before the tables.
bool IsOption(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

// Starts from a fresh result, so the names and flags read before the problem are dropped.
ParsedCommandLine Refused(UsageProblem problem, std::string_view argument,
                          std::string_view command) {
  ParsedCommandLine parsed;
  parsed.problem = problem;
  parsed.argument = argument;
  parsed.command = command;
  return parsed;
}

// The checks that need the whole line: the names each command takes, and the options given
// for a command other than theirs.
ParsedCommandLine Checked(ParsedCommandLine parsed,
                          const std::vector<const OptionRow*>& optionsGiven) {
  const CommandRow& command = RowOf(parsed.line.command);
  // Checked after reading, so an option may stand before its command: "--strict --check a" passes,
  // while "--strict a" is a screen line and is refused, naming "--check".
  for (const OptionRow* option : optionsGiven) {
    if (option->goesWith != command.command) {
      return Refused(UsageProblem::kOptionWithoutCommand, option->option,
                     RowOf(option->goesWith).option);
    }
  }
  const std::vector<std::string>& names = parsed.line.names;
  if (names.size() < command.minNames) {
    return Refused(UsageProblem::kNameMissing, "", command.option);
  }
  if (names.size() > command.maxNames) {
    // The index is valid because size exceeds maxNames: for "--check a b" maxNames is 1, and
    // names[1] is "b".
    return Refused(UsageProblem::kNameTooMany, names[command.maxNames], command.option);
  }
  return parsed;
}

// The usage when the program's message file is not there to give it.
constexpr const char* kBuiltInUsage =
    "Usage: quentaro [FILE]\n"
    "       quentaro --check [--strict] FILE\n"
    "       quentaro --report [--descriptions] FILE\n"
    "       quentaro --export FILE [-o OUT]\n"
    "       quentaro --import JSON FILE\n"
    "       quentaro --diff A B\n"
    "       quentaro --help | --version\n";

bool ProgramMessagesLoaded() { return messages::GetMessage(msg::kUsage)[0] != '\0'; }

std::string ProblemText(const ParsedCommandLine& parsed) {
  switch (parsed.problem) {
    case UsageProblem::kUnknownOption:
      return MessageWith(msg::kUnknownOption, {parsed.argument});
    case UsageProblem::kSecondCommand:
      return MessageWith(msg::kSecondCommand, {parsed.argument, parsed.command});
    case UsageProblem::kOptionWithoutCommand:
      return MessageWith(msg::kOptionWithoutCommand, {parsed.argument, parsed.command});
    case UsageProblem::kNameMissing:
      return MessageWith(msg::kNameMissing, {parsed.command});
    case UsageProblem::kNameTooMany:
      // The screen has no option to quote, so it needs a message of its own.
      return parsed.command.empty()
                 ? MessageWith(msg::kScreenNameTooMany, {parsed.argument})
                 : MessageWith(msg::kCommandNameTooMany, {parsed.command, parsed.argument});
    case UsageProblem::kNone:
      break;
  }
  return {};
}

// The folders the program's own files are looked for in after the environment's, one a line.
std::string SearchedFolders() {
  std::string lines;
  for (const std::string& directory : messages::ProgramFileDirectories()) {
    lines += "  " + std::filesystem::path(directory).lexically_normal().string() + "\n";
  }
  if (lines.empty())
    lines = "  (the program's own folder is not known)\n";
  return lines;
}

std::string SmallestScreen() {
  return std::to_string(toolkit::kMinScreenCols) + " x " + std::to_string(toolkit::kMinScreenRows);
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  ParsedCommandLine parsed;
  const CommandRow* command = nullptr;
  std::vector<const OptionRow*> optionsGiven;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // After "--" even "--check" or another "--" is taken as a name.
    if (optionsEnded || !IsOption(argument)) {
      parsed.line.names.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (const CommandRow* row = FindCommand(argument)) {
      if (row->endsReading) {
        // A fresh result leaves out a command and names already read, and skips Checked: "--check
        // --help" gives the help. A problem further left has already been returned.
        ParsedCommandLine immediate;
        immediate.line.command = row->command;
        return immediate;
      }
      // The same command given twice is refused too.
      if (command != nullptr)
        return Refused(UsageProblem::kSecondCommand, argument, command->option);
      command = row;
      parsed.line.command = row->command;
    } else if (const OptionRow* option = FindOption(argument)) {
      if (option->option == kOutputOption) {
        if (i + 1 == arguments.size())
          return Refused(UsageProblem::kNameMissing, "", kOutputOption);
        // The value is taken as it stands, even with a leading dash, and the increment keeps the
        // loop from reading it again. A repeated "-o" replaces the earlier value.
        parsed.line.output = arguments[++i];
      }
      parsed.line.*(option->flag) = true;
      optionsGiven.push_back(option);
    } else {
      return Refused(UsageProblem::kUnknownOption, argument, "");
    }
  }
  return Checked(std::move(parsed), optionsGiven);
}

void PrintUsageProblem(const ParsedCommandLine& parsed, std::FILE* err) {
  if (!ProgramMessagesLoaded()) {
    // A missing name leaves argument empty, so the command is shown instead.
    const std::string& fault = parsed.argument.empty() ? parsed.command : parsed.argument;
    std::fprintf(err, "quentaro: wrong command line (%s)\n%s", fault.c_str(), kBuiltInUsage);
    return;
  }
  std::fprintf(err, "%s\n%s", ProblemText(parsed).c_str(), messages::GetMessage(msg::kUsage));
}

int PrintHelp(std::FILE* out, std::FILE* err) {
  if (!ProgramMessagesLoaded()) {
    std::fprintf(err,
                 "%s\nquentaro: the message file dorakmsg.msg was not found, so the help cannot "
                 "be shown. Besides the current folder, LANGUAGE, DPATH and PATH, it was looked "
                 "for in:\n%s",
                 kBuiltInUsage, SearchedFolders().c_str());
    return 1;
  }
  std::fputs(messages::GetMessage(msg::kUsage), out);
  std::fputs(MessageWith(msg::kHelp, {SmallestScreen(), SearchedFolders()}).c_str(), out);
  return 0;
}

}  // namespace quentaro::frame
