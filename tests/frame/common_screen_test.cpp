// The common windows, the error box, the confirmation and the input-error box on the memory
// screen, with texts of the tests' own.
#include <map>
#include <string>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "support/screen_test.h"
#include "store/alert_model.h"
#include "toolkit/forms/forms.h"

namespace quentaro::frame {
namespace {

using test_support::PrintTo;

using test_support::In;
using test_support::Script;
using test_support::Shows;

const std::map<int, std::string>& Texts() {
  static const std::map<int, std::string> texts = {
      {msg::kFillCharacter, " "},
      {msg::kDeleteQuestion, "Delete it?"},
      {msg::kFileLabel, "File:"},
      {msg::kTitle, "TITLE"},
      {msg::kSubtitle, "SUB"},
      {msg::kProgramId, "PROGID"},
      {msg::kName1Label, "Name 1"},
      {msg::kName2Label, "Name 2"},
      {msg::kInputErrorHeading, "Input error"},
      {msg::kErrorTitle, "Error"},
      {msg::kPressAnyKey, "Press any key to continue."},
      {msg::kKeysLabel, "Keys:"},
      {msg::kKeyEscapeBack, "Esc=Back"},
      {msg::kKeyEnterOk, "Enter=OK"},
      {msg::kKeyInsertAdd, "Ins=Add"},
      {msg::kKeyDeleteErase, "Del=Erase"},
      {msg::kKeyPageUpPrevious, "PgUp=Prev"},
      {msg::kKeyPageDownNext, "PgDn=Next"},
      {msg::kKeyPageUpTop, "PgUp=Top"},
      {msg::kKeyPageDownEnd, "PgDn=End"},
      {msg::kKeyHelp, "F1=Help"},
      {msg::kKeyArrows, "Arrows"},
      {msg::kKeyDeleteDefinition, "F10=Delete definition"},
      {msg::kKeyReportWithDescriptions, "F10=Report with descriptions"},
      {msg::kYes, "Yes"},
      {msg::kNo, "No"},
      // Numbers the program does not use, for the tests alone.
      {300, "A context title that is longer than thirty characters"},
      {301, "Short"},
      {0x800E, "Yes"},
      {0x8009, "No"},
      {0x810F, "Toolkit error"},
  };
  return texts;
}

const char* FixtureText(int number) {
  const auto found = Texts().find(number);
  return found != Texts().end() ? found->second.c_str() : "";
}

class CommonScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_.KeepScreensAtKeyReads();
    test_support::StartToolkit(test_support::MemoryScreenEnvironment(display_, &FixtureText));
    ASSERT_TRUE(toolkit::ToolkitRunning());
    StartCommonScreen();
  }

  void TearDown() override {
    CloseCommonWindows();
    toolkit::ToolkitEnd();
  }

  void Keys(const Script& script) { test_support::QueueKeys(display_, script); }
  std::string Row(int row) { return display_.RowBytes(row); }
  std::string Screen() { return display_.ScreenText(); }
  std::size_t KeysLeft() { return display_.pendingEvents(); }
  // The screens shown before each key, in order.
  std::vector<std::string> Seen() const {
    return test_support::ScreenTexts(display_.screensAtKeyReads());
  }

  toolkit::MemoryDisplay display_;
};

TEST_F(CommonScreenTest, GeometryFollowsTheScreen) {
  EXPECT_EQ(screenRows, 25);
  EXPECT_EQ(screenCols, 80);
  EXPECT_EQ(menuRow, 15);
  EXPECT_EQ(menuCol, 40);
}

TEST(CommonScreenGeometry, FollowsAScreenOfAnotherSize) {
  toolkit::MemoryDisplay display(30, 100);
  test_support::StartToolkit(test_support::MemoryScreenEnvironment(display, &FixtureText));
  StartCommonScreen();
  EXPECT_EQ(screenRows, 30);
  EXPECT_EQ(screenCols, 100);
  EXPECT_EQ(menuRow, 18);
  EXPECT_EQ(menuCol, 50);
  ShowKeyHelp(kKeyHelpEscape);
  EXPECT_EQ(display.RowBytes(29).substr(0, 16), " Keys:  Esc=Back");
  CloseCommonWindows();
  toolkit::ToolkitEnd();
}

