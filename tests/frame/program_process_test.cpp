// The built program as a child process: exit codes, the quit key, a toolkit that cannot start,
// and one run on the real terminal under tmux.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <thread>

#include "sample_builder.h"
#include "store/alert_file.h"
#include "support/program_test.h"
#include "support/program_tmux_test.h"

namespace quentaro::frame {
namespace {

namespace fs = std::filesystem;
using test_support::Describe;
using test_support::DiskState;
using test_support::PrintTo;
using test_support::ProgramTest;
using test_support::TmuxSession;

class ProcessTest : public ProgramTest {};

struct ExitCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* script;
  std::map<std::string, std::string> environment;
  int exitCode;
  const char* printed;  // a text the program prints on its standard output, or empty
};

class ExitCodeTest : public ProcessTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitCodeTest, IsZeroAfterEveryOrderlyEndAndOneWhenTheScreenCannotStart) {
  test_support::WriteFileBytes(Work("sample.adf"), test_support::SampleFileBytes());
  test_support::WriteFileBytes(Work("bad.adf"), "This is no alert definition file.");
  std::string dumps;
  std::string output;
  const int code =
      RunChild(GetParam().arguments, GetParam().script, &dumps, &output, GetParam().environment);
  EXPECT_EQ(code, GetParam().exitCode) << "output:\n" << output << "screens:\n" << dumps;
  EXPECT_TRUE(output.find(GetParam().printed) != std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ExitCodeTest,
    ::testing::Values(
        ExitCase{"refused_name", {".abc"}, "keys Enter\n", {}, 0, ""},
        ExitCase{"file_that_is_no_definition_file", {"bad.adf"}, "keys Enter\n", {}, 0, ""},
        ExitCase{"saved", {"sample.adf"}, "keys Esc Enter\n", {}, 0, ""},
        ExitCase{"discarded", {"sample.adf"}, "keys Esc Down Enter\n", {}, 0, ""},
        ExitCase{"keys_run_out", {"sample.adf"}, "keys Down\n", {}, 0, ""},
        ExitCase{"screen_too_small",
                 {"sample.adf"},
                 "keys Esc Enter\n",
                 {{"QUENTARO_TEST_SCREEN_SIZE", "20x70"}},
                 1,
                 "Program initialization failure - Execution terminated."}),
    test_support::CaseName());

// The scripted screen is test machinery: the shipped program does not know the test screen's
// variables and starts on the terminal, which here is none (its output goes to a file, its
// input is what the test has).
TEST_F(ProcessTest, TheShippedProgramTakesNoTestScreen) {
  test_support::WriteFileBytes(Work("sample.adf"), test_support::SampleFileBytes());
  const DiskState before = Disk();
  std::string dumps;
  std::string output;
  const int code = RunChild({"sample.adf"}, "screen\nkeys Esc Enter\n", &dumps, &output,
                            {{"TERM", "xterm"}}, ProgramPath());
  EXPECT_EQ(code, 1) << output;
  EXPECT_NE(output.find(" is not a terminal"), std::string::npos) << output;
  EXPECT_EQ(dumps, "") << "the script was not read";
  EXPECT_EQ(Disk(), before) << "on disk:\n" << Describe(Disk());
}

TEST_F(ProcessTest, MissingToolkitMessageFileEndsWithExitCodeOne) {
  // The program alone in a directory of its own: no message files beside it.
  fs::create_directory(scratch_ / "bin");
  const fs::path program = scratch_ / "bin" / "quentaro";
  fs::copy_file(TestProgramPath(), program);
  fs::permissions(program, fs::perms::owner_all);
  test_support::WriteFileBytes(Work("sample.adf"), test_support::SampleFileBytes());
  const DiskState before = Disk();
  std::string output;
  const int code =
      RunChild({"sample.adf"}, "keys Esc Enter\n", nullptr, &output, {}, program.string());
  EXPECT_EQ(code, 1) << output;
  EXPECT_NE(output.find("SYS$MSG.MSG not found."), std::string::npos) << output;
  EXPECT_NE(output.find("Program initialization failure"), std::string::npos) << output;
  EXPECT_EQ(Disk(), before) << "nothing on disk changed:\n" << Describe(Disk());
}

const std::string kEarlierBackup = "the earlier backup";

TEST_F(ProcessTest, QuitKeyEndsWithoutSavingAndPutsTheFilesBack) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  test_support::WriteFileBytes(Work("alerts.bak"), kEarlierBackup);
  test_support::WriteFileBytes(Work("alerts.bk2"), "the older backup");
  const DiskState before = Disk();
  std::string dumps;
  const int code = RunChild({"alerts.adf"}, "keys M-F10\nscreen\nkeys Enter\n", &dumps);
  EXPECT_EQ(code, 0) << dumps;
  EXPECT_NE(dumps.find("Quit without saving? The files are put back."), std::string::npos) << dumps;
  EXPECT_NE(dumps.find("--- end"), std::string::npos) << dumps;
  EXPECT_EQ(dumps.find("steps not run"), std::string::npos) << dumps;
  // As leaving without saving: not an empty file beside the data under the backup name.
  EXPECT_EQ(Disk(), before) << "on disk:\n" << Describe(Disk());
}

