// Editing definitions end to end: the whole program on the memory screen with scripted keys,
// from the main menu through the alert list, the editor menu and its editors to the saved file,
// which must hold exactly the expected records, byte for byte.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "sample_builder.h"
#include "messages/message_files.h"
#include "messages/program_messages.h"
#include "screens/alert_list.h"
#include "store/alert_file.h"
#include "screen_test_support.h"
#include "support/program_test.h"
#include "support/program_tmux_test.h"
#include "toolkit/core/toolkit_messages.h"

namespace quentaro::screens {
namespace {

namespace fs = std::filesystem;
using test_support::FirstShowing;
using test_support::ProgramTest;
using test_support::ReadListFile;
using test_support::Script;
using test_support::Shows;
using test_support::WrittenBytes;
using testing::Join;
using namespace toolkit;  // NOLINT: key names read best alone in scripts

const Script kYes = {kKeyDown, kKeyEnter};
const Script kKeep = {kKeyEscape, kKeyEnter};  // Escape on a changed form, Yes to keep it
const Script kSave = {kKeyEscape, kKeyEnter};  // the main menu's Escape, then Save and leave

constexpr store::CodePoint kFailureCause{0x10, 0x01};
constexpr store::CodePoint kFailureAction{0x20, 0x02};

using test_support::BuiltText;

// The definitions of the file the test starts from. The third has nothing but a failure cause
// subvector, which no editor here can make: the test completes it with generic alert data and a
// probable cause.
void BuildStartingFile(store::AlertList& list) {
  store::AlertBody& keep = *samples::AddDefinition(list, "KEEP", "ONE", "first").body;
  samples::SetGenericAlert(keep, 0x02, {0x11, 0x11});
  keep.alertData.flags = {0x5A, 0xA5};
  keep.alertData.alertIdNumber = {1, 2, 3, 4};
  samples::SetProbableCauses(keep, {{0x0F, 0x01}});
  samples::SetCauses(keep, 0x96, {kFailureCause}, {kFailureAction});
  samples::Finish(keep);

  store::AlertBody& gone = *samples::AddDefinition(list, "GONE", "LIST", "deleted").body;
  samples::SetGenericAlert(gone, 0x01, {0x22, 0x22});
  samples::SetProbableCauses(gone, {{0x0F, 0x02}});
  samples::SetCauses(gone, 0x94, {kFailureCause}, {});
  samples::Finish(gone);

  store::AlertBody& base = *samples::AddDefinition(list, "BASE", "CAUSES", "completed").body;
  samples::SetCauses(base, 0x96, {kFailureCause}, {kFailureAction});
  samples::Finish(base);

  store::AlertBody& clear = *samples::AddDefinition(list, "CLEAR", "PARTS", "cleared").body;
  samples::SetGenericAlert(clear, 0x03, {0x33, 0x33});
  samples::SetProbableCauses(clear, {{0x0F, 0x03}, {0x0F, 0x04}});
  samples::SetCauses(clear, 0x96, {kFailureCause}, {kFailureAction});
  samples::SetCauseUndetermined(clear, {{0x30, 0x03}});
  samples::AddDetailedData(clear, samples::TextElement(0x01, "DATA"));
  samples::Finish(clear);
}

// What the file must hold after the script below.
void BuildExpectedFile(store::AlertList& list) {
  store::AlertBody& keep = *samples::AddDefinition(list, "KEEP", "ONE", "first").body;
  samples::SetGenericAlert(keep, 0x01, {0x43, 0x21});  // cleared, then typed again
  keep.alertData.flags = {0x5A, 0xA5};
  keep.alertData.alertIdNumber = {1, 2, 3, 4};
  samples::SetProbableCauses(keep, {{0x0F, 0x01}});
  samples::SetCauses(keep, 0x96, {kFailureCause}, {kFailureAction});
  samples::Finish(keep);

  store::AlertBody& base = *samples::AddDefinition(list, "BASE", "CAUSES", "completed").body;
  samples::SetGenericAlert(base, 0x01, {0x12, 0x34});
  samples::SetProbableCauses(base, {{0x0A, 0x01}});
  samples::SetCauses(base, 0x96, {kFailureCause}, {kFailureAction});
  samples::Finish(base);

  store::AlertBody& clear = *samples::AddDefinition(list, "CLEAR", "PARTS", "cleared").body;
  samples::SetGenericAlert(clear, 0x03, {0x33, 0x33});
  samples::SetProbableCauses(clear, {{0x0C, 0x03}});
  samples::SetCauses(clear, 0x96, {kFailureCause}, {kFailureAction});
  samples::Finish(clear);
}

class AlertEditingProgram : public ProgramTest {
 protected:
  test_support::RunResult RunEditing(const Script& script) {
    frame::MainMenuCommands commands;
    commands.runAlertList = RunAlertList;
    return Run(std::string("alerts.adf"), script, commands);
  }
};

TEST_F(AlertEditingProgram, AddsCompletesClearsAndDeletesDefinitionsAndSavesExactlyThem) {
  store::AlertList starting;
  BuildStartingFile(starting);
  const std::string before = WrittenBytes(starting);
  test_support::WriteFileBytes(Work("alerts.adf"), before);

  const Script script = Join({
      {kKeyEnter},  // the main menu's first command: the alert list
      // Delete GONE/LIST from the list; the cursor goes on to BASE/CAUSES.
      {kKeyDown, kKeyDelete},
      kYes,
      // BASE/CAUSES: leaving shows 93 with the cursor on X'92', whose form takes a code; then 94
      // with the cursor on X'93', whose grid takes a code point; then the definition is left.
      {kKeyEnter, kKeyEscape, kKeyEnter, kKeyEnter, kKeyDown, "1234", kKeyEnter},
      kKeep,
      {kKeyEscape, kKeyEnter, kKeyEnter, kKeyEnter, "0A01", kKeyEnter, kKeyEscape, kKeyEscape},
      // A new definition: 232, then 94 after its generic alert data, then 170 with the cursor
      // on X'96' (Del there shows its title and asks nothing); F10 deletes it again.
      {kKeyInsert, "NEW", kKeyEnter, "DEF", kKeyEnter, kKeyDown},
      kKeep,
      {kKeyEscape, kKeyEnter, kKeyEnter, kKeyDown, "5678", kKeyEnter},
      kKeep,
      {kKeyEscape, kKeyEnter, kKeyEnter, kKeyEnter, "0B02", kKeyEnter, kKeyEscape},
      {kKeyEscape, kKeyEnter, kKeyDelete, kKeyF10},
      kYes,
      // CLEAR/PARTS (the cursor is on it after the deletion of the last definition): clear
      // X'97', X'98' and X'93'; 94 on leaving; a new probable cause; leave.
      {kKeyEnter, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDelete},
      kYes,
      {kKeyDown, kKeyDown, kKeyDelete},
      kYes,
      {kKeyCtrlPgUp, kKeyDown, kKeyDelete},
      kYes,
      {kKeyEscape, kKeyEnter, kKeyEnter, kKeyEnter, "0C03", kKeyEnter, kKeyEscape, kKeyEscape},
      // KEEP/ONE: clear X'92' (its flags and alert ID stay), 93 on leaving, a new code.
      {kKeyCtrlPgUp, kKeyEnter, kKeyDelete},
      kYes,
      {kKeyEscape, kKeyEnter, kKeyEnter, kKeyDown, "4321", kKeyEnter},
      kKeep,
      {kKeyEscape},
      // Out of the list, and save.
      {kKeyEscape},
      kSave,
  });
  const test_support::RunResult result = RunEditing(script);
  ExpectOrderlyEnd(result, script);

  // The leave errors in the order met, each in the attention box.
  const std::vector<std::string>& seen = result.seen;
  int last = -1;
  for (int msg : {93, 94, 232, 94, 170, 94, 93}) {
    int at = -1;
    for (std::size_t i = static_cast<std::size_t>(last + 1); i < seen.size(); ++i) {
      if (Shows(seen[i], BuiltText(msg))) {
        at = static_cast<int>(i);
        break;
      }
    }
    ASSERT_GT(at, last) << "message " << msg << " after screen " << last << "\n"
                        << result.Screens();
    last = at;
    if (msg == 170) {
      // The box, its key, Del on the item under the cursor: the failure causes' title.
      const std::string& afterDel = seen.at(static_cast<std::size_t>(at) + 2);
      EXPECT_TRUE(Shows(afterDel, BuiltText(msg::kFailureCausesTitle))) << afterDel;
    }
  }

  store::AlertList expected;
  BuildExpectedFile(expected);
  const std::string written = test_support::ReadFileBytes(Work("alerts.adf"));
  EXPECT_EQ(written.size(), WrittenBytes(expected).size());
  EXPECT_TRUE(written == WrittenBytes(expected)) << "the saved file differs from the expected one";
  EXPECT_EQ(test_support::ReadFileBytes(Work("alerts.bak")), before) << "the backup";
}

TEST_F(AlertEditingProgram, ANewDefinitionMadeInItsEditorsIsSavedExactly) {
  const Script script = Join({
      {kKeyEnter},  // the alert list, empty
      {kKeyInsert, "NEW", kKeyEnter, "DEF", kKeyEnter, "A comment", kKeyEnter},
      kKeep,
      // Generic alert data, then one probable cause: one Enter in the pop-up stores it.
      {kKeyEnter, kKeyDown, "ABCD", kKeyEnter},
      kKeep,
      {kKeyDown, kKeyEnter, kKeyEnter, "0A01", kKeyEnter, kKeyEscape},
      // Failure causes (item 5): a cause in field 0; the grid comes back on field 1, four rows
      // down is field 21, the actions' second place, packed to the first.
      {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEnter, "1000", kKeyEnter},
      {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, "2000", kKeyEnter, kKeyEscape},
      // Leave the definition, the list, and save.
      {kKeyEscape, kKeyEscape},
      kSave,
  });
  const test_support::RunResult result = RunEditing(script);
  ExpectOrderlyEnd(result, script);

  store::AlertList expected;
  store::AlertBody& body = *samples::AddDefinition(expected, "NEW", "DEF", "A comment").body;
  samples::SetGenericAlert(body, 0x01, {0xAB, 0xCD});
  samples::SetProbableCauses(body, {{0x0A, 0x01}});
  samples::SetCauses(body, 0x96, {{0x10, 0x00}}, {{0x20, 0x00}});
  samples::Finish(body);
  EXPECT_TRUE(test_support::ReadFileBytes(Work("alerts.adf")) == WrittenBytes(expected))
      << result.Screens();
}

// On 80 x 24 each kind of screen keeps to its rows: the menus, the list with its headings, the
// editor menu with its legend, a count window with the tallest form in front of it, and the help
// over that form, each above the key-help line on the last row.
TEST_F(AlertEditingProgram, AtEightyByTwentyFourEachKindOfScreenKeepsAboveTheKeyLine) {
  screenRows_ = 24;
  test_support::WriteFileBytes(Work("sample.adf"), test_support::SampleFileBytes());
  frame::MainMenuCommands commands;
  commands.runAlertList = RunAlertList;
  const Script script =
      Join({{kKeyEnter, kKeyEnter, kKeyDown, kKeyDown, kKeyEnter, kKeyEnter, kKeyHelp, kKeyEscape,
             kKeyEscape, kKeyEscape, kKeyEscape, kKeyEscape},
            kSave});
  const test_support::RunResult result = Run(std::string("sample.adf"), script, commands);
  ExpectOrderlyEnd(result, script);
  ASSERT_EQ(result.seen.size(), script.size());
  const std::vector<std::string>& seen = result.seen;
  // The main menu, and under it nothing but the key-help line.
  EXPECT_SCREEN_REGION(seen[0], 18, 0,
                       {"                           ╚════════════════════════╝", "", "", "", "",
                        " Keys:  Esc=Back Enter=OK F1=Help Arrows"});
  // The alert list ends four rows above the key-help line.
  EXPECT_SCREEN_REGION(
      seen[1], 19, 0,
      {"╚══════════════════════════════════════════════════════════════════════════════╝", "", "",
       "", " Keys:  Esc=Back Enter=OK Ins=Add Del=Erase F1=Help Arrows F3=Find F4=Copy"});
  // The editor menu ends right above its legend.
  EXPECT_SCREEN_REGION(
      seen[2], 21, 0,
      {"                       ╚═════════════════════════════════╝",
       " Legend:  * defined  Required: X'92', X'93'  and X'94', X'95' or X'96'",
       " Keys:  Esc=Back Enter=OK Del=Erase F1=Help Arrows F10=Delete definition"});
  // The product set's count window, and the identifier form, the tallest of all, in front of it.
  EXPECT_SCREEN_REGION(seen[5], 7, 5, {"╔══════════════╗", "║ Product set  ║"});
  EXPECT_SCREEN_REGION(
      seen[6], 22, 0,
      {"                       ╚═════════════════════════════════════════════════════╝",
       " Keys:  Esc=Back Ins=Add Del=Erase F1=Help Arrows"});
  // The help over the form ends on the form's last row, above the key-help line too.
  EXPECT_SCREEN_REGION(seen[7], 22, 23, {"╚╚"});
  EXPECT_SCREEN_REGION(seen[7], 23, 0, {" Keys:  Esc=Back Ins=Add Del=Erase F1=Help Arrows"});
}

// ---------------------------------------------------------------------------------------------
// The real program on the real terminal, under tmux.

class AlertEditingTmux : public test_support::ProgramInTmuxTest {
 protected:
  // The pane's rows as they stand once ready() holds for them (empty when it never did).
  std::vector<std::string> RowsOnceThey(
      const std::function<bool(const std::vector<std::string>&)>& ready) {
    std::vector<std::string> rows;
    const bool held = test_support::TmuxSession::WaitUntil([&] {
      rows = Tmux().PaneRows();
      return ready(rows);
    });
    return held ? rows : std::vector<std::string>{};
  }
};

bool Holds(const std::vector<std::string>& rows, const std::string& text) {
  return std::any_of(rows.begin(), rows.end(),
                     [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

// On the most common terminal, 80 x 24: every editor of the menu is opened, shows its window
// with the key-help line whole on the last row, and is left; the file saved afterwards holds the
// bytes it was loaded with.
TEST_F(AlertEditingTmux, AtEightyByTwentyFourEveryEditorLeavesTheKeyLineUncoveredAndTheBytesStay) {
  const std::string sample = test_support::SampleFileBytes();
  test_support::WriteFileBytes(Work("sample.adf"), sample);
  ASSERT_TRUE(StartProgram("sample.adf", 80, 24));
  ASSERT_TRUE(WaitFor("Main menu")) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor("LINEDROP")) << Pane();
  {
    // The list's headings inside its frame, right over the first line's names.
    const std::vector<std::string> rows = Tmux().PaneRows();
    const auto heading = std::find_if(rows.begin(), rows.end(), [](const std::string& row) {
      return row.find("Name 1") != std::string::npos;
    });
    ASSERT_TRUE(heading != rows.end() && heading + 1 != rows.end()) << Pane();
    EXPECT_EQ(heading->find("Name 1"), (heading + 1)->find("LINK ")) << Pane();
    EXPECT_EQ(heading->find("Name 2"), (heading + 1)->find("LINEDROP")) << Pane();
    EXPECT_EQ(rows.back().rfind(" Keys:", 0), 0u) << Pane();
  }
  Keys("Enter");  // the first definition's editor menu
  const std::string legend = BuiltText(msg::kLegendLabel);
  ASSERT_TRUE(WaitFor(legend)) << Pane();
  struct Editor {
    int titleMsg;       // shown framed while the editor is in front
    int escapes = 1;    // Esc keys back to the menu
    int innerMsg = -1;  // the title of the window Enter opens from the editor, or -1
  };
  const Editor editors[] = {
      {msg::kGenericAlertTitle},
      {msg::kProbableCausesTitle},
      // The product set's identifier form is the tallest window of all: rows 7 to 22.
      {msg::kProductSetCountTitle, 1, msg::kHardwareProductTitle},
      {msg::kUserCausesTitle},
      {msg::kInstallCausesTitle},
      {msg::kFailureCausesTitle},
      {msg::kCauseUndeterminedTitle},
      {msg::kHierarchyTitle},
      {msg::kDataElementTitle, 2},
      {msg::kSelfDefiningTextTitle},
      {msg::kIdentificationTitle},
      {msg::kAdditionalSubvectorTitle},
  };
  const auto expectKeyLineWhole = [&](const std::string& title) {
    // The window in front: the menu's legend gone, its framed title shown.
    const std::vector<std::string> rows = RowsOnceThey([&](const std::vector<std::string>& now) {
      return !Holds(now, legend) && Holds(now, "\u2551") && Holds(now, title);
    });
    ASSERT_EQ(rows.size(), 24u) << title << "\n" << Pane();
    EXPECT_EQ(rows.back().rfind(" Keys:", 0), 0u) << title << ": the key-help line is covered\n"
                                                  << Pane();
  };
  {
    // A refused code: the input-error box on the two rows under the title line, the form and
    // the key-help line whole; the code typed again as it was, kept.
    Keys("Enter");
    ASSERT_TRUE(WaitFor("Description code")) << Pane();
    Keys("Down");
    Type("0000");
    Keys("Enter Escape");
    ASSERT_TRUE(WaitFor(BuiltText(toolkit::kMsgKeepChanges))) << Pane();
    Keys("Enter");
    const std::string refused = BuiltText(msg::kValueNotZero);
    const std::vector<std::string> rows =
        RowsOnceThey([&](const std::vector<std::string>& now) { return Holds(now, refused); });
    ASSERT_EQ(rows.size(), 24u) << Pane();
    // Each row starts with a blank and the text; compared from the row's second cell (g++ -O3
    // warns falsely of an overlapping copy in " " + text).
    EXPECT_EQ(rows[1].substr(0, 1), " ") << Pane();
    EXPECT_EQ(rows[1].find(BuiltText(msg::kInputErrorHeading)), 1u) << Pane();
    EXPECT_EQ(rows[2].substr(0, 1), " ") << Pane();
    EXPECT_EQ(rows[2].find(refused), 1u) << Pane();
    EXPECT_TRUE(Holds(rows, "Description code")) << Pane();
    EXPECT_EQ(rows.back().rfind(" Keys:", 0), 0u) << Pane();
    Type("3100");
    Keys("Enter Escape");
    ASSERT_TRUE(WaitFor(BuiltText(toolkit::kMsgKeepChanges))) << Pane();
    Keys("Enter");
    ASSERT_FALSE(RowsOnceThey([&](const std::vector<std::string>& now) {
                   return Holds(now, legend);
                 }).empty())
        << Pane();
    EXPECT_FALSE(Holds(Tmux().PaneRows(), refused)) << "the box closed\n" << Pane();
  }
  for (const Editor& editor : editors) {
    const std::string title = BuiltText(editor.titleMsg);
    Keys("Enter");
    ASSERT_NO_FATAL_FAILURE(expectKeyLineWhole(title));
    if (editor.innerMsg >= 0) {
      Keys("Enter");
      ASSERT_NO_FATAL_FAILURE(expectKeyLineWhole(BuiltText(editor.innerMsg)));
      Keys("Escape");
      ASSERT_TRUE(WaitFor(title)) << Pane();
    }
    for (int i = 0; i < editor.escapes; ++i)
      Keys("Escape");
    ASSERT_FALSE(RowsOnceThey([&](const std::vector<std::string>& now) {
                   return Holds(now, legend);
                 }).empty())
        << title << "\n"
        << Pane();
    Keys("Down");
  }
  ASSERT_NO_FATAL_FAILURE(LeaveAndSaveFromTheEditorMenu());
  EXPECT_EQ(test_support::ReadFileBytes(Work("sample.adf")), sample)
      << "visiting the editors changes no byte";
}

TEST_F(AlertEditingTmux, ChangingTheDescriptionCodeOfASampleDefinitionChangesOnlyItAndItsCounts) {
  const std::string sample = test_support::SampleFileBytes();
  test_support::WriteFileBytes(Work("sample.adf"), sample);
  ASSERT_TRUE(StartProgram("sample.adf"));
  ASSERT_TRUE(WaitFor("Main menu")) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor("LINEDROP")) << Pane();
  Keys("Enter");  // the first definition's editor menu
  ASSERT_TRUE(WaitFor("Legend:")) << Pane();
  Keys("Enter");  // its generic alert data
  ASSERT_TRUE(WaitFor("Description code")) << Pane();
  ASSERT_TRUE(WaitFor("3100")) << Pane();
  Keys("Down");
  Keys("4321");
  Keys("Enter");
  ASSERT_TRUE(WaitFor("4321")) << Pane();
  Keys("Escape");
  ASSERT_TRUE(WaitFor("Keep the changes?")) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor("Legend:")) << Pane();
  ASSERT_NO_FATAL_FAILURE(LeaveAndSaveFromTheEditorMenu());

  // The sample read back, with the new code and the two counts as leaving the menu gives them.
  store::AlertList expected;
  ASSERT_TRUE(ReadListFile(Work("sample.bak"), expected));
  store::AlertBody& first = *expected.head()->body;
  first.alertData.alertDescriptionCode = {0x43, 0x21};
  samples::Finish(first);
  EXPECT_TRUE(test_support::ReadFileBytes(Work("sample.adf")) == WrittenBytes(expected));
  EXPECT_EQ(test_support::ReadFileBytes(Work("sample.bak")), sample);
}

// The bar after a declined delete, on the real terminal: the next Del deletes the definition the
// operator pointed at, not the one opened last.
TEST_F(AlertEditingTmux, ADeclinedDeleteLeavesTheBarWhereItWasSoTheNextDelDeletesThatDefinition) {
  store::AlertList starting;
  BuildStartingFile(starting);
  test_support::WriteFileBytes(Work("alerts.adf"), WrittenBytes(starting));
  ASSERT_TRUE(StartProgram("alerts.adf"));
  ASSERT_TRUE(WaitFor(BuiltText(msg::kMainMenuTitle))) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor("CLEAR")) << Pane();
  Keys("Down Down Down Enter");  // open CLEAR, the last one, and leave it as it is
  ASSERT_TRUE(WaitFor("Legend:")) << Pane();
  Keys("Escape");
  ASSERT_TRUE(WaitFor(BuiltText(msg::kAlertListTitle))) << Pane();
  const std::string question = BuiltText(msg::kDeleteDefinitionQuestion);
  const auto answer = [&](const char* keys) {
    ASSERT_TRUE(WaitFor(question)) << Pane();
    Keys(keys);
    ASSERT_TRUE(test_support::TmuxSession::WaitUntil([&] {
      return Pane().find(question) == std::string::npos;
    })) << Pane();
  };
  Keys("Up Up Delete");                      // on GONE
  ASSERT_NO_FATAL_FAILURE(answer("Enter"));  // No
  Keys("Delete");
  ASSERT_NO_FATAL_FAILURE(answer("Down Enter"));  // Yes
  Keys("Escape");
  ASSERT_TRUE(WaitFor(BuiltText(msg::kMainMenuTitle))) << Pane();
  ASSERT_NO_FATAL_FAILURE(SaveFromTheMainMenu());