// ---------------------------------------------------------------------------------------------
// A terminal that takes another size: the frame follows at once.

// Reads one key, so that the toolkit takes the resize queued before it.
void ReadOneKey() {
  int key = 0;
  toolkit::ReadKey(key);
}

TEST_F(CommonScreenTest, TheFrameFollowsALargerScreenAtOnce) {
  ShowFileLine("alerts.adf");
  ShowKeyHelp(kKeyHelpMenus);
  display_.PushResize(30, 100);
  Keys({toolkit::kKeyEnter});
  ReadOneKey();
  EXPECT_EQ(screenRows, 30);
  EXPECT_EQ(screenCols, 100);
  EXPECT_EQ(menuRow, 18) << "menus opened from now on are centred on the new screen";
  EXPECT_EQ(menuCol, 50);
  // The header line is as wide as the screen, with what it showed; the key-help line is at the
  // bottom, and where it stood before is blank.
  EXPECT_SCREEN_REGION(display_, 0, 0, {" TITLE  SUB"});
  EXPECT_SCREEN_REGION(display_, 4, 0, {"│ File: alerts.adf"});
  EXPECT_SCREEN_REGION(display_, 3, 96, {"───┐", "   │", "   │", "───┘"});
  EXPECT_SCREEN_REGION(display_, 24, 0, {std::string(100, ' ')});
  EXPECT_SCREEN_REGION(display_, 29, 0, {" Keys:  Esc=Back Enter=OK F1=Help Arrows"});
}

TEST_F(CommonScreenTest, TheFrameFollowsASmallerScreenThatHoldsEveryWindow) {
  display_.PushResize(30, 100);
  Keys({toolkit::kKeyEnter});
  ReadOneKey();
  ShowFileLine("alerts.adf");
  ShowKeyHelp(kKeyHelpMenus);
  display_.PushResize(25, 80);
  Keys({toolkit::kKeyEnter});
  ReadOneKey();
  EXPECT_FALSE(display_.tooSmall()) << "the frame's windows do not hold the screen at its size";
  EXPECT_EQ(screenRows, 25);
  EXPECT_EQ(screenCols, 80);
  EXPECT_SCREEN_REGION(display_, 3, 76, {"───┐", "   │", "   │", "───┘"});
  EXPECT_SCREEN_REGION(display_, 24, 0, {" Keys:  Esc=Back Enter=OK F1=Help Arrows"});
}

struct TooSmallCase {
  const char* name;
  int windowBottom;  // the last row of a window open at the time (0: none)
  int windowRight;   // and its last column
  const char* asked;
};

class TooSmallScreenTest : public CommonScreenTest,
                           public ::testing::WithParamInterface<TooSmallCase> {};

// The notice asks for the smallest size on which every open window stays whole, and never for
// less than 80 x 24; keys typed meanwhile are not acted on, and a large enough size goes on.
TEST_P(TooSmallScreenTest, AsksForTheSizeThatHoldsEveryOpenWindow) {
  display_.PushResize(40, 120);
  Keys({toolkit::kKeyEnter});
  ReadOneKey();
  const TooSmallCase& c = GetParam();
  int window = -1;
  if (c.windowBottom > 0) {
    window = toolkit::OpenPortal(
        {.top = c.windowBottom - 4, .left = c.windowRight - 9, .height = 5, .width = 10},
        {.border = toolkit::kSingleFrame, .direct = false});
    ASSERT_GE(window, 0);
  }
  display_.PushResize(20, 70);
  Keys({"x"});
  display_.PushResize(40, 120);
  Keys({toolkit::kKeyEnter});
  int key = 0;
  EXPECT_EQ(toolkit::ReadKey(key), 1) << "the x typed on the small window is not read";
  EXPECT_EQ(key, toolkit::kKeyEnter);
  EXPECT_EQ(display_.asked(), c.asked);
  EXPECT_EQ(screenRows, 40);
  if (window >= 0)
    toolkit::ClosePortal(window);
}

