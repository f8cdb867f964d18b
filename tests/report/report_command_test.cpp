// The menu's report command on the memory screen with scripted keys, and the batch command in
// process and as the program: the question, the error boxes, the batch command's lines and exit
// codes, and the same bytes from both ways.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "batch/batch_commands.h"
#include "frame/common_services.h"
#include "messages/message_files.h"
#include "messages/program_messages.h"
#include "report/report_file.h"
#include "report/report_writer.h"
#include "report_fixtures.h"
#include "screens/report_command.h"
#include "store/alert_file.h"
#include "support/screen_test.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::report {
namespace {

using batch::RunReportCommand;
using screens::withDescriptions;
using screens::WriteAlertReport;
using test_support::AllSeen;
using test_support::FirstShowing;
using test_support::Script;
using test_support::ScriptName;

// What the report file holds for the list, headed by its name: the writer's bytes.
std::string ReportBytes(const store::AlertList& list, const std::string& reportFileName,
                        bool descriptions) {
  // The stream's buffer and size are only sure to be current after a flush or close, so fclose
  // comes before the string is built. The buffer then belongs to the caller, who frees it. The
  // string is built with the size, so a zero byte would not cut it short. The name given here must
  // be the one the command writes under, because it stands in the report's heading.
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* memory = ::open_memstream(&buffer, &size);
  AlertReportWriter writer(memory, descriptions);
  writer.WriteReport(list, reportFileName.c_str());
  std::fclose(memory);
  std::string bytes(buffer, size);
  std::free(buffer);
  return bytes;
}

std::string Text(int number) { return messages::GetMessage(number); }

// The toolkit on the memory screen with the built message files, and a scratch directory with
// the fixtures' definitions in memory.
class ReportCommandTest : public ::testing::Test {
 protected:
  // The messages come first because the toolkit's environment takes its texts from GetMessage.
  // Screens have to be kept from before the first key read, or Seen() would lack them.
  // withDescriptions is a global that outlives a test, so it is set back here. Without that, a
  // test that ended with F10 would leave it true for the next one.
  void SetUp() override {
    testing::UseBuiltMessages();
    display_.KeepScreensAtKeyReads();
    test_support::StartToolkit(
        test_support::MemoryScreenEnvironment(display_, &messages::GetMessage));
    ASSERT_TRUE(toolkit::ToolkitRunning());
    frame::StartCommonScreen();
    testing::BuildFixtureList(alerts_);
    withDescriptions = false;
  }

  // Undoes SetUp in reverse: the windows go while the toolkit still runs, then the toolkit ends.
  // GoogleTest calls this before the fixture's members are destroyed, so display_ is still alive
  // for both steps.
  void TearDown() override {
    frame::CloseCommonWindows();
    toolkit::ToolkitEnd();
    toolkit::ReleaseAllItemLists();
  }

  // Runs the menu's command with the keys; every key must be used.
  void RunCommand(const store::AlertList& alerts, const std::string& workingFileName,
                  const Script& keys) {
    // The keys are queued beforehand because the command reads them within the call, with nobody
    // to type in between. The check for leftover keys works as a count of the questions asked: a
    // box that should have waited for Enter but never appeared leaves its key in the queue, and
    // the test fails even if the report is right.
    test_support::QueueKeys(display_, keys);
    ASSERT_NO_THROW(WriteAlertReport(alerts, workingFileName))
        << "the program ended during " << ScriptName(keys) << "\n"
        << AllSeen(Seen());
    EXPECT_EQ(display_.pendingEvents(), 0u) << "keys left over from " << ScriptName(keys) << "\n"
                                            << AllSeen(Seen());
  }

  // The command is given only the working name and derives the report's name from it. These two
  // must therefore keep the same folder and stem: ALERTS.adf leads to ALERTS.rpt.
  std::string working() const { return scratch_ / "ALERTS.adf"; }
  std::string report() const { return scratch_ / "ALERTS.rpt"; }

  // The screens shown before each key, in order.
  std::vector<std::string> Seen() const {
    return test_support::ScreenTexts(display_.screensAtKeyReads());
  }