  store::AlertList expected;
  BuildStartingFile(expected);
  store::ReleaseDefinition(
      store::UnlinkDefinition(expected, store::FindEntryByKey(expected, "GONE", "LIST")));
  EXPECT_TRUE(test_support::ReadFileBytes(Work("alerts.adf")) == WrittenBytes(expected));
}

// F1 on a code-point grid, on the real terminal: the help of the grid's own keys.
TEST_F(AlertEditingTmux, HelpOnTheProbableCausesGridTellsTheGridsKeys) {
  test_support::WriteFileBytes(Work("sample.adf"), test_support::SampleFileBytes());
  ASSERT_TRUE(StartProgram("sample.adf"));
  ASSERT_TRUE(WaitFor(BuiltText(msg::kMainMenuTitle))) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor("LINEDROP")) << Pane();
  Keys("Enter");  // the first definition's editor menu
  ASSERT_TRUE(WaitFor("Legend:")) << Pane();
  Keys("Down Enter");  // its probable causes
  ASSERT_TRUE(WaitFor(BuiltText(msg::kProbableCauseCodesLabel))) << Pane();
  Keys("F1");
  ASSERT_TRUE(WaitFor("Code-point grid")) << Pane();
  const std::string help = Pane();
  EXPECT_NE(help.find("Empty the field (asks first)"), std::string::npos) << help;
  EXPECT_EQ(help.find("Clear a text field"), std::string::npos) << help;
  Keys("Escape");
  ASSERT_TRUE(test_support::TmuxSession::WaitUntil([&] {
    return Pane().find("Code-point grid") == std::string::npos;
  })) << Pane();
  Keys("Escape");  // the grid, unchanged
  ASSERT_TRUE(WaitFor("Legend:")) << Pane();
  ASSERT_NO_FATAL_FAILURE(LeaveAndSaveFromTheEditorMenu());
}