TEST_F(ProcessTest, QuitKeyInARunWithoutANameRemovesTheDefaultFile) {
  const int code = RunChild({}, "keys M-F10 Enter\n");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Disk(), (DiskState{{"work/", ""}})) << Describe(Disk());
}

TEST_F(ProcessTest, LostKeyboardPutsTheFilesBackLikeTheQuitKey) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  const DiskState before = Disk();
  const int code = RunChild({"alerts.adf"}, "keys Down\nend\n");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Disk(), before) << "on disk:\n" << Describe(Disk());
}

TEST_F(ProcessTest, QuitKeyAnsweredNoGoesOn) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  const DiskState before = Disk();
  // Escape counts as No; the run goes on and is discarded.
  const int code = RunChild({"alerts.adf"}, "keys M-F10 Esc Esc Down Enter\n");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Disk(), before) << "on disk:\n" << Describe(Disk());
}

// ---------------------------------------------------------------------------------------------
// A file-size limit and a kill in the middle of a save.

// A definition file of count definitions, each with a description (about 350 bytes apiece).
std::string LargeDefinitionFile(int count) {
  store::AlertList list;
  for (int i = 0; i < count; ++i) {
    const std::string name = "DEF" + std::to_string(i);
    samples::AddDefinition(list, name.c_str(), "LARGE", "one of many definitions");
  }
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(store::WriteAlertFile(out, list), 0);
  std::fflush(out);
  std::rewind(out);
  std::string bytes;
  char buffer[65536];
  for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
    bytes.append(buffer, n);
  std::fclose(out);
  while (!list.empty())
    store::ReleaseDefinition(store::UnlinkDefinition(list, list.head()));
  return bytes;
}

void LimitFileSize(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
    _exit(122);
}

struct SizeLimitCase {
  const char* name;
  const char* script;  // the keys up to the failure, a dump of its box, the keys after it
  const char* shown;
};

class FileSizeLimitTest : public ProcessTest,
                          public ::testing::WithParamInterface<SizeLimitCase> {};

