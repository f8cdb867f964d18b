// The files on disk when things go wrong at start-up, driven end to end in process: files that
// cannot be opened or read, names that are no files, extension texts that would make a backup
// the file itself, a second run on the same file, a default file that holds data, and backups
// that cannot be made. In every case the program says why and ends with every file as it was.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "messages/message_files.h"
#include "support/program_test.h"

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

const Script kOneKey = {kEnter};
const Script kDiscard = {kEsc, kDown, kEnter};
const std::string kEarlierBackup = "the earlier backup";
const std::string kOlderBackup = "the older backup";

class FilesTest : public ProgramTest {
 public:
  using ProgramTest::ExpectOrderlyEnd;
  using ProgramTest::Run;
  using ProgramTest::Work;

 protected:
  // Runs on name with keys and expects the error box that shows text as the only screen seen,
  // and the disk as it was before.
  void ExpectRefused(const std::optional<std::string>& name, const std::string& text,
                     DiskOperations disk = {}) {
    const DiskState before = Disk();
    const test_support::RunResult result = Run(name, kOneKey, {}, std::move(disk));
    ExpectOrderlyEnd(result, kOneKey);
    ASSERT_EQ(result.seen.size(), 1u) << result.Screens();
    EXPECT_TRUE(Shows(result.seen[0], text)) << result.seen[0];
    EXPECT_TRUE(Shows(result.seen[0], "Error")) << result.seen[0];
    EXPECT_FALSE(Shows(result.seen[0], "Main menu")) << result.seen[0];
    EXPECT_EQ(Disk(), before) << "on disk:\n"
                              << Describe(Disk()) << "before:\n"
                              << Describe(before);
  }

  void WriteSampleWithBackup() {
    test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
    test_support::WriteFileBytes(Work("alerts.bak"), kEarlierBackup);
  }
};

// ---------------------------------------------------------------------------------------------
// A file that exists but cannot be opened or read is not "no file": it is never truncated,
// moved or deleted.

struct UnreadableCase {
  const char* name;
  std::function<DiskOperations()> disk;
  const char* shown;
};

class UnreadableFileTest : public FilesTest,
                           public ::testing::WithParamInterface<UnreadableCase> {};

DiskOperations OpenRefused(int error) {
  DiskOperations disk;
  disk.openFile = [error](const char* name, int flags, mode_t mode) {
    if (std::string(name) == "alerts.adf" && (flags & O_ACCMODE) == O_RDONLY) {
      errno = error;
      return -1;
    }
    return DiskOperations::DefaultOpen(name, flags, mode);
  };
  return disk;
}

TEST_P(UnreadableFileTest, IsReportedWithTheSystemsReasonAndLeftAsItWas) {
  WriteSampleWithBackup();
  ExpectRefused(std::string("alerts.adf"), GetParam().shown, GetParam().disk());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, UnreadableFileTest,
    ::testing::Values(UnreadableCase{"no_permission", [] { return OpenRefused(EACCES); },
                                     "The file cannot be read: Permission denied."},
                      UnreadableCase{"device_refuses", [] { return OpenRefused(ENXIO); },
                                     "The file cannot be read: No such device or address."},
                      UnreadableCase{"read_fails",
                                     [] {
                                       return test_support::DiskFailingStreams(
                                           [](const std::string& name) {
                                             return name == "alerts.adf";
                                           });
                                     },
                                     "The file cannot be read: Input/output error."}),
    test_support::CaseName());

// ---------------------------------------------------------------------------------------------
// Names that are no regular file: refused before anything is opened, never blocking in an open.

struct NotAFileCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

class NotAFileTest : public FilesTest, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(NotAFileTest, IsRefusedWithoutOpeningIt) {
  GetParam().make(Work("alerts.adf"));
  ExpectRefused(std::string("alerts.adf"),
                "That name is not a file (a folder, a device or a pipe).");
}