// ---------------------------------------------------------------------------------------------
// The product set and the X'FE' block, end to end.

// Fills the fields of a form in order (an empty text skips its field) and accepts the form.
Script FillAndKeep(const std::vector<std::string>& texts) {
  Script script;
  for (const std::string& text : texts) {
    if (!text.empty())
      script.emplace_back(text.c_str());
    script.emplace_back(kKeyDown);
  }
  return Join({script, kKeep});
}

// An X'FE' entry (or subfield) form from its key field: the key, the format by its place in the
// choice list (0 hexadecimal, 1 characters, 2 decimal numbers), the data typed in the pop-up.
Script FillFeForm(const char* key, int format, const char* data, bool subfield = false) {
  Script script = {key, kKeyDown};
  if (!subfield)
    script.emplace_back(kKeyDown);
  if (format == 0) {
    script.emplace_back(kKeyDown);
  } else {
    script.emplace_back(kKeyEnter);
    for (int i = 0; i < format; ++i)
      script.emplace_back(kKeyDown);
    script.emplace_back(kKeyEnter);
  }
  return Join({script, {kKeyEnter, data, kKeyF10}});
}

void BuildProductsStart(store::AlertList& list) {
  store::AlertBody& body = *samples::AddDefinition(list, "PROD", "ONE", "products").body;
  samples::SetGenericAlert(body, 0x01, {0x10, 0x01});
  samples::SetProbableCauses(body, {{0x0F, 0x01}});
  samples::SetCauses(body, 0x96, {kFailureCause}, {kFailureAction});
  samples::Finish(body);
}

