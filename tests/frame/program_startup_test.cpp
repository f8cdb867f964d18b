// Start-up driven end to end in process: the refused and accepted names, the failures of
// loading and of creating the working file, the backups, the reader's progress on the screen,
// and the main menu.
#include <functional>

#include "frame/leaving.h"
#include "support/program_test.h"
#include "sample_builder.h"
#include "store/alert_file.h"

namespace quentaro::frame {
namespace {

using test_support::PrintTo;

namespace fs = std::filesystem;
using test_support::Describe;
using test_support::DiskState;
using test_support::EmptyDefinitionFile;
using test_support::FirstShowing;
using test_support::ProgramTest;
using test_support::Script;
using test_support::Shows;
using test_support::keys::kDown;
using test_support::keys::kEnter;
using test_support::keys::kEsc;

// The main menu's commands in the tests: what each test wants them to do.
std::function<void(Session&)> onAlertList;
std::function<void(Session&)> onReport;
// The menu commands receive a plain function, which cannot capture a test's locals, so this one
// forwards to the global callback. Calling an empty std::function would throw
// std::bad_function_call, hence the check: a test that sets no callback gets a command that does
// nothing.
void AlertListProbe(Session& session) {
  if (onAlertList)
    onAlertList(session);
}
void ReportProbe(Session& session) {
  if (onReport)
    onReport(session);
}

// Passed to Run by the tests that look at the session while the program is still running.
MainMenuCommands Probes() { return MainMenuCommands{AlertListProbe, ReportProbe}; }

class StartupTest : public ProgramTest {
 protected:
  // The callbacks are globals and often capture locals of the test body by reference. Clearing
  // them here keeps a later test in the same process from calling into a test that has already
  // returned.
  void TearDown() override {
    onAlertList = nullptr;
    onReport = nullptr;
    ProgramTest::TearDown();
  }
};

// Esc in the main menu opens the leave menu, and Enter takes its first item, which saves.
const Script kSaveAndLeave = {kEsc, kEnter};
// Down moves from the saving item to the one that leaves without saving.
const Script kDiscardAndLeave = {kEsc, kDown, kEnter};

// ---------------------------------------------------------------------------------------------
// Names on the command line.

struct AcceptedName {
  const char* name;
  const char* given;
  const char* working;  // relative to the work directory
};

// WithParamInterface adds GetParam to the shared fixture, so the parameterized cases keep the
// callback reset in TearDown.
class AcceptedNameTest : public StartupTest, public ::testing::WithParamInterface<AcceptedName> {};

TEST_P(AcceptedNameTest, GetsTheDefinitionExtensionAndIsWrittenWhenSaving) {
  fs::create_directory(scratch_ / "sub.d");
  // The case "sub.d/abc" needs its directory in place, since a working file in a directory that
  // does not exist ends the program with an error.
  fs::create_directory(Work("sub.d"));
  // Taken after the directories are made, so that they count as part of the starting state and
  // only the program's own changes show up.
  const DiskState before = Disk();
  const test_support::RunResult result = Run(std::string(GetParam().given), kSaveAndLeave);
  ExpectOrderlyEnd(result, kSaveAndLeave);
  ASSERT_FALSE(result.seen.empty());
  EXPECT_TRUE(Shows(result.seen.front(), std::string("File: ") + GetParam().working))
      << result.seen.front();

  DiskState expected = before;
  // The keys of a DiskState are relative to the scratch directory, so a name leading out of the
  // work directory has to be normalized: "work" and "../up.adf" give "work/../up.adf", which
  // becomes "up.adf". A backslash is an ordinary character to a POSIX path, so ".\w.adf" stays one
  // file name under "work/".
  expected[(fs::path("work") / GetParam().working).lexically_normal().string()] =
      EmptyDefinitionFile();
  // The whole tree is compared, so a leftover lock file or an unexpected backup fails the test
  // just as a wrong file name does.
  EXPECT_EQ(Disk(), expected) << "on disk:\n" << Describe(Disk());
}

// The part from the last dot is replaced, but only if that dot belongs to the file name itself:
// "a.b.c" becomes "a.b.adf", while the dot in "sub.d/abc" is left alone and the extension is
// appended. In ".\w" the dot before the backslash is not taken for the start of an extension
// either.
INSTANTIATE_TEST_SUITE_P(
    Names, AcceptedNameTest,
    ::testing::Values(AcceptedName{"no_extension", "abc", "abc.adf"},
                      AcceptedName{"other_extension", "abc.txt", "abc.adf"},
                      AcceptedName{"ends_in_a_dot", "abc.", "abc.adf"},
                      AcceptedName{"upper_case_extension", "ABC.ADF", "ABC.adf"},
                      AcceptedName{"last_dot_counts", "a.b.c", "a.b.adf"},
                      AcceptedName{"backup_extension_not_last", "x.bak.txt", "x.bak.adf"},
                      AcceptedName{"dot_in_a_directory_name", "sub.d/abc", "sub.d/abc.adf"},
                      AcceptedName{"leading_dot_with_slash", "./rel", "./rel.adf"},
                      AcceptedName{"leading_dots_out_of_the_directory", "../up.dat", "../up.adf"},
                      AcceptedName{"leading_dot_with_backslash", ".\\w", ".\\w.adf"},
                      AcceptedName{
                          "longer_than_49_characters",
                          "a-name-of-a-file-that-is-longer-than-forty-nine-characters",
                          "a-name-of-a-file-that-is-longer-than-forty-nine-characters.adf"}),
    test_support::CaseName());

struct RefusedName {
  const char* name;
  const char* given;
  bool shownFirst;  // the file line shows the name before the error box
};

class RefusedNameTest : public StartupTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(RefusedNameTest, EndsTheProgramWithMessage110AndChangesNothing) {
  // With the directory present, "sub/" can only be refused for its form and not because the
  // directory is missing.
  fs::create_directory(Work("sub"));
  // The backup and the definition file both exist, so the "abc.bak" case would show any move or
  // overwrite of real data.
  test_support::WriteFileBytes(Work("abc.bak"), "an earlier backup");
  test_support::WriteFileBytes(Work("abc.adf"), test_support::SampleFileBytes());
  const DiskState before = Disk();
  const Script script = {kEnter};
  const test_support::RunResult result = Run(std::string(GetParam().given), script);
  ExpectOrderlyEnd(result, script);
  ASSERT_EQ(result.seen.size(), 1u) << "one key for the error box";
  const std::string& shown = result.seen[0];
  EXPECT_TRUE(Shows(shown, "Error")) << shown;
  EXPECT_TRUE(Shows(shown, "The file name is not valid.")) << shown;
  // Only the two backup names are refused after the file line has been drawn; the other names are
  // refused before it. For the empty name the text searched for is just "File: ", so not even the
  // label may be on the screen.
  EXPECT_EQ(Shows(shown, std::string("File: ") + GetParam().given), GetParam().shownFirst) << shown;
  EXPECT_FALSE(Shows(shown, "Main menu")) << shown;
  EXPECT_EQ(Disk(), before) << "on disk:\n" << Describe(Disk());
}

// The backup extension is refused whatever its case, as "abc.BaK" shows, but only as the last
// extension: "x.bak.txt" is among the accepted names.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedNameTest,
    ::testing::Values(RefusedName{"lone_dot", ".", false}, RefusedName{"two_dots", "..", false},
                      RefusedName{"dot_and_a_name", ".abc", false},
                      RefusedName{"dot_after_a_dot", "abc..x", false},
                      RefusedName{"dot_after_a_slash", "sub/.x", false},
                      RefusedName{"dot_after_a_backslash", "x\\.y", false},
                      // Nothing to name a file: no hidden ".adf" is made.
                      RefusedName{"empty", "", false}, RefusedName{"slash_only", "/", false},
                      RefusedName{"folder_only", "sub/", false},
                      RefusedName{"folder_only_backslash", "sub\\", false},
                      RefusedName{"backup_extension", "abc.bak", true},
                      RefusedName{"backup_extension_other_case", "abc.BaK", true}),
    test_support::CaseName());

// ---------------------------------------------------------------------------------------------
// Loading and its failures.

struct BadFile {
  const char* name;
  // A std::string rather than a pointer, because it carries its own length and can hold file
  // contents with zero bytes in them.
  std::string bytes;
  const char* message;
};

class BadFileTest : public StartupTest, public ::testing::WithParamInterface<BadFile> {};

// An earlier backup lies beside the faulty file, so a program that moved files before it had read
// the whole input would be caught by the comparison of the disk.
TEST_P(BadFileTest, IsShownWithTheReadersMessageAndNothingIsMoved) {
  test_support::WriteFileBytes(Work("alerts.adf"), GetParam().bytes);
  test_support::WriteFileBytes(Work("alerts.bak"), "an earlier backup");
  const DiskState before = Disk();
  const Script script = {kEnter};
  const test_support::RunResult result = Run(std::string("alerts.adf"), script);
  ExpectOrderlyEnd(result, script);
  ASSERT_EQ(result.seen.size(), 1u);
  EXPECT_TRUE(Shows(result.seen[0], GetParam().message)) << result.seen[0];
  EXPECT_TRUE(Shows(result.seen[0], "Error")) << result.seen[0];
  EXPECT_FALSE(Shows(result.seen[0], "Please wait")) << "the busy box is hidden\n"
                                                     << result.seen[0];
  EXPECT_EQ(Disk(), before) << "on disk:\n" << Describe(Disk());
}

// Takes its argument by value and returns the shortened copy. The cut must not exceed the size:
// the subtraction is unsigned, so it would wrap to a huge length and resize would throw.
std::string Truncated(std::string bytes, std::size_t cut) {
  bytes.resize(bytes.size() - cut);
  return bytes;
}

// Each fault has its own message. Three bytes are too few to hold a signature and count as damage,
// whereas a longer text that does not match is reported as another kind of file. Cutting 10 bytes
// off the sample leaves the signature intact and breaks only the end.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        // An empty file beside its backup is what a run leaves that was killed: the data are in
        // the backup, and the operator is told how to get them back.
        BadFile{"empty_beside_its_backup", "",
                "The file is empty; rename alerts.bak to alerts.adf to go on."},
        BadFile{"shorter_than_the_signature", "\x02\x01\x02",
                "The alert definition file is damaged."},
        BadFile{"another_signature", "This is a text file of some length.",
                "This is not an alert definition file."},
        BadFile{"last_record_cut_short", Truncated(test_support::SampleFileBytes(), 10),
                "The alert definition file is damaged."}),
    test_support::CaseName());