  toolkit::MemoryDisplay display_;
  testing::ScratchDirectory scratch_;
  store::AlertList alerts_;
};

// ---------------------------------------------------------------------------------------------
// The question.

enum class Written { kNothing, kPlain, kDescriptions };

struct QuestionCase {
  const char* name;
  Script keys;
  Written written;
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in its
// output, instead of the raw bytes of the struct.
void PrintTo(const QuestionCase& c, std::ostream* out) { *out << c.name; }

class ReportQuestionTest : public ReportCommandTest,
                           public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(ReportQuestionTest, WritesTheReportAsAnswered) {
  const QuestionCase& c = GetParam();
  // The earlier text shows what happens to a report that was already there. It is gone even when
  // the question is declined, since kNothing expects no bytes at all, and the two other answers
  // expect exactly the new report with nothing of the old one around it.
  testing::WriteBytes(report(), "an earlier report\r\n");
  RunCommand(alerts_, working(), c.keys);

  const std::string bytes = testing::ReadBytes(report());
  switch (c.written) {
    case Written::kNothing:
      EXPECT_EQ(bytes, "") << ScriptName(c.keys) << " wrote\n" << testing::Visible(bytes);
      break;
    case Written::kPlain:
      EXPECT_EQ(bytes, ReportBytes(alerts_, report(), false)) << ScriptName(c.keys);
      EXPECT_FALSE(withDescriptions);
      break;
    case Written::kDescriptions:
      EXPECT_EQ(bytes, ReportBytes(alerts_, report(), true)) << ScriptName(c.keys);
      EXPECT_TRUE(withDescriptions);
      break;
  }
}

// The cursor starts on Yes although No is listed above it. So Enter alone writes the report, Up
// then Enter picks No, and Up, Down, Enter is back on Yes. F10 does not depend on the cursor: it
// writes the report with descriptions from either row.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReportQuestionTest,
    ::testing::Values(
        QuestionCase{"EscapeWritesNothing", {toolkit::kKeyEscape}, Written::kNothing},
        QuestionCase{
            "EnterOnNoWritesNothing", {toolkit::kKeyUp, toolkit::kKeyEnter}, Written::kNothing},
        QuestionCase{"EnterOnYesWritesThePlainReport", {toolkit::kKeyEnter}, Written::kPlain},
        QuestionCase{"BackToYesAndEnterWritesThePlainReport",
                     {toolkit::kKeyUp, toolkit::kKeyDown, toolkit::kKeyEnter},
                     Written::kPlain},
        QuestionCase{"F10OnYesWritesDescriptions", {toolkit::kKeyF10}, Written::kDescriptions},
        QuestionCase{"F10OnNoWritesDescriptions",
                     {toolkit::kKeyUp, toolkit::kKeyF10},
                     Written::kDescriptions}),
    test_support::CaseName());

TEST_F(ReportCommandTest, TheQuestionShowsNoAndYesUnderItsTitle) {
  RunCommand(alerts_, working(), {toolkit::kKeyEscape});
  ASSERT_EQ(Seen().size(), 1u);
  const std::string screen = Seen()[0];
  const int title = FirstShowing(Seen(), Text(msg::kWriteReport));
  EXPECT_EQ(title, 0) << screen;
  // A short word such as the one for No could also occur inside other text on the screen. Asking
  // for the box's double vertical border and a space before it, and a space after it, ties the
  // match to a menu row. The screen is one string from top to bottom, so a smaller offset means a
  // higher row.
  const std::size_t no = screen.find("\u2551 " + Text(msg::kNo) + " ");
  const std::size_t yes = screen.find("\u2551 " + Text(msg::kYes) + " ");
  ASSERT_NE(no, std::string::npos) << screen;
  ASSERT_NE(yes, std::string::npos) << screen;
  EXPECT_LT(no, yes) << "No comes first\n" << screen;
  EXPECT_NE(screen.find(Text(msg::kKeysLabel)), std::string::npos) << "the key-help line\n"
                                                                   << screen;
}

// The key-help line tells the operator of F10 as well as of the menus' keys.
TEST_F(ReportCommandTest, TheKeyLineOffersF10ForTheReportWithDescriptions) {
  RunCommand(alerts_, working(), {toolkit::kKeyEscape});
  ASSERT_EQ(Seen().size(), 1u);
  EXPECT_SCREEN_REGION(Seen()[0], 24, 0,
                       {" Keys:  Esc=Back Enter=OK F1=Help Arrows F10=Report with descriptions"});
}

// withDescriptions keeps its value between two runs of the command. The second run starts with it
// true from F10, and a plain Enter has to set it to false rather than take over the last choice.
TEST_F(ReportCommandTest, EnterAfterF10WritesPlainAgain) {
  RunCommand(alerts_, working(), {toolkit::kKeyF10});
  EXPECT_TRUE(withDescriptions);
  RunCommand(alerts_, working(), {toolkit::kKeyEnter});
  EXPECT_FALSE(withDescriptions);
  EXPECT_EQ(testing::ReadBytes(report()), ReportBytes(alerts_, report(), false));
}

TEST_F(ReportCommandTest, TheReportIsNamedBesideTheWorkingFile) {
  RunCommand(alerts_, working(), {toolkit::kKeyEnter});
  const std::string bytes = testing::ReadBytes(report());
  // rfind with position 0 can only match at the very start, so this checks that the report begins
  // with the label, two spaces, the full report name and CR LF.
  EXPECT_EQ(bytes.rfind(Text(msg::kFileLabel) + "  " + report() + "\r\n", 0), 0u)
      << testing::Visible(bytes.substr(0, 200));
  EXPECT_FALSE(testing::FileExists(working())) << "the working file is not touched";
}

// ---------------------------------------------------------------------------------------------
// Failures: a box with message 213 titled by message 86.

TEST_F(ReportCommandTest, AReportThatCannotBeCreatedShowsTheErrorBoxAndAsksNothing) {
  // The folder does not exist, so the report cannot be created. The single Enter is there to close
  // the error box, not to answer the question. One screen in Seen() and -1 for the question's
  // title together show that the question never came up.
  RunCommand(alerts_, scratch_ / "no-such-directory/ALERTS.adf", {toolkit::kKeyEnter});
  ASSERT_EQ(Seen().size(), 1u) << AllSeen(Seen());
  EXPECT_EQ(FirstShowing(Seen(), Text(msg::kReportNotCreated)), 0) << AllSeen(Seen());
  EXPECT_EQ(FirstShowing(Seen(), Text(msg::kErrorTitle)), 0);
  EXPECT_EQ(FirstShowing(Seen(), Text(msg::kWriteReport)), -1);
}

// /dev/full can be opened like a file, but each write that reaches it fails with "no space left".
// Output through stdio is buffered, so such a failure may not show before the flush or the close.
// The first Enter answers the question and the second closes the error box, hence the question on
// screen 0 and the box on screen 1.
TEST_F(ReportCommandTest, AFailedWriteShowsTheErrorBoxAfterTheFileIsClosed) {
  std::filesystem::create_symlink("/dev/full", report());
  RunCommand(alerts_, working(), {toolkit::kKeyEnter, toolkit::kKeyEnter});
  const std::vector<std::string> seen = Seen();
  ASSERT_EQ(seen.size(), 2u) << AllSeen(seen);
  EXPECT_EQ(FirstShowing(seen, Text(msg::kWriteReport)), 0) << AllSeen(seen);
  EXPECT_EQ(FirstShowing(seen, Text(msg::kReportNotCreated)), 1) << AllSeen(seen);
  EXPECT_EQ(seen[1].find(toolkit::ToolkitText(0x800D)), std::string::npos)
      << "the busy box is gone before the error box\n"
      << seen[1];
}

// Opening /dev/full succeeds and only writing to it fails. With Escape as the answer nothing is
// written, so there is no failure to report and no box.
TEST_F(ReportCommandTest, ADeclinedReportOnAFullDeviceShowsNothing) {
  std::filesystem::create_symlink("/dev/full", report());
  RunCommand(alerts_, working(), {toolkit::kKeyEscape});
  EXPECT_EQ(FirstShowing(Seen(), Text(msg::kReportNotCreated)), -1);
}

// ---------------------------------------------------------------------------------------------
// The batch command.

// What a run of the batch command printed.
struct BatchRun {
  // Starts at a value no test expects, so a run that never set its code cannot pass for success
  // (0) or refusal (1).
  int code = -1;
  std::string out;
  std::string err;
};

BatchRun RunBatch(const std::string& fileName, bool descriptions) {
  char* outBuffer = nullptr;
  char* errBuffer = nullptr;
  std::size_t outSize = 0;
  std::size_t errSize = 0;
  std::FILE* out = ::open_memstream(&outBuffer, &outSize);
  std::FILE* err = ::open_memstream(&errBuffer, &errSize);
  BatchRun run;
  run.code = RunReportCommand(fileName, descriptions, out, err);
  // Both streams are closed before their buffers are read, because open_memstream only settles the
  // pointer and size on a flush or close. After that the buffers belong to this function, which
  // copies and frees them.
  std::fclose(out);
  std::fclose(err);
  run.out.assign(outBuffer, outSize);
  run.err.assign(errBuffer, errSize);
  std::free(outBuffer);
  std::free(errBuffer);
  return run;
}

TEST_F(ReportCommandTest, TheBatchCommandWritesTheMenusBytes) {
  testing::WriteDefinitionFile(working(), alerts_);
  const std::string definitions = testing::ReadBytes(working());
  // The definitions as the batch command sees them: read back from the file.
  store::AlertList read;
  {
    std::FILE* in = std::fopen(working().c_str(), "rb");
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(store::ReadAlertFile(in, read, nullptr, nullptr), 0);
    std::fclose(in);
  }
  for (const bool descriptions : {false, true}) {
    RunCommand(read, working(), {descriptions ? toolkit::kKeyF10 : toolkit::kKeyEnter});
    const std::string menu = testing::ReadBytes(report());
    // Both ways write to the same name, which they must, as the name is part of the heading. The
    // menu's file is removed first so that a batch run that wrote nothing cannot be compared with
    // the menu's leftover and pass.
    std::filesystem::remove(report());

    const BatchRun run = RunBatch(working(), descriptions);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, report() + "\n");
    EXPECT_EQ(run.err, "");
    const std::string batch = testing::ReadBytes(report());
    EXPECT_FALSE(batch.empty());
    EXPECT_EQ(batch, menu) << (descriptions ? "with descriptions" : "plain");
    EXPECT_EQ(testing::ReadBytes(working()), definitions) << "the definition file is kept";
  }
}

