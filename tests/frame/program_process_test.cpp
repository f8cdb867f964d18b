// The built program as a child process: exit codes, the quit key, a toolkit that cannot start,
// and one run on the real terminal under tmux.
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/program_test.h"

namespace quentaro::frame {
namespace {

namespace fs = std::filesystem;
using test_support::Describe;
using test_support::DiskState;
using test_support::PrintTo;
using test_support::ProgramTest;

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
  const int code = RunChild(GetParam().arguments, GetParam().script, &dumps, &output,
                            GetParam().environment);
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

TEST_F(ProcessTest, MissingToolkitMessageFileEndsWithExitCodeOne) {
  // The program alone in a directory of its own: no message files beside it.
  fs::create_directory(scratch_ / "bin");
  const fs::path program = scratch_ / "bin" / "quentaro";
  fs::copy_file(ProgramPath(), program);
  fs::permissions(program, fs::perms::owner_all);
  test_support::WriteFileBytes(Work("sample.adf"), test_support::SampleFileBytes());
  const DiskState before = Disk();
  std::string output;
  const int code = RunChild({"sample.adf"}, "keys Esc Enter\n", nullptr, &output, {}, program.string());
  EXPECT_EQ(code, 1) << output;
  EXPECT_NE(output.find("SYS$MSG.MSG not found."), std::string::npos) << output;
  EXPECT_NE(output.find("Program initialization failure"), std::string::npos) << output;
  EXPECT_EQ(Disk(), before) << "nothing on disk changed:\n" << Describe(Disk());
}

const std::string kEarlierBackup = "the earlier backup";

TEST_F(ProcessTest, QuitKeyEndsWithoutSavingAndPutsTheFilesBack) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  test_support::WriteFileBytes(Work("alerts.bak"), kEarlierBackup);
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
// The real terminal under tmux.

class TmuxTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is missing";
    socket_ = "quentaro-frame-" + std::to_string(getpid());
  }

  void TearDown() override {
    if (!socket_.empty()) Tmux("kill-server 2>/dev/null");
    ProcessTest::TearDown();
  }

  int Tmux(const std::string& arguments) {
    return std::system(("tmux -L " + socket_ + " " + arguments).c_str());
  }

  std::string Pane() {
    const fs::path capture = scratch_ / "pane.txt";
    Tmux("capture-pane -p -t frame > '" + capture.string() + "' 2>/dev/null");
    return test_support::ReadFileBytes(capture);
  }

  bool Running() { return Tmux("has-session -t frame 2>/dev/null") == 0; }

  // Waits until the pane shows text (or the program has ended); false when it never did.
  bool WaitFor(const std::string& text) {
    for (int attempt = 0; attempt < 300; ++attempt) {
      if (Pane().find(text) != std::string::npos) return true;
      if (!Running()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  bool WaitForEnd() {
    for (int attempt = 0; attempt < 300 && Running(); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return !Running();
  }

  void Keys(const std::string& keys) { Tmux("send-keys -t frame " + keys); }

  // Whether the report is built into the program: its batch form writes a report then.
  bool ReportBuilt() {
    const fs::path directory = scratch_ / "probe";
    fs::create_directory(directory);
    test_support::WriteFileBytes(directory / "probe.adf", test_support::SampleFileBytes());
    RunChild({"--report", (directory / "probe.adf").string()}, "");
    return fs::exists(directory / "probe.rpt");
  }

  std::string socket_;
};

TEST_F(TmuxTest, SampleRunThroughTheReportAndSaved) {
  const bool reportBuilt = ReportBuilt();
  test_support::WriteFileBytes(Work("sample.adf"), test_support::SampleFileBytes());
  const fs::path run = scratch_ / "run.sh";
  test_support::WriteFileBytes(run, "cd '" + work_.string() + "' || exit 1\n" +
                                   "env -u QUENTARO_TEST_SCREEN '" + ProgramPath() + "' sample.adf\n" +
                                   "echo exit=$? > '" + (scratch_ / "exit.txt").string() + "'\n");
  ASSERT_EQ(Tmux("new-session -d -s frame -x 80 -y 25 \"sh '" + run.string() + "'\""), 0);
  ASSERT_TRUE(WaitFor("Main menu")) << Pane();
  EXPECT_NE(Pane().find("File: sample.adf"), std::string::npos) << Pane();
  ASSERT_NE(Pane().find("Write report"), std::string::npos) << "the sample has definitions\n" << Pane();

  // The report item is the third. The report asks which kind to write, the cursor on Yes (the
  // plain report); until the report is built into the program the item returns at once.
  Keys("Down Down Enter");
  if (reportBuilt) {
    ASSERT_TRUE(WaitFor("Yes")) << Pane();
    Keys("Enter");
  }
  ASSERT_TRUE(WaitFor("Main menu")) << Pane();

  Keys("Escape");
  ASSERT_TRUE(WaitFor("Leave the program")) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitForEnd()) << Pane();
  EXPECT_EQ(test_support::ReadFileBytes(scratch_ / "exit.txt"), "exit=0\n");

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

}  // namespace
}  // namespace quentaro::frame