// The error box stops the run while the last progress line is still on the screen, so the one
// captured screen tells how far the reader got.
TEST_F(StartupTest, ReaderProgressShowsTheDefinitionsReadBeforeAFault) {
  test_support::WriteFileBytes(Work("alerts.adf"), Truncated(test_support::SampleFileBytes(), 10));
  const test_support::RunResult result = Run(std::string("alerts.adf"), {kEnter});
  ASSERT_EQ(result.seen.size(), 1u);
  // The last definition read completely is the fifth of the sample; the sixth is cut short.
  EXPECT_TRUE(Shows(result.seen[0], "Name 1: NET  Name 2: ROUTE")) << result.seen[0];
}

TEST_F(StartupTest, LoadingMakesTheBackupsAndClearsTheDefinitionLine) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  test_support::WriteFileBytes(Work("alerts.bak"), "the earlier backup");
  DiskState during;
  onAlertList = [&](Session& session) {
    // The disk has to be captured inside the command: the lock file exists only while the program
    // runs, and leaving may change the working file.
    during = Disk();
    EXPECT_EQ(session.loadedFileName, "alerts.adf");
    EXPECT_EQ(session.workingFileName, "alerts.adf");
    EXPECT_EQ(session.backupFileName, "alerts.bak");
    EXPECT_EQ(session.olderBackupFileName, "alerts.bk2");
    int count = 0;
    for (const store::AlertEntry* entry = session.alerts.head(); entry != nullptr;
         entry = entry->next)
      ++count;
    EXPECT_EQ(count, 6);
  };
  // Enter runs the first menu item, the probe; Esc opens the leave menu, and Down with Enter
  // leaves without saving.
  const Script script = {kEnter, kEsc, kDown, kEnter};
  const test_support::RunResult result = Run(std::string("alerts.adf"), script, Probes());
  ExpectOrderlyEnd(result, script);
  // Each file moves one step: the earlier alerts.bak becomes alerts.bk2, the loaded file becomes
  // alerts.bak, and a new empty alerts.adf takes its place. Until a save, the loaded data on disk
  // are therefore only in alerts.bak.
  const DiskState expected = {{"work/", ""},
                              {"work/alerts.adf", ""},
                              {"work/alerts.adf.lock", ""},
                              {"work/alerts.bak", test_support::SampleFileBytes()},
                              {"work/alerts.bk2", "the earlier backup"}};
  EXPECT_EQ(during, expected) << "while running:\n" << Describe(during);
  ASSERT_FALSE(result.seen.empty());
  const std::string& menu = result.seen.front();
  EXPECT_TRUE(Shows(menu, "Main menu")) << menu;
  EXPECT_FALSE(Shows(menu, "Name 1:")) << "the definition line is cleared\n" << menu;
  EXPECT_FALSE(Shows(menu, "Please wait")) << menu;
}

