// Opening message files into slots and looking texts up, in whole-file mode and disk mode.

#include "messages/message_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "messages/message_files_internal.h"
#include "test_support.h"

namespace quentaro::messages::testing {
namespace {

// Writes message files into a scratch program directory, opens them into slots and compares texts,
// return codes and error texts with fixed expectations. The parameterized tests run once for each
// entry of a mode table: the whole file in memory, or disk mode with a 256-byte or 2048-byte
// buffer. Tests that need one particular mode configure it themselves. Slots, configuration,
// special texts and hooks belong to the library, not to a test object, so mode and load directory
// are set before the first open. Paths that end the process run as exit tests in a child process.
struct ModeCase {
  const char* name;
  int mode;
  int bufferSize;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

const ModeCase kModes[] = {
    {"WholeFile", kWholeFileMode, 256},
    {"Disk256", kDiskMode, 256},
    {"Disk2048", kDiskMode, 2048},
};

// Number 1 has an entry with an empty text, 3, 4 and 6 have no text at all, and 7 is the last,
// which makes 8 the first number past the index. Text 7 carries control characters and a byte
// above 0x7F that must come back unchanged.
const std::map<int, std::string> kProgramTexts = {
    {0, "zero"}, {1, ""}, {2, "two"}, {5, "five of the program"}, {7, "seven\r\nlines\t\xB3"},
};
// Number 5 is also in the program's texts, with other words, so a lookup in the wrong slot shows.
const std::map<int, std::string> kToolkitTexts = {{5, "five of the toolkit"}, {9, "nine"}};

class MessageModeTest : public MessageFilesTest, public ::testing::WithParamInterface<ModeCase> {
 protected:
  void SetUp() override {
    MessageFilesTest::SetUp();
    // This has to come before the first Open: with a file open, ConfigureMessageFiles returns 0
    // and changes nothing.
    ConfigureMessageFiles(GetParam().mode, nullptr, GetParam().bufferSize);
    SetLoadDirectory(programPath_.c_str());
  }

  // Writes the texts as a file of that name into the load directory and opens it.
  int Open(int slot, const std::string& name, const std::map<int, std::string>& texts,
           std::string* error = nullptr) {
    WriteFile(scratch_ / ("prog/bin/" + name), Image(texts));
    return OpenMessageFile(slot, name.c_str(), error);
  }