// The write beyond the limit fails and says so; the program does not die of SIGXFSZ, and leaving
// without saving puts every file back.
TEST_P(FileSizeLimitTest, MakesTheWriteFailInsteadOfEndingTheProgram) {
  const std::string large = LargeDefinitionFile(300);
  ASSERT_GT(large.size(), 60000u);
  test_support::WriteFileBytes(Work("alerts.adf"), large);
  const DiskState before = Disk();
  std::string dumps;
  const int code = RunChild({"alerts.adf"}, GetParam().script, &dumps, nullptr, {},
                            TestProgramPath(), [] { LimitFileSize(50000); });
  EXPECT_EQ(code, 0) << dumps;
  EXPECT_NE(dumps.find(GetParam().shown), std::string::npos) << dumps;
  EXPECT_EQ(dumps.find("steps not run"), std::string::npos) << dumps;
  DiskState after = Disk();
  after.erase("work/alerts.rpt");  // the report written as far as the limit let it
  EXPECT_EQ(after, before) << "on disk:\n" << Describe(after);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, FileSizeLimitTest,
    ::testing::Values(
        SizeLimitCase{"save", "keys Esc Enter\nscreen\nkeys Enter Down Enter\n",
                      "The file could not be written completely."},
        SizeLimitCase{"report", "keys Down Down Enter Enter\nscreen\nkeys Enter Esc Down Enter\n",
                      "The report file cannot be created."}),
    test_support::CaseName());

// During a run the data are in the backup: a report name that leads there is refused.
TEST_F(ProcessTest, MenusReportNeverOverwritesTheBackupThroughALink) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  fs::create_symlink("alerts.bak", Work("alerts.rpt"));
  const DiskState before = Disk();
  std::string dumps;
  const int code =
      RunChild({"alerts.adf"}, "keys Down Down Enter\nscreen\nkeys Enter Esc Down Enter\n", &dumps);
  EXPECT_EQ(code, 0) << dumps;
  EXPECT_NE(dumps.find("The report's name leads to a definition file or its backup."),
            std::string::npos)
      << dumps;
  EXPECT_EQ(Disk(), before) << "on disk:\n" << Describe(Disk());
}

TEST_F(ProcessTest, BatchReportBeyondAFileSizeLimitFailsWithItsLine) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  std::string output;
  const int code = RunChild({"--report", "alerts.adf"}, "", nullptr, &output, {}, ProgramPath(),
                            [] { LimitFileSize(1000); });
  EXPECT_EQ(code, 1) << output;
  EXPECT_NE(output.find("alerts.rpt"), std::string::npos) << output;
}

// A save killed half way (SIGKILL cannot be handled) leaves a half-written working file beside
// the backup, which holds the file as it was; the next run refuses the half-written file with
// the reader's message and moves nothing, so the backup stays.
TEST_F(ProcessTest, SaveKilledHalfWayLeavesTheBackupAndTheNextRunRefusesTheHalfFile) {
  const std::string large = LargeDefinitionFile(60000);
  test_support::WriteFileBytes(Work("alerts.adf"), large);
  std::uintmax_t sizeAtKill = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    test_support::WriteFileBytes(Work("alerts.adf"), large);
    fs::remove(Work("alerts.bak"));
    RunChild({"alerts.adf"}, "keys Esc Enter\n", nullptr, nullptr, {}, TestProgramPath(), {},
             [this, &sizeAtKill, &large](pid_t child) {
               // The working file is created empty at start-up, after the backup was made; the
               // save fills it.
               for (int spin = 0; spin < 20000000; ++spin) {
                 if (!fs::exists(Work("alerts.bak")))
                   continue;
                 std::error_code error;
                 const std::uintmax_t size = fs::file_size(Work("alerts.adf"), error);
                 if (!error && size > 0 && size < large.size()) {
                   kill(child, SIGKILL);
                   sizeAtKill = size;
                   return;
                 }
               }
               kill(child, SIGKILL);
             });
    std::error_code error;
    if (sizeAtKill > 0 && fs::file_size(Work("alerts.adf"), error) < large.size() && !error)
      break;
    sizeAtKill = 0;
  }
  ASSERT_GT(sizeAtKill, 0u) << "the save was never caught half way";
  ASSERT_LT(fs::file_size(Work("alerts.adf")), large.size());
  EXPECT_EQ(test_support::ReadFileBytes(Work("alerts.bak")), large)
      << "the backup is the file as it was";

  // The killed run left its lock file: it does not block, only the lock counts.
  ASSERT_TRUE(fs::exists(Work("alerts.adf.lock")));
  const DiskState before = Disk();
  std::string dumps;
  const int code = RunChild({"alerts.adf"}, "screen\nkeys Enter\n", &dumps);
  EXPECT_EQ(code, 0);
  EXPECT_NE(dumps.find("The alert definition file is damaged."), std::string::npos) << dumps;
  DiskState after = Disk();
  EXPECT_EQ(after.count("work/alerts.adf.lock"), 0u) << "the lock file goes at the end";
  after["work/alerts.adf.lock"] = "";
  EXPECT_EQ(after, before) << "on disk:\n" << Describe(after);
}