// The busy box waits for no key, so it cannot be found among the screens captured at key reads;
// the test goes through the refreshed screens instead.
TEST_F(StartupTest, BusyBoxIsShownWhileLoadingAndWhileSaving) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  const test_support::RunResult result = Run(std::string("alerts.adf"), kSaveAndLeave);
  ExpectOrderlyEnd(result, kSaveAndLeave);
  std::vector<std::size_t> busy;
  // The size serves as "not found yet". If the main menu never appears, the value stays past the
  // last index and the final check on busy[1] fails.
  std::size_t firstMenu = result.refreshed.size();
  for (std::size_t i = 0; i < result.refreshed.size(); ++i) {
    if (Shows(result.refreshed[i], "Please wait..."))
      busy.push_back(i);
    if (firstMenu == result.refreshed.size() && Shows(result.refreshed[i], "Main menu"))
      firstMenu = i;
  }
  // An ASSERT, because both elements are indexed below. Refreshes are counted, so a second refresh
  // with the box still up would fail here too.
  ASSERT_EQ(busy.size(), 2u) << "once while loading, once while saving";
  EXPECT_LT(busy[0], firstMenu);
  EXPECT_GT(busy[1], firstMenu);
}

TEST_F(StartupTest, WorkingFileThatCannotBeCreatedEndsWithMessage108) {
  const DiskState before = Disk();
  const Script script = {kEnter};
  // The name has a valid form and there is nothing to load, so the run gets as far as creating the
  // working file and fails there.
  const test_support::RunResult result = Run(std::string("missing-directory/alerts"), script);
  ExpectOrderlyEnd(result, script);
  ASSERT_EQ(result.seen.size(), 1u);
  EXPECT_TRUE(Shows(result.seen[0], "The working file cannot be created.")) << result.seen[0];
  EXPECT_EQ(Disk(), before);
}

