// The detailed data, self-defining text and hierarchy editors in the whole program: on the memory
// screen with scripted keys, and the real program under tmux. The saved file must hold, byte for
// byte, what the store writes for the records the operator built, and its report shows them.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "messages/message_files.h"
#include "messages/program_messages.h"
#include "report/report_writer.h"
#include "screens/alert_editor_menu.h"
#include "screens/alert_list.h"
#include "screens/report_command.h"
#include "store/derived_counts.h"
#include "store/alert_file.h"
#include "store/alert_model.h"
#include "screen_test_support.h"
#include "support/program_test.h"
#include "support/program_tmux_test.h"
#include "toolkit/platform/logical_keys.h"
#include "toolkit/core/toolkit_messages.h"

namespace quentaro::screens {
namespace {

using test_support::ProgramTest;
using test_support::ReadBytes;
using test_support::Script;
using test_support::WrittenBytes;
using testing::Then;
using namespace toolkit;  // NOLINT: the key scripts read best with the key names alone

Script Repeat(const Script& keys, int times) {
  Script all;
  for (int i = 0; i < times; ++i)
    all = Then(all, keys);
  return all;
}

std::string ReportOf(const store::AlertList& list) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  report::AlertReportWriter(file, false).WriteReport(list, "alerts.rpt");
  std::fflush(file);
  std::string text;
  std::rewind(file);
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
    text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}

using ProgramMessages = test_support::BuiltMessages;

frame::MainMenuCommands RealCommands() {
  frame::MainMenuCommands commands;
  commands.runAlertList = RunAlertList;
  commands.writeReport = [](frame::Session& session) {
    WriteAlertReport(session.alerts, session.workingFileName);
  };
  return commands;
}

// Keys on the forms.
const Script kAccept = {kKeyEscape, kKeyEnter};  // Esc, and Yes at "keep the changes?"
const Script kYes = {kKeyDown, kKeyEnter};       // Yes at a confirmation (No is first)
// The detailed data entry form: the data ID is its fourth field.
Script DataId(const char* id) {
  return Then({kKeyDown, kKeyDown, kKeyDown, id, kKeyEnter}, kAccept);
}
// A hierarchy entry form: name, type.
Script NameAndType(const char* name, const char* type) {
  return Then({name, kKeyEnter, type, kKeyEnter}, kAccept);
}

store::DetailedDataElement* AddElement(store::DetailedDataSubvector& detailed, int id) {
  auto element = std::make_unique<store::DetailedDataElement>();
  element->key = 0x82;
  element->length = 3;
  element->emptyFlag = 1;
  element->dataId = static_cast<store::Byte>(id);
  return detailed.elements.Append(std::move(element));
}

void AddEntry(store::HierarchyList& list, const char* name, int type) {
  auto entry = std::make_unique<store::HierarchyEntry>();
  std::memcpy(entry->name.data(), name, std::strlen(name));
  entry->nameLength = static_cast<store::Byte>(std::strlen(name) + 1);
  entry->entryType = static_cast<store::Byte>(type);
  list.entries.Append(std::move(entry));
}

// What the script below leaves in the sample's first definition, built through the store.
void BuildExpected(store::AlertBody& body) {
  body.detailedData = std::make_unique<store::DetailedDataSubvector>();
  AddElement(*body.detailedData, 0x03);
  AddElement(*body.detailedData, 0x02);

  auto text = std::make_unique<store::SelfDefiningText>();
  text->subfieldCount = 4;
  text->characterSetId = {0x02, 0xB9};
  text->codePageId = {0x00, 0x25};
  text->emptyFlag = 1;
  text->subfieldX12.emplace();
  std::memcpy(text->subfieldX12->characters.data(), "ENU", 3);
  text->subfieldX21.emplace();
  text->subfieldX21->value = 1;
  body.selfDefiningText = std::move(text);

  auto hierarchy = std::make_unique<store::HierarchySubvector>();
  hierarchy->subListCount = 2;
  store::HierarchyList& names = hierarchy->namesList.emplace();
  names.key = 0x10;
  names.contentLength = 1 + 4 * 5;
  for (int i = 1; i <= 4; ++i) {
    std::string name = "N";
    name += std::to_string(i);
    AddEntry(names, name.c_str(), i);
  }
  store::HierarchyList& resources = hierarchy->resourcesList.emplace();
  resources.key = 0x11;
  resources.contentLength = 1 + 5;
  AddEntry(resources, "R1", 5);
  body.hierarchy = std::move(hierarchy);

  store::StoreLeavingCounts(body);
}

// The script: the sample's first definition gets its detailed data, self-defining text and
// hierarchy through the editor menu; then it is left, and the file saved.
Script EditingScript() {
  Script keys = {kKeyEnter, kKeyEnter};  // the main menu's alert list, the first definition
  // Detailed data (item 8): element 1 opens at once (01); Ins in its form adds 02 after it; Ins
  // in the count window adds 03 in front; then the middle one (01) is deleted.
  keys = Then(keys, Repeat({kKeyDown}, 8));
  keys = Then(keys, {kKeyEnter});
  keys = Then(keys, DataId("01"));
  keys = Then(keys, {kKeyInsert});
  keys = Then(keys, DataId("02"));
  keys = Then(keys, {kKeyEscape, kKeyInsert});
  keys = Then(keys, DataId("03"));
  keys = Then(keys, {kKeyEscape, kKeyEnter, kKeyPgDn, kKeyDelete});
  keys = Then(keys, kYes);
  keys = Then(keys, {kKeyEscape, kKeyEscape});
  // Self-defining text (item 9): FRA, sender Type 02, a text; the menu's Del clears it; a new
  // one with the defaults and a text, whose text is then emptied.
  keys = Then(keys, {kKeyDown, kKeyEnter, "FRA", kKeyEnter, kKeyEnter, kKeyDown, kKeyEnter,
                     kKeyEnter, "LINE DOWN", kKeyF10});
  keys = Then(keys, kAccept);
  keys = Then(keys, {kKeyDelete});
  keys = Then(keys, kYes);
  keys = Then(keys, {kKeyEnter, kKeyDown, kKeyDown, kKeyEnter, "GONE", kKeyF10});
  keys = Then(keys, kAccept);
  keys = Then(keys, {kKeyEnter, kKeyDown, kKeyDown, kKeyEnter});
  keys = Then(keys, Repeat({kKeyBackspace}, 4));
  keys = Then(keys, {kKeyF10});
  keys = Then(keys, kAccept);
  // Hierarchy (item 7): four names, a fifth refused in the form; one resource; a fifth name
  // refused from the menu's Ins.
  keys = Then(keys, {kKeyUp, kKeyUp, kKeyEnter, kKeyEnter});
  keys = Then(keys, NameAndType("N1", "01"));
  for (int i = 2; i <= 4; ++i) {
    // Appended rather than concatenated: g++ 12 warns falsely on "N" + std::string at -O3.
    std::string name = "N";
    name += std::to_string(i);
    std::string type = "0";
    type += std::to_string(i);
    keys = Then(keys, {kKeyInsert});
    keys = Then(keys, NameAndType(name.c_str(), type.c_str()));
  }
  keys = Then(keys, {kKeyInsert, kKeyEscape});
  keys = Then(keys, {kKeyDown, kKeyEnter});
  keys = Then(keys, NameAndType("R1", "05"));
  keys = Then(keys, {kKeyEscape, kKeyUp, kKeyInsert, kKeyEscape, kKeyEscape});
  // Leave the definition, the list, and save.
  keys = Then(keys, {kKeyEscape, kKeyEscape, kKeyEscape, kKeyEnter});
  return keys;
}

class ListEditorsProgramTest : public ProgramTest {};

TEST_F(ListEditorsProgramTest, TheSavedFileHoldsWhatTheStoreWritesForTheEditedRecords) {
  const std::string sample = test_support::SampleFileBytes();
  ASSERT_FALSE(sample.empty());
  test_support::WriteFileBytes(Work("alerts.adf"), sample);
  const Script keys = EditingScript();
  const test_support::RunResult result = Run(std::string("alerts.adf"), keys, RealCommands());
  ExpectOrderlyEnd(result, keys);

  store::AlertList expected;
  ASSERT_TRUE(ReadBytes(sample, expected));
  BuildExpected(*expected.head()->body);
  const std::string saved = test_support::ReadFileBytes(Work("alerts.adf"));
  EXPECT_EQ(saved, WrittenBytes(expected)) << "the saved file differs from the expected records";

  // The two refusals of a fifth name, and the sub-list headers as the editor left them.
  const ProgramMessages text;
  int limitShown = 0;
  for (std::size_t i = 1; i < result.seen.size(); ++i) {
    const bool shown = result.seen[i].find(text(msg::kNamesListFull)) != std::string::npos;
    const bool before = result.seen[i - 1].find(text(msg::kNamesListFull)) != std::string::npos;
    if (shown && !before)
      ++limitShown;
  }
  EXPECT_EQ(limitShown, 2) << "message 236 at both insert points\n" << result.Screens();

  store::AlertList read;
  ASSERT_TRUE(ReadBytes(saved, read));
  const std::string report = ReportOf(read);
  for (const char* shown : {"N1", "N2", "N3", "N4", "R1", "ENU"}) {
    EXPECT_NE(report.find(shown), std::string::npos) << shown << " is not in the report\n"
                                                     << report;
  }
  for (int title : {msg::kDetailedDataTitle, msg::kSelfDefiningTextTitle, msg::kHierarchyTitle}) {
    EXPECT_NE(report.find(text(title)), std::string::npos) << text(title) << "\n" << report;
  }
  EXPECT_EQ(read.head()->body->blockLengths[store::kSelfDefiningTextBlock], 277);
  EXPECT_EQ(read.head()->body->blockLengths[store::kDetailedDataBlock], 103);
  EXPECT_EQ(read.head()->body->blockLengths[store::kHierarchyBlock], 3 + (5 + 4 * 59) + (5 + 59));
}

// ---------------------------------------------------------------------------------------------
// The real program under tmux.

class ListEditorsTmuxTest : public test_support::ProgramInTmuxTest {};

TEST_F(ListEditorsTmuxTest, TheRealProgramAddsDetailedDataATextAndANameAndSavesAFileThatChecks) {
  const ProgramMessages text;
  test_support::WriteFileBytes(Work("sample.adf"), test_support::SampleFileBytes());
  ASSERT_TRUE(StartProgram("sample.adf"));
  ASSERT_TRUE(WaitFor(text(msg::kEditDefinitions))) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor("LINEDROP")) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor(text(msg::kMenuDetailedData))) << Pane();

  // Detailed data: the form of element 1 at once; data ID 0A; kept; back to the menu.
  Keys("Down Down Down Down Down Down Down Down Enter");
  ASSERT_TRUE(WaitFor(text(msg::kDataElementTitle))) << Pane();
  Keys("Down Down Down");
  Type("0A");
  Keys("Enter Escape");
  ASSERT_TRUE(WaitFor(text(kMsgKeepChanges))) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor(text(msg::kNumberLabel))) << Pane();
  Keys("Escape");
  ASSERT_TRUE(WaitFor(text(msg::kElementsLabel) + "  1")) << Pane();
  Keys("Escape");
  ASSERT_TRUE(WaitFor(text(msg::kMenuDetailedDataDefined))) << Pane();

  // Self-defining text: a text typed in the pop-up, kept.
  Keys("Down Enter");
  ASSERT_TRUE(WaitFor(text(msg::kCodeSetLabel))) << Pane();
  Keys("Down Down Enter");
  ASSERT_TRUE(WaitFor(text(msg::kTextLabel))) << Pane();
  Type("FROM TMUX");
  Keys("F10");
  ASSERT_TRUE(WaitFor("FROM TMUX")) << Pane();
  Keys("Escape");
  ASSERT_TRUE(WaitFor(text(kMsgKeepChanges))) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor(text(msg::kMenuSelfDefiningTextDefined))) << Pane();

  // Hierarchy: one name in the names list, kept; back through its menu to the editor menu.
  Keys("Up Up Enter");
  ASSERT_TRUE(WaitFor(text(msg::kNamesListTitle))) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor(text(msg::kEntryNameLabel))) << Pane();
  Type("TMUXNODE");
  Keys("Enter");
  Type("03");
  Keys("Enter Escape");
  ASSERT_TRUE(WaitFor(text(kMsgKeepChanges))) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor("TMUXNODE")) << Pane();
  Keys("Escape");
  ASSERT_TRUE(WaitFor(text(msg::kNamesListDefined))) << Pane();
  Keys("Escape");
  ASSERT_TRUE(WaitFor(text(msg::kMenuHierarchyDefined))) << Pane();

  // Leave the definition and the list, and save.
  ASSERT_NO_FATAL_FAILURE(LeaveAndSaveFromTheEditorMenu());

  std::string output;
  EXPECT_EQ(RunChild({"--check", "sample.adf"}, "", nullptr, &output), 0) << output;
  store::AlertList read;
  ASSERT_TRUE(ReadBytes(test_support::ReadFileBytes(Work("sample.adf")), read));
  const store::AlertBody& body = *read.head()->body;
  ASSERT_NE(body.detailedData, nullptr);
  ASSERT_EQ(body.detailedData->count(), 1u);
  EXPECT_EQ(body.detailedData->elements.first()->dataId, 0x0A);
  ASSERT_NE(body.selfDefiningText, nullptr);
  EXPECT_EQ(std::string(body.selfDefiningText->text.data()), "FROM TMUX");
  ASSERT_NE(body.hierarchy, nullptr);
  ASSERT_TRUE(body.hierarchy->namesList.has_value());
  ASSERT_EQ(body.hierarchy->namesList->entries.size(), 1u);
  const store::HierarchyEntry& entry = *body.hierarchy->namesList->entries.first();
  EXPECT_EQ(std::string(entry.name.data()), "TMUXNODE");
  EXPECT_EQ(entry.nameLength, 9);
  EXPECT_EQ(entry.entryType, 0x03);
  EXPECT_FALSE(body.hierarchy->resourcesList.has_value());
}

}  // namespace
}  // namespace quentaro::screens