// ---------------------------------------------------------------------------------------------
// The real terminal under tmux.

class TmuxTest : public test_support::ProgramInTmuxTest {
 protected:
  // Whether the report is built into the program: its batch form writes a report then.
  bool ReportBuilt() {
    const fs::path directory = scratch_ / "probe";
    fs::create_directory(directory);
    test_support::WriteFileBytes(directory / "probe.adf", test_support::SampleFileBytes());
    RunChild({"--report", (directory / "probe.adf").string()}, "");
    return fs::exists(directory / "probe.rpt");
  }
};

TEST_F(TmuxTest, SampleRunThroughTheReportAndSaved) {
  const bool reportBuilt = ReportBuilt();
  test_support::WriteFileBytes(Work("sample.adf"), test_support::SampleFileBytes());
  ASSERT_TRUE(StartProgram("sample.adf"));
  ASSERT_TRUE(WaitFor("Main menu")) << Pane();
  EXPECT_NE(Pane().find("File: sample.adf"), std::string::npos) << Pane();
  ASSERT_NE(Pane().find("Write report"), std::string::npos) << "the sample has definitions\n"
                                                            << Pane();

  // The report item is the third. The report asks which kind to write, the cursor on Yes (the
  // plain report); until the report is built into the program the item returns at once.
  Keys("Down Down Enter");
  if (reportBuilt) {
    ASSERT_TRUE(WaitFor("Yes")) << Pane();
    Keys("Enter");
  }
  ASSERT_TRUE(WaitFor("Main menu")) << Pane();

  ASSERT_NO_FATAL_FAILURE(SaveFromTheMainMenu());

  const DiskState after = test_support::StateOf(work_);
  // Saving wrote what was loaded; the backup holds the file as it was.
  ASSERT_TRUE(after.count("sample.adf")) << Describe(after);
  EXPECT_EQ(after.at("sample.adf"), test_support::SampleFileBytes());
  ASSERT_TRUE(after.count("sample.bak")) << Describe(after);
  EXPECT_EQ(after.at("sample.bak"), test_support::SampleFileBytes());
  EXPECT_FALSE(after.count("sample.bk2")) << Describe(after);
  EXPECT_EQ(after.count("sample.rpt") == 1, reportBuilt) << Describe(after);
  if (reportBuilt) {
    EXPECT_FALSE(after.at("sample.rpt").empty());
  }
}