enum class Setup { kNone, kNotDefinitions, kTruncated, kReportIsDirectory, kReportOnFullDevice };

struct BatchFailureCase {
  const char* name;
  Setup setup;
  int message;          // whose text the line holds
  const char* subject;  // the file the line names: "definitions" or "report"
  const char* reason;   // what else the line says
};

void PrintTo(const BatchFailureCase& c, std::ostream* out) { *out << c.name; }

class BatchFailureTest : public ReportCommandTest,
                         public ::testing::WithParamInterface<BatchFailureCase> {};

TEST_P(BatchFailureTest, PrintsOneLineAndEndsWithOne) {
  const BatchFailureCase& c = GetParam();
  switch (c.setup) {
    case Setup::kNone:
      break;
    case Setup::kNotDefinitions:
      testing::WriteBytes(working(), "Just a text file.\n");
      break;
    case Setup::kTruncated: {
      testing::WriteDefinitionFile(working(), alerts_);
      // Cutting the file in half keeps its beginning, so it is still recognised as a definition
      // file and the fault is damage further on. The text file above fails at byte 0 instead and
      // gets a different message.
      const std::string bytes = testing::ReadBytes(working());
      testing::WriteBytes(working(), bytes.substr(0, bytes.size() / 2));
      break;
    }
    // A folder under the report's name makes opening it for writing fail with "Is a directory".
    // Unlike a folder without write permission, this also holds when the tests run as root.
    case Setup::kReportIsDirectory:
      testing::WriteDefinitionFile(working(), alerts_);
      std::filesystem::create_directory(report());
      break;
    case Setup::kReportOnFullDevice:
      testing::WriteDefinitionFile(working(), alerts_);
      std::filesystem::create_symlink("/dev/full", report());
      break;
  }
  const std::string before = testing::ReadBytes(working());

  const BatchRun run = RunBatch(working(), false);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  const std::string subject = std::string(c.subject) == "report" ? report() : working();
  // The message file may have no text under kCannotOpenMessage. The line is then expected to carry
  // the fixed English words. For the other messages an empty text gets no such replacement.
  const std::string text = c.message == batch::kCannotOpenMessage && Text(c.message).empty()
                               ? std::string("File cannot be opened")
                               : Text(c.message);
  EXPECT_EQ(run.err.rfind("quentaro: " + subject + ": " + text, 0), 0u) << run.err;
  EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(testing::ReadBytes(working()), before) << "the definition file is kept";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, BatchFailureTest,
    ::testing::Values(BatchFailureCase{"MissingFile", Setup::kNone, batch::kCannotOpenMessage,
                                       "definitions", "No such file"},
                      BatchFailureCase{"NotADefinitionFile", Setup::kNotDefinitions,
                                       msg::kNotAnAlertFile, "definitions", "at byte offset 0"},
                      BatchFailureCase{"TruncatedFile", Setup::kTruncated, msg::kFileDamaged,
                                       "definitions", "at byte offset"},
                      BatchFailureCase{"ReportCannotBeCreated", Setup::kReportIsDirectory,
                                       msg::kReportNotCreated, "report", "Is a directory"},
                      BatchFailureCase{"ReportCannotBeWritten", Setup::kReportOnFullDevice,
                                       msg::kReportNotCreated, "report", "No space left"}),
    test_support::CaseName());