TEST_P(NotAFileTest, AsTheDefaultFileIsRefusedToo) {
  GetParam().make(Work("untitled.adf"));
  ExpectRefused(std::nullopt, "That name is not a file (a folder, a device or a pipe).");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAFileTest,
    ::testing::Values(
        // A FIFO without a writer would hang an open for reading for ever.
        NotAFileCase{"fifo",
                     [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
        NotAFileCase{"link_to_a_device",
                     [](const fs::path& path) { fs::create_symlink("/dev/null", path); }},
        NotAFileCase{"folder", [](const fs::path& path) { fs::create_directory(path); }}),
    test_support::CaseName());

// ---------------------------------------------------------------------------------------------
// Extension texts that cannot name four different files.

std::map<int, const char*> replacedTexts;

const char* TextsWithReplacements(int number) {
  const auto found = replacedTexts.find(number);
  if (found != replacedTexts.end())
    return found->second;
  return messages::GetMessage(number);
}

struct ExtensionCase {
  const char* name;
  std::map<int, const char*> texts;
};

class ExtensionTextsTest : public FilesTest, public ::testing::WithParamInterface<ExtensionCase> {
 protected:
  void TearDown() override {
    replacedTexts.clear();
    FilesTest::TearDown();
  }
};

TEST_P(ExtensionTextsTest, ThatAreEmptyOrEqualRefuseToStart) {
  WriteSampleWithBackup();
  replacedTexts = GetParam().texts;
  const DiskState before = Disk();
  toolkit::MemoryDisplay display;
  display.KeepScreensAtKeyReads();
  test_support::QueueKeys(display, kOneKey);
  ProgramEnvironment environment;
  environment.toolkit = test_support::MemoryScreenEnvironment(display, TextsWithReplacements);
  const int code =
      RunProgram(ProgramPath().c_str(), std::string("alerts.adf"), {}, std::move(environment));
  EXPECT_EQ(code, 0);
  const std::vector<std::string> seen = test_support::ScreenTexts(display.screensAtKeyReads());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(Shows(seen[0], "The file extensions of the message file are empty or equal."))
      << seen[0];
  EXPECT_EQ(Disk(), before) << "on disk:\n" << Describe(Disk());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ExtensionTextsTest,
    ::testing::Values(
        // The backup name would be the loaded file itself, which the working file then empties.
        ExtensionCase{"backup_equals_definition", {{0, ".adf"}}},
        ExtensionCase{"older_backup_equals_definition", {{181, ".adf"}}},
        ExtensionCase{"older_backup_equals_backup", {{181, ".bak"}}},
        ExtensionCase{"report_equals_backup", {{212, ".bak"}}},
        // The backup name would be the bare name: an unrelated file the rename overwrites.
        ExtensionCase{"empty_backup", {{0, ""}}}, ExtensionCase{"empty_older_backup", {{181, ""}}}),
    test_support::CaseName());

// A backup name that leads to the loaded file itself (a link) would lose it in the renames.
struct SameFileCase {
  const char* name;
  std::function<void(FilesTest&)> make;
};

class BackupIsTheFileTest : public FilesTest, public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(BackupIsTheFileTest, RefusesToStart) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  GetParam().make(*this);
  ExpectRefused(std::string("alerts.adf"),
                "The backup name leads to the file itself; no file was changed.");
}

INSTANTIATE_TEST_SUITE_P(
    Links, BackupIsTheFileTest,
    ::testing::Values(SameFileCase{"backup_a_hard_link",
                                   [](FilesTest& test) {
                                     fs::create_hard_link(test.Work("alerts.adf"),
                                                          test.Work("alerts.bak"));
                                   }},
                      SameFileCase{"older_backup_a_symbolic_link",
                                   [](FilesTest& test) {
                                     test_support::WriteFileBytes(test.Work("alerts.bak"),
                                                                  kEarlierBackup);
                                     fs::create_symlink("alerts.adf", test.Work("alerts.bk2"));
                                   }}),
    test_support::CaseName());

// ---------------------------------------------------------------------------------------------
// Two runs on one file.

// Holds the lock of a definition file as another run would.
class OtherRun {
 public:
  explicit OtherRun(const fs::path& definition) {
    fd_ = ::open((definition.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~OtherRun() { ::close(fd_); }
  OtherRun(const OtherRun&) = delete;
  OtherRun& operator=(const OtherRun&) = delete;

 private:
  int fd_ = -1;
};

TEST_F(FilesTest, SecondRunOnALockedFileIsRefusedBeforeReadingIt) {
  WriteSampleWithBackup();
  const OtherRun first(Work("alerts.adf"));
  ExpectRefused(std::string("alerts.adf"), "The file is in use by another run of the program.");
}

TEST_F(FilesTest, SecondRunWithoutANameIsRefusedToo) {
  const OtherRun first(Work("untitled.adf"));
  ExpectRefused(std::nullopt, "The file is in use by another run of the program.");
}

TEST_F(FilesTest, LockFileLeftByAKilledRunDoesNotBlockAndGoesAtTheEnd) {
  WriteSampleWithBackup();
  test_support::WriteFileBytes(Work("alerts.adf.lock"), "");
  const DiskState before = Disk();
  const test_support::RunResult result = Run(std::string("alerts.adf"), kDiscard);
  ExpectOrderlyEnd(result, kDiscard);
  DiskState expected = before;
  expected.erase("work/alerts.adf.lock");
  EXPECT_EQ(Disk(), expected) << "on disk:\n" << Describe(Disk());
}

// A run without a name that saves under typed: refused as in use, asked again, and left without
// saving; kept holds what it held.
void ExpectChosenNameInUse(FilesTest& test, const char* typed, const fs::path& kept) {
  const Script keys = {kEsc, kEnter, typed, kEnter, kEnter, kEsc, kDown, kEnter};
  const test_support::RunResult result = test.Run(std::nullopt, keys);
  FilesTest::ExpectOrderlyEnd(result, keys);
  const int refused =
      test_support::FirstShowing(result.seen, "The file is in use by another run of the program.");
  ASSERT_GE(refused, 0) << result.Screens();
  EXPECT_TRUE(Shows(result.seen[static_cast<std::size_t>(refused) + 1], "Save as"))
      << "asked again";
  EXPECT_EQ(test_support::ReadFileBytes(kept), "another run's file");
}

TEST_F(FilesTest, ChosenNameOfALockedFileIsRefusedAndAskedForAgain) {
  test_support::WriteFileBytes(Work("taken.adf"), "another run's file");
  const OtherRun other(Work("taken.adf"));
  ExpectChosenNameInUse(*this, "taken", Work("taken.adf"));
  EXPECT_FALSE(fs::exists(Work("untitled.adf")));
}

// A link leads the save to the file another run holds: the lock is the one of the file the link
// leads to, at start-up and for a chosen name.
TEST_F(FilesTest, LinkToALockedFileIsInUseAtStartUp) {
  test_support::WriteFileBytes(Work("real.adf"), test_support::SampleFileBytes());
  fs::create_symlink("real.adf", Work("link.adf"));
  const OtherRun other(Work("real.adf"));
  ExpectRefused(std::string("link"), "The file is in use by another run of the program.");
}

TEST_F(FilesTest, ChosenNameThatLinksToALockedFileIsInUse) {
  test_support::WriteFileBytes(Work("real.adf"), "another run's file");
  fs::create_symlink(Work("real.adf"), Work("link.adf"));
  const OtherRun other(Work("real.adf"));
  ExpectChosenNameInUse(*this, "link", Work("real.adf"));
  EXPECT_TRUE(fs::is_symlink(Work("link.adf")));
}

// ---------------------------------------------------------------------------------------------
// A run ended between the two renames of start-up leaves the backup without its file: the next
// start asks, and either answer leaves the backup as it is.

struct LoneBackupCase {
  const char* name;
  Script keys;
  bool started;  // the main menu came (Start with an empty list)
};

class LoneBackupTest : public FilesTest, public ::testing::WithParamInterface<LoneBackupCase> {};

TEST_P(LoneBackupTest, AsksAndKeepsTheBackup) {
  test_support::WriteFileBytes(Work("alerts.bak"), test_support::SampleFileBytes());
  const DiskState before = Disk();
  const test_support::RunResult result = Run(std::string("alerts"), GetParam().keys);
  ExpectOrderlyEnd(result, GetParam().keys);
  ASSERT_FALSE(result.seen.empty());
  EXPECT_TRUE(Shows(result.seen[0], "The file is missing, its backup is there")) << result.seen[0];
  EXPECT_TRUE(Shows(result.seen[0], "Leave, changing nothing")) << result.seen[0];
  const bool told =
      test_support::FirstShowing(
          result.seen,
          "Nothing was changed; rename alerts.bak to alerts.adf to get the data back.") >= 0;
  EXPECT_EQ(told, !GetParam().started) << result.Screens();
  EXPECT_EQ(test_support::FirstShowing(result.seen, "Main menu") >= 0, GetParam().started)
      << result.Screens();
  EXPECT_EQ(Disk(), before) << "on disk:\n" << Describe(Disk());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LoneBackupTest,
    ::testing::Values(LoneBackupCase{"leave", {kEnter, kEnter}, false},
                      LoneBackupCase{"escape", {kEsc, kEnter}, false},
                      // Started empty and left without saving: the backup stays as it was.
                      LoneBackupCase{"start_empty", {kDown, kEnter, kEsc, kDown, kEnter}, true}),
    test_support::CaseName());

TEST_F(FilesTest, StartedEmptyBesideALoneBackupASaveLeavesTheBackupAlone) {
  test_support::WriteFileBytes(Work("alerts.bak"), test_support::SampleFileBytes());
  const Script keys = {kDown, kEnter, kEsc, kEnter};
  const test_support::RunResult result = Run(std::string("alerts"), keys);
  ExpectOrderlyEnd(result, keys);
  EXPECT_EQ(test_support::ReadFileBytes(Work("alerts.bak")), test_support::SampleFileBytes());
  EXPECT_EQ(test_support::ReadFileBytes(Work("alerts.adf")), test_support::EmptyDefinitionFile());
}

// ---------------------------------------------------------------------------------------------
// The working file takes the loaded file's mode and group, from the moment it is created.

std::function<void(Session&)> duringTheRun;
void DuringTheRun(Session& session) {
  if (duringTheRun)
    duringTheRun(session);
}

TEST_F(FilesTest, WorkingFileKeepsAPrivateFilesModeAndGroup) {
  test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
  ASSERT_EQ(::chmod(Work("alerts.adf").c_str(), 0640), 0);
  const bool groupGiven = ::chown(Work("alerts.adf").c_str(), static_cast<uid_t>(-1), 4242) == 0;
  struct stat loaded {};
  ASSERT_EQ(::stat(Work("alerts.adf").c_str(), &loaded), 0);
  struct stat during {};
  duringTheRun = [this, &during](Session&) {
    ASSERT_EQ(::stat(Work("alerts.adf").c_str(), &during), 0);
  };
  const Script keys = {kEnter, kEsc, kEnter};
  const mode_t mask = ::umask(0);  // the mode is the loaded file's whatever the umask
  const test_support::RunResult result =
      Run(std::string("alerts"), keys, MainMenuCommands{DuringTheRun, nullptr});
  ::umask(mask);
  duringTheRun = nullptr;
  ExpectOrderlyEnd(result, keys);
  struct stat saved {};
  ASSERT_EQ(::stat(Work("alerts.adf").c_str(), &saved), 0);
  for (const struct stat* status : {&during, &saved}) {
    EXPECT_EQ(status->st_mode & 07777, 0640u);
    EXPECT_EQ(status->st_gid, loaded.st_gid);
  }
  if (groupGiven) {
    EXPECT_EQ(saved.st_gid, 4242u);
  }
}

// ---------------------------------------------------------------------------------------------
// The default file of a run without a name.

TEST_F(FilesTest, DefaultFileThatHoldsDataIsLeftAlone) {
  test_support::WriteFileBytes(Work("untitled.adf"), test_support::SampleFileBytes());
  ExpectRefused(std::nullopt,
                "untitled.adf exists and is not empty: start the program with its name.");
}

TEST_F(FilesTest, EmptyDefaultFileLeftByAnEarlierRunIsTakenOver) {
  test_support::WriteFileBytes(Work("untitled.adf"), "");
  const test_support::RunResult result = Run(std::nullopt, kDiscard);
  ExpectOrderlyEnd(result, kDiscard);
  ASSERT_FALSE(result.seen.empty());
  EXPECT_TRUE(Shows(result.seen[0], "Main menu")) << result.seen[0];
  EXPECT_EQ(Disk(), (DiskState{{"work/", ""}})) << "on disk:\n" << Describe(Disk());
}

// ---------------------------------------------------------------------------------------------
// Backups that cannot be made: an older backup survives, and the box tells the truth.

DiskOperations RenameRefused(
    std::function<bool(const std::string& from, const std::string& to)> refused) {
  DiskOperations disk;
  disk.renameFile = [refused](const char* from, const char* to) {
    if (refused(from, to)) {
      errno = EPERM;
      return -1;
    }
    return std::rename(from, to);
  };
  return disk;
}

TEST_F(FilesTest, OlderBackupSurvivesALoadedFileThatCannotBeMoved) {
  WriteSampleWithBackup();
  test_support::WriteFileBytes(Work("alerts.bk2"), kOlderBackup);
  ExpectRefused(std::string("alerts.adf"), "The backup could not be made; no file was changed.",
                RenameRefused([](const std::string& from, const std::string&) {
                  return from == "alerts.adf";
                }));
}

TEST_F(FilesTest, BackupThatCannotBePutBackIsNamedInsteadOfNoFileWasChanged) {
  WriteSampleWithBackup();
  test_support::WriteFileBytes(Work("alerts.bk2"), kOlderBackup);
  // The loaded file cannot be moved, nor can the earlier backup be moved back from the older
  // backup name; the older backup then must not be moved over it either.
  const Script script = {kEnter};
  const test_support::RunResult result =
      Run(std::string("alerts.adf"), script, {},
          RenameRefused([](const std::string& from, const std::string& to) {
            return from == "alerts.adf" || (from == "alerts.bk2" && to == "alerts.bak");
          }));
  ExpectOrderlyEnd(result, script);
  ASSERT_EQ(result.seen.size(), 1u);
  EXPECT_TRUE(
      Shows(result.seen[0], "The backup could not be made, and alerts.bak could not be put back."))
      << result.seen[0];
  EXPECT_FALSE(Shows(result.seen[0], "no file was changed")) << result.seen[0];
  // Nothing is lost: the earlier backup is under the older backup's name.
  EXPECT_EQ(test_support::ReadFileBytes(Work("alerts.adf")), test_support::SampleFileBytes());
  EXPECT_EQ(test_support::ReadFileBytes(Work("alerts.bk2")), kEarlierBackup);
  bool olderKept = false;
  for (const auto& [name, bytes] : Disk())
    olderKept = olderKept || bytes == kOlderBackup;
  EXPECT_TRUE(olderKept) << Describe(Disk());
}

}  // namespace
}  // namespace quentaro::frame