INSTANTIATE_TEST_SUITE_P(Windows, TooSmallScreenTest,
                         ::testing::Values(TooSmallCase{"NoWindowStillNeedsTheSmallestScreen", 0, 0,
                                                        "80 x 24"},
                                           TooSmallCase{"AWindowLowerDown", 32, 50, "80 x 33"},
                                           TooSmallCase{"AWindowFurtherRight", 10, 99, "100 x 24"}),
                         test_support::CaseName());

struct KeyHelpCase {
  const char* name;
  int flags;
  const char* shown;  // the bottom row, trailing blanks cut
};

class KeyHelpTest : public CommonScreenTest, public ::testing::WithParamInterface<KeyHelpCase> {};

TEST_P(KeyHelpTest, ShowsTheEntriesOfTheFlagsInTheirOrder) {
  ShowKeyHelp(GetParam().flags);
  const std::string row = Row(24);
  EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, KeyHelpTest,
    ::testing::Values(
        KeyHelpCase{"none", 0, " Keys:"},
        KeyHelpCase{"escape_and_f10", 0x401, " Keys:  Esc=Back F10=Delete definition"},
        KeyHelpCase{"menus", kKeyHelpMenus, " Keys:  Esc=Back Enter=OK F1=Help Arrows"},
        KeyHelpCase{"name_form", kKeyHelpNameForm, " Keys:  Esc=Back Enter=OK"},
        KeyHelpCase{
            "alert_list", kKeyHelpAlertList,
            " Keys:  Esc=Back Enter=OK Ins=Add Del=Erase PgUp=Prev PgDn=Next F1=Help Arrows"},
        KeyHelpCase{"grid", 0x3C9, " Keys:  Esc=Back Enter=OK PgUp=Top PgDn=End F1=Help Arrows"},
        KeyHelpCase{"report_question", kKeyHelpReportQuestion,
                    " Keys:  Esc=Back Enter=OK F1=Help Arrows F10=Report with descriptions"}),
    test_support::CaseName());

TEST_F(CommonScreenTest, KeyHelpIsRedrawnNotAddedTo) {
  ShowKeyHelp(kKeyHelpAlertList);
  ShowKeyHelp(kKeyHelpEscape);
  EXPECT_EQ(Row(24).find_last_not_of(' '), std::string(" Keys:  Esc=Back").size() - 1) << Row(24);
}

TEST_F(CommonScreenTest, HeaderLineShowsFileNameContextTitleAndDefinition) {
  ShowFileLine("work/alerts.adf");
  ShowContextTitle(301);
  auto entry = store::NewDefinition();
  std::snprintf(entry->name1.data(), entry->name1.size(), "%s", "NAME1");
  std::snprintf(entry->name2.data(), entry->name2.size(), "%s", "NAME2");
  ShowDefinitionLine(*entry);
  // The header line is framed: its inner rows are screen rows 4 and 5 from screen column 1.
  EXPECT_EQ(Row(4).substr(1, 22), " File: work/alerts.adf") << Screen();
  EXPECT_EQ(Row(4).substr(46, 5), "Short") << Screen();
  // Each name after its label, so that the two never run together.
  EXPECT_EQ(Row(5).substr(1, 30), " Name 1: NAME1  Name 2: NAME2 ") << Screen();

  ClearDefinitionLine();
  EXPECT_EQ(Row(5).substr(1, 77), std::string(77, ' ')) << Screen();
  ClearContextTitle();
  EXPECT_EQ(Row(4).substr(46, 30), std::string(30, ' ')) << Screen();
  EXPECT_EQ(Row(4).substr(1, 22), " File: work/alerts.adf") << "the file name stays";
}