// ---------------------------------------------------------------------------------------------
// A report name that leads to a definition file: compared by identity before anything is opened
// for writing, so a link never overwrites it.

struct LinkedReportCase {
  const char* name;
  const char* target;  // the file beside the working file that the report's name leads to
  bool hardLink;
};

void PrintTo(const LinkedReportCase& c, std::ostream* out) { *out << c.name; }

class LinkedReportTest : public ReportCommandTest,
                         public ::testing::WithParamInterface<LinkedReportCase> {
 protected:
  std::string target() const { return scratch_ / GetParam().target; }

  // The target is written before the link because a hard link can only be made to a file that
  // exists. If the target is the working file itself, it must keep its definitions, so the
  // placeholder bytes go only into a backup. A later comparison of the target's bytes then shows
  // whether anything was written through the link.
  void MakeLink() {
    testing::WriteDefinitionFile(working(), alerts_);
    if (target() != working())
      testing::WriteBytes(target(), "the backup's bytes");
    if (GetParam().hardLink) {
      std::filesystem::create_hard_link(target(), report());
    } else {
      std::filesystem::create_symlink(target(), report());
    }
  }
};

TEST_P(LinkedReportTest, TheBatchCommandRefusesIt) {
  MakeLink();
  const std::string before = testing::ReadBytes(target());
  const BatchRun run = RunBatch(working(), false);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "quentaro: " + report() + ": " + Text(msg::kReportIsDefinitionFile) + "\n");
  EXPECT_EQ(testing::ReadBytes(target()), before);
}

