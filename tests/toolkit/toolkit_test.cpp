/*
 * Tests the toolkit as an operator meets it: the title line, failed starts, key reading, the quit
 * question, help and the message boxes. A test typically queues its keys, makes the toolkit call
 * that reads them, then checks the result, the present screen and the screens kept at key reads.
 * The keys have to be queued first, because a call that keeps reading after its script has run out
 * ends in an Exited exception. Fixture tests begin with a running toolkit; for the plain tests
 * nothing starts it or resets the global text map.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "messages/message_files.h"
#include "support/screen_test.h"

namespace quentaro::toolkit::testing {
namespace {

using namespace test_support;  // NOLINT: the screen-test support is this test's vocabulary

using StartUp = ToolkitTest;

TEST_F(StartUp, DrawsTheTitleLineAndBlanksTheRest) {
  // The fixture's clock says 1700000000, 2023-11-14 22:13:20 in UTC; the C locale's formats.
  setenv("TZ", "UTC", 1);
  tzset();
  setenv("LC_ALL", "C", 1);
  // LC_ALL is in force only around this start, which draws the title line, so the date format does
  // not depend on the machine's locale and later tests keep their environment.
  Start();
  unsetenv("LC_ALL");
  const std::string title = Row(0);
  // 17 columns of texts, 45 blanks and 17 columns of clock make 79; the blank last column is
  // trimmed by Row.
  EXPECT_EQ(title, " QUENTARO  Alerts" + std::string(45, ' ') + "11/14/23 22:13:20");
  EXPECT_EQ(title.size(), 79u) << "the clock ends one column before the right edge";
  for (int row = 1; row < 25; ++row)
    EXPECT_EQ(Row(row), "") << "row " << row;
  EXPECT_EQ(screen().cell(0, 1).attr, SchemeAttribute(0, kAttrHighlight));
  EXPECT_EQ(ProgramIdentifier(), "QUENTARO");
  int rows = 0;
  int cols = 0;
  GetScreenSize(rows, cols);
  EXPECT_EQ(rows, 25);
  EXPECT_EQ(cols, 80);
}

// The limit is on title + subtitle + 2: 36 passes, 37 is reported. The title line is made at the
// start, so each case ends the running toolkit and starts it again with its own texts.
TEST_F(StartUp, TitleTextsThatDoNotFitTheTitleLineAreReported) {
  struct Case {
    std::string title;
    std::string subtitle;
    bool reported;
  };
  const Case cases[] = {
      {std::string(20, 'T'), std::string(14, 'S'), false},  // 20 + 14 + 2 = 36
      {std::string(20, 'T'), std::string(15, 'S'), true},
      {std::string(40, 'T'), "", true},
  };
  for (const Case& c : cases) {
    FixtureTexts()[28] = c.title;
    FixtureTexts()[31] = c.subtitle;
    ToolkitEnd();
    auto display = std::make_unique<MemoryDisplay>();
    display->KeepScreensAtKeyReads();
    display->PushKey(Key::kEscape);  // closes the notice
    MemoryDisplay* shown = display.get();
    // The notice waits for its key inside this call, so the Escape has to be in the queue already;
    // in the case without a notice it is left unread.
    test_support::StartToolkit(test_support::MemoryScreenEnvironment(*shown, &FixtureText));
    EXPECT_EQ(FirstShowing(ScreenTexts(shown->screensAtKeyReads()),
                           "The title is too long for the title line.") >= 0,
              c.reported)
        << c.title << " / " << c.subtitle;
    // Each text is cut to 36 bytes on the title line.
    EXPECT_EQ(ReadableRow(*shown, 0).find(std::string(37, 'T')), std::string::npos);
    ToolkitEnd();
    display_ = std::move(display);
  }
}

// The line ends count too: -7 ends in a bare line feed, the others in carriage return and line
// feed. -5 and -6 share one text.
TEST_F(StartUp, MessageFileFailuresPrintTheirTexts) {
  struct Case {
    int result;
    const char* text;
  };
  const Case cases[] = {
      {-1, "\r\nSYS$MSG.MSG not found.\r\n"},
      {-2, "\r\nSYS$MSG.MSG could not be opened.\r\n"},
      {-3, "\r\nA memory allocation error occured while attempting to initialize SYS$MSG.MSG.\r\n"},
      {-4, "\r\nRead Error : SYS$MSG.MSG.\r\n"},
      {-5, "\r\nNo slot available for SYS$MSG.MSG.\r\n"},
      {-6, "\r\nNo slot available for SYS$MSG.MSG.\r\n"},
      {-7, "\r\nLoad Directory has not been set.\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MessageFileFailureText(c.result), c.text) << c.result;
}

// Starts the toolkit with the real message library and no toolkit message file to be found.
TEST(StartUpFailure, AMissingToolkitMessageFileEndsWithExitCodeOne) {
  const std::filesystem::path scratch = ScratchDirectory();
  const std::filesystem::path here = std::filesystem::current_path();
  // Both the current directory and the load directory lead into the new, empty scratch directory,
  // so that a message file lying elsewhere cannot make the start succeed.
  std::filesystem::current_path(scratch);
  messages::SetLoadDirectory((scratch / "quentaro").c_str());
  // Static, so that the lambda can reach it without a capture. The initializer runs only once in a
  // process, hence the assignment that follows for repeated runs.
  static int hookCode = -1;
  hookCode = -1;
  MemoryDisplay display;
  ::testing::internal::CaptureStdout();
  int code = -1;
  try {
    test_support::StartToolkit(test_support::MemoryScreenEnvironment(display),
                               [](int c) { hookCode = c; });
  } catch (const Exited& exited) {
    code = exited.code;
  }
  const std::string printed = ::testing::internal::GetCapturedStdout();
  std::filesystem::current_path(here);
  std::filesystem::remove_all(scratch);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(hookCode, 1);
  EXPECT_FALSE(ToolkitRunning());
  EXPECT_NE(printed.find("SYS$MSG.MSG"), std::string::npos) << printed;
  EXPECT_NE(printed.find("\r\nProgram initialization failure - Execution terminated.\r\n"),
            std::string::npos)
      << printed;
}

// Starts the toolkit on a run-time file that holds lines; the exit code (-1: it started) and what
// was printed. The toolkit is left as the start left it.
struct RunFileStart {
  int code = -1;
  bool running = false;
  std::string printed;
  std::string runFile;
};

RunFileStart StartWithRunFile(const char* lines) {
  const std::filesystem::path scratch = ScratchDirectory();
  RunFileStart start;
  start.runFile = (scratch / "$RUN.OVL").string();
  // The temporary stream is closed at the end of this statement, so the lines are in the file
  // before the toolkit opens it.
  std::ofstream(start.runFile) << lines;
  MemoryDisplay display;
  ToolkitEnvironment environment = test_support::MemoryScreenEnvironment(display, &FixtureText);
  environment.runFile = start.runFile;
  ::testing::internal::CaptureStdout();
  try {
    test_support::StartToolkit(std::move(environment));
  } catch (const Exited& exited) {
    start.code = exited.code;
  }
  start.printed = ::testing::internal::GetCapturedStdout();
  // Read before ToolkitEnd, after which it would be false for every start. ToolkitEnd in turn has
  // to come while display, a local, still exists.
  start.running = ToolkitRunning();
  ToolkitEnd();
  std::filesystem::remove_all(scratch);
  return start;
}

TEST(StartUpFailure, ARunTimeFileThatCannotBeUsedEndsWithExitCodeOne) {
  const RunFileStart start = StartWithRunFile("this line is no setting\n");
  EXPECT_EQ(start.code, 1);
  EXPECT_FALSE(start.running);
  EXPECT_NE(start.printed.find("Program initialization failure"), std::string::npos)
      << start.printed;
}

// A run-time file whose bindings take every key of Escape or of the quit key: refused, naming it.
TEST(StartUpFailure, ARunTimeFileWithoutAWayOutEndsWithExitCodeOne) {
  // In a bind line the first name is the logical key and the rest are the keys it takes, away from
  // their former owners if need be. The last case leaves Escape and Quit a key each, so the start
  // goes through.
  struct Case {
    const char* lines;
    bool refused;
  };
  const Case cases[] = {
      {"bind Enter Enter Esc\n", true},             // Escape's key given to Enter
      {"bind F7 F7 M-F10 M-x\n", true},             // the quit keys given to F7
      {"bind Enter Enter Esc M-F10 M-x\n", true},   // both
      {"bind Escape Esc\nbind Quit M-q\n", false},  // other keys, but keys
  };
  FixtureTexts()[kMsgNoWayOut] = "leaves no key for leaving a screen or for quitting";
  for (const Case& c : cases) {
    const RunFileStart start = StartWithRunFile(c.lines);
    EXPECT_EQ(start.code, c.refused ? 1 : -1) << c.lines;
    EXPECT_EQ(start.running, !c.refused) << c.lines;
    EXPECT_EQ(start.printed.find(start.runFile +
                                 ": leaves no key for leaving a screen or for quitting") !=
                  std::string::npos,
              c.refused)
        << c.lines << start.printed;
  }
  // A plain TEST has no SetUp to refill the map, so the added text is taken out by hand.
  FixtureTexts().erase(kMsgNoWayOut);
}

TEST(Lifecycle, NothingWorksOutsideTheRunAndEndingTwiceIsHarmless) {
  // Stops whatever an earlier test left running. The calls below then have to come back at once
  // with their failure values instead of waiting for a key; ReadKey gives the same -1 and 128 as
  // at the end of input.
  ToolkitEnd();
  EXPECT_FALSE(ToolkitRunning());
  int key = 0;
  EXPECT_EQ(ReadKey(key), -1);
  EXPECT_EQ(key, 128);
  EXPECT_EQ(OpenPortal({.top = 1, .left = 1, .height = 5, .width = 5},
                       {.titleAttr = 1, .border = 1, .borderAttr = 1}),
            -2);
  BeginItemList();
  EXPECT_EQ(RunMenu(-1, 0, 0, nullptr), -2);
  EXPECT_EQ(RunList({.row = 0, .col = 0, .rows = 5, .width = 5, .flags = kListEnter}), kListEscape);
  ShowBusyBox(0, 0);
  EXPECT_FALSE(BusyBoxShown());
  ToolkitEnd();
}

using Keys_ = ToolkitTest;

TEST_F(Keys_, ReadKeyReportsCommandKeysAndCharacters) {
  for (int logical = 0; logical < kLogicalKeyCount; ++logical) {
    // ReadKey deals with these two itself, by showing the help or asking the quit question, so
    // they are not returned to the caller.
    if (logical == kKeyHelp || logical == kKeyQuit)
      continue;
    QueueLogicalKey(screen(), logical);
    int key = -1;
    EXPECT_EQ(ReadKey(key), 1) << KeyHelpName(logical);
    EXPECT_EQ(key, logical) << KeyHelpName(logical);
  }
  // 0x82 has to come back as 130; widened from a signed char it would be -126.
  Type("a\x82");
  int key = 0;
  EXPECT_EQ(ReadKey(key), 0);
  EXPECT_EQ(key, 'a');
  EXPECT_EQ(ReadKey(key), 0);
  EXPECT_EQ(key, 0x82);
}

TEST_F(Keys_, KeysPutBackAreReadFirst) {
  Keys({"Down"});
  // The first argument is the kind that ReadKey returns, 0 for a character. The x comes out first
  // although Down was queued before it.
  PutBackKey(0, 'x');
  int key = 0;
  EXPECT_EQ(ReadKey(key), 0);
  EXPECT_EQ(key, 'x');
  EXPECT_EQ(ReadKey(key), 1);
  EXPECT_EQ(key, kKeyDown);
}

// With no keys queued the first read returns -1, which gives the caller the chance to leave. A
// second read means that it did not, and ends the program with code 0 by way of the hook and
// Exited.
TEST_F(Keys_, TheEndOfInputIsReportedOnceThenEndsTheProgram) {
  int key = 0;
  EXPECT_EQ(ReadKey(key), -1);
  EXPECT_EQ(key, 128);
  EXPECT_TRUE(KeyboardLost());
  try {
    ReadKey(key);
    FAIL() << "the program went on";
  } catch (const Exited& exited) {
    EXPECT_EQ(exited.code, 0);
  }
  EXPECT_EQ(hookCalls_, 1);
  EXPECT_EQ(lastHookCode_, 0);
  EXPECT_FALSE(ToolkitRunning());
}

TEST_F(Keys_, AListCannotSpinOnALostKeyboard) {
  BeginItemList();
  AppendMenuItem(0x800E, 1);
  // The first end-of-input report does not stop the menu's reading, so it takes the exit at the
  // next read to get out of it.
  EXPECT_THROW(RunMenu(-1, 0, 0, nullptr), Exited);
  EXPECT_FALSE(ToolkitRunning());
}

TEST_F(Keys_, TheQuitKeyAsksAndYesEndsTheProgram) {
  // Enter alone answers Yes, because the bar starts there.
  Keys({"Alt F10", "Enter"});
  int key = 0;
  try {
    ReadKey(key);
    FAIL() << "Yes did not end the program";
  } catch (const Exited& exited) {
    EXPECT_EQ(exited.code, 0);
  }
  EXPECT_TRUE(Saw("Quit without saving?"));
  EXPECT_EQ(hookCalls_, 1);
  EXPECT_EQ(lastHookCode_, 0);
  EXPECT_FALSE(ToolkitRunning());
  EXPECT_EQ(Row(0), "") << "the screen is blanked on the way out";
}

// Three ways to decline. In the last, n has to move the bar to No: if it did nothing, the Enter
// after it would choose Yes and Exited would end the test.
TEST_F(Keys_, NoAndEscapeAtTheQuitQuestionGoOn) {
  for (const std::vector<std::string>& answer :
       {std::vector<std::string>{"Down", "Enter"}, std::vector<std::string>{"Esc"},
        std::vector<std::string>{"n", "Enter"}}) {
    const std::string before = Screen();
    Keys({"Alt F10"});
    Keys(answer);
    Keys({"F3"});
    int key = 0;
    // One call takes in the quit key, the answer and F3: the question is asked inside ReadKey,
    // which then goes on to the next key.
    EXPECT_EQ(ReadKey(key), 1);
    EXPECT_EQ(key, kKeyF3) << "the key after the question is read";
    EXPECT_EQ(Screen(), before);
    EXPECT_TRUE(ToolkitRunning());
  }
  EXPECT_EQ(hookCalls_, 0);
}

TEST_F(Keys_, TheQuitQuestionOverAMenuLeavesTheMenuRunning) {
  BeginItemList();
  AppendMenuItem(0x800E, 5);
  AppendMenuItem(0x8009, 6);
  // Down puts the bar on the second item before the question opens, and the last Enter must still
  // choose that item, value 6. A menu that had lost its place would return 5.
  Keys({"Down", "Alt F10", "Esc", "Enter"});
  EXPECT_EQ(RunMenu(-1, 0, 0, nullptr), 6);
  EXPECT_EQ(SavedItemListCount(), 0);
  FreeItemList();
}

using Help = ToolkitTest;

TEST_F(Help, F1ShowsTheHelpOfTheContextWithTheBindingsAndCloses) {
  BeginItemList();
  AppendMenuItem(0x800E, 5);
  Keys({"F1", "Esc", "Enter"});
  const std::string before = Screen();
  EXPECT_EQ(RunMenu(-1, 0, 0, nullptr), 5);
  FreeItemList();
  bool found = false;
  // Screens without the help are skipped, so found has to prove that at least one had it;
  // otherwise the loop could pass without checking anything.
  for (const std::string& seen : Seen()) {
    if (seen.find("Menu keys") == std::string::npos)
      continue;
    found = true;
    EXPECT_NE(seen.find("Help"), std::string::npos) << seen;
    // The key column names the keys through the key table.
    EXPECT_NE(seen.find("Up, Down"), std::string::npos) << seen;
    EXPECT_NE(seen.find("Move the bar"), std::string::npos) << seen;
    EXPECT_NE(seen.find("Everywhere"), std::string::npos) << "the general help follows" << seen;
    EXPECT_NE(seen.find("Alt-F10"), std::string::npos) << "the quit key's binding" << seen;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(CurrentHelpContext(), kHelpGeneral) << "the menu gave its context back";
}

TEST_F(Help, LongLinesWrapToTheWindowAtEightyColumnsAndKeepEveryWord) {
  std::map<int, std::string> texts = test_support::FixtureHelpTexts();
  texts[5] =
      "Alert list\n"
      "@Enter Opens the definition under the bar in its editor menu, where each part of it is "
      "edited\n"
      "  A plain line that is longer than the help window can be at eighty columns wraps at a "
      "blank.";
  test_support::WriteFile(helpFile_, test_support::NumberedFileBytes(texts));
  // The run begun by SetUp was given the old file contents. A new start reads the rewritten file
  // and also brings a display with no kept screens.
  Start();
  SetHelpContext(5);
  Keys({"F1", "Esc", "Enter"});
  int key = 0;
  ASSERT_EQ(ReadKey(key), 1);
  // Screen 0 is the one before F1, screen 1 the one with the help open. Texts line up behind the
  // widest key name: Alt-F10 (Alt-X) takes 15 columns and two blanks make it 17, which a continued
  // line leaves empty.
  ASSERT_GE(Seen().size(), 2u);
  // No line passes the window's frame; a key line goes on under its text.
  EXPECT_SCREEN_REGION(
      Seen()[1], 6, 0,
      {"+=============================================================================+",
       "|                                    Help                                     |",
       "+=============================================================================+",
       "| Alert list                                                                  |",
       "| Enter            Opens the definition under the bar in its editor menu,     |",
       "|                  where each part of it is edited                            |",
       "|   A plain line that is longer than the help window can be at eighty columns |",
       "|   wraps at a blank.                                                         |",
       "|                                                                             |",
       "| Everywhere                                                                  |",
       "| F1 (Alt-1)       Show the help                                              |",
       "| Alt-F10 (Alt-X)  Leave without saving                                       |",
       "+=============================================================================+"});
}

TEST_F(Help, EveryBindingOfAKeyIsShown) {
  // The settings are handed out as const; the cast lets the test add bindings to the table of the
  // running toolkit, where HelpLines finds them.
  RunSettings& settings = const_cast<RunSettings&>(CurrentRunSettings());
  settings.keys.Bind(PhysicalKey{Key::kCharacter, kAlt, '1'}, kKeyHelp);
  settings.keys.Bind(PhysicalKey{Key::kPageUp, kAlt, 0}, kKeyPgUp);
  const std::vector<std::string> lines = HelpLines(kHelpList);
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  EXPECT_NE(text.find("PgUp (Alt-PgUp), PgDn  Page"), std::string::npos) << text;
  EXPECT_NE(text.find("F1 (Alt-1)"), std::string::npos) << text;
}

TEST_F(Help, WithoutAHelpFileTheHelpSaysSoAndListsEveryKey) {
  helpFile_ = scratch_ + "/missing.hep";
  Start();
  const std::vector<std::string> lines = HelpLines(kHelpMenu);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "The help file cannot be read.");
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  EXPECT_NE(text.find("Alt-F10"), std::string::npos) << text;
  // CtrlPgUp is in none of the fixture's help texts, so finding it shows that the keys are listed
  // without the file.
  EXPECT_NE(text.find("CtrlPgUp"), std::string::npos) << text;
}

TEST_F(Help, AContextWithoutHelpSaysSoAndShowsTheGeneralHelp) {
  const std::vector<std::string> lines = HelpLines(57);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "No help for this screen.");
  EXPECT_EQ(lines[2], "Everywhere");
}

TEST_F(Help, KeyHelpNamesGoBothWays) {
  for (int logical = 0; logical < kLogicalKeyCount; ++logical) {
    ASSERT_NE(KeyHelpName(logical), nullptr);
    // Each name has to lead back to its own code, which also means that no two keys may share a
    // name.
    EXPECT_EQ(LogicalKeyOfHelpName(KeyHelpName(logical)), logical) << KeyHelpName(logical);
  }
  EXPECT_EQ(KeyHelpName(kLogicalKeyCount), nullptr);
  EXPECT_EQ(LogicalKeyOfHelpName("Up arrow"), -1);
}

using Boxes = ToolkitTest;

TEST_F(Boxes, AToolkitErrorShowsItsHeadingAndTheTextTheErrorFileNames) {
  struct Case {
    int error;
    // Optional, because -1 is a code to be shown, in brackets after the error number, and so
    // cannot stand for "no code".
    std::optional<int> code;
    const char* heading;
    const char* text;
  };
  const Case cases[] = {
      {kErrPlacement, std::nullopt, "Toolkit error 8001", "The box does not fit on the screen."},
      {kErrPortal, -1, "Toolkit error 8000 (-1)", "The window cannot be opened."},
      // The error file points error 0x8009 at a text of its own; 0x8009 itself is "No".
      {kErrChoiceListMemory, std::nullopt, "Toolkit error 8009",
       "No memory for another choice list."},
  };
  for (const Case& c : cases) {
    const std::string before = Screen();
    // The box waits for a key, so the Esc that closes it is queued first. Once it is closed, its
    // texts are found only in the screens kept at key reads.
    Keys({"Esc"});
    ShowToolkitError(c.error, c.code);
    EXPECT_TRUE(Saw(c.heading)) << Seen().back();
    EXPECT_TRUE(Saw(c.text)) << Seen().back();
    EXPECT_EQ(Screen(), before);
  }
  EXPECT_EQ(ErrorTextMessage(kErrItemMemory), kErrItemMemory) << "no entry: its own number";
}

TEST_F(Boxes, ALongTextIsWrappedToTheScreenAndTheBoxGrowsInHeight) {
  test_support::FixtureTexts()[kMsgTextFull] =
      "The text is full: it holds as many characters as the field it is edited for can take, "
      "so delete some first.";
  Keys({"Esc"});
  // A text row holds 75 characters: the first is full at "for", and " can" would bring it to 79,
  // so it moves to a second row.
  ShowToolkitMessage(kMsgTextFull);
  ASSERT_FALSE(Seen().empty());
  // Every word is shown; the box is one row taller instead of cutting the text at its frame.
  EXPECT_SCREEN_REGION(
      Seen().back(), 10, 0,
      {"+=============================================================================+",
       "| The text is full: it holds as many characters as the field it is edited for |",
       "| can take, so delete some first.                                             |",
       "+=============================================================================+"});
}

TEST_F(Boxes, TheBusyBoxStaysUntilHiddenAndKeepsTheCurrentPortal) {
  const int mine =
      OpenPortal({.top = 3, .left = 3, .height = 5, .width = 20}, {.border = kSingleFrame});
  UsePortal(mine);
  const std::string before = Screen();
  ShowBusyBox(12, 40);
  EXPECT_TRUE(BusyBoxShown());
  EXPECT_NE(Screen().find("| Please wait... |"), std::string::npos) << Screen();
  const std::string shown = Screen();
  ShowBusyBox(5, 5);  // already shown: nothing happens
  EXPECT_EQ(Screen(), shown);
  EXPECT_EQ(GetCurrentPortal(), mine);
  // Selecting a portal while the box is up must not keep HideBusyBox from putting the screen back.
  SelectPortal(mine);
  HideBusyBox();
  EXPECT_FALSE(BusyBoxShown());
  EXPECT_EQ(Screen(), before);
}

// The box is 14 characters wide inside, the length of "Please wait...": "7 read" is filled up with
// 8 blanks, and of the 20 digits the first 14 are shown.
TEST_F(Boxes, TheBusyLineStandsUnderTheTextCutToItAndKeepsTheCurrentPortal) {
  const int mine =
      OpenPortal({.top = 3, .left = 3, .height = 5, .width = 20}, {.border = kSingleFrame});
  UsePortal(mine);
  ShowBusyLine("not shown");  // no box yet: nothing happens
  EXPECT_EQ(Screen().find("not shown"), std::string::npos);
  ShowBusyBox(12, 40);
  ShowBusyLine("123456 read");
  EXPECT_NE(Screen().find("| Please wait... |\n"), std::string::npos) << Screen();
  EXPECT_NE(Screen().find("| 123456 read    |"), std::string::npos) << Screen();
  // A shorter count blanks what the longer one left; a text longer than the box is cut.
  ShowBusyLine("7 read");
  EXPECT_NE(Screen().find("| 7 read         |"), std::string::npos) << Screen();
  ShowBusyLine("12345678901234567890");
  EXPECT_NE(Screen().find("| 12345678901234 |"), std::string::npos) << Screen();
  EXPECT_EQ(GetCurrentPortal(), mine);
  HideBusyBox();
}

TEST_F(Boxes, ToolkitEndBlanksTheScreenAndPutsTheCursorHome) {
  OpenPortal({.top = 3, .left = 3, .height = 5, .width = 20},
             {.title = "x", .border = kSingleFrame, .cursorShown = true});
  // The list is left open, like the portal and its shown cursor, so that ToolkitEnd has something
  // to clear. The fixture owns the display, so the screen can still be read afterwards.
  BeginItemList();
  AppendItem("left over", nullptr);
  ToolkitEnd();
  EXPECT_EQ(Screen(), std::string(25, '\n'));
  EXPECT_EQ(screen().cursorRow(), 0);
  EXPECT_EQ(screen().cursorCol(), 0);
  EXPECT_EQ(CurrentItemList().head, nullptr) << "released with the toolkit";
}

}  // namespace
}  // namespace quentaro::toolkit::testing