// Two names of 32 characters: the line is cut at the header line's frame, on every width.
struct DefinitionLineCase {
  const char* name;
  int cols;
  int shown;  // characters of the line shown, from screen column 2
};

class DefinitionLineTest : public ::testing::TestWithParam<DefinitionLineCase> {};

TEST_P(DefinitionLineTest, FullNamesAreToldApartAndCutToTheHeaderLine) {
  const DefinitionLineCase& c = GetParam();
  toolkit::MemoryDisplay display(25, c.cols);
  test_support::StartToolkit(test_support::MemoryScreenEnvironment(display, &FixtureText));
  StartCommonScreen();
  auto entry = store::NewDefinition();
  entry->name1.fill('N');  // full buffers, no terminating zero
  entry->name2.fill('Z');
  ShowFileLine("x.adf");
  ShowDefinitionLine(*entry);
  const std::string line = "Name 1: " + std::string(32, 'N') + "  Name 2: " + std::string(32, 'Z');
  const std::string row = display.RowBytes(5);
  EXPECT_EQ(row.substr(2, static_cast<std::size_t>(c.shown)),
            line.substr(0, static_cast<std::size_t>(c.shown)))
      << display.ScreenText();
  const std::size_t frame = static_cast<std::size_t>(c.cols - 1);
  const std::size_t blanks = frame - 2 - static_cast<std::size_t>(c.shown);
  EXPECT_EQ(row.substr(2 + static_cast<std::size_t>(c.shown), blanks), std::string(blanks, ' '))
      << "blank up to the frame\n"
      << display.ScreenText();
  EXPECT_EQ(static_cast<unsigned char>(row[frame]), 0xB3) << "the frame stays";
  ClearDefinitionLine();
  EXPECT_EQ(display.RowBytes(5).substr(1, frame - 1), std::string(frame - 1, ' '))
      << display.ScreenText();
  CloseCommonWindows();
  toolkit::ToolkitEnd();
}

INSTANTIATE_TEST_SUITE_P(Widths, DefinitionLineTest,
                         ::testing::Values(DefinitionLineCase{"cut_at_80_columns", 80, 76},
                                           DefinitionLineCase{"whole_at_100_columns", 100, 82}),
                         test_support::CaseName());

TEST_F(CommonScreenTest, ContextTitleIsCutAtThirtyCharacters) {
  ShowFileLine("x.adf");
  ShowContextTitle(300);
  EXPECT_EQ(Row(4).substr(46, 31), "A context title that is longer ") << Screen();
  EXPECT_EQ(Row(4).substr(76, 3), "   ") << Screen();
}

TEST_F(CommonScreenTest, ANewFileLineBlanksTheOldOne) {
  ShowFileLine("a-rather-long-name-of-a-file.adf");
  ShowFileLine("b.adf");
  EXPECT_EQ(Row(4).substr(1, 40), " File: b.adf" + std::string(28, ' ')) << Screen();
}

TEST_F(CommonScreenTest, ServicesGiveBackPortalItemListAndColourScheme) {
  const int own = toolkit::OpenPortal(
      {.top = 8, .left = 10, .height = 5, .width = 30},
      {.title = "Own", .titleAttr = 1, .border = 2, .borderAttr = 1, .direct = false});
  ASSERT_GE(own, 0);
  toolkit::UsePortal(own);
  ASSERT_EQ(toolkit::PushItemList(), 1);
  toolkit::BeginItemList();
  toolkit::Item* mine = toolkit::AppendMenuItem(301, 7);
  const int scheme = toolkit::CurrentColourScheme();
  const int savedLists = toolkit::SavedItemListCount();

  Keys({toolkit::kKeyEscape, toolkit::kKeyEnter});
  ShowFileLine("x.adf");
  ShowDefinitionLine(*store::NewDefinition());
  ShowContextTitle(301);
  ShowKeyHelp(kKeyHelpMenus);
  ShowInputError("subject", "what is wrong");
  ShowErrorBox("text", "title");
  ConfirmPrompt(6);

  EXPECT_EQ(toolkit::GetCurrentPortal(), own);
  EXPECT_EQ(toolkit::CurrentItemList().head, mine);
  EXPECT_EQ(toolkit::CurrentColourScheme(), scheme);
  EXPECT_EQ(toolkit::SavedItemListCount(), savedLists);
  toolkit::FreeItemList();
  toolkit::PopItemList();
}