  const std::string programPath_ = scratch_ / "prog/bin/quentaro";
};

INSTANTIATE_TEST_SUITE_P(Modes, MessageModeTest, ::testing::ValuesIn(kModes),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST_P(MessageModeTest, LooksUpEveryNumberOfTheFile) {
  ASSERT_EQ(Open(1, "dorakmsg.msg", kProgramTexts), 1);
  struct Expected {
    int number;
    const char* text;
  };
  const Expected expected[] = {
      {0, "zero"},
      {1, ""},  // an entry that points at a zero byte
      {2, "two"},
      {3, ""},  // a number without an entry
      {5, "five of the program"},
      {7, "seven\r\nlines\t\xB3"},
      {8, ""},  // the first number beyond the index
      {0x7FFF, ""},
  };
  for (const Expected& e : expected) {
    const char* text = GetMessage(e.number);
    ASSERT_NE(text, nullptr) << "message " << e.number;
    EXPECT_STREQ(text, e.text) << "message " << e.number;
    // GetMessage reads the current slot, which is 1 by default; LookupMessage names slot 1
    // outright, and its pointer must lie in that slot's storage.
    EXPECT_TRUE(TextInsideSlot(1, LookupMessage(1, e.number))) << "message " << e.number;
  }
}

TEST_P(MessageModeTest, HighBitNumbersComeFromTheToolkitSlot) {
  ASSERT_EQ(Open(1, "dorakmsg.msg", kProgramTexts), 1);
  EXPECT_STREQ(GetMessage(ToolkitMessage(5)), "") << "slot 0 is still free";
  ASSERT_EQ(Open(0, "SYS$MSG.MSG", kToolkitTexts), 0);

  EXPECT_STREQ(GetMessage(5), "five of the program");
  EXPECT_STREQ(GetMessage(ToolkitMessage(5)), "five of the toolkit");
  EXPECT_STREQ(GetMessage(ToolkitMessage(9)), "nine");
  EXPECT_STREQ(GetMessage(ToolkitMessage(2)), "");
  // The high bit outweighs the slot argument, so the text comes from slot 0 although slot 3 was
  // asked for.
  EXPECT_STREQ(LookupMessage(3, ToolkitMessage(5)), "five of the toolkit") << "slot 3 is free";
  // The same number as a negative 16-bit word.
  EXPECT_STREQ(GetMessage(ToolkitMessage(5) - 0x10000), "five of the toolkit");
  // Cut to 16 bits, 0x10005 would be 5 and find the toolkit's text in slot 0. The empty result
  // shows that the number is not cut.
  EXPECT_STREQ(LookupMessage(0, 0x10000 + 5), "") << "beyond a 16-bit word";
}

TEST_P(MessageModeTest, SlotMinusOneTakesTheFirstFreeSlotFromOne) {
  for (int expected = 1; expected <= 4; ++expected) {
    EXPECT_EQ(
        Open(-1, std::string("m").append(std::to_string(expected)).append(".msg"), {{0, "x"}}),
        expected);
  }
  std::string error;
  // Slots 1 to 4 are taken and slot 0 is free, yet the search gives up. The maximum of 5 in the
  // error text counts slot 0 too.
  EXPECT_EQ(Open(-1, "m5.msg", {{0, "x"}}, &error), kNoSlotLeft);
  EXPECT_EQ(error, "The number of open message files is already at the maximum of 5.\n");
  EXPECT_STREQ(MessageFilePath(0), "") << "slot -1 never takes slot 0";
  EXPECT_EQ(Open(0, "m0.msg", {{0, "in slot 0"}}), 0);
  EXPECT_STREQ(GetMessage(ToolkitMessage(0)), "in slot 0");
}

TEST_P(MessageModeTest, RequestedSlotMustBeFreeAndInRange) {
  ASSERT_EQ(Open(2, "first.msg", {{0, "first"}}), 2);
  std::string error;
  EXPECT_EQ(Open(2, "second.msg", {{0, "second"}}, &error), kSlotInUse);
  EXPECT_EQ(error, "The message file second.msg\ncannot be stored in the requested slot number.");
  EXPECT_STREQ(LookupMessage(2, 0), "first");
  // Slots run from 0 to 4. Numbers outside them, other than -1, give kNoSlotLeft and not
  // kSlotInUse, even while slots are free.
  EXPECT_EQ(Open(5, "second.msg", {{0, "second"}}, &error), kNoSlotLeft);
  EXPECT_EQ(Open(-2, "second.msg", {{0, "second"}}, &error), kNoSlotLeft);
}

TEST_P(MessageModeTest, MissingFileIsMinusOneWithItsText) {
  std::string error;
  EXPECT_EQ(OpenMessageFile(1, "nothere.msg", &error), kFileNotFound);
  EXPECT_EQ(error,
            "The message file nothere.msg could not be found.\n"
            "The directories specified by the LANGUAGE and PATH environment variables were "
            "searched");
  EXPECT_STREQ(GetMessage(0), "") << "a missing program file reads as empty texts";
}

TEST_P(MessageModeTest, CloseFreesEverySlot) {
  ASSERT_EQ(Open(1, "dorakmsg.msg", kProgramTexts), 1);
  ASSERT_EQ(Open(0, "SYS$MSG.MSG", kToolkitTexts), 0);
  CloseMessageFiles();
  EXPECT_STREQ(GetMessage(2), "");
  EXPECT_STREQ(GetMessage(ToolkitMessage(5)), "");
  EXPECT_STREQ(MessageFilePath(1), "");
  EXPECT_EQ(Open(1, "dorakmsg.msg", kProgramTexts), 1) << "the slot is free again";
  EXPECT_STREQ(GetMessage(2), "two");
}

TEST_P(MessageModeTest, FoundPathIsKeptWithTheSlot) {
  ASSERT_EQ(Open(1, "dorakmsg.msg", kProgramTexts), 1);
  EXPECT_EQ(std::string(MessageFilePath(1)), scratch_ / "prog/bin/dorakmsg.msg");
}

TEST_F(MessageFilesTest, WholeFileTextsStayValidAcrossLookups) {
  ConfigureMessageFiles(kWholeFileMode, nullptr, 256);
  SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
  WriteFile(scratch_ / "prog/bin/dorakmsg.msg", Image(kProgramTexts));
  ASSERT_EQ(OpenMessageFile(1, "dorakmsg.msg", nullptr), 1);
  const char* five = GetMessage(5);
  const char* two = GetMessage(2);
  for (int n = 0; n < 10; ++n)
    GetMessage(n);
  EXPECT_STREQ(five, "five of the program");
  EXPECT_STREQ(two, "two");
  // Compares addresses, not characters: a repeated lookup must return the very same pointer.
  EXPECT_EQ(GetMessage(5), five);
}

TEST_F(MessageFilesTest, DiskModeCutsATextLongerThanItsBuffer) {
  ConfigureMessageFiles(kDiskMode, nullptr, 256);
  SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
  const std::string longText(300, 'L');
  WriteFile(scratch_ / "prog/bin/long.msg", Image({{0, longText}, {1, "short"}}));
  ASSERT_EQ(OpenMessageFile(1, "long.msg", nullptr), 1);
  // One of the 256 buffer bytes goes to the closing zero, so 255 of the 300 characters are left.
  EXPECT_EQ(std::string(GetMessage(0)), std::string(255, 'L'));
  EXPECT_TRUE(TextInsideSlot(1, LookupMessage(1, 0)));
  EXPECT_STREQ(GetMessage(1), "short");
}

TEST_F(MessageFilesTest, WholeFileModeRefusesAFileOverOneMemoryBlock) {
  SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
  const std::size_t overhead = Image({{0, ""}}).size() + 1;  // the empty file and a text's zero
  // The length is chosen so that the image comes out at exactly kMaxWholeFileSize, the largest
  // size that still loads.
  const Bytes largest = Image({{0, std::string(kMaxWholeFileSize - overhead, 'x')}});
  ASSERT_EQ(largest.size(), kMaxWholeFileSize);
  Bytes tooLarge = largest;
  // The added byte lies behind the last text, so the two files differ in nothing but their size.
  tooLarge.push_back(0);
  WriteFile(scratch_ / "prog/bin/largest.msg", largest);
  WriteFile(scratch_ / "prog/bin/toolarge.msg", tooLarge);

  ConfigureMessageFiles(kWholeFileMode, nullptr, 256);
  EXPECT_EQ(OpenMessageFile(1, "largest.msg", nullptr), 1);
  std::string error;
  EXPECT_EQ(OpenMessageFile(2, "toolarge.msg", &error), kFileTooLarge);
  EXPECT_EQ(error, "Memory allocation error: The message file \n" +
                       (scratch_ / "prog/bin/toolarge.msg") + " is too large.\n");
}

TEST_F(MessageFilesTest, DiskModeTakesAFileOverOneMemoryBlock) {
  SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
  // Text 1 starts more than 70000 bytes into the file, so its offset does not fit into 16 bits and
  // lies far outside the 2048-byte buffer.
  WriteFile(scratch_ / "prog/bin/big.msg",
            Image({{0, std::string(70000, 'x')}, {1, "after the big one"}}));
  ConfigureMessageFiles(kDiskMode, nullptr, 2048);
  ASSERT_EQ(OpenMessageFile(1, "big.msg", nullptr), 1);
  EXPECT_STREQ(GetMessage(1), "after the big one");
}

TEST_F(MessageFilesTest, NoLoadDirectoryIsMinusSeven) {
  WriteFile("dorakmsg.msg", Image(kProgramTexts));  // present in the current directory
  std::string error;
  EXPECT_EQ(OpenMessageFile(1, "dorakmsg.msg", &error), kNoLoadDirectory);
  EXPECT_EQ(error, "Load Directory has not been set.\n");
  SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
  // The failed open left slot 1 free. No file was written to prog/bin in this test, so the search
  // has to go on to the current directory.
  EXPECT_EQ(OpenMessageFile(1, "dorakmsg.msg", nullptr), 1);
}

// Opens with no file handle left and ends the process: exit code 0 when the result was -2.
void OpenWithoutFileHandles(const std::string& programPath) {
  SetLoadDirectory(programPath.c_str());
  // A limit of 0 makes each new open fail, while descriptors already open keep working, so the
  // result can still be written to stderr.
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_NOFILE, &none);
  std::string error;
  const int result = OpenMessageFile(1, "dorakmsg.msg", &error);
  std::fprintf(stderr, "result %d: %s", result, error.c_str());
  std::_Exit(result == kFileNotOpened ? 0 : 1);
}

TEST_F(MessageFilesTest, FileThatCannotBeOpenedIsMinusTwo) {
  // Running out of file handles is a failure to open that is not a missing file.
  const std::string path = scratch_ / "prog/bin/dorakmsg.msg";
  WriteFile(path, Image(kProgramTexts));
  EXPECT_EXIT(OpenWithoutFileHandles(scratch_ / "prog/bin/quentaro"), ::testing::ExitedWithCode(0),
              "result -2: The message file \n" + path + " could not be opened.\n");
}

TEST_F(MessageFilesTest, ConfigurationHoldsOnlyBeforeTheFirstOpen) {
  // The refused size does not hold back the name: the call returns 0, but OTHER.MSG is in force
  // afterwards. A null name, as in the next call, keeps the present one.
  EXPECT_EQ(ConfigureMessageFiles(kDiskMode, "OTHER.MSG", 1000), 0) << "1000 is no buffer size";
  EXPECT_EQ(ToolkitMessageFileName(), "OTHER.MSG");
  EXPECT_EQ(ConfigureMessageFiles(kDiskMode, nullptr, 256), 256);
  EXPECT_EQ(ToolkitMessageFileName(), "OTHER.MSG");

  SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
  WriteFile(scratch_ / "prog/bin/a.msg", Image(kProgramTexts));
  ASSERT_EQ(OpenMessageFile(1, "a.msg", nullptr), 1);
  EXPECT_EQ(SlotTextStorage(1).size, 256U) << "disk mode reads through a 256-byte buffer";

  // With slot 1 open, mode, name and buffer size are all turned down together, and the file opened
  // next still gets the old 256-byte buffer.
  EXPECT_EQ(ConfigureMessageFiles(kWholeFileMode, "THIRD.MSG", 2048), 0);
  EXPECT_EQ(ToolkitMessageFileName(), "OTHER.MSG");
  ASSERT_EQ(OpenMessageFile(2, "a.msg", nullptr), 2);
  EXPECT_EQ(SlotTextStorage(2).size, 256U) << "still disk mode";
}

TEST_F(MessageFilesTest, DefaultsAreDiskModeWith2048BytesAndTheToolkitFile) {
  EXPECT_EQ(ToolkitMessageFileName(), "SYS$MSG.MSG");
  EXPECT_EQ(GetMessageSlot(), 1);
  SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
  WriteFile(scratch_ / "prog/bin/a.msg", Image(kProgramTexts));
  ASSERT_EQ(OpenMessageFile(1, "a.msg", nullptr), 1);
  EXPECT_EQ(SlotTextStorage(1).size, 2048U);
}

TEST_F(MessageFilesTest, CurrentSlotTakesOnlyOneToFour) {
  ConfigureMessageFiles(kWholeFileMode, nullptr, 256);
  SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
  for (int slot = 1; slot <= 4; ++slot) {
    const std::string name = std::string("s").append(std::to_string(slot)).append(".msg");
    // Text 0 of each file names its slot, so one lookup tells which slot is current.
    WriteFile(scratch_ / ("prog/bin/" + name), Image({{0, "slot " + std::to_string(slot)}}));
    ASSERT_EQ(OpenMessageFile(slot, name.c_str(), nullptr), slot);
  }
  struct Case {
    int requested;
    int current;
  };
  // The order matters: 3 is set first, so the refused 0, 5 and -1 must leave 3 in place. Tried
  // from the default slot 1, a wrong fall back to 1 would go unnoticed.
  const Case cases[] = {{3, 3}, {0, 3}, {5, 3}, {-1, 3}, {4, 4}, {1, 1}, {2, 2}};
  for (const Case& c : cases) {
    SetMessageSlot(c.requested);
    EXPECT_EQ(GetMessageSlot(), c.current) << "after SetMessageSlot(" << c.requested << ")";
    EXPECT_EQ(std::string(GetMessage(0)), "slot " + std::to_string(c.current));
  }
}

int g_reportedMessage = 0;
int g_reportCount = 0;
void RecordReport(int message) {
  g_reportedMessage = message;
  ++g_reportCount;
}

TEST_F(MessageFilesTest, SpecialTextsAreRegisteredForMinusTwoToMinusTwelve) {
  Hooks hooks;
  hooks.reportError = RecordReport;
  SetHooks(hooks);
  const char* const two = "registered as -2";
  const char* const twelve = "registered as -12";
  SetSpecialText(-2, two);
  SetSpecialText(-12, twelve);
  EXPECT_EQ(GetMessage(-2), two) << "the text itself, not a copy";
  EXPECT_EQ(GetMessage(-12), twelve);
  EXPECT_STREQ(GetMessage(-7), "") << "nothing registered";
  EXPECT_EQ(g_reportCount, 0);

  // -1 and -13 lie just outside the range from -12 to -2, 0 and 5 are ordinary message numbers,
  // and the last has the toolkit's high bit. Each must be reported exactly once, as toolkit
  // message 0x58.
  for (const int bad : {-1, -13, 0, 5, ToolkitMessage(2)}) {
    g_reportedMessage = 0;
    g_reportCount = 0;
    SetSpecialText(bad, "never");
    EXPECT_EQ(g_reportCount, 1) << "number " << bad;
    EXPECT_EQ(g_reportedMessage, ToolkitMessage(0x58)) << "number " << bad;
  }
  // The refused calls registered nothing and left the earlier entries as they were.
  EXPECT_STREQ(GetMessage(-1), "");
  EXPECT_EQ(GetMessage(-2), two);
}

TEST_F(MessageFilesTest, BadSpecialNumberWithoutHookChangesNothing) {
  SetSpecialText(-13, "never");
  EXPECT_STREQ(GetMessage(-13), "");
}

// The toolkit's shutdown closes the message files, as ToolkitEnd does.
void ShutdownThatClosesTheFiles() {
  // The exit tests look for this line to see that the hook ran, and how often.
  std::fputs("shutdown ran\n", stderr);
  CloseMessageFiles();
}

// Holds the program file open in slot 1 with a shutdown hook in place. Each NestedLookup object
// counts as one GetMessage call still under way for as long as it lives, so two of them and a real
// call make three deep.
class NestingTest : public MessageFilesTest {
 protected:
  void SetUp() override {
    MessageFilesTest::SetUp();
    ConfigureMessageFiles(kWholeFileMode, nullptr, 256);
    SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
    WriteFile(path_, Image(kProgramTexts));
    ASSERT_EQ(OpenMessageFile(1, "dorakmsg.msg", nullptr), 1);
    Hooks hooks;
    hooks.shutdown = ShutdownThatClosesTheFiles;
    SetHooks(hooks);
  }
  const std::string path_ = scratch_ / "prog/bin/dorakmsg.msg";
};

TEST_F(NestingTest, EmptyTextTwoDeepIsReturned) {
  NestedLookup outer;
  EXPECT_STREQ(GetMessage(3), "");
  EXPECT_STREQ(GetMessage(2), "two");
}

TEST_F(NestingTest, FoundTextThreeDeepIsReturned) {
  NestedLookup outer;
  NestedLookup middle;
  // Depth alone does not end the process; it takes a missing text at the third level, and message
  // 2 has one.
  EXPECT_STREQ(GetMessage(2), "two");
}

// Three GetMessage calls deep, the innermost for a missing text.
void LookUpMissingTextThreeDeep() {
  ::dup2(STDERR_FILENO, STDOUT_FILENO);  // the text goes to stdout; the matcher reads stderr
  // The objects need names: an unnamed temporary would be destroyed at the end of its statement,
  // before GetMessage runs.
  const NestedLookup outer;
  const NestedLookup middle;
  GetMessage(3);
}

TEST_F(NestingTest, EmptyTextThreeDeepEndsTheProcess) {
  // The hook has closed the files, which clears the slot's path, yet the message must still name
  // the file.
  EXPECT_EXIT(LookUpMissingTextThreeDeep(), ::testing::ExitedWithCode(1),
              "shutdown ran\nUnable to access the message file \"" + path_ + "\".\r\n");
}

// A shutdown that itself looks up texts of the lost file, as an orderly end of the screen may.
void ShutdownThatLooksUpTexts() {
  std::fputs("shutdown ran\n", stderr);
  CloseMessageFiles();
  // Slot 1 is closed by now, so message 2 is missing as well, and these two objects bring its
  // lookup to the depth at which a missing text starts the shutdown.
  const NestedLookup outer;
  const NestedLookup middle;
  GetMessage(2);
}

void LookUpMissingTextThreeDeepWithALookingShutdown() {
  Hooks hooks;
  hooks.shutdown = ShutdownThatLooksUpTexts;
  // Replaces the hook from SetUp. This runs in the child process of the exit test, so the test
  // process keeps its own.
  SetHooks(hooks);
  LookUpMissingTextThreeDeep();
}

TEST_F(NestingTest, ShutdownThatLosesTextsAgainRunsOnce) {
  // The anchors make the pattern cover all of stderr, so a second "shutdown ran" or a second
  // message would fail the test.
  EXPECT_EXIT(LookUpMissingTextThreeDeepWithALookingShutdown(), ::testing::ExitedWithCode(1),
              "^shutdown ran\nUnable to access the message file \"" + path_ + "\".\r\n$");
}

TEST_F(NestingTest, CountFallsBackAfterEachCall) {
  // Many lookups one after another never add up to nesting.
  for (int i = 0; i < 10; ++i)
    EXPECT_STREQ(GetMessage(3), "");
  // One object and the call make two deep. Had even one of the ten lookups above left its count
  // behind, this would be the third level and the process would end.
  NestedLookup outer;
  EXPECT_STREQ(GetMessage(3), "");
}

}  // namespace
}  // namespace quentaro::messages::testing
