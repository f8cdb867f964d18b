// Leaving the program driven end to end in process: the files on disk after saving and
// discarding, the file-name form of a run started without a name with its checks and the
// overwrite question, Escape at each step, and saves that fail.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "support/program_test.h"
#include "sample_builder.h"
#include "store/alert_file.h"
#include "store/file_bytes.h"

namespace quentaro::frame {
namespace {

namespace fs = std::filesystem;
using test_support::Describe;
using test_support::DiskState;
using test_support::PrintTo;
using test_support::ProgramTest;
using test_support::Script;
using test_support::Shows;
using test_support::keys::kDown;
using test_support::keys::kEnter;
using test_support::keys::kEsc;

std::function<void(Session&)> onAlertList;
void AlertListProbe(Session& session) {
  if (onAlertList)
    onAlertList(session);
}
MainMenuCommands Probes() { return MainMenuCommands{AlertListProbe, nullptr}; }

void AddNewDefinition(Session& session) {
  samples::AddDefinition(session.alerts, "NEW", "ONE", "added");
}

// The bytes the writer gives for a list: the loaded file's definitions (none for an empty
// name) and the definition the tests add.
std::string FileWithNewDefinition(const std::string& loaded) {
  store::AlertList list;
  if (!loaded.empty()) {
    std::FILE* in = fmemopen(const_cast<char*>(loaded.data()), loaded.size(), "rb");
    EXPECT_EQ(store::ReadAlertFile(in, list, nullptr, nullptr), 0);
    std::fclose(in);
  }
  samples::AddDefinition(list, "NEW", "ONE", "added");
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(store::WriteAlertFile(out, list), 0);
  std::fflush(out);
  std::rewind(out);
  std::string bytes;
  for (int ch = std::fgetc(out); ch != EOF; ch = std::fgetc(out))
    bytes += static_cast<char>(ch);
  std::fclose(out);
  return bytes;
}

class LeavingTest : public ProgramTest {
 protected:
  void TearDown() override {
    onAlertList = nullptr;
    ProgramTest::TearDown();
  }

