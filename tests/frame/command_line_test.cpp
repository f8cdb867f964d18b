// The command line: what each line asks for, the lines refused before anything starts, the help,
// and the batch commands' word on a name the screen would have read under another extension.

#include "frame/command_line.h"

#include "support/program_test.h"
#include "toolkit/platform/backends/open_display.h"

namespace quentaro::frame {
namespace {

namespace fs = std::filesystem;
using test_support::DiskState;
using test_support::ProgramTest;

struct ParseCase {
  const char* name;
  std::vector<std::string> arguments;
  ProgramCommand command;
  std::vector<std::string> names;
  bool strict;
  bool descriptions;
};

class AcceptedLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(AcceptedLineTest, GivesTheCommandItsNamesAndOptions) {
  const ParsedCommandLine parsed = ParseCommandLine(GetParam().arguments);
  ASSERT_EQ(parsed.problem, UsageProblem::kNone) << parsed.argument;
  EXPECT_EQ(parsed.line.command, GetParam().command);
  EXPECT_EQ(parsed.line.names, GetParam().names);
  EXPECT_EQ(parsed.line.strict, GetParam().strict);
  EXPECT_EQ(parsed.line.descriptions, GetParam().descriptions);
}

using C = ProgramCommand;
INSTANTIATE_TEST_SUITE_P(
    Lines, AcceptedLineTest,
    ::testing::Values(
        ParseCase{"nothing", {}, C::kScreen, {}, false, false},
        ParseCase{"one_name", {"alerts"}, C::kScreen, {"alerts"}, false, false},
        ParseCase{"lone_dash_is_a_name", {"-"}, C::kScreen, {"-"}, false, false},
        ParseCase{
            "name_after_double_dash", {"--", "--check"}, C::kScreen, {"--check"}, false, false},
        ParseCase{"check", {"--check", "a.adf"}, C::kCheck, {"a.adf"}, false, false},
        ParseCase{
            "strict_before_check", {"--strict", "a", "--check"}, C::kCheck, {"a"}, true, false},
        ParseCase{"report_with_descriptions",
                  {"--report", "--descriptions", "a"},
                  C::kReport,
                  {"a"},
                  false,
                  true},
        ParseCase{
            "dash_name_of_a_report", {"--report", "--", "-a"}, C::kReport, {"-a"}, false, false},
        ParseCase{
            "help_ends_the_reading", {"--help", "a", "b", "--bogus"}, C::kHelp, {}, false, false},
        ParseCase{"short_help", {"-h"}, C::kHelp, {}, false, false},
        ParseCase{"export", {"--export", "a.adf"}, C::kExport, {"a.adf"}, false, false},
        ParseCase{"export_to_a_file",
                  {"-o", "a.json", "--export", "a.adf"},
                  C::kExport,
                  {"a.adf"},
                  false,
                  false},
        ParseCase{"import",
                  {"--import", "a.json", "a.adf"},
                  C::kImport,
                  {"a.json", "a.adf"},
                  false,
                  false},
        ParseCase{
            "diff", {"--diff", "a.adf", "b.json"}, C::kDiff, {"a.adf", "b.json"}, false, false},
        ParseCase{
            "version_after_a_command", {"--check", "--version"}, C::kVersion, {}, false, false}),
    test_support::CaseName());

struct RefusedCase {
  const char* name;
  std::vector<std::string> arguments;
  UsageProblem problem;
  const char* argument;
  const char* command;
};

class RefusedLineTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedLineTest, NamesTheArgumentAtFault) {
  const ParsedCommandLine parsed = ParseCommandLine(GetParam().arguments);
  EXPECT_EQ(parsed.problem, GetParam().problem);
  EXPECT_EQ(parsed.argument, GetParam().argument);
  EXPECT_EQ(parsed.command, GetParam().command);
}

using P = UsageProblem;
INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedLineTest,
    ::testing::Values(
        RefusedCase{"second_name_of_the_screen", {"a", "b"}, P::kNameTooMany, "b", ""},
        RefusedCase{"second_name_after_double_dash", {"a", "--", "-b"}, P::kNameTooMany, "-b", ""},
        RefusedCase{"second_name_of_check", {"--check", "a", "b"}, P::kNameTooMany, "b", "--check"},
        RefusedCase{"check_without_name", {"--check"}, P::kNameMissing, "", "--check"},
        RefusedCase{
            "import_with_one_name", {"--import", "a.json"}, P::kNameMissing, "", "--import"},
        RefusedCase{"diff_of_three", {"--diff", "a", "b", "c"}, P::kNameTooMany, "c", "--diff"},
        RefusedCase{"output_without_its_name", {"--export", "a", "-o"}, P::kNameMissing, "", "-o"},
        RefusedCase{"output_without_export",
                    {"--check", "a", "-o", "b"},
                    P::kOptionWithoutCommand,
                    "-o",
                    "--export"},
        RefusedCase{
            "report_without_name", {"--descriptions", "--report"}, P::kNameMissing, "", "--report"},
        RefusedCase{"unknown_option", {"a", "--bogus"}, P::kUnknownOption, "--bogus", ""},
        RefusedCase{"one_dash_option", {"-x"}, P::kUnknownOption, "-x", ""},
        RefusedCase{"option_glued_to_its_value", {"--check=a"}, P::kUnknownOption, "--check=a", ""},
        RefusedCase{"strict_without_check",
                    {"--strict", "a"},
                    P::kOptionWithoutCommand,
                    "--strict",
                    "--check"},
        RefusedCase{"descriptions_with_check",
                    {"--check", "--descriptions", "a"},
                    P::kOptionWithoutCommand,
                    "--descriptions",
                    "--report"},
        RefusedCase{"strict_with_report",
                    {"--report", "a", "--strict"},
                    P::kOptionWithoutCommand,
                    "--strict",
                    "--check"},
        RefusedCase{
            "two_commands", {"--check", "a", "--report"}, P::kSecondCommand, "--report", "--check"},
        RefusedCase{"a_command_twice",
                    {"--check", "--check", "a"},
                    P::kSecondCommand,
                    "--check",
                    "--check"},
        RefusedCase{
            "unknown_option_before_help", {"--bogus", "--help"}, P::kUnknownOption, "--bogus", ""}),
    test_support::CaseName());