TEST_F(StartupTest, DefaultFileThatCannotBeCreatedEndsWithMessage108) {
  DiskOperations disk;
  // Only the exact name "untitled.adf" is refused, in the manner of open: -1 with errno set. Every
  // other open, the lock file's included, goes to the real disk, so the run fails at this one
  // step.
  disk.openFile = [](const char* name, int flags, mode_t mode) {
    if (std::string(name) == "untitled.adf") {
      errno = ENOSPC;
      return -1;
    }
    return DiskOperations::DefaultOpen(name, flags, mode);
  };
  const DiskState before = Disk();
  const Script script = {kEnter};
  // std::nullopt stands for a command line without a name, which is different from the empty name
  // that is refused.
  const test_support::RunResult result = Run(std::nullopt, script, {}, disk);
  ExpectOrderlyEnd(result, script);
  ASSERT_EQ(result.seen.size(), 1u);
  EXPECT_TRUE(Shows(result.seen[0], "The working file cannot be created.")) << result.seen[0];
  EXPECT_EQ(Disk(), before) << "the lock file goes too:\n" << Describe(Disk());
}

TEST_F(StartupTest, NameThatDoesNotExistStartsEmptyWithoutBackupOrReportItem) {
  std::vector<std::string> menus;
  const Script script = {kEnter, kEsc, kDown, kEnter};
  // Nothing was loaded, so there is nothing to back up: both backup names stay empty and the disk
  // holds only the empty working file and its lock.
  onAlertList = [&](Session& session) {
    EXPECT_TRUE(session.alerts.empty());
    EXPECT_TRUE(session.backupFileName.empty());
    EXPECT_TRUE(session.olderBackupFileName.empty());
    EXPECT_EQ(Disk(), (DiskState{{"work/", ""}, {"work/new.adf", ""}, {"work/new.adf.lock", ""}}));
  };
  const test_support::RunResult result = Run(std::string("new"), script, Probes());
  ExpectOrderlyEnd(result, script);
  ASSERT_FALSE(result.seen.empty());
  EXPECT_TRUE(Shows(result.seen[0], "Edit alert definitions")) << result.seen[0];
  EXPECT_FALSE(Shows(result.seen[0], "Write report")) << result.seen[0];
}