// Resizing the real terminal: the program takes a larger size at once, with its key-help line
// at the new bottom; a smaller one that still holds every open window, too, down to 80 x 24; a
// window smaller than 80 x 24 shows the notice until it is large enough again.
TEST_F(TmuxTest, TheProgramFollowsTheTerminalsSize) {
  test_support::WriteFileBytes(Work("sample.adf"), test_support::SampleFileBytes());
  ASSERT_TRUE(StartProgram("sample.adf"));
  ASSERT_TRUE(WaitFor("Main menu")) << Pane();

  // The pane's rows are numbered from 0.
  const auto keyLineAt = [this](std::size_t row) {
    return TmuxSession::WaitUntil([this, row] {
      const std::vector<std::string> rows = Tmux().PaneRows();
      return rows.size() > row && rows[row].rfind(" Keys:", 0) == 0;
    });
  };
  ASSERT_TRUE(keyLineAt(24)) << Pane();

  ASSERT_TRUE(Tmux().Resize(100, 30));
  EXPECT_TRUE(keyLineAt(29)) << "the key-help line moves to the new bottom\n" << Pane();
  EXPECT_NE(Pane().find("Main menu"), std::string::npos) << Pane();

  ASSERT_TRUE(Tmux().Resize(80, 25));
  EXPECT_TRUE(keyLineAt(24)) << "80 x 25 still holds the main menu\n" << Pane();
  ASSERT_TRUE(Tmux().Resize(80, 24));
  EXPECT_TRUE(keyLineAt(23)) << "so does 80 x 24\n" << Pane();

  ASSERT_TRUE(Tmux().Resize(70, 20));
  EXPECT_TRUE(WaitFor("80 x 24")) << Pane();
  ASSERT_TRUE(Tmux().Resize(80, 25));
  EXPECT_TRUE(WaitFor("Main menu")) << Pane();

  ASSERT_NO_FATAL_FAILURE(SaveFromTheMainMenu());
}

// A signal that ends the program gives the terminal back as it was and, unless it is a crash,
// puts the files back as leaving without saving does: the terminal closed (SIGHUP), a kill
// (SIGTERM), a CPU limit (SIGXCPU), a timer or a user signal nobody handles.
struct EndingSignal {
  const char* name;
  int signal;
};

class EndingSignalTest : public TmuxTest, public ::testing::WithParamInterface<EndingSignal> {};

TEST_P(EndingSignalTest, RestoresTheTerminalAndPutsTheFilesBack) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  test_support::WriteFileBytes(Work("alerts.bak"), kEarlierBackup);
  test_support::WriteFileBytes(Work("alerts.bk2"), "the older backup");
  const DiskState before = test_support::StateOf(work_);
  const fs::path pidFile = scratch_ / "pid.txt";
  const fs::path modesBefore = scratch_ / "modes-before.txt";
  const fs::path modesAfter = scratch_ / "modes-after.txt";
  const fs::path run = scratch_ / "run.sh";
  // The inner shell writes its process id and becomes the program, so the id is the program's;
  // the outer shell then looks at the terminal's modes.
  test_support::WriteFileBytes(
      run, "cd '" + work_.string() + "' || exit 1\n" + "stty -g > '" + modesBefore.string() +
               "'\n" + "sh -c 'echo $$ > \"$1\"; exec \"$2\" alerts.adf' sh '" + pidFile.string() +
               "' '" + ProgramPath() + "'\n" + "echo exit=$? > '" + ExitFile().string() + "'\n" +
               "stty -g > '" + modesAfter.string() + "'\n" + "sleep 30\n");
  ASSERT_TRUE(StartScript(run));
  ASSERT_TRUE(WaitFor("Main menu")) << Pane();
  const pid_t program = static_cast<pid_t>(std::stol(test_support::ReadFileBytes(pidFile)));
  ASSERT_EQ(kill(program, GetParam().signal), 0);
  TmuxSession::WaitUntil([&modesAfter] { return fs::exists(modesAfter); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(ExitLine(), "exit=" + std::to_string(128 + GetParam().signal) + "\n");
  EXPECT_EQ(test_support::ReadFileBytes(modesAfter), test_support::ReadFileBytes(modesBefore))
      << "the terminal's modes are as before the program";
  EXPECT_EQ(test_support::StateOf(work_), before) << "on disk:\n"
                                                  << Describe(test_support::StateOf(work_));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignalTest,
    ::testing::Values(EndingSignal{"hangup", SIGHUP}, EndingSignal{"terminate", SIGTERM},
                      EndingSignal{"user_1", SIGUSR1}, EndingSignal{"user_2", SIGUSR2},
                      EndingSignal{"alarm", SIGALRM}, EndingSignal{"cpu_limit", SIGXCPU}),
    test_support::CaseName());

}  // namespace
}  // namespace quentaro::frame