void BuildProductsExpected(store::AlertList& list) {
  BuildProductsStart(list);
  store::AlertBody& body = *list.head()->body;
  samples::AddHardwareProduct(body, 3, "1234", "001", "01", "1234567", "NAME", "EXTRA");
  samples::AddSoftwareProduct(body, 12, "PROG", "01", "02", "03", "");
  samples::AddFeEntry(body, 0xA1, store::kFeHexadecimal, {0x0A, 0x1B, 0x02});
  samples::AddFeEntry(body, 0xA2, store::kFeCharacters, samples::Characters("Hello"));
  samples::AddFeEntry(body, 0xA3, store::kFeDecimal, {0x00, 0x01, 0x01, 0x2C, 0xFF, 0xFF});
  store::FeEntry& subfields = samples::AddFeEntry(body, 0xA4, store::kFeHexadecimal, {});
  samples::AddFeSubEntry(subfields, 0x01, store::kFeHexadecimal, {0xFF});
  samples::AddFeSubEntry(subfields, 0x02, store::kFeCharacters, samples::Characters("OK"));
  samples::Finish(body);
}

TEST_F(AlertEditingProgram, AddsProductIdentifiersAndAdditionalSubvectorsAndSavesExactlyThem) {
  store::AlertList starting;
  BuildProductsStart(starting);
  test_support::WriteFileBytes(Work("alerts.adf"), WrittenBytes(starting));

  const Script kHardware = {kKeyEnter};
  const Script kOtherHardware = {kKeyDown, kKeyEnter};
  const Script kSoftware = {kKeyDown, kKeyDown, kKeyDown, kKeyEnter};
  const Script script = Join({
      // The alert list, the definition's editor menu, its product set.
      {kKeyEnter, kKeyEnter, kKeyDown, kKeyDown, kKeyEnter},
      // Ins in the count window: a hardware identifier with a common name and additional text.
      {kKeyInsert},
      kHardware,
      FillAndKeep({"1234", "001", "01", "1234567", "NAME", "EXTRA"}),
      // Ins in its form: a software identifier after it, with version, release, modification.
      {kKeyInsert},
      kSoftware,
      FillAndKeep({"PROG", "01", "02", "03"}),
      // Page back to the hardware form and on again.
      {kKeyPgUp, kKeyPgDn},
      // A third identifier, stored, then deleted again: the software form is shown once more.
      {kKeyInsert},
      kOtherHardware,
      FillAndKeep({"9999", "999", "99", "9999999"}),
      {kKeyDelete},
      kYes,
      // Out of the identifier forms and the count window.
      {kKeyEscape, kKeyEscape},
      // The X'FE' block, the menu's last item: an entry in each format, Ins storing each.
      {kKeyCtrlPgDn, kKeyEnter},
      FillFeForm("A1", 0, "0A1B2"),
      {kKeyInsert},
      FillFeForm("A2", 1, "Hello"),
      {kKeyInsert},
      FillFeForm("A3", 2, "1 300 65535"),
      {kKeyInsert},
      // The fourth entry's data lies in two subfields.
      {"A4", kKeyDown, kKeyEnter},
      FillFeForm("01", 0, "FF", true),
      kKeep,
      {kKeyInsert},
      FillFeForm("02", 1, "OK", true),
      kKeep,
      {kKeyEscape},
      kKeep,
      {kKeyEscape},
      // Leave the definition and the list, and save.
      {kKeyEscape, kKeyEscape},
      kSave,
  });
  const test_support::RunResult result = RunEditing(script);
  ExpectOrderlyEnd(result, script);

  // The software identifier is the second.
  const std::vector<std::string>& seen = result.seen;
  const int software = FirstShowing(seen, BuiltText(msg::kSoftwareProductTitle));
  ASSERT_GE(software, 0) << result.Screens();
  const std::string& softwareForm = seen[static_cast<std::size_t>(software)];
  EXPECT_TRUE(Shows(softwareForm, BuiltText(msg::kIdentifierEntryLabel) + "  2")) << softwareForm;

  store::AlertList expected;
  BuildProductsExpected(expected);
  const std::string written = test_support::ReadFileBytes(Work("alerts.adf"));
  ASSERT_TRUE(written == WrittenBytes(expected)) << "the saved file differs from the expected one\n"
                                                 << result.Screens();

  // The report of the saved file shows the identifiers and the entries.
  ASSERT_EQ(RunChild({"--report", "--descriptions", Work("alerts.adf").string()}, ""), 0);
  const std::string report = test_support::ReadFileBytes(Work("alerts.rpt"));
  for (const char* shown :
       {"Machine type  1234", "Serial number  1234567", "NAME", "EXTRA", "PROG", "Modification  03",
        "0A 1B 02", "Hello", "300", "Subfield key 02", "OK"}) {
    EXPECT_NE(report.find(shown), std::string::npos) << shown << " is not in the report\n"
                                                     << report;
  }
  EXPECT_EQ(report.find("9999999"), std::string::npos) << report;
}