TEST_F(StartupTest, ReportItemIsOfferedAsSoonAsTheFirstDefinitionExists) {
  int reports = 0;
  // The definition is added while the first menu command runs, so the list is no longer empty when
  // the menu is shown again.
  onAlertList = [](Session& session) { samples::AddDefinition(session.alerts, "NEW", "ONE", ""); };
  onReport = [&reports](Session& session) {
    ++reports;
    EXPECT_FALSE(session.alerts.empty());
  };
  // Edit (adds a definition), then the third item, the report, then leave without saving.
  const Script script = {kEnter, kDown, kDown, kEnter, kEsc, kDown, kEnter};
  const test_support::RunResult result = Run(std::string("new"), script, Probes());
  ExpectOrderlyEnd(result, script);
  EXPECT_EQ(reports, 1);
  ASSERT_GE(result.seen.size(), 2u);
  // The first screen is captured before the command has run, the second after it has returned.
  EXPECT_FALSE(Shows(result.seen[0], "Write report")) << result.seen[0];
  EXPECT_TRUE(Shows(result.seen[1], "Write report")) << result.seen[1];
}

TEST_F(StartupTest, RunWithoutANameWorksOnTheDefaultFile) {
  onAlertList = [&](Session& session) {
    EXPECT_TRUE(session.unnamedRun);
    EXPECT_EQ(session.workingFileName, "untitled.adf");
    EXPECT_EQ(
        Disk(),
        (DiskState{{"work/", ""}, {"work/untitled.adf", ""}, {"work/untitled.adf.lock", ""}}));
  };
  const Script script = {kEnter, kEsc, kDown, kEnter};
  const test_support::RunResult result = Run(std::nullopt, script, Probes());
  ExpectOrderlyEnd(result, script);
  ASSERT_FALSE(result.seen.empty());
  EXPECT_TRUE(Shows(result.seen[0], "File: (no name yet: asked when saving)")) << result.seen[0];
}