TEST_P(LinkedReportTest, TheMenusCommandRefusesItBeforeItsQuestion) {
  MakeLink();
  const std::string before = testing::ReadBytes(target());
  // The keys are queued directly because RunCommand has no way to pass the list of files that the
  // report must not overwrite. The one Enter closes the refusal. Had the question come first, its
  // screen would be in Seen()[0] and the check for the refusal's text would fail.
  test_support::QueueKeys(display_, {toolkit::kKeyEnter});
  WriteAlertReport(alerts_, working(),
                   {working(), scratch_ / "ALERTS.bak", scratch_ / "ALERTS.bk2"});
  ASSERT_EQ(Seen().size(), 1u);
  EXPECT_NE(Seen()[0].find(Text(msg::kReportIsDefinitionFile)), std::string::npos) << Seen()[0];
  EXPECT_EQ(testing::ReadBytes(target()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedReportTest,
    ::testing::Values(LinkedReportCase{"SymbolicLinkToTheFile", "ALERTS.adf", false},
                      LinkedReportCase{"HardLinkToTheFile", "ALERTS.adf", true},
                      // During a run the data are in the backups.
                      LinkedReportCase{"SymbolicLinkToTheBackup", "ALERTS.bak", false},
                      LinkedReportCase{"HardLinkToTheOlderBackup", "ALERTS.bk2", true}),
    test_support::CaseName());

// ---------------------------------------------------------------------------------------------
// The batch report's input: any file of a definition family, whatever its extension. The report
// never overwrites a file of that family, is refused while a run works on the family, and follows
// no other user's link in a shared folder.

// Holds the lock of a definition file as a run of the program does.
class LockHolder {
 public:
  // An flock lock belongs to the open file description and not to the process, so this lock also
  // stands against a command that opens the lock file again in the same process. LOCK_NB makes a
  // lock that is already taken fail the test at once instead of blocking it. The checks are
  // EXPECT_ because the ASSERT_ macros return a value and do not compile in a constructor.
  explicit LockHolder(const std::string& definition) {
    fd_ = ::open((definition + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  // Closing the only descriptor releases the lock, while the .lock file itself stays in the
  // folder. A copy would close the same descriptor twice, hence the deleted copy operations.
  ~LockHolder() { ::close(fd_); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  int fd_ = -1;
};

struct FamilyCase {
  const char* name;
  const char* input;     // the name given to --report, in the scratch directory
  const char* report;    // the report's name the command builds
  const char* protect;   // a file the report must leave as it is
  const char* linkedTo;  // the report's name is a link to this file (or nothing)
  bool inUse;            // a run holds the family's lock
  bool
      sharedFolder;  // the files lie in a sticky folder everyone may write, the link another user's
  int message;       // the refusal the line shows
};

void PrintTo(const FamilyCase& c, std::ostream* out) { *out << c.name; }

class ReportFamilyTest : public ReportCommandTest,
                         public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(ReportFamilyTest, IsRefusedAndEveryFileKept) {
  const FamilyCase& c = GetParam();
  const std::string folder = scratch_ / "d.x";
  std::filesystem::create_directory(folder);
  if (c.sharedFolder) {
    // Mode 01777 is that of a shared temporary folder: everyone may create files, and the sticky
    // bit keeps users from removing each other's. It is set by chmod because the process's umask
    // would cut down the mode given when the folder is created.
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
  }
  const std::string input = folder + "/" + c.input;
  testing::WriteDefinitionFile(input, alerts_);
  const std::string protect = folder + "/" + c.protect;
  // In the cases with a lock the protected file is the input itself, which must stay a readable
  // definition file. In the other cases the protected file is a different one and gets bytes that
  // are easy to tell from a report.
  if (protect != input)
    testing::WriteBytes(protect, "bytes that must stay");
  const std::string before = testing::ReadBytes(protect);
  const std::string report = folder + "/" + c.report;
  if (c.linkedTo[0] != '\0')
    std::filesystem::create_symlink(folder + "/" + c.linkedTo, report);
  // lchown changes the owner of the link and not of the file it leads to. Giving a file away needs
  // privileges, so the case is skipped for an ordinary user. The number only has to differ from
  // the id the tests run under.
  if (c.sharedFolder && ::lchown(report.c_str(), 4242, 4242) != 0)
    GTEST_SKIP() << "cannot give a link away";
  std::unique_ptr<LockHolder> run;
  // The lock is always that of alerts.adf, also when the input is alerts.bak: the files of a
  // family share the lock of their definition file. The pointer keeps the lock until the end of
  // the test, so it is held throughout the batch run.
  if (c.inUse)
    run = std::make_unique<LockHolder>(folder + "/alerts.adf");

  const BatchRun batch = RunBatch(input, false);
  EXPECT_EQ(batch.code, 1) << batch.out;
  std::string text = Text(c.message);
  // Some messages have a %s that the command fills in, so only the part before it can be compared.
  // From "abc %s def" this leaves "abc ". Without a %s, find returns npos and the whole text
  // stays.
  text = text.substr(0, text.find("%s"));
  EXPECT_NE(batch.err.find(text), std::string::npos) << batch.err;
  EXPECT_EQ(testing::ReadBytes(protect), before);
  // Only asked where no link was made. With a link the report's name exists before the command
  // runs, and the comparison of the protected bytes covers that case.
  if (c.linkedTo[0] == '\0') {
    EXPECT_FALSE(testing::FileExists(report));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ReportFamilyTest,
    ::testing::Values(
        // The report of a backup whose report name leads to the definition file itself.
        FamilyCase{"BackupsReportLinkedToTheFile", "alerts.bak", "alerts.rpt", "alerts.adf",
                   "alerts.adf", false, false, msg::kReportIsDefinitionFile},
        FamilyCase{"BackupsReportLinkedToTheOlderBackup", "alerts.bak", "alerts.rpt", "alerts.bk2",
                   "alerts.bk2", false, false, msg::kReportIsDefinitionFile},
        // A dot in a folder's name is no extension: the backup is d.x/alerts.bak, not d.bak.
        FamilyCase{"NameWithoutExtensionInAFolderWithADot", "alerts", "alerts.rpt", "alerts.bak",
                   "alerts.bak", false, false, msg::kReportIsDefinitionFile},
        FamilyCase{"FileInUse", "alerts.adf", "alerts.rpt", "alerts.adf", "", true, false,
                   msg::kFileInUse},
        FamilyCase{"BackupOfAFileInUse", "alerts.bak", "alerts.rpt", "alerts.bak", "", true, false,
                   msg::kFileInUse},
        // Another user's link in a shared folder, planted to lead to the operator's private file.
        FamilyCase{"ReportIsAnotherUsersLink", "alerts.adf", "alerts.rpt", "private", "private",
                   false, true, msg::kLinkNotFollowed}),
    test_support::CaseName());

TEST_F(ReportCommandTest, TheMenusReportFollowsNoOtherUsersLinkInASharedFolder) {
  const std::string folder = scratch_ / "shared";
  std::filesystem::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
  testing::WriteBytes(folder + "/private", "the operator's private file");
  std::filesystem::create_symlink(folder + "/private", folder + "/alerts.rpt");
  if (::lchown((folder + "/alerts.rpt").c_str(), 4242, 4242) != 0)
    GTEST_SKIP() << "cannot give a link away";
  test_support::QueueKeys(display_, {toolkit::kKeyEnter});
  // The list names only alerts.adf, so the private file is not among the files to be compared by
  // identity. The refusal must therefore come from who owns the link. The one screen is the
  // refusal itself, so no question was asked before it.
  WriteAlertReport(alerts_, folder + "/alerts.adf", {folder + "/alerts.adf"});
  ASSERT_EQ(Seen().size(), 1u);
  EXPECT_NE(Seen()[0].find("is another user's link"), std::string::npos) << Seen()[0];
  EXPECT_EQ(testing::ReadBytes(folder + "/private"), "the operator's private file");
}

// A name that is no regular file: refused at once, never waiting on a FIFO without a writer.
struct NotAFileCase {
  const char* name;
  bool check;  // --check, else --report
  bool fifo;   // a FIFO, else a folder
};

void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.name; }

class BatchNotAFileTest : public ReportCommandTest,
                          public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(BatchNotAFileTest, IsRefusedWithExitCodeOne) {
  const NotAFileCase& c = GetParam();
  if (c.fifo) {
    ASSERT_EQ(::mkfifo(working().c_str(), 0644), 0);
  } else {
    std::filesystem::create_directory(working());
  }
  // Should the command wait in the open after all, a writer comes and goes after a while, so the
  // test fails instead of hanging.
  std::atomic<bool> done = false;
  // Opening a FIFO for writing with O_NONBLOCK fails as long as no one is reading, so the thread
  // tries every 10 ms, up to 500 times or about 5 seconds. If the command does sit in its open,
  // the next try succeeds and releases it. Do not put an ASSERT_ between here and the join: it
  // would return from the test, and destroying a thread that is still joinable ends the program.
  std::thread writer([&] {
    for (int i = 0; i < 500 && !done; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!c.fifo)
        continue;
      const int fd = ::open(working().c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        ::close(fd);
        return;
      }
    }
  });
  BatchRun run;
  if (c.check) {
    char* errBuffer = nullptr;
    std::size_t errSize = 0;
    std::FILE* err = ::open_memstream(&errBuffer, &errSize);
    // The check command's normal output goes to a temporary file and is dropped, since the test
    // only looks at the exit code and the error line. run.out stays empty in this branch.
    std::FILE* out = std::tmpfile();
    run.code = batch::RunCheckCommand(working(), out, err);
    std::fclose(out);
    std::fclose(err);
    run.err.assign(errBuffer, errSize);
    std::free(errBuffer);
  } else {
    run = RunBatch(working(), false);
  }
  // Set before the join, so that the thread stops at its next turn. Otherwise the join would wait
  // until all its tries are used up.
  done = true;
  writer.join();
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "quentaro: " + working() + ": " + Text(msg::kNotRegularFile) + "\n");
  EXPECT_FALSE(testing::FileExists(report()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BatchNotAFileTest,
                         ::testing::Values(NotAFileCase{"CheckOfAFifo", true, true},
                                           NotAFileCase{"CheckOfAFolder", true, false},
                                           NotAFileCase{"ReportOfAFifo", false, true},
                                           NotAFileCase{"ReportOfAFolder", false, false}),
                         test_support::CaseName());

TEST_F(ReportCommandTest, TheBatchCommandRefusesToWriteWithoutItsMessageFile) {
  testing::WriteDefinitionFile(working(), alerts_);
  // SetUp has opened the message files, so they are closed again here, after the definition file
  // has been written. The error line is then checked against a literal name, as a text looked up
  // by number could not be relied on at this point.
  messages::CloseMessageFiles();
  const BatchRun run = RunBatch(working(), false);
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("dorakmsg.msg"), std::string::npos) << run.err;
  EXPECT_FALSE(testing::FileExists(report()));
}

TEST_F(ReportCommandTest, AnEmptyDefinitionFileGivesTheHeadingOnly) {
  store::AlertList none;
  testing::WriteDefinitionFile(working(), none);
  const BatchRun run = RunBatch(working(), false);
  EXPECT_EQ(run.code, 0) << run.err;
  // A definition file without definitions is valid input: the exit code is 0, and the report
  // consists of the one heading line with its CR LF.
  EXPECT_EQ(testing::ReadBytes(report()), Text(msg::kFileLabel) + "  " + report() + "\r\n");
}

// The program itself: main opens the message file and passes the options on.
TEST_F(ReportCommandTest, TheProgramWritesTheSameReportAndExitCodes) {
  // The run in process supplies the expected bytes, and its report is then removed so that the
  // file compared later can only be the program's own. Both runs use the same working name, which
  // gives them the same heading.
  testing::WriteDefinitionFile(working(), alerts_);
  const BatchRun inProcess = RunBatch(working(), true);
  ASSERT_EQ(inProcess.code, 0) << inProcess.err;
  const std::string expected = testing::ReadBytes(report());
  std::filesystem::remove(report());

  const std::string errPath = scratch_ / "stderr.txt";
  const std::string command = std::string("'") + QUENTARO_PROGRAM + "' --report --descriptions '" +
                              working() + "' >/dev/null 2>'" + errPath + "'";
  // system returns a wait status and not the exit code, so WIFEXITED has to be checked before
  // WEXITSTATUS means anything. The paths stand in single quotes for the shell, which works as
  // long as they contain no single quote. Each command truncates stderr.txt, so it only holds the
  // errors of the latest run.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << command;
  EXPECT_EQ(WEXITSTATUS(status), 0) << testing::ReadBytes(errPath);
  EXPECT_EQ(testing::ReadBytes(report()), expected);

  const std::string missing = std::string("'") + QUENTARO_PROGRAM + "' --report '" +
                              (scratch_ / "missing.adf") + "' >/dev/null 2>'" + errPath + "'";
  const int failed = std::system(missing.c_str());
  ASSERT_TRUE(WIFEXITED(failed));
  EXPECT_EQ(WEXITSTATUS(failed), 1);
  EXPECT_NE(testing::ReadBytes(errPath).find("missing.adf"), std::string::npos)
      << testing::ReadBytes(errPath);
}

}  // namespace
}  // namespace quentaro::report