class CommandLineProgramTest : public ProgramTest {};

// A refused line ends with exit code 2 and the usage on standard error before the screen
// starts: nothing shown, nothing printed on standard output, no file made or changed.
TEST_F(CommandLineProgramTest, ARefusedLineStartsNothing) {
  test_support::WriteFileBytes(Work("sample.adf"), test_support::SampleFileBytes());
  const DiskState before = Disk();
  const std::vector<std::vector<std::string>> lines = {{"a", "b"},
                                                       {"sample.adf", "--bogus"},
                                                       {"--strict", "sample.adf"},
                                                       {"--descriptions", "sample.adf"},
                                                       {"--report"},
                                                       {"--check", "sample.adf", "b"}};
  for (const std::vector<std::string>& line : lines) {
    SCOPED_TRACE(line.front() + " " + (line.size() > 1 ? line[1] : ""));
    const CommandRun run = RunCommandLine(line);
    EXPECT_EQ(run.exitCode, kUsageExitCode) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.screens, "") << "the screen started";
    EXPECT_EQ(run.err.rfind("quentaro: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("\nUsage: quentaro [FILE]\n"), std::string::npos) << run.err;
    EXPECT_EQ(Disk(), before) << test_support::Describe(Disk());
  }
}

TEST_F(CommandLineProgramTest, TheRefusalNamesWhatIsWrong) {
  const auto firstLine = [this](const std::vector<std::string>& arguments) {
    const std::string err = RunCommandLine(arguments).err;
    return err.substr(0, err.find('\n'));
  };
  EXPECT_EQ(firstLine({"a", "b"}), "quentaro: one file at a time; b is a name too many");
  EXPECT_EQ(firstLine({"--strict", "a"}), "quentaro: --strict goes with --check");
  EXPECT_EQ(firstLine({"--check", "a", "--report"}),
            "quentaro: --report cannot be given with --check");
  EXPECT_EQ(firstLine({"--report"}), "quentaro: --report needs a file name");
  EXPECT_EQ(firstLine({"-x"}), "quentaro: unknown option -x");
}

// Without its message file the refusal still comes, in the program's own words.
TEST_F(CommandLineProgramTest, ARefusalWithoutTheMessageFileIsNotSilent) {
  fs::create_directory(scratch_ / "bin");
  const fs::path program = scratch_ / "bin" / "quentaro";
  fs::copy_file(ProgramPath(), program);
  const CommandRun run = RunCommandLine({"a", "b"}, {}, program.string());
  EXPECT_EQ(run.exitCode, kUsageExitCode);
  EXPECT_NE(run.err.find("wrong command line (b)"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Usage: quentaro [FILE]"), std::string::npos) << run.err;
}

TEST_F(CommandLineProgramTest, HelpNamesExitCodesSizeNameRuleEnvironmentAndFolders) {
  const CommandRun run = RunCommandLine({"--help"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string smallest =
      std::to_string(toolkit::kMinScreenCols) + " x " + std::to_string(toolkit::kMinScreenRows);
  const std::string dataFolder = fs::path(QUENTARO_DATA_DIR).lexically_normal().string();
  for (const std::string& part :
       {std::string("Usage: quentaro [FILE]\n"), std::string("\n  0  "), std::string("\n  1  "),
        std::string("\n  2  "), smallest, std::string(".adf"), std::string(".bak"),
        std::string("\n  LANGUAGE "), std::string("\n  DPATH, PATH "), std::string("\n  TERM "),
        std::string("\n  NO_COLOR "), std::string("\n  ESCDELAY "), std::string("dorakmsg.msg"),
        std::string("$RUN.OVL"), std::string("SYS$HELP.HEP"), "\n  " + dataFolder + "\n"}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << "the help lacks \"" << part << "\":\n"
                                                     << run.out;
  }
}

TEST_F(CommandLineProgramTest, HelpWithoutTheMessageFileFailsAndSaysWhereItLooked) {
  fs::create_directory(scratch_ / "bin");
  const fs::path program = scratch_ / "bin" / "quentaro";
  fs::copy_file(ProgramPath(), program);
  const CommandRun run = RunCommandLine({"--help"}, {}, program.string());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("dorakmsg.msg was not found"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\n  " + (scratch_ / "bin").string() + "\n"), std::string::npos)
      << run.err;
}

// The batch commands read the name they are given. When it is missing but the file the screen
// would take for it is there, the line names that file; otherwise it says only what failed.
TEST_F(CommandLineProgramTest, BatchCommandsNameTheFileTheScreenWouldTake) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  fs::create_directory(Work("folder.adf"));
  struct Case {
    std::vector<std::string> arguments;
    const char* says;  // after "quentaro: NAME: ", or null for no word on another file
  };
  const Case cases[] = {
      {{"--check", "alerts.txt"}, "the screen works on alerts.adf for this name"},
      {{"--report", "alerts"}, "the screen works on alerts.adf for this name"},
      {{"--check", "other.txt"}, nullptr},
      {{"--check", "folder"}, nullptr},
      {{"--check", "alerts.bak"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    const CommandRun run = RunCommandLine(c.arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.rfind("quentaro: " + c.arguments[1] + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
    if (c.says != nullptr) {
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(run.err.find("the screen works on"), std::string::npos) << run.err;
    }
  }
  EXPECT_FALSE(fs::exists(Work("alerts.rpt"))) << "the report was written from another file";
}

}  // namespace
}  // namespace quentaro::frame