TEST_F(StartupTest, EscapeInTheMainMenuOpensTheLeaveMenuAndEscapeThereComesBack) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  DiskState whileBack;
  onAlertList = [&](Session&) { whileBack = Disk(); };
  // The first Esc is read by the main menu, the second by the leave menu, which closes. Enter then
  // runs the probe in the main menu again, and the last three keys leave without saving.
  const Script script = {kEsc, kEsc, kEnter, kEsc, kDown, kEnter};
  const test_support::RunResult result = Run(std::string("alerts.adf"), script, Probes());
  ExpectOrderlyEnd(result, script);
  ASSERT_GE(result.seen.size(), 3u);
  EXPECT_TRUE(Shows(result.seen[1], "Leave the program")) << result.seen[1];
  EXPECT_TRUE(Shows(result.seen[2], "Main menu")) << result.seen[2];
  EXPECT_FALSE(Shows(result.seen[2], "Leave the program")) << result.seen[2];
  // There was no earlier backup at the start, so no alerts.bk2 appears.
  const DiskState started = {{"work/", ""},
                             {"work/alerts.adf", ""},
                             {"work/alerts.adf.lock", ""},
                             {"work/alerts.bak", test_support::SampleFileBytes()}};
  EXPECT_EQ(whileBack, started) << "nothing changed on disk:\n" << Describe(whileBack);
}

// ---------------------------------------------------------------------------------------------
// The backup that cannot be made.

struct BackupFailure {
  const char* name;
  bool earlierBackup;
  const char* refusedSource;  // the extension of the file that the disk refuses to move
};

class BackupFailureTest : public StartupTest,
                          public ::testing::WithParamInterface<BackupFailure> {};

TEST_P(BackupFailureTest, LeavesEveryFileAsItWasAndEndsAfterAnErrorBox) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  if (GetParam().earlierBackup)
    test_support::WriteFileBytes(Work("alerts.bak"), "the earlier backup");
  const DiskState before = Disk();
  DiskOperations disk;
  const std::string refused = GetParam().refusedSource;
  // Matches the end of the source name, so a leading path makes no difference. Other renames are
  // really carried out, including one that moves a file back from alerts.bk2.
  disk.renameFile = [refused](const char* from, const char* to) {
    return std::string(from).ends_with(refused) ? -1 : std::rename(from, to);
  };
  const Script script = {kEnter};
  const test_support::RunResult result = Run(std::string("alerts.adf"), script, {}, disk);
  ExpectOrderlyEnd(result, script);
  ASSERT_EQ(result.seen.size(), 1u);
  EXPECT_TRUE(Shows(result.seen[0], "Error")) << result.seen[0];
  EXPECT_TRUE(Shows(result.seen[0], "Press any key to continue.")) << result.seen[0];
  EXPECT_FALSE(Shows(result.seen[0], "Main menu")) << result.seen[0];
  // Where the earlier backup had already been moved to alerts.bk2 before the second rename was
  // refused, this holds only if that first move is undone.
  EXPECT_EQ(Disk(), before) << "on disk:\n" << Describe(Disk());
}

// With an earlier backup there are two renames in turn, alerts.bak to alerts.bk2 and then
// alerts.adf to alerts.bak. Refusing ".bak" stops the first, refusing ".adf" the second; without
// an earlier backup only the second is needed.
INSTANTIATE_TEST_SUITE_P(
    Renames, BackupFailureTest,
    ::testing::Values(BackupFailure{"loaded_file_alone", false, ".adf"},
                      BackupFailure{"loaded_file_after_the_earlier_backup_moved", true, ".adf"},
                      BackupFailure{"earlier_backup", true, ".bak"}),
    test_support::CaseName());

// The same fault on a real disk: the earlier backup's name is a directory and the older
// backup's name a file, so neither rename can be made. The loaded file must survive.
TEST_F(StartupTest, BackupNamesTakenByADirectoryLeaveTheLoadedFileAlone) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  // POSIX rename refuses to put a directory over a file, and equally a file over a directory, so
  // both moves fail without a replaced disk operation.
  fs::create_directory(Work("alerts.bak"));
  // A file inside the directory lets the comparison show that its contents survive as well.
  test_support::WriteFileBytes(Work("alerts.bak/inside"), "kept");
  test_support::WriteFileBytes(Work("alerts.bk2"), "the older backup");
  const DiskState before = Disk();
  const Script script = {kEnter};
  const test_support::RunResult result = Run(std::string("alerts.adf"), script);
  ExpectOrderlyEnd(result, script);
  EXPECT_EQ(Disk(), before) << "on disk:\n" << Describe(Disk());
}

}  // namespace
}  // namespace quentaro::frame