TEST_F(CommonScreenTest, ErrorBoxWaitsForOneKeyAndGivesTheScreenBack) {
  ShowKeyHelp(kKeyHelpMenus);
  const std::string before = Screen();
  Keys({"x", toolkit::kKeyEnter});
  ShowErrorBox("The file cannot be created.", "Error");
  EXPECT_EQ(KeysLeft(), 1u) << "one key only";
  ASSERT_EQ(Seen().size(), 1u);
  const std::string shown = Seen()[0];
  EXPECT_TRUE(Shows(shown, "Error")) << shown;
  EXPECT_TRUE(Shows(shown, "The file cannot be created.")) << shown;
  EXPECT_TRUE(Shows(shown, "Press any key to continue.")) << shown;
  EXPECT_EQ(Screen(), before) << "the cells under the box are restored";
}

TEST_F(CommonScreenTest, ErrorBoxIsAsWideAsItsLongerLine) {
  struct Case {
    const char* text;
    int width;
  };
  for (const Case& c : {Case{"Short", 30}, Case{"A text that is longer than the key line.", 44}}) {
    Keys({toolkit::kKeyEnter});
    ShowErrorBox(c.text, "Error");
    ASSERT_FALSE(Seen().empty());
    const std::string shown = Seen().back();
    // Row 10 of the screen is the box's top frame line: its corners are w columns apart.
    std::size_t start = 0;
    for (int row = 0; row < 10; ++row)
      start = shown.find('\n', start) + 1;
    const std::string row10 = shown.substr(start, shown.find('\n', start) - start);
    const std::size_t left = row10.find("╔");
    const std::size_t right = row10.find("╗");
    ASSERT_NE(left, std::string::npos) << shown;
    ASSERT_NE(right, std::string::npos) << shown;
    // Count characters (the frame characters are three bytes each in UTF-8).
    int columns = 0;
    for (std::size_t i = left; i <= right; ++i) {
      if ((static_cast<unsigned char>(row10[i]) & 0xC0) != 0x80)
        ++columns;
    }
    EXPECT_EQ(columns, c.width) << c.text << "\n" << shown;
    EXPECT_EQ(static_cast<int>(row10.substr(0, left).size()), menuCol - c.width / 2) << shown;
  }
}

TEST_F(CommonScreenTest, ErrorBoxWrapsALongTextAndGrowsInHeight) {
  Keys({toolkit::kKeyEnter});
  ShowErrorBox(
      "The file /home/operator/alerts/a-rather-long-folder-name/network-alerts.adf "
      "cannot be written: the disk is full.",
      "Error");
  ASSERT_EQ(Seen().size(), 1u);
  // Every word is there, no line wider than the screen; the box is as wide as its longer line.
  EXPECT_SCREEN_REGION(
      Seen()[0], 10, 1,
      {"╔═════════════════════════════════════════════════════════════════════════════╗",
       "║                                    Error                                    ║",
       "╠═════════════════════════════════════════════════════════════════════════════╣",
       "║ The file /home/operator/alerts/a-rather-long-folder-name/network-alerts.adf ║",
       "║ cannot be written: the disk is full.                                        ║",
       "║                                                                             ║",
       "║                         Press any key to continue.                          ║",
       "╚═════════════════════════════════════════════════════════════════════════════╝"});
}

