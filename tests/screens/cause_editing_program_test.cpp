// The cause editors and their detail end to end: the whole program on the memory screen with
// scripted keys, from the main menu to the saved file, which must hold exactly the records the
// test builds through the store, byte for byte; and the real program under tmux.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sample_builder.h"
#include "screens/alert_list.h"
#include "store/alert_file.h"
#include "screen_test_support.h"
#include "support/program_test.h"
#include "support/program_tmux_test.h"

namespace quentaro::screens {
namespace {

namespace fs = std::filesystem;
using store::CodePoint;
using store::DetailedDataElement;
using test_support::ProgramTest;
using test_support::ReadListFile;
using test_support::Script;
using test_support::WrittenBytes;
using testing::Join;
using namespace toolkit;  // NOLINT: key names read best alone in scripts

const Script kKeep = {kKeyEscape, kKeyEnter};  // Escape on a changed form, Yes to keep it
const Script kSave = {kKeyEscape, kKeyEnter};  // the main menu's Escape, then Save and leave

// The editor menu's items, counted from the first (generic alert data).
Script ToItem(int from, int to) { return Script(static_cast<std::size_t>(to - from), kKeyDown); }

// ---------------------------------------------------------------------------------------------
// A new definition typed from the alert list.

// Every key of the new definition, from the main menu to the saved file.
Script NewDefinitionKeys() {
  return Join({
      {kKeyEnter},  // the main menu: the alert list
      // Identification: names NEW and DEF, comment "typed in".
      {kKeyInsert, "NEW", kKeyEnter, "DEF", kKeyEnter, "typed in", kKeyEnter},
      kKeep,
      // Generic alert data: the first alert type (X'01'), description code 5678.
      {kKeyEnter, kKeyDown, "5678", kKeyEnter},
      kKeep,
      // Probable causes: 0A01.
      ToItem(0, 1),
      {kKeyEnter, kKeyEnter, "0A01", kKeyEnter, kKeyEscape},
      // Failure causes: 12C5 with two elements, then the action 20E1 with its product index.
      ToItem(1, 5),
      {kKeyEnter, kKeyEnter, "12C5", kKeyEnter},
      // Element 1: data ID 01, hexadecimal data 0A 1B; PgDn to element 2.
      {kKeyDown, kKeyDown, kKeyDown, "01", kKeyEnter, kKeyDown, kKeyEnter, "0A 1B", kKeyF10,
       kKeyPgDn},
      // Element 2: encoding Characters (the third choice), data HELLO; kept.
      {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyDown, kKeyDown, kKeyEnter, kKeyEnter,
       "HELLO", kKeyF10},
      kKeep,
      // The action: four rows down from the second cause, 20E1, product code 2, index 3.
      {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, "20E1", kKeyEnter},
      {kKeyEnter, kKeyDown, kKeyEnter, kKeyDown, "3", kKeyEnter},
      kKeep,
      {kKeyEscape},
      // Cause undetermined: 30B1 with its element left as it is, then 3002.
      ToItem(5, 6),
      {kKeyEnter, kKeyEnter, "30B1", kKeyEnter, kKeyEscape},
      {kKeyEnter, "3002", kKeyEnter, kKeyEscape},
      // Leave the definition, the list, and save.
      {kKeyEscape, kKeyEscape},
      kSave,
  });
}

std::unique_ptr<DetailedDataElement> Element(store::Byte dataId, store::Byte encoding,
                                             std::vector<store::Byte> data) {
  auto element = std::make_unique<DetailedDataElement>();
  element->dataId = dataId;
  element->dataEncoding = encoding;
  std::copy(data.begin(), data.end(), element->data.begin());
  element->length = static_cast<store::Byte>(3 + data.size());
  element->emptyFlag = data.empty() ? 1 : 0;
  return element;
}

// The definition as the keys above make it, built through the store. The run under tmux types
// the cause undetermined list without its first code point.
void BuildNewDefinition(store::AlertList& list, bool undeterminedWithElement = true) {
  store::AlertBody& body = *samples::AddDefinition(list, "NEW", "DEF", "typed in").body;
  samples::SetGenericAlert(body, 0x01, {0x56, 0x78});
  samples::SetProbableCauses(body, {{0x0A, 0x01}});

  body.failureCauses = std::make_unique<store::CauseSubvector>();
  store::CauseSubvector& failure = *body.failureCauses;
  failure.key = 0x96;
  failure.causes.codePoints[0] = {0x12, 0xC5};
  failure.causes.codePointBytes = 2;
  store::Chain<DetailedDataElement> elements;
  elements.Append(Element(0x01, 0x00, {0x0A, 0x1B}));
  elements.Append(Element(0x00, 0x11, {'H', 'E', 'L', 'L', 'O'}));
  failure.causes.detailSlots[0].SetChain(std::move(elements));
  failure.actions.codePoints[0] = {0x20, 0xE1};
  failure.actions.codePointBytes = 2;
  store::ProductIndexElement index;
  index.productCode = 2;
  index.productIndex = 3;
  failure.actions.detailSlots[0].SetProductIndex(
      std::make_unique<store::ProductIndexElement>(index));
  failure.subfieldCount = 2 + 2 + 1;

  body.causeUndetermined = std::make_unique<store::CauseUndeterminedSubvector>();
  store::CodePointList& actions = body.causeUndetermined->actions;
  if (undeterminedWithElement) {
    actions.codePoints[0] = {0x30, 0xB1};
    actions.codePoints[1] = {0x30, 0x02};
    actions.codePointBytes = 4;
    store::Chain<DetailedDataElement> one;
    one.Append(Element(0x00, 0x00, {}));
    actions.detailSlots[0].SetChain(std::move(one));
    body.causeUndetermined->subfieldCount = 2 + 1;
  } else {
    actions.codePoints[0] = {0x30, 0x02};
    actions.codePointBytes = 2;
    body.causeUndetermined->subfieldCount = 2;
  }
  samples::Finish(body);
}

class CauseEditingProgram : public ProgramTest {
 protected:
  test_support::RunResult RunEditing(const std::string& file, const Script& script) {
    frame::MainMenuCommands commands;
    commands.runAlertList = RunAlertList;
    return Run(file, script, commands);
  }
};

TEST_F(CauseEditingProgram, ANewDefinitionTypedFromTheListIsSavedExactly) {
  const Script script = NewDefinitionKeys();
  const test_support::RunResult result = RunEditing("new.adf", script);
  ExpectOrderlyEnd(result, script);

  store::AlertList expected;
  BuildNewDefinition(expected);
  const std::string written = test_support::ReadFileBytes(Work("new.adf"));
  const std::string wanted = WrittenBytes(expected);
  EXPECT_EQ(written.size(), wanted.size());
  EXPECT_TRUE(written == wanted) << "the saved file differs from the expected one";

  // The lengths the editors returned are those the writer emits, word for word.
  store::AlertList read;
  ASSERT_TRUE(ReadListFile(Work("new.adf"), read));
  const store::AlertBody& body = *read.head()->body;
  EXPECT_EQ(body.blockLengths[store::kFailureCausesBlock], 89 + 100 + 4);
  EXPECT_EQ(body.blockLengths[store::kCauseUndeterminedBlock], 46 + 50);
}

// ---------------------------------------------------------------------------------------------
// A loaded definition whose code points change their detail, and edits given up.

// One definition whose failure causes are three code points with three elements each.
void BuildChainedFile(store::AlertList& list) {
  store::AlertBody& body = *samples::AddDefinition(list, "CHAIN", "ED", "loaded").body;
  samples::SetGenericAlert(body, 0x02, {0x11, 0x11});
  samples::SetProbableCauses(body, {{0x0F, 0x01}});
  samples::SetCauses(body, 0x96, {{0x12, 0xD0}, {0x13, 0xD0}, {0x14, 0xD0}}, {{0x01, 0x01}});
  samples::Finish(body);
}

// Opens the failure causes of the first definition.
const Script kOpenFailureCauses = Join({{kKeyEnter, kKeyEnter}, ToItem(0, 5), {kKeyEnter}});
// Leaves the grid, the definition and the list, and saves.
const Script kLeaveAndSave = Join({{kKeyEscape, kKeyEscape, kKeyEscape}, kSave});

TEST_F(CauseEditingProgram, ChangedCodePointsTakeTheDetailTheirThirdDigitAsksFor) {
  store::AlertList starting;
  BuildChainedFile(starting);
  test_support::WriteFileBytes(Work("chain.adf"), WrittenBytes(starting));

  // Each change answered Yes at the question; 12A0's element left as it is, 13E1's product
  // index element kept with Yes; 1410 asks for nothing. After each change the grid comes back
  // with the cursor on the first free place (the fourth field).
  const Script script = Join({kOpenFailureCauses,
                              {kKeyEnter, "12A0", kKeyEnter, kKeyEnter, kKeyEscape},
                              {kKeyLeft, kKeyLeft, kKeyEnter, "13E1", kKeyEnter, kKeyEnter},
                              kKeep,
                              {kKeyLeft, kKeyEnter, "1410", kKeyEnter, kKeyEnter},
                              kLeaveAndSave});
  const test_support::RunResult result = RunEditing("chain.adf", script);
  ExpectOrderlyEnd(result, script);

  store::AlertList expected;
  ASSERT_TRUE(ReadListFile(Work("chain.bak"), expected));
  store::CauseSubvector& failure = *expected.head()->body->failureCauses;
  store::CodePointList& causes = failure.causes;
  causes.codePoints[0] = {0x12, 0xA0};
  store::Chain<DetailedDataElement> first;
  const auto* loaded = causes.detailSlots[0].chain();
  ASSERT_NE(loaded, nullptr);
  const DetailedDataElement* kept = loaded->first();
  ASSERT_NE(kept, nullptr);
  first.Append(std::make_unique<DetailedDataElement>(*kept));
  causes.detailSlots[0].SetChain(std::move(first));
  causes.codePoints[1] = {0x13, 0xE1};
  causes.detailSlots[1].SetProductIndex(nullptr);
  causes.codePoints[2] = {0x14, 0x10};
  causes.detailSlots[2].Clear();
  failure.subfieldCount = 2 + 1 + 1;
  samples::Finish(*expected.head()->body);

  const std::string written = test_support::ReadFileBytes(Work("chain.adf"));
  EXPECT_TRUE(written == WrittenBytes(expected)) << "the saved file differs from the expected one";
  store::AlertList read;
  ASSERT_TRUE(ReadListFile(Work("chain.adf"), read));
  EXPECT_EQ(read.head()->body->blockLengths[store::kFailureCausesBlock], 89 + 50 + 4);
}

TEST_F(CauseEditingProgram, EditsGivenUpLeaveEveryCodePointAndItsDetail) {
  store::AlertList starting;
  BuildChainedFile(starting);
  const std::string before = WrittenBytes(starting);
  test_support::WriteFileBytes(Work("chain.adf"), before);

  const Script script = Join({
      kOpenFailureCauses,
      // Escape at the question: the grid goes on.
      {kKeyEnter, "12A0", kKeyEnter, kKeyEscape},
      // No at the question: discarded before any detail form. The grid comes back with the
      // cursor on the first free place (the fourth field).
      {kKeyRight, kKeyEnter, "13E1", kKeyEnter, kKeyDown, kKeyEnter},
      // The pop-up left with Escape without a change.
      {kKeyLeft, kKeyLeft, kKeyEnter, kKeyEscape},
      // Del answered No.
      {kKeyLeft, kKeyDelete, kKeyEnter},
      // The element forms of an unchanged code point left unchanged.
      {kKeyLeft, kKeyLeft, kKeyLeft, kKeyEnter, kKeyEnter, kKeyEscape},
      kLeaveAndSave,
  });
  const test_support::RunResult result = RunEditing("chain.adf", script);
  ExpectOrderlyEnd(result, script);
  EXPECT_TRUE(test_support::ReadFileBytes(Work("chain.adf")) == before)
      << "the saved file differs from the loaded one";
}

// ---------------------------------------------------------------------------------------------
// The real program on the real terminal, under tmux.

class CauseEditingTmux : public test_support::ProgramInTmuxTest {
 protected:
  // Sends one key (a tmux key name), then waits until the screen shows `then`.
  void Key(const std::string& key, const std::string& then = "") {
    Keys(key);
    if (!then.empty()) {
      ASSERT_TRUE(WaitFor(then)) << "after " << key << "\n" << Pane();
    }
  }
  // Runs the built program with arguments in the work directory; its standard output.
  std::string RunBatch(const std::string& arguments, int& exitCode) {
    const fs::path output = scratch_ / "batch.txt";
    exitCode = WEXITSTATUS(std::system(("cd '" + work_.string() + "' && '" + ProgramPath() + "' " +
                                        arguments + " > '" + output.string() + "' 2>&1")
                                           .c_str()));
    return test_support::ReadFileBytes(output);
  }
};

TEST_F(CauseEditingTmux, TheRealProgramAddsACompleteDefinitionFromTheKeyboard) {
  ASSERT_TRUE(StartProgram("typed.adf"));
  ASSERT_TRUE(WaitFor("Main menu")) << Pane();
  Key("Enter", "Alert definitions");
  // Identification.
  Key("IC", "Identification");
  Type("NEW");
  Key("Enter");
  Type("DEF");
  Key("Enter");
  Type("typed in");
  Key("Enter");
  Key("Escape", "Keep the changes?");
  Key("Enter", "Legend:");
  // Generic alert data.
  Key("Enter", "Description code");
  Key("Down");
  Type("5678");
  Key("Enter");
  Key("Escape", "Keep the changes?");
  Key("Enter", "Legend:");
  // Probable causes.
  Key("Down");
  Key("Enter", "Probable cause codes");
  Key("Enter", "Code point");
  Type("0A01");
  Key("Enter", "0A01");
  Key("Escape", "Legend:");
  // Failure causes: 12C5 and its two elements.
  for (int i = 0; i < 4; ++i)
    Key("Down");
  Key("Enter", "Cause codes");
  Key("Enter", "Code point");
  Type("12C5");
  Key("Enter", "Detailed data element");
  for (int i = 0; i < 3; ++i)
    Key("Down");
  Type("01");
  Key("Enter");
  Key("Down");
  Key("Enter");  // the data's pop-up editor
  Type("0A 1B");
  Key("F10");
  Key("NPage", "Number  2");
  for (int i = 0; i < 4; ++i)
    Key("Down");
  Key("Enter", "Characters");
  Key("Down");
  Key("Down");
  Key("Enter");
  Key("Enter");
  Type("HELLO");
  Key("F10", "HELLO");
  Key("Escape", "Keep the changes?");
  Key("Enter", "12C5");
  // The recommended action 20E1 and its product index element.
  for (int i = 0; i < 4; ++i)
    Key("Down");
  Key("Enter", "Code point");
  Type("20E1");
  Key("Enter", "Product set index");
  Key("Enter", "Code 2");
  Key("Down");
  Key("Enter");
  Key("Down");
  Type("3");
  Key("Enter");
  Key("Escape", "Keep the changes?");
  Key("Enter", "20E1");
  Key("Escape", "Legend:");
  // Cause undetermined: 3002.
  Key("Down");
  Key("Enter", "Cause undetermined");
  Key("Enter", "Code point");
  Type("3002");
  Key("Enter", "3002");
  Key("Escape", "Legend:");
  // Leave the definition and the list; save.
  ASSERT_NO_FATAL_FAILURE(LeaveAndSaveFromTheEditorMenu());

  store::AlertList expected;
  BuildNewDefinition(expected, false);
  EXPECT_TRUE(test_support::ReadFileBytes(Work("typed.adf")) == WrittenBytes(expected))
      << "the saved file differs from the expected one";

  int exitCode = -1;
  const std::string checked = RunBatch("--check typed.adf", exitCode);
  EXPECT_EQ(exitCode, 0) << checked;
  const std::string report = RunBatch("--report typed.adf", exitCode);
  EXPECT_EQ(exitCode, 0) << report;
  const std::string written = test_support::ReadFileBytes(Work("typed.rpt"));
  for (const char* shown : {"NEW", "DEF", "typed in", "12C5", "20E1", "3002", "HELLO"}) {
    EXPECT_NE(written.find(shown), std::string::npos) << shown << " missing from\n" << written;
  }
}

}  // namespace
}  // namespace quentaro::screens