TEST_F(AlertEditingTmux, AddingAProductIdentifierAndAnAdditionalSubvectorToASampleDefinition) {
  const std::string sample = test_support::SampleFileBytes();
  test_support::WriteFileBytes(Work("sample.adf"), sample);
  ASSERT_TRUE(StartProgram("sample.adf"));
  ASSERT_TRUE(WaitFor("Main menu")) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor("LINEDROP")) << Pane();
  Keys("Enter");  // the first definition's editor menu
  ASSERT_TRUE(WaitFor("Legend:")) << Pane();
  Keys("Down Down Enter");  // its product set: the count window
  // The count window's hardware line: its count four columns after the longest label.
  const auto countLine = [](int count) {
    const std::string hardware = BuiltText(msg::kHardwareCountLabel);
    const std::size_t w = std::max({hardware.size(), BuiltText(msg::kSoftwareCountLabel).size(),
                                    BuiltText(msg::kProductTotalLabel).size()});
    return hardware + std::string(w + 4 - hardware.size(), ' ') + std::to_string(count);
  };
  ASSERT_TRUE(WaitFor(countLine(1))) << Pane();
  Keys("IC");  // Ins: the classification menu
  ASSERT_TRUE(WaitFor(BuiltText(msg::kClassificationX09))) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor(BuiltText(msg::kHardwareProductTitle))) << Pane();
  Keys("1234 Down 001 Down 01 Down 1234567 Down TMUX Down");
  ASSERT_TRUE(WaitFor("TMUX")) << Pane();
  Keys("Escape");
  ASSERT_TRUE(WaitFor("Keep the changes?")) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor(BuiltText(msg::kIdentifierTotalLabel) + "  2")) << Pane();
  Keys("Escape");  // out of the form, back to the count window
  ASSERT_TRUE(WaitFor(countLine(2))) << Pane();
  Keys("Escape");
  ASSERT_TRUE(WaitFor("Legend:")) << Pane();
  // The X'FE' block, nine items further down: a new entry, key C1, hexadecimal data.
  Keys("Down Down Down Down Down Down Down Down Down Enter");
  ASSERT_TRUE(WaitFor(BuiltText(msg::kSubfieldsLabel))) << Pane();
  // The data field opens the pop-up editor; F10 keeps its text.
  Keys("C1 Down Down Down Enter 0A1B F10");
  ASSERT_TRUE(WaitFor(" 0A1B")) << Pane();
  Keys("Escape");
  ASSERT_TRUE(WaitFor("Keep the changes?")) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor("0A 1B")) << Pane();
  Keys("Escape");
  ASSERT_TRUE(WaitFor("Legend:")) << Pane();
  ASSERT_NO_FATAL_FAILURE(LeaveAndSaveFromTheEditorMenu());

  // The sample read back with the new identifier in front of the set's and the new block.
  store::AlertList expected;
  ASSERT_TRUE(ReadListFile(Work("sample.bak"), expected));
  store::AlertBody& first = *expected.head()->body;
  samples::AddHardwareProduct(first, 3, "1234", "001", "01", "1234567", "TMUX", "");
  store::Chain<store::ProductIdentifier>& identifiers = first.productSet->identifiers;
  identifiers.InsertAfter(nullptr, identifiers.Unlink(identifiers.last()));
  samples::AddFeEntry(first, 0xC1, store::kFeHexadecimal, {0x0A, 0x1B});
  samples::Finish(first);
  EXPECT_TRUE(test_support::ReadFileBytes(Work("sample.adf")) == WrittenBytes(expected));
  EXPECT_EQ(RunChild({"--check", Work("sample.adf").string()}, ""), 0);
}

}  // namespace
}  // namespace quentaro::screens