TEST_F(CommonScreenTest, ErrorBoxThatCannotOpenShowsNothingAndReadsNoKey) {
  const test_support::EveryWindowTaken taken;
  Keys({toolkit::kKeyEnter});
  const std::string before = Screen();
  ShowErrorBox("text", "title");
  EXPECT_EQ(KeysLeft(), 1u);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(ConfirmPrompt(6), 0) << "a confirmation that cannot be shown answers No";
}

struct ConfirmCase {
  const char* name;
  Script keys;
  int answer;
};

class ConfirmPromptTest : public CommonScreenTest,
                          public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmPromptTest, AnswersOneOnlyForYes) {
  Keys(GetParam().keys);
  EXPECT_EQ(ConfirmPrompt(6), GetParam().answer) << test_support::ScriptName(GetParam().keys);
  EXPECT_EQ(KeysLeft(), 0u);
  ASSERT_FALSE(Seen().empty());
  const std::string first = Seen().front();
  EXPECT_TRUE(Shows(first, "Delete it?")) << first;
  EXPECT_LT(first.find("No"), first.find("Yes")) << "No comes first\n" << first;
  EXPECT_TRUE(Shows(first, "Keys:  Esc=Back Enter=OK F1=Help Arrows")) << first;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConfirmPromptTest,
    ::testing::Values(
        ConfirmCase{"escape", {toolkit::kKeyEscape}, 0},
        ConfirmCase{"enter_on_the_first_item", {toolkit::kKeyEnter}, 0},
        ConfirmCase{"down_enter", {toolkit::kKeyDown, toolkit::kKeyEnter}, 1},
        ConfirmCase{"typed_y", {"y", toolkit::kKeyEnter}, 1},
        ConfirmCase{"down_up_enter", {toolkit::kKeyDown, toolkit::kKeyUp, toolkit::kKeyEnter}, 0}),
    test_support::CaseName());

TEST_F(CommonScreenTest, InputErrorBoxStaysWithoutAKeyUntilClosed) {
  const std::string before = Screen();
  ShowInputError("Name 2", "A value is required.");
  EXPECT_TRUE(InputErrorShown());
  // Under the title line, above the header line: the heading with the subject, then the error.
  EXPECT_EQ(Row(1).substr(0, 22), " Input error: Name 2  ") << Screen();
  EXPECT_EQ(Row(2).substr(0, 22), " A value is required. ") << Screen();
  // The box is w + 2 = 22 columns wide: what lies right of it is untouched.
  EXPECT_EQ(Row(2).substr(22), std::string(58, ' ')) << Screen();

  ShowInputError("A longer subject than the first one had", nullptr);
  EXPECT_EQ(Row(1).substr(0, 54), " Input error: A longer subject than the first one had ")
      << Screen();
  EXPECT_EQ(Row(2).substr(0, 54), std::string(54, ' ')) << "no second line: blank";

  CloseInputError();
  EXPECT_FALSE(InputErrorShown());
  EXPECT_EQ(Screen(), before);
  CloseInputError();  // closing a closed box does nothing
  EXPECT_EQ(Screen(), before);
}

TEST_F(CommonScreenTest, InputErrorCutsTheSecondLineAtSeventyEightCharacters) {
  const std::string line2(100, 'x');
  ShowInputError("s", line2.c_str());
  std::string expected(80, ' ');
  expected.replace(1, 78, 78, 'x');
  EXPECT_EQ(Row(2), expected) << Screen();
}