  // Runs with a definition added through the alert list first (Enter on its menu item), then the
  // leaving keys.
  test_support::RunResult RunAddingADefinition(const std::optional<std::string>& name,
                                               const Script& leaving, DiskOperations disk = {}) {
    onAlertList = AddNewDefinition;
    Script script = {kEnter};
    script.insert(script.end(), leaving.begin(), leaving.end());
    const test_support::RunResult result = Run(name, script, Probes(), std::move(disk));
    ExpectOrderlyEnd(result, script);
    return result;
  }
};

// ---------------------------------------------------------------------------------------------
// The files on disk after leaving.

const Script kSave = {kEsc, kEnter};
const Script kDiscard = {kEsc, kDown, kEnter};
const Script kSaveAsChosen = {kEsc, kEnter, "chosen", kEnter};

const std::string kEarlierBackup = "the earlier backup";
const std::string kOlderBackup = "the older backup";

enum class Start { kExistingFile, kNewName, kNoName };

struct LeaveCase {
  const char* name;
  Start start;
  Script keys;
  std::function<DiskState()> expected;
};

class FilesAfterLeavingTest : public LeavingTest,
                              public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(FilesAfterLeavingTest, AreAsTheRunAndTheChoiceSay) {
  std::optional<std::string> name;
  if (GetParam().start == Start::kExistingFile) {
    test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
    test_support::WriteFileBytes(Work("alerts.bak"), kEarlierBackup);
    test_support::WriteFileBytes(Work("alerts.bk2"), kOlderBackup);
    name = "alerts.adf";
  } else if (GetParam().start == Start::kNewName) {
    name = "new";
  }
  RunAddingADefinition(name, GetParam().keys);
  const DiskState expected = GetParam().expected();
  EXPECT_EQ(Disk(), expected) << "on disk:\n"
                              << Describe(Disk()) << "expected:\n"
                              << Describe(expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FilesAfterLeavingTest,
    ::testing::Values(
        // The file holds the definitions, the backup the file as it was, the older backup is gone.
        LeaveCase{"existing_file_saved", Start::kExistingFile, kSave,
                  [] {
                    return DiskState{
                        {"work/", ""},
                        {"work/alerts.adf", FileWithNewDefinition(test_support::SampleFileBytes())},
                        {"work/alerts.bak", test_support::SampleFileBytes()}};
                  }},
        // Byte for byte as before the run, the older backup too.
        LeaveCase{"existing_file_discarded", Start::kExistingFile, kDiscard,
                  [] {
                    return DiskState{{"work/", ""},
                                     {"work/alerts.adf", test_support::SampleFileBytes()},
                                     {"work/alerts.bak", kEarlierBackup},
                                     {"work/alerts.bk2", kOlderBackup}};
                  }},
        LeaveCase{"new_name_saved", Start::kNewName, kSave,
                  [] {
                    return DiskState{{"work/", ""}, {"work/new.adf", FileWithNewDefinition("")}};
                  }},
        LeaveCase{"new_name_discarded", Start::kNewName, kDiscard,
                  [] {
                    return DiskState{{"work/", ""}};
                  }},
        LeaveCase{"no_name_saved", Start::kNoName, kSaveAsChosen,
                  [] {
                    return DiskState{{"work/", ""}, {"work/chosen.adf", FileWithNewDefinition("")}};
                  }},
        LeaveCase{"no_name_discarded", Start::kNoName, kDiscard,
                  [] {
                    return DiskState{{"work/", ""}};
                  }}),
    test_support::CaseName());

TEST_F(LeavingTest, DiscardDoesNotMoveAnOlderBackupThisRunDidNotMake) {
  // An older backup left from an earlier run, and no earlier backup: start-up moves nothing to
  // the older backup name, so discarding must not move that file to the backup name.
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  test_support::WriteFileBytes(Work("alerts.bk2"), "left from before");
  const DiskState before = Disk();
  RunAddingADefinition(std::string("alerts.adf"), kDiscard);
  EXPECT_EQ(Disk(), before) << "on disk:\n" << Describe(Disk());
}

volatile std::sig_atomic_t hostSignals = 0;
extern "C" void CountHostSignal(int /*signal*/) { hostSignals = hostSignals + 1; }

// A signal that the host process handles (a fuzzer's timer, a profiler's tick) goes to its
// handler, which returns: the run goes on, so the files must still be the run's when it ends.
TEST_F(LeavingTest, SignalTheHostHandlesLeavesTheFilesToTheRun) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  const DiskState before = Disk();
  struct sigaction host {};
  host.sa_handler = CountHostSignal;
  sigemptyset(&host.sa_mask);
  struct sigaction saved {};
  ASSERT_EQ(sigaction(SIGUSR1, &host, &saved), 0);
  hostSignals = 0;
  onAlertList = [](Session&) { std::raise(SIGUSR1); };
  const Script script = {kEnter, kEsc, kDown, kEnter};
  const test_support::RunResult result = Run(std::string("alerts.adf"), script, Probes());
  sigaction(SIGUSR1, &saved, nullptr);
  ExpectOrderlyEnd(result, script);
  EXPECT_EQ(hostSignals, 1);
  EXPECT_EQ(Disk(), before) << "on disk:\n" << Describe(Disk());
}

// ---------------------------------------------------------------------------------------------
// The file-name form of a run started without a name.

struct TypedName {
  const char* name;
  const char* typed;
  const char* error;   // the error box's text, or null when the name is accepted
  const char* result;  // the file written when accepted
};

class TypedNameTest : public LeavingTest, public ::testing::WithParamInterface<TypedName> {};

TEST_P(TypedNameTest, IsCheckedBeforeTheFileIsChosen) {
  const TypedName& c = GetParam();
  if (c.error == nullptr) {
    RunAddingADefinition(std::nullopt, {kEsc, kEnter, c.typed, kEnter});
    EXPECT_EQ(Disk(), (DiskState{{"work/", ""},
                                 {std::string("work/") + c.result, FileWithNewDefinition("")}}))
        << "on disk:\n"
        << Describe(Disk());
    return;
  }
  // The error box, then the form again; Escape leaves it and the run is discarded.
  const test_support::RunResult result = RunAddingADefinition(
      std::nullopt, {kEsc, kEnter, c.typed, kEnter, kEnter, kEsc, kDown, kEnter});
  const int box = test_support::FirstShowing(result.seen, c.error);
  ASSERT_GE(box, 0) << result.Screens();
  EXPECT_TRUE(Shows(result.seen[static_cast<std::size_t>(box)], "Attention"))
      << result.seen[static_cast<std::size_t>(box)];
  ASSERT_LT(static_cast<std::size_t>(box) + 1, result.seen.size());
  EXPECT_TRUE(Shows(result.seen[static_cast<std::size_t>(box) + 1], "Save as"))
      << "the form comes back\n"
      << result.seen[static_cast<std::size_t>(box) + 1];
  EXPECT_EQ(Disk(), (DiskState{{"work/", ""}})) << "on disk:\n" << Describe(Disk());
}

INSTANTIATE_TEST_SUITE_P(
    Names, TypedNameTest,
    ::testing::Values(
        TypedName{"nothing_typed", "", "A file name is required.", nullptr},
        TypedName{"leading_dot", ".x", "The file name is not valid.", nullptr},
        TypedName{"dot_after_a_dot", "a..b", "The file name is not valid.", nullptr},
        TypedName{"dot_after_a_slash", "sub/.x", "The file name is not valid.", nullptr},
        TypedName{"folder_only", "sub/", "The file name is not valid.", nullptr},
        TypedName{"slash_only", "/", "The file name is not valid.", nullptr},
        TypedName{"default_name", "untitled", "That is the default name; choose another.", nullptr},
        TypedName{"default_name_other_extension", "untitled.txt",
                  "That is the default name; choose another.", nullptr},
        TypedName{"default_name_other_case", "UNTITLED", nullptr, "UNTITLED.adf"},
        TypedName{"backup_extension_is_replaced", "keep.bak", nullptr, "keep.adf"},
        TypedName{"plain_name", "alerts", nullptr, "alerts.adf"}),
    test_support::CaseName());

TEST_F(LeavingTest, DefaultNameIsClearedBeforeTheFormComesBack) {
  // After message 4 the field is empty: Enter alone then meets message 237.
  const test_support::RunResult result = RunAddingADefinition(
      std::nullopt,
      {kEsc, kEnter, "untitled", kEnter, kEnter, kEnter, kEnter, kEsc, kDown, kEnter});
  const int defaultName = test_support::FirstShowing(result.seen, "That is the default name");
  const int required = test_support::FirstShowing(result.seen, "A file name is required.");
  ASSERT_GE(defaultName, 0) << result.Screens();
  EXPECT_GT(required, defaultName) << result.Screens();
}

TEST_F(LeavingTest, FileLineShowsTheTypedNameAndThenItsNormalForm) {
  const test_support::RunResult result =
      RunAddingADefinition(std::nullopt, {kEsc, kEnter, "report.txt", kEnter});
  EXPECT_TRUE(fs::exists(Work("report.adf")));
  // The program ended after saving: the last screen seen is the form, before the final Enter.
  EXPECT_TRUE(Shows(result.seen.back(), "report.txt")) << result.seen.back();
}

TEST_F(LeavingTest, ChosenNameForTheDefaultFileItselfKeepsTheDefinitions) {
  // "./untitled" is not the default name as text, but it is the default file: the save must not
  // delete the file it has just written.
  RunAddingADefinition(std::nullopt, {kEsc, kEnter, "./untitled", kEnter, "y", kEnter});
  EXPECT_EQ(Disk(), (DiskState{{"work/", ""}, {"work/untitled.adf", FileWithNewDefinition("")}}))
      << "on disk:\n"
      << Describe(Disk());
}

// ---------------------------------------------------------------------------------------------
// The overwrite question.

const std::string kKept = "an older file of that name";

TEST_F(LeavingTest, OverwriteQuestionYesWritesTheChosenFile) {
  test_support::WriteFileBytes(Work("keep.adf"), kKept);
  const test_support::RunResult result =
      RunAddingADefinition(std::nullopt, {kEsc, kEnter, "keep", kEnter, "y", kEnter});
  const int question = test_support::FirstShowing(result.seen, "The file already exists.");
  ASSERT_GE(question, 0) << result.Screens();
  const std::string& shown = result.seen[static_cast<std::size_t>(question)];
  EXPECT_TRUE(Shows(shown, "Overwrite it? No")) << "the answer starts at No\n" << shown;
  EXPECT_TRUE(Shows(shown, "Attention")) << shown;
  EXPECT_EQ(Disk(), (DiskState{{"work/", ""}, {"work/keep.adf", FileWithNewDefinition("")}}))
      << "on disk:\n"
      << Describe(Disk());
}

struct DeclinedCase {
  const char* name;
  Script answer;
};

class OverwriteDeclinedTest : public LeavingTest,
                              public ::testing::WithParamInterface<DeclinedCase> {};

TEST_P(OverwriteDeclinedTest, AsksForTheNameAgainAndADiscardKeepsTheFile) {
  test_support::WriteFileBytes(Work("keep.adf"), kKept);
  Script keys = {kEsc, kEnter, "keep", kEnter};
  keys.insert(keys.end(), GetParam().answer.begin(), GetParam().answer.end());
  keys.insert(keys.end(), {kEsc, kDown, kEnter});
  const test_support::RunResult result = RunAddingADefinition(std::nullopt, keys);
  const int question = test_support::FirstShowing(result.seen, "The file already exists.");
  ASSERT_GE(question, 0) << result.Screens();
  ASSERT_LT(static_cast<std::size_t>(question) + GetParam().answer.size(), result.seen.size());
  EXPECT_TRUE(
      Shows(result.seen[static_cast<std::size_t>(question) + GetParam().answer.size()], "Save as"))
      << result.Screens();
  // The declined file is not the working file: discarding the run leaves it alone.
  EXPECT_EQ(Disk(), (DiskState{{"work/", ""}, {"work/keep.adf", kKept}})) << "on disk:\n"
                                                                          << Describe(Disk());
}

INSTANTIATE_TEST_SUITE_P(Answers, OverwriteDeclinedTest,
                         ::testing::Values(DeclinedCase{"enter_on_no", {kEnter}},
                                           DeclinedCase{"escape", {kEsc}},
                                           // Escape goes back at once, whatever answer it shows.
                                           DeclinedCase{"yes_then_escape", {"y", kEsc}},
                                           DeclinedCase{"yes_no_then_escape", {"y", "n", kEsc}},
                                           DeclinedCase{"n_typed", {"n", kEnter}}),
                         test_support::CaseName());

// ---------------------------------------------------------------------------------------------
// Links and other users' files under the chosen name.

// A folder everyone may write, sticky, as /tmp is; the operator (root in the tests) owns it.
fs::path SharedFolder(const fs::path& path) {
  fs::create_directory(path);
  EXPECT_EQ(::chmod(path.c_str(), 01777), 0);
  return path;
}

const std::string kPrivate = "the operator's private file";

TEST_F(LeavingTest, AnotherUsersLinkInASharedFolderIsRefusedAndAskedForAgain) {
  const fs::path shared = SharedFolder(Work("shared"));
  test_support::WriteFileBytes(Work("private.adf"), kPrivate);
  fs::create_symlink(Work("private.adf"), shared / "x.adf");
  if (::lchown((shared / "x.adf").c_str(), 4242, 4242) != 0)
    GTEST_SKIP() << "cannot give a link away";
  const test_support::RunResult result = RunAddingADefinition(
      std::nullopt, {kEsc, kEnter, "shared/x", kEnter, kEnter, kEsc, kDown, kEnter});
  const int box = test_support::FirstShowing(
      result.seen, "shared/x.adf is another user's link in a shared folder; it is not followed.");
  ASSERT_GE(box, 0) << result.Screens();
  EXPECT_TRUE(Shows(result.seen[static_cast<std::size_t>(box) + 1], "Save as")) << result.Screens();
  EXPECT_EQ(test_support::ReadFileBytes(Work("private.adf")), kPrivate);
}

struct ReplacedCase {
  const char* name;
  bool ownLink;        // the chosen name is the operator's own link in a shared folder
  uid_t operatorUser;  // who the operator is (root owns the files)
  const char* shown;   // what the question says besides that the file exists
};

void PrintTo(const ReplacedCase& c, std::ostream* out) { *out << c.name; }

class ReplacedFileTest : public LeavingTest, public ::testing::WithParamInterface<ReplacedCase> {};

TEST_P(ReplacedFileTest, TheQuestionSaysWhatIsReplacedAndEscapeKeepsIt) {
  const ReplacedCase& c = GetParam();
  test_support::WriteFileBytes(Work("keep.adf"), kKept);
  std::string typed = "keep";
  if (c.ownLink) {
    fs::create_symlink(Work("keep.adf"), SharedFolder(Work("shared")) / "mine.adf");
    typed = "shared/mine";
  }
  DiskOperations disk;
  disk.operatorUser = [user = c.operatorUser] { return user; };
  for (const bool replace : {false, true}) {
    const Script answer = replace ? Script{"y", kEnter} : Script{kEsc, kEsc, kDown, kEnter};
    Script keys = {kEsc, kEnter, typed.c_str(), kEnter};
    keys.insert(keys.end(), answer.begin(), answer.end());
    const test_support::RunResult result = RunAddingADefinition(std::nullopt, keys, disk);
    const int question = test_support::FirstShowing(result.seen, "The file already exists.");
    ASSERT_GE(question, 0) << result.Screens();
    EXPECT_TRUE(Shows(result.seen[static_cast<std::size_t>(question)], c.shown))
        << result.seen[static_cast<std::size_t>(question)];
    EXPECT_EQ(test_support::ReadFileBytes(Work("keep.adf")),
              replace ? FileWithNewDefinition("") : kKept);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReplacedFileTest,
    ::testing::Values(
        // The operator's own link is followed, and the question names where it leads.
        ReplacedCase{"own_link_in_a_shared_folder", true, 0, "It is a link to"},
        // Another user's file in a folder the operator may write: replaced only after the question,
        // which names the owner.
        ReplacedCase{"another_users_file", false, 4242,
                     "It belongs to root, who has not let you write it."}),
    test_support::CaseName());

// ---------------------------------------------------------------------------------------------
// Escape at each step of leaving.

TEST_F(LeavingTest, EscapeInTheNameFormWithNothingTypedBringsTheLeaveMenuBack) {
  const test_support::RunResult result =
      RunAddingADefinition(std::nullopt, {kEsc, kEnter, kEsc, kDown, kEnter});
  ASSERT_GE(result.seen.size(), 5u);
  EXPECT_TRUE(Shows(result.seen[3], "Save as")) << result.seen[3];
  EXPECT_TRUE(Shows(result.seen[4], "Leave the program")) << result.seen[4];
  EXPECT_EQ(Disk(), (DiskState{{"work/", ""}}));
}

struct KeepChangesCase {
  const char* name;
  Script answer;  // to "Keep the changes?"
  bool saved;     // abc.adf written
};

class KeepChangesTest : public LeavingTest,
                        public ::testing::WithParamInterface<KeepChangesCase> {};

TEST_P(KeepChangesTest, EscapeAfterTypingAsksWhetherToKeepTheName) {
  // Down ends the editing of the field; Escape on the changed form asks.
  Script keys = {kEsc, kEnter, "abc", kDown, kEsc};
  keys.insert(keys.end(), GetParam().answer.begin(), GetParam().answer.end());
  if (!GetParam().saved)
    keys.insert(keys.end(), {kDown, kEnter});
  const test_support::RunResult result = RunAddingADefinition(std::nullopt, keys);
  EXPECT_GE(test_support::FirstShowing(result.seen, "Keep the changes?"), 0) << result.Screens();
  const DiskState expected =
      GetParam().saved ? DiskState{{"work/", ""}, {"work/abc.adf", FileWithNewDefinition("")}}
                       : DiskState{{"work/", ""}};
  EXPECT_EQ(Disk(), expected) << "on disk:\n" << Describe(Disk());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, KeepChangesTest,
    ::testing::Values(KeepChangesCase{"yes_saves", {kEnter}, true},
                      KeepChangesCase{"no_goes_back_to_the_leave_menu", {kDown, kEnter}, false},
                      // Escape in the question goes back to the form; Enter there saves.
                      KeepChangesCase{"escape_goes_back_to_the_form", {kEsc, kEnter}, true}),
    test_support::CaseName());

// ---------------------------------------------------------------------------------------------
// Saves that fail: the leave menu comes back.

bool HaveDevFull() { return fs::exists("/dev/full"); }

// The disk refuses the bytes of every file written for the chosen name "full".
DiskOperations FullDiskFor(const std::string& chosen) {
  return test_support::DiskFailingStreams(
      [chosen](const std::string& name) { return name.starts_with(chosen); });
}

TEST_F(LeavingTest, FailedWriteOfAChosenFileBringsTheLeaveMenuBack) {
  // Save as "full", the write fails; the leave menu comes back and the operator saves under
  // another name.
  const test_support::RunResult result = RunAddingADefinition(
      std::nullopt, {kEsc, kEnter, "full", kEnter, kEnter, kEnter, "good", kEnter},
      FullDiskFor("full.adf"));
  const int failed =
      test_support::FirstShowing(result.seen, "The file could not be written completely.");
  ASSERT_GE(failed, 0) << result.Screens();
  EXPECT_TRUE(Shows(result.seen[static_cast<std::size_t>(failed)], "Error"));
  ASSERT_LT(static_cast<std::size_t>(failed) + 1, result.seen.size());
  EXPECT_TRUE(Shows(result.seen[static_cast<std::size_t>(failed) + 1], "Leave the program"))
      << result.seen[static_cast<std::size_t>(failed) + 1];
  EXPECT_EQ(Disk(), (DiskState{{"work/", ""}, {"work/good.adf", FileWithNewDefinition("")}}))
      << "on disk:\n"
      << Describe(Disk());
}

// A file that existed before the run is never lost: a save over it that fails leaves it as it
// was, also when the operator then leaves without saving.
TEST_F(LeavingTest, FailedSaveOverAnExistingChosenFileKeepsIt) {
  test_support::WriteFileBytes(Work("keep.adf"), kKept);
  const test_support::RunResult result = RunAddingADefinition(
      std::nullopt, {kEsc, kEnter, "keep", kEnter, "y", kEnter, kEnter, kDown, kEnter},
      FullDiskFor("keep.adf"));
  ASSERT_GE(test_support::FirstShowing(result.seen, "The file could not be written completely."), 0)
      << result.Screens();
  EXPECT_EQ(Disk(), (DiskState{{"work/", ""}, {"work/keep.adf", kKept}})) << "on disk:\n"
                                                                          << Describe(Disk());
}

TEST_F(LeavingTest, SaveOverAnExistingChosenFileKeepsItsMode) {
  test_support::WriteFileBytes(Work("keep.adf"), kKept);
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(Work("keep.adf"), mode, fs::perm_options::replace);
  RunAddingADefinition(std::nullopt, {kEsc, kEnter, "keep", kEnter, "y", kEnter});
  EXPECT_EQ(test_support::ReadFileBytes(Work("keep.adf")), FileWithNewDefinition(""));
  EXPECT_EQ(fs::status(Work("keep.adf")).permissions(), mode);
}

TEST_F(LeavingTest, ChosenNameThatIsASymbolicLinkKeepsTheLinkAndReplacesItsTarget) {
  fs::create_directory(Work("real"));
  test_support::WriteFileBytes(Work("real/target.adf"), kKept);
  fs::create_symlink("real/target.adf", Work("link.adf"));
  RunAddingADefinition(std::nullopt, {kEsc, kEnter, "link", kEnter, "y", kEnter});
  EXPECT_EQ(Disk(), (DiskState{{"work/", ""},
                               {"work/link.adf", "-> real/target.adf"},
                               {"work/real/", ""},
                               {"work/real/target.adf", FileWithNewDefinition("")}}))
      << "on disk:\n"
      << Describe(Disk());
}

TEST_F(LeavingTest, ChosenNameThatIsNoFileIsRefusedAndAskedForAgain) {
  ASSERT_EQ(mkfifo(Work("pipe.adf").c_str(), 0644), 0);
  const test_support::RunResult result = RunAddingADefinition(
      std::nullopt, {kEsc, kEnter, "pipe", kEnter, kEnter, kEsc, kDown, kEnter});
  const int refused = test_support::FirstShowing(result.seen, "That name is not a file");
  ASSERT_GE(refused, 0) << result.Screens();
  EXPECT_TRUE(Shows(result.seen[static_cast<std::size_t>(refused) + 1], "Save as"));
  EXPECT_EQ(Disk(), (DiskState{{"work/", ""}, {"work/pipe.adf", "(neither a file nor a folder)"}}));
}

// In a run started with a file name, the alert list's probe swaps the working file for one that
// cannot take the bytes.
void MakeWorkingFileFull(Session& session) {
  AddNewDefinition(session);
  session.definitionFile.reset(std::fopen("/dev/full", "wb"));
  ASSERT_NE(session.definitionFile, nullptr);
}

struct FailedSaveCase {
  const char* name;
  Script afterFailure;  // in the leave menu that comes back
  std::function<DiskState()> expected;
};

class FailedSaveTest : public LeavingTest, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSaveTest, KeepsTheBackupsSoTheOperatorCanRetryOrDiscard) {
  if (!HaveDevFull())
    GTEST_SKIP() << "no /dev/full on this machine";
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  test_support::WriteFileBytes(Work("alerts.bak"), kEarlierBackup);
  onAlertList = MakeWorkingFileFull;
  Script keys = {kEnter, kEsc, kEnter, kEnter};
  keys.insert(keys.end(), GetParam().afterFailure.begin(), GetParam().afterFailure.end());
  const test_support::RunResult result = Run(std::string("alerts.adf"), keys, Probes());
  ExpectOrderlyEnd(result, keys);
  const int failed =
      test_support::FirstShowing(result.seen, "The file could not be written completely.");
  ASSERT_GE(failed, 0) << result.Screens();
  EXPECT_TRUE(Shows(result.seen[static_cast<std::size_t>(failed) + 1], "Leave the program"));
  const DiskState expected = GetParam().expected();
  EXPECT_EQ(Disk(), expected) << "on disk:\n"
                              << Describe(Disk()) << "expected:\n"
                              << Describe(expected);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, FailedSaveTest,
    ::testing::Values(FailedSaveCase{"save_again",
                                     {kEnter},
                                     [] {
                                       return DiskState{
                                           {"work/", ""},
                                           {"work/alerts.adf",
                                            FileWithNewDefinition(test_support::SampleFileBytes())},
                                           {"work/alerts.bak", test_support::SampleFileBytes()}};
                                     }},
                      FailedSaveCase{"discard",
                                     {kDown, kEnter},
                                     [] {
                                       return DiskState{
                                           {"work/", ""},
                                           {"work/alerts.adf", test_support::SampleFileBytes()},
                                           {"work/alerts.bak", kEarlierBackup}};
                                     }}),
    test_support::CaseName());

// A file that reads but holds a definition a save cannot write back: the box names the
// definition and the reason, not the disk, and leaving without saving puts the file back.
TEST_F(LeavingTest, SaveThatCannotWriteADefinitionNamesItAndTheReason) {
  const store::fixtures::Bytes big = store::fixtures::RecordTooLongToSave();
  test_support::WriteFileBytes(Work("big.adf"), std::string(big.begin(), big.end()));
  const DiskState before = Disk();
  const Script keys = {kEsc, kEnter, kEnter, kDown, kEnter};
  const test_support::RunResult result = Run(std::string("big.adf"), keys);
  ExpectOrderlyEnd(result, keys);
  const int failed =
      test_support::FirstShowing(result.seen, "Definition BIG N2 cannot be saved: the record");
  ASSERT_GE(failed, 0) << result.Screens();
  EXPECT_FALSE(
      Shows(result.seen[static_cast<std::size_t>(failed)], "could not be written completely"));
  EXPECT_TRUE(Shows(result.seen[static_cast<std::size_t>(failed) + 1], "Leave the program"));
  EXPECT_EQ(Disk(), before) << "on disk:\n" << Describe(Disk());
}

TEST_F(LeavingTest, ChosenFileThatCannotBeCreatedIsAskedForAgainAndTheDefaultFileStays) {
  bool defaultFileThere = false;
  onAlertList = [&](Session&) { defaultFileThere = fs::exists(Work("untitled.adf")); };
  // The name leads into a directory that does not exist: message 91, the form again; Escape out
  // to the main menu, where the probe looks for the default file; then save under a good name.
  const Script keys = {kEsc, kEnter, "missing/x", kEnter, kEnter, kEsc,
                       kEsc, kEnter, kEsc,        kEnter, "good", kEnter};
  const test_support::RunResult result = Run(std::nullopt, keys, Probes());
  ExpectOrderlyEnd(result, keys);
  const int failed = test_support::FirstShowing(result.seen, "The file cannot be created.");
  ASSERT_GE(failed, 0) << result.Screens();
  EXPECT_TRUE(Shows(result.seen[static_cast<std::size_t>(failed)], "Error"));
  EXPECT_TRUE(Shows(result.seen[static_cast<std::size_t>(failed) + 1], "Save as")) << "asked again";
  EXPECT_TRUE(defaultFileThere);
  EXPECT_EQ(Disk(),
            (DiskState{{"work/", ""}, {"work/good.adf", test_support::EmptyDefinitionFile()}}))
      << "on disk:\n"
      << Describe(Disk());
}

}  // namespace
}  // namespace quentaro::frame