TEST_F(CommonScreenTest, WindowsCloseAndAreOpenedAgainAfterward) {
  std::vector<std::string> bottomBefore;
  for (int row = 21; row < 25; ++row)
    bottomBefore.push_back(Row(row));
  ShowFileLine("x.adf");
  ShowKeyHelp(kKeyHelpMenus);
  ShowInputError("s", "t");
  EXPECT_EQ(toolkit::OpenPortalCount(), 3);
  CloseCommonWindows();
  EXPECT_EQ(toolkit::OpenPortalCount(), 0);
  // The key-help line and the input-error box restore what they covered; the header line saves
  // nothing under it.
  for (int row = 21; row < 25; ++row) {
    EXPECT_EQ(Row(row), bottomBefore[static_cast<std::size_t>(row - 21)]) << "row " << row << "\n"
                                                                          << Screen();
  }
  ShowKeyHelp(kKeyHelpEscape);
  EXPECT_EQ(toolkit::OpenPortalCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// FormKeyFilter, alone and as the key routine of a form.

struct FilterCase {
  const char* name;
  int key;
  int allowed;
  int resultKey;
  int action;
};

class FormKeyFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FormKeyFilterTest, MapsTheKeyAndSetsFormAction) {
  const FilterCase& c = GetParam();
  FormAction = 77;
  int key = c.key;
  const int returned = FormKeyFilter(key, c.allowed);
  EXPECT_EQ(key, c.resultKey) << test_support::KeyName(c.key);
  EXPECT_EQ(returned, c.resultKey);
  EXPECT_EQ(FormAction, c.action);
}

using namespace toolkit;  // NOLINT: the key names read best unqualified in the table
INSTANTIATE_TEST_SUITE_P(
    Keys, FormKeyFilterTest,
    ::testing::Values(FilterCase{"escape", kKeyEscape, 62, kKeyEscape, 0},
                      FilterCase{"insert_allowed", kKeyInsert, 6, kKeyF8, 2},
                      FilterCase{"insert_not_allowed", kKeyInsert, 8, kKeyInsert, 0},
                      FilterCase{"delete_allowed", kKeyDelete, 6, kKeyF10, 4},
                      FilterCase{"enter_allowed", kKeyEnter, 8, kKeyF6, 8},
                      FilterCase{"enter_not_allowed", kKeyEnter, 6, kKeyEnter, 0},
                      FilterCase{"page_up_allowed", kKeyPgUp, 54, kKeyF2, 16},
                      FilterCase{"page_down_allowed", kKeyPgDn, 54, kKeyF4, 32},
                      FilterCase{"page_down_not_allowed", kKeyPgDn, 6, kKeyPgDn, 0},
                      FilterCase{"other_key", kKeyUp, 62, kKeyUp, 255},
                      FilterCase{"f10", kKeyF10, 62, kKeyF10, 255}),
    test_support::CaseName());

TEST_F(CommonScreenTest, FilterAsKeyRoutineEndsTheFormOnlyOnAllowedActions) {
  char text[8] = "AB";
  ASSERT_EQ(PushItemList(), 1);
  BeginItemList();
  AppendTextField(
      {.row = 0, .col = 1, .width = 4, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  AppendTextField(
      {.row = 1, .col = 1, .width = 4, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  // PgDn is not allowed with flags 6: the form goes on to the last field; Delete ends it.
  Keys({kKeyPgDn, kKeyDelete});
  const int result = RunForm(
      {.place =
           {.top = 10, .left = 10, .height = 6, .width = 20, .virtualRows = 2, .virtualCols = 18},
       .askIfChanged = 16,
       .keyRoutine = FormKeyFilterRoutine(6)});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(FormAction, kFormActionDelete);
  EXPECT_EQ(KeysLeft(), 0u);
  FreeFormFields();
  PopItemList();

  // An ordinary key leaves FormAction 255 and the form running; Escape then sets it to 0.
  ASSERT_EQ(PushItemList(), 1);
  BeginItemList();
  AppendTextField(
      {.row = 0, .col = 1, .width = 4, .flags = 0x84, .buffer = text, .allowed = "A..Z"});
  Keys({kKeyUp});
  Keys({kKeyEscape});
  EXPECT_EQ(RunForm({.place = {.top = 10,
                               .left = 10,
                               .height = 6,
                               .width = 20,
                               .virtualRows = 2,
                               .virtualCols = 18},
                     .askIfChanged = 16,
                     .keyRoutine = FormKeyFilterRoutine(6)}),
            0);
  EXPECT_EQ(FormAction, kFormActionNone);
  FreeFormFields();
  PopItemList();
}

}  // namespace
}  // namespace quentaro::frame
