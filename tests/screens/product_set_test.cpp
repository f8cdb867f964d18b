// The product set editor and the product identifier forms on the memory screen: what the
// operator's keys store in the records, the room the set has, and the identifiers that come and
// go.
#include <cstring>
#include <string>

#include "frame/disk.h"
#include "messages/program_messages.h"
#include "screens/alert_editor_menu.h"
#include "screens/editors/product_identifiers.h"
#include "screens/editors/product_set.h"
#include "screen_test_support.h"
#include "toolkit/platform/logical_keys.h"
#include "toolkit/core/portals.h"
#include "toolkit/core/toolkit_messages.h"

namespace quentaro::screens {
namespace {

using frame::testing::PrintTo;
using store::Byte;
using store::ProductIdentifier;
using store::ProductSetId;
using testing::In;
using testing::Script;
using testing::Shows;
using namespace toolkit;  // NOLINT: the scripts read best with the key names alone

const char* Text(int msg) { return toolkit::ToolkitText(msg); }

// ---------------------------------------------------------------------------------------------
// Records built the way the forms store them.

template <std::size_t N>
void Put(std::array<char, N>& to, const std::string& text) {
  // The zeros go in first and at most N - 1 characters are copied, so the array always ends in a
  // zero. A longer text is cut without notice.
  to.fill('\0');
  std::memcpy(to.data(), text.data(), std::min(text.size(), N - 1));
}

// The length counts the text and two bytes more, so "ABC" gives 5. An empty text gives length 0,
// which marks the subfield as absent, although its key is still set. The length comes from the
// whole text, not from what Put kept, so the text must fit the array.
void PutSubfield(store::ProductSubfield& subfield, Byte key, const std::string& text) {
  subfield.key = key;
  Put(subfield.data, text);
  subfield.length = text.empty() ? 0 : static_cast<Byte>(text.size() + 2);
}

// Appends a complete hardware identifier without going through the forms, keeping the set's counts
// and length in step. Start from NewSet(), whose length already holds the header, and call
// Loaded() once all identifiers are in.
ProductIdentifier& AddHardware(ProductSetId& set, const std::string& name,
                               const std::string& extra = "") {
  auto identifier = std::make_unique<ProductIdentifier>();
  identifier->classification = 3;
  store::HardwareProductId& id = identifier->hardware;
  // The four texts below take 4 + 3 + 2 + 7 = 16 bytes; length, key and format bring it to 19.
  id.length = 19;
  id.format = 0x11;
  Put(id.machineType, "1234");
  Put(id.modelNumber, "001");
  Put(id.plantOfManufacture, "01");
  Put(id.sequenceNumber, "1234567");
  PutSubfield(identifier->hardwareLevel, 0x0E, name);
  PutSubfield(identifier->extra, 0x0F, extra);
  // The hardware product id is the one subfield that is there in every case; each non-empty text
  // adds one, so a name without extra text gives 2.
  identifier->subfieldCount = static_cast<Byte>(1 + !name.empty() + !extra.empty());
  // This has to follow the subfields, since their lengths go into the sum: 22 with neither text,
  // 57 with a name of 15 and an extra text of 16.
  identifier->length = static_cast<Byte>(IdentifierLength(*identifier));
  ++set.productCount;
  ++set.hardwareCount;
  set.length = static_cast<Byte>(set.length + identifier->length);
  // The set takes ownership. The reference stays usable only as long as the identifier is in the
  // set, and tests compare its address to see which identifier survived.
  return *set.identifiers.Append(std::move(identifier));
}

// The software counterpart of AddHardware, with the name as its only subfield. "NAME" gives 3 + 6
// = 9 bytes.
ProductIdentifier& AddSoftware(ProductSetId& set, const std::string& name) {
  auto identifier = std::make_unique<ProductIdentifier>();
  identifier->classification = 12;
  PutSubfield(identifier->softwareId, 0x06, name);
  // The level and the extra text get their keys but no length, so they are not among the subfields
  // counted below.
  identifier->softwareLevel.key = 0x04;
  identifier->extra.key = 0x0F;
  identifier->subfieldCount = 1;
  identifier->length = static_cast<Byte>(IdentifierLength(*identifier));
  ++set.productCount;
  ++set.softwareCount;
  set.length = static_cast<Byte>(set.length + identifier->length);
  return *set.identifiers.Append(std::move(identifier));
}

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// ---------------------------------------------------------------------------------------------
// Keys.

// Fills the fields of a form in order (an empty text skips its field) and accepts the form:
// Esc asks whether to keep the changes, Enter answers Yes.
Script FillAndAccept(const std::vector<std::string>& texts) {
  // Fewer texts than the form has fields are fine: the remaining fields keep what they hold.
  // Accepting stores the input but leaves the form open, so a script needs one more Esc to get
  // back to the count window.
  Script script;
  for (const std::string& text : texts) {
    // Only the Down key is sent for an empty text, so the field keeps its content and is not
    // cleared.
    if (!text.empty())
      script.emplace_back(text.c_str());
    script.emplace_back(kKeyDown);
  }
  script.emplace_back(kKeyEscape);
  script.emplace_back(kKeyEnter);
  return script;
}

// Lets a test put fixed key lists and the results of FillAndAccept together in the order they are
// pressed.
Script Join(std::initializer_list<Script> parts) {
  Script all;
  for (const Script& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Only the classification menu shows this text (the forms show their own classification).
std::string ClassificationMenu() { return Text(msg::kClassificationX09); }

// The classifications in the order of their menu.
const Script kHardware = {kKeyEnter};
// Software is the fourth entry of the menu, three below the hardware entry the menu starts on. A
// change in the menu's order has to be followed here.
const Script kSoftware = {kKeyDown, kKeyDown, kKeyDown, kKeyEnter};

// Each test edits a fresh definition. The usual order is NewSet(), the Add functions, Loaded(),
// RunProductSet() and then checks on the records and on the screens seen; tests of a first insert
// skip the first three.
class ProductSetTest : public testing::ScreenTest {
 protected:
  // The base class is set up first, before the definition the test works on is made.
  void SetUp() override {
    ScreenTest::SetUp();
    entry_ = store::NewDefinition();
  }

  std::string Screens() const { return AllSeen(); }
  // Looks through every screen of the run, not just the last one, so a box that was shown and
  // closed again still counts.
  bool EverShown(const std::string& text) const {
    return frame::testing::FirstShowing(Seen(), text) >= 0;
  }
  store::AlertBody& body() { return *entry_->body; }

  // Runs the editor on the test's definition with the given keys and returns what the editor
  // returned, the length of the product set. The script has to contain the Esc that leaves the
  // count window.
  store::Word RunProductSet(const Script& script) {
    // No expected result is 0xFFFF, so a run that never got as far as assigning it cannot pass for
    // the 0 of an empty definition.
    store::Word result = 0xFFFF;
    RunEditor(script, [&] { result = EditProductSet(*entry_, MenuIdentifierForms()); });
    return result;
  }

  // Replaces whatever set the body had with an empty one. The body's own productSetLength is left
  // alone until Loaded() copies it.
  ProductSetId& NewSet() {
    body().productSet = std::make_unique<ProductSetId>();
    // The three bytes of the set's header; the Add functions add the identifiers on top.
    body().productSet->length = 3;
    return *body().productSet;
  }
  // Gives the body's productSetLength the set's length, as the reader leaves it.
  void Loaded() { body().productSetLength = body().productSet->length; }

  // Needs a product set to be there. Tests in which the editor makes or releases the set assert on
  // the pointer first.
  ProductSetId& set() { return *body().productSet; }

  // Owns the whole record tree, so references to sets and identifiers end with it at the latest.
  std::unique_ptr<store::AlertEntry> entry_;
};

// ---------------------------------------------------------------------------------------------
// Storing.

struct HardwareCase {
  // The case's name in the test output, as CaseName() gives it.
  const char* name;
  std::string hardwareName;  // X'0E'
  std::string extra;         // X'0F'
  // The expected length of the identifier alone, without the three bytes of the set's header.
  int identifierLength;
  // Includes the hardware product id itself, so the smallest value is 1.
  int subfieldCount;
};

class HardwareStoreTest : public ProductSetTest,
                          public ::testing::WithParamInterface<HardwareCase> {};

// The keys go from an empty definition to a stored identifier: Ins, the classification, the six
// fields, the answer Yes, then one Esc for the form and one for the count window.
TEST_P(HardwareStoreTest, InsertIntoNewDefinitionStoresSubfieldsAndLengths) {
  const HardwareCase& c = GetParam();
  const store::Word result =
      RunProductSet(Join({{kKeyInsert},
                          kHardware,
                          FillAndAccept({"1234", "001", "01", "1234567", c.hardwareName, c.extra}),
                          {kKeyEscape, kKeyEscape}}));

  // set() dereferences the pointer, so a missing set has to stop the test here; the screens show
  // where the script went astray.
  ASSERT_NE(body().productSet, nullptr) << Screens();
  const ProductIdentifier& stored = *set().identifiers.first();
  EXPECT_EQ(stored.classification, 3);
  EXPECT_EQ(stored.hardware.length, 19);
  EXPECT_EQ(stored.hardware.key, 0x00);
  EXPECT_EQ(stored.hardware.format, 0x11);
  EXPECT_STREQ(stored.hardware.machineType.data(), "1234");
  EXPECT_STREQ(stored.hardware.modelNumber.data(), "001");
  EXPECT_STREQ(stored.hardware.plantOfManufacture.data(), "01");
  EXPECT_STREQ(stored.hardware.sequenceNumber.data(), "1234567");
  EXPECT_STREQ(stored.hardwareLevel.data.data(), c.hardwareName.c_str());
  // An absent subfield has length 0, not 2: the two bytes before the text count only when there is
  // a text.
  EXPECT_EQ(stored.hardwareLevel.length, c.hardwareName.empty() ? 0 : c.hardwareName.size() + 2);
  EXPECT_STREQ(stored.extra.data.data(), c.extra.c_str());
  EXPECT_EQ(stored.extra.length, c.extra.empty() ? 0 : c.extra.size() + 2);
  EXPECT_EQ(stored.length, c.identifierLength);
  EXPECT_EQ(stored.subfieldCount, c.subfieldCount);
  EXPECT_EQ(set().productCount, 1);
  EXPECT_EQ(set().hardwareCount, 1);
  EXPECT_EQ(set().softwareCount, 0);
  // The set's own length, the editor's result and the body's copy have to agree. For the name of
  // ten all three are 3 + 34 = 37.
  EXPECT_EQ(set().length, 3 + c.identifierLength);
  EXPECT_EQ(result, 3 + c.identifierLength);
  EXPECT_EQ(body().productSetLength, 3 + c.identifierLength);
}

// The bare identifier is 3 + 19 = 22 bytes. A name of ten adds 12 to make 34, "NOTE" adds 6 to
// make 28, and the two full fields add 17 and 18 to make 57.
INSTANTIATE_TEST_SUITE_P(Subfields, HardwareStoreTest,
                         ::testing::Values(HardwareCase{"NoOptionalSubfield", "", "", 22, 1},
                                           HardwareCase{"NameOfTen", "ABCDEFGHIJ", "", 34, 2},
                                           HardwareCase{"ExtraTextOnly", "", "NOTE", 28, 2},
                                           HardwareCase{"BothFull", Repeat('N', 15),
                                                        Repeat('x', 16), 57, 3}),
                         frame::testing::CaseName());

struct SoftwareCase {
  const char* name;
  // The checks read all five places, so a case lists every field and leaves the unused ones empty.
  std::vector<std::string> texts;  // X'06', version, release, modification, X'0F'
  int identifierLength;
  int subfieldCount;
  // True if at least one of version, release and modification is typed, because they share one
  // subfield.
  bool levelPresent;
};

class SoftwareStoreTest : public ProductSetTest,
                          public ::testing::WithParamInterface<SoftwareCase> {};

TEST_P(SoftwareStoreTest, InsertIntoNewDefinitionStoresSubfieldsAndLengths) {
  const SoftwareCase& c = GetParam();
  // The same route as for hardware, but with the software entry of the menu, which leads to a form
  // of five fields.
  const store::Word result = RunProductSet(
      Join({{kKeyInsert}, kSoftware, FillAndAccept(c.texts), {kKeyEscape, kKeyEscape}}));

  ASSERT_NE(body().productSet, nullptr) << Screens();
  const ProductIdentifier& stored = *set().identifiers.first();
  EXPECT_EQ(stored.classification, 12);
  EXPECT_EQ(stored.softwareId.key, 0x06);
  EXPECT_STREQ(stored.softwareId.data.data(), c.texts[0].c_str());
  EXPECT_EQ(stored.softwareId.length, c.texts[0].size() + 2);
  EXPECT_STREQ(stored.softwareLevel.version.data(), c.texts[1].c_str());
  EXPECT_STREQ(stored.softwareLevel.release.data(), c.texts[2].c_str());
  EXPECT_STREQ(stored.softwareLevel.modification.data(), c.texts[3].c_str());
  // The level subfield has a fixed size: a single modification digit takes the same 8 bytes as all
  // three parts filled in.
  EXPECT_EQ(stored.softwareLevel.length, c.levelPresent ? 8 : 0);
  EXPECT_STREQ(stored.extra.data.data(), c.texts[4].c_str());
  EXPECT_EQ(stored.length, c.identifierLength);
  EXPECT_EQ(stored.subfieldCount, c.subfieldCount);
  EXPECT_EQ(set().softwareCount, 1);
  EXPECT_EQ(set().hardwareCount, 0);
  EXPECT_EQ(result, 3 + c.identifierLength);
}

// Three header bytes come first in each sum: "PROGRAM" with a version is 3 + 9 + 8 = 20, "X" alone
// is 3 + 3 = 6, and "X" with a modification is 6 + 8 = 14. The last case fills every field and
// comes to 61.
INSTANTIATE_TEST_SUITE_P(
    Subfields, SoftwareStoreTest,
    ::testing::Values(
        SoftwareCase{"NameOfSevenAndVersion", {"PROGRAM", "01", "", "", ""}, 20, 2, true},
        SoftwareCase{"NameOnly", {"X", "", "", "", ""}, 6, 1, false},
        SoftwareCase{"ModificationOnly", {"X", "", "", "3", ""}, 14, 2, true},
        SoftwareCase{"Everything",
                     {Repeat('S', 30), "01", "02", "03", Repeat('e', 16)},
                     3 + 32 + 8 + 18,
                     3,
                     true}),
    frame::testing::CaseName());

// ---------------------------------------------------------------------------------------------
// Checks.

struct CheckCase {
  const char* name;
  // The keys that pick the kind in the menu, and so the form whose checks are tried.
  Script classification;
  // May be shorter than the form; fields not listed stay empty.
  std::vector<std::string> texts;
  // The label of the field at fault, which has to appear together with the error text.
  int labelMsg;
  int errorMsg;
};

class IdentifierCheckTest : public ProductSetTest,
                            public ::testing::WithParamInterface<CheckCase> {};

TEST_P(IdentifierCheckTest, RefusedInputStoresNothingAndTheNewIdentifierGoesOnEscape) {
  const CheckCase& c = GetParam();
  // After the refusal the form comes back with the input: Esc asks, and No leaves it without
  // storing.
  RunProductSet(Join({{kKeyInsert},
                      c.classification,
                      FillAndAccept(c.texts),
                      {kKeyEscape, kKeyDown, kKeyEnter, kKeyEscape}}));

  // The question about keeping changes also appears before the refusal, when FillAndAccept presses
  // Esc. Only the screens from the refusal onwards can show that it is asked a second time.
  const std::vector<std::string> seen = Seen();
  const int refused = frame::testing::FirstShowing(seen, Text(c.errorMsg));
  ASSERT_GE(refused, 0) << Screens();
  const std::vector<std::string> after(seen.begin() + refused, seen.end());
  EXPECT_GE(frame::testing::FirstShowing(after, Text(toolkit::kMsgKeepChanges)), 0) << Screens();
  // Heading, label and error text must be on one and the same screen, so the operator sees which
  // field was refused.
  EXPECT_TRUE(Shows(seen[static_cast<std::size_t>(refused)], Text(c.labelMsg)));
  EXPECT_TRUE(Shows(seen[static_cast<std::size_t>(refused)], Text(msg::kInputErrorHeading)));
  // The insert had made a set to hold the new identifier; giving up the form has to take both away
  // again.
  EXPECT_EQ(body().productSet, nullptr);
  EXPECT_EQ(body().productSetLength, 0);
}

// Each hardware case is one character short in one field, the others being full: 4, 3, 2 and 7
// characters are required. The software case types a version but no name.
INSTANTIATE_TEST_SUITE_P(Refusals, IdentifierCheckTest,
                         ::testing::Values(CheckCase{"MachineTypeOfThree",
                                                     kHardware,
                                                     {"123", "001", "01", "1234567"},
                                                     msg::kMachineTypeLabel,
                                                     msg::kTooFewCharacters},
                                           CheckCase{"ModelOfTwo",
                                                     kHardware,
                                                     {"1234", "00", "01", "1234567"},
                                                     msg::kModelLabel,
                                                     msg::kTooFewCharacters},
                                           CheckCase{"PlantOfOne",
                                                     kHardware,
                                                     {"1234", "001", "0", "1234567"},
                                                     msg::kPlantLabel,
                                                     msg::kTooFewCharacters},
                                           CheckCase{"SerialOfSix",
                                                     kHardware,
                                                     {"1234", "001", "01", "123456"},
                                                     msg::kSerialNumberLabel,
                                                     msg::kTooFewCharacters},
                                           CheckCase{"SoftwareWithoutName",
                                                     kSoftware,
                                                     {"", "01"},
                                                     msg::kSoftwareNameLabel,
                                                     msg::kTextRequired}),
                         frame::testing::CaseName());

// ---------------------------------------------------------------------------------------------
// The count window.

TEST_F(ProductSetTest, CountWindowShowsTheCounts) {
  // One hardware and two software identifiers make 1, 2 and 3, so a count shown beside the wrong
  // label is noticed.
  NewSet();
  AddHardware(set(), "");
  AddSoftware(set(), "A");
  AddSoftware(set(), "B");
  Loaded();
  RunProductSet({kKeyEscape});
  // The first screen is the one shown before the first key is read, so it is the count window as
  // it opens.
  const std::string window = Seen().at(0);
  // Each count in two places, right-aligned four columns after the longest label.
  const std::size_t w = std::strlen(Text(msg::kHardwareCountLabel));
  for (const auto& [label, count] :
       {std::pair{msg::kHardwareCountLabel, "1"}, std::pair{msg::kSoftwareCountLabel, "2"},
        std::pair{msg::kProductTotalLabel, "3"}}) {
    // A shorter label gets more blanks, so that all the counts end up in the same column.
    const std::string line = std::string(Text(label)) +
                             Repeat(' ', static_cast<int>(w + 4 - std::strlen(Text(label)))) +
                             count;
    EXPECT_TRUE(Shows(window, line)) << line << "\n" << window;
  }
  EXPECT_TRUE(Shows(window, Text(msg::kProductSetCountTitle)));
}

TEST_F(ProductSetTest, OtherKeysAndTypedCharactersDoNothing) {
  // Del, PgUp and PgDn are not allowed here; a typed character is never a command. None of them
  // leaves the editor.
  const store::Word result =
      RunProductSet({kKeyDelete, kKeyPgUp, kKeyPgDn, "x", kKeyEnter, kKeyEscape});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(body().productSet, nullptr);
  // One screen is recorded for each key read. Six screens for six keys mean that none of the first
  // five ended the editor.
  EXPECT_EQ(Seen().size(), 6u) << Screens();
}

// The two identifiers get lengths that do not match their contents, and the set's length is
// cleared. The result is 3 + 25 + 40 = 68, so leaving adds up the stored identifier lengths and
// does not trust the old total.
TEST_F(ProductSetTest, LeavingSumsTheIdentifierLengths) {
  NewSet();
  AddHardware(set(), "");
  AddHardware(set(), "ABCDEFGHIJKLMNO", "X");
  set().identifiers.first()->length = 25;
  set().identifiers.last()->length = 40;
  set().length = 0;
  Loaded();
  EXPECT_EQ(RunProductSet({kKeyEscape}), 68);
  EXPECT_EQ(set().length, 68);
  EXPECT_EQ(body().productSetLength, 68);
}

// One run passes through three inserts: one declined at the menu, one dropped from a changed form
// and one stored. Anything left over from the first two would show in the counts or the length.
TEST_F(ProductSetTest, InsertAbandonedLeavesNoProductSetAndTheNextInsertStartsAfresh) {
  const Script declined = {kKeyInsert, kKeyEscape};
  // The typed "12" makes the form a changed one, so its Esc asks first; the keys in dropped give
  // the answer.
  const Script leftUnstored = Join({{kKeyInsert}, kHardware, {"12", kKeyDown, kKeyEscape}});
  // Esc on the changed form asks; No drops the changes.
  const Script dropped = {kKeyDown, kKeyEnter};
  const Script stored = Join({{kKeyInsert}, kSoftware, FillAndAccept({"NAME"}), {kKeyEscape}});
  const store::Word result =
      RunProductSet(Join({declined, leftUnstored, dropped, stored, {kKeyEscape}}));
  ASSERT_NE(body().productSet, nullptr) << Screens();
  EXPECT_EQ(set().productCount, 1);
  EXPECT_EQ(set().hardwareCount, 0);
  EXPECT_EQ(set().softwareCount, 1);
  // The set's header, the identifier's header and "NAME" with its two bytes: 12 in all.
  EXPECT_EQ(result, 3 + 3 + 6);
}

TEST_F(ProductSetTest, EachAbandonedInsertLeavesTheDefinitionWithoutProductSet) {
  // The first script gives up at the classification menu, the second at an untouched form, where
  // Esc leaves without asking. The second run works on the definition the first one left behind.
  for (const Script& script : {Script{kKeyInsert, kKeyEscape, kKeyEscape},
                               Join({{kKeyInsert}, kHardware, {kKeyEscape, kKeyEscape}})}) {
    EXPECT_EQ(RunProductSet(script), 0) << frame::testing::ScriptName(script);
    EXPECT_EQ(body().productSet, nullptr) << frame::testing::ScriptName(script);
  }
}

// With no identifier to open, Enter must neither show a form nor create a set.
TEST_F(ProductSetTest, EnterWithoutProductSetDoesNothing) {
  EXPECT_EQ(RunProductSet({kKeyEnter, kKeyEscape}), 0);
  EXPECT_EQ(body().productSet, nullptr);
  EXPECT_FALSE(EverShown(Text(msg::kHardwareProductTitle))) << Screens();
}

// ---------------------------------------------------------------------------------------------
// Room.

struct RoomCase {
  const char* name;
  bool hardware;
  // Overwrites the length the Add function worked out, so the limit can be tried without filling
  // the set for real.
  int setLength;
  // Whether the insert is expected to get as far as the classification menu.
  bool room;
};

class InsertRoomTest : public ProductSetTest, public ::testing::WithParamInterface<RoomCase> {};

// The two outcomes exclude each other: either the menu appears or the message about no room does.
// The set keeps its one identifier both ways, because the menu is left with Esc.
TEST_P(InsertRoomTest, CountWindowInsertNeedsRoomForTheKindsTheSetHolds) {
  const RoomCase& c = GetParam();
  NewSet();
  if (c.hardware) {
    AddHardware(set(), "");
  } else {
    AddSoftware(set(), "NAME");
  }
  set().length = static_cast<Byte>(c.setLength);
  Loaded();
  // With room the classification menu asks, and Esc there abandons the insert.
  RunProductSet(c.room ? Script{kKeyInsert, kKeyEscape, kKeyEscape}
                       : Script{kKeyInsert, kKeyEscape});
  EXPECT_EQ(EverShown(Text(msg::kNoRoomForProduct)), !c.room) << Screens();
  EXPECT_EQ(EverShown(ClassificationMenu()), c.room) << Screens();
  EXPECT_EQ(set().productCount, 1);
  EXPECT_EQ(set().identifiers.size(), 1u);
}

// The last length that is accepted and the first that is refused, for each kind: 73 and 74 for a
// set holding hardware, 69 and 70 for one holding software.
INSTANTIATE_TEST_SUITE_P(Bounds, InsertRoomTest,
                         ::testing::Values(RoomCase{"Hardware73", true, 73, true},
                                           RoomCase{"Hardware74", true, 74, false},
                                           RoomCase{"Software69", false, 69, true},
                                           RoomCase{"Software70", false, 70, false}),
                         frame::testing::CaseName());

class FormInsertRoomTest : public ProductSetTest, public ::testing::WithParamInterface<RoomCase> {};

// Here Ins is pressed in the form of an existing identifier. With room, the three Esc keys leave
// the menu, the form and the count window; without room there is no menu to leave.
TEST_P(FormInsertRoomTest, FormInsertNeedsRoomForTheLongestIdentifierOfItsKind) {
  const RoomCase& c = GetParam();
  NewSet();
  if (c.hardware) {
    AddHardware(set(), "");
  } else {
    AddSoftware(set(), "NAME");
  }
  set().length = static_cast<Byte>(c.setLength);
  Loaded();
  RunProductSet(c.room ? Script{kKeyEnter, kKeyInsert, kKeyEscape, kKeyEscape, kKeyEscape}
                       : Script{kKeyEnter, kKeyInsert, kKeyEscape, kKeyEscape});
  EXPECT_EQ(EverShown(Text(msg::kNoRoomForProduct)), !c.room) << Screens();
  EXPECT_EQ(EverShown(ClassificationMenu()), c.room) << Screens();
  EXPECT_EQ(set().identifiers.size(), 1u);
}

// Each limit is one byte higher than for the same kind in the count window: 74 still passes for
// hardware and 70 for software.
INSTANTIATE_TEST_SUITE_P(Bounds, FormInsertRoomTest,
                         ::testing::Values(RoomCase{"Hardware74", true, 74, true},
                                           RoomCase{"Hardware75", true, 75, false},
                                           RoomCase{"Software70", false, 70, true},
                                           RoomCase{"Software71", false, 71, false}),
                         frame::testing::CaseName());

// The set must fit its 128-byte area with a zero after it. Identifiers of 22, 57 and 40 bytes
// make 122; a hardware name of n characters adds n + 2.
struct StoreRoomCase {
  const char* name;
  std::string hardwareName;
  bool stored;
  // Appears in the message text, so it has to be exact; 0 when the set fits.
  int over;  // the bytes the set would have too many
};

class StoreRoomTest : public ProductSetTest, public ::testing::WithParamInterface<StoreRoomCase> {};

TEST_P(StoreRoomTest, StoringRefusesASetLongerThan127) {
  const StoreRoomCase& c = GetParam();
  NewSet();
  AddHardware(set(), "");
  AddHardware(set(), Repeat('N', 15), Repeat('x', 16));
  AddHardware(set(), "", Repeat('y', 16));
  Loaded();
  // 3 + 22 + 57 + 40 = 122. The cases below count on exactly five free bytes, so the test stops if
  // the starting length is off.
  ASSERT_EQ(set().length, 122);
  // A refused form holds the input: its Escape asks, No.
  const Script leave = c.stored ? Script{kKeyEscape, kKeyEscape}
                                : Script{kKeyEscape, kKeyDown, kKeyEnter, kKeyEscape};
  // Four empty texts step over machine type, model, plant and serial number, so that only the
  // hardware name of the first identifier changes.
  RunProductSet(Join({{kKeyEnter}, FillAndAccept({"", "", "", "", c.hardwareName}), leave}));
  const ProductIdentifier& first = *set().identifiers.first();
  // Not "no room for another": the box tells by how much the set would pass its 127 bytes.
  EXPECT_FALSE(EverShown(Text(msg::kNoRoomForProduct))) << Screens();
  const std::string tooLong =
      frame::MessageWith(msg::kProductSetTooLong, {"127", std::to_string(c.over)});
  EXPECT_EQ(EverShown(tooLong), !c.stored) << tooLong << "\n" << Screens();
  // A refusal has to leave the record as it was: the name stays empty, the identifier stays at 22
  // bytes and the set at 122.
  EXPECT_STREQ(first.hardwareLevel.data.data(), c.stored ? c.hardwareName.c_str() : "");
  EXPECT_EQ(first.length, c.stored ? 22 + c.hardwareName.size() + 2 : 22);
  EXPECT_EQ(set().length, c.stored ? 127 : 122);
}

// "ABC" adds 5 bytes and just reaches 127. "ABCD" adds 6 and is one over, "ABCDEF" adds 8 and is
// three over.
INSTANTIATE_TEST_SUITE_P(Bounds, StoreRoomTest,
                         ::testing::Values(StoreRoomCase{"To127", "ABC", true, 0},
                                           StoreRoomCase{"To128", "ABCD", false, 1},
                                           StoreRoomCase{"To130", "ABCDEF", false, 3}),
                         frame::testing::CaseName());

TEST_F(ProductSetTest, StoringTheFirstIdentifierOfAFullSizeKeepsTheZeroAfterIt) {
  // A new set counts its three header bytes from the start: two full hardware identifiers
  // (3 + 57 + 57 = 117) leave no room for a third one of 22.
  const Script full =
      Join({FillAndAccept({"1234", "001", "01", "1234567", Repeat('N', 15), Repeat('x', 16)}),
            {kKeyEscape}});
  // The third Ins is refused at once, so the last Esc already belongs to the count window and not
  // to the classification menu.
  RunProductSet(Join(
      {{kKeyInsert}, kHardware, full, {kKeyInsert}, kHardware, full, {kKeyInsert, kKeyEscape}}));
  ASSERT_NE(body().productSet, nullptr) << Screens();
  // Without the header bytes counted from the start this would be 114.
  EXPECT_EQ(set().length, 117);
  EXPECT_EQ(set().identifiers.size(), 2u);
  EXPECT_TRUE(EverShown(Text(msg::kNoRoomForProduct))) << Screens();
}

// ---------------------------------------------------------------------------------------------
// New identifiers that are never stored.

TEST_F(ProductSetTest, NewIdentifierOfTheFormIsNotLeftByPagingAndGoesOnEscape) {
  NewSet();
  ProductIdentifier& existing = AddHardware(set(), "KEEP");
  Loaded();
  // Enter opens the existing one; Ins adds a hardware identifier after it. PgUp, PgDn and Ins
  // do not leave the new one; Esc on it removes it and shows the existing one again, whose own
  // Esc leaves the forms.
  RunProductSet(Join({{kKeyEnter, kKeyInsert},
                      kHardware,
                      {kKeyPgUp, kKeyPgDn, kKeyInsert, kKeyEscape, kKeyEscape, kKeyEscape}}));
  ASSERT_NE(body().productSet, nullptr) << Screens();
  ASSERT_EQ(set().identifiers.size(), 1u);
  // Compares addresses: the survivor has to be the very object that was there before, not one that
  // merely looks like it.
  EXPECT_EQ(set().identifiers.first(), &existing);
  EXPECT_EQ(set().productCount, 1);
  EXPECT_EQ(set().hardwareCount, 1);
  EXPECT_STREQ(existing.hardwareLevel.data.data(), "KEEP");
}

TEST_F(ProductSetTest, NewIdentifierOfTheCountWindowIsNotLeftByPaging) {
  // The existing identifier is software and the new one hardware, so the counts at the end tell
  // which of the two was removed.
  NewSet();
  ProductIdentifier& existing = AddSoftware(set(), "KEEP");
  Loaded();
  // The new identifier comes first; PgDn must not reach the existing one and take it for new.
  RunProductSet(Join({{kKeyInsert}, kHardware, {kKeyPgDn, kKeyEscape, kKeyEscape, kKeyEscape}}));
  ASSERT_NE(body().productSet, nullptr) << Screens();
  ASSERT_EQ(set().identifiers.size(), 1u);
  EXPECT_EQ(set().identifiers.first(), &existing);
  EXPECT_EQ(set().hardwareCount, 0);
  EXPECT_EQ(set().softwareCount, 1);
}

// The delete question starts on No, unlike the question about keeping changes, which starts on
// Yes. Enter alone therefore declines, while Down and Enter confirm.
TEST_F(ProductSetTest, DeclinedDeleteKeepsTheNewMark) {
  NewSet();
  ProductIdentifier& existing = AddHardware(set(), "");
  Loaded();
  // Del and No on the new one: it is still new, so Esc removes it.
  RunProductSet(Join({{kKeyEnter, kKeyInsert},
                      kHardware,
                      {kKeyDelete, kKeyEnter, kKeyEscape, kKeyEscape, kKeyEscape}}));
  ASSERT_EQ(set().identifiers.size(), 1u) << Screens();
  EXPECT_EQ(set().identifiers.first(), &existing);
}

// The new mark belongs to one identifier and must not pass to the neighbour when that one is
// deleted. If it did, Esc would remove the existing identifier as well.
TEST_F(ProductSetTest, ConfirmedDeleteOfANewIdentifierLeavesItsNeighbourAsItIs) {
  NewSet();
  ProductIdentifier& existing = AddHardware(set(), "");
  Loaded();
  // Ins from the count window puts the new one first; Del and Yes remove it, and the existing
  // one that becomes current is not new: Esc on it leaves it in the set.
  RunProductSet(
      Join({{kKeyInsert}, kHardware, {kKeyDelete, kKeyDown, kKeyEnter, kKeyEscape, kKeyEscape}}));
  ASSERT_NE(body().productSet, nullptr) << Screens();
  ASSERT_EQ(set().identifiers.size(), 1u) << Screens();
  EXPECT_EQ(set().identifiers.first(), &existing);
  EXPECT_EQ(set().productCount, 1);
  EXPECT_EQ(set().hardwareCount, 1);
}

TEST_F(ProductSetTest, DeclinedClassificationTakesOnlyTheNewIdentifierOut) {
  NewSet();
  ProductIdentifier& existing = AddHardware(set(), "");
  Loaded();
  // The three header bytes and the remaining identifier of 22.
  EXPECT_EQ(RunProductSet({kKeyInsert, kKeyEscape, kKeyEscape}), 25);
  ASSERT_EQ(set().identifiers.size(), 1u);
  EXPECT_EQ(set().identifiers.first(), &existing);
  EXPECT_EQ(set().productCount, 1);
}

// After the confirmed delete only one Esc is left in the script, and it is for the count window:
// the forms close by themselves when the set is empty.
TEST_F(ProductSetTest, DeletingTheOnlyIdentifierOfANewSetReleasesTheSet) {
  // The form deletes the identifier the insert made: the set is empty, and nothing is left to
  // take out afterwards.
  EXPECT_EQ(
      RunProductSet(Join({{kKeyInsert}, kHardware, {kKeyDelete, kKeyDown, kKeyEnter, kKeyEscape}})),
      0);
  EXPECT_EQ(body().productSet, nullptr);
  EXPECT_EQ(body().productSetLength, 0);
}

// An existing identifier this time, opened with Enter. The result is 0 and not 3, since an empty
// set is released together with its header.
TEST_F(ProductSetTest, DeletingTheLastIdentifierReleasesTheSet) {
  NewSet();
  AddSoftware(set(), "GONE");
  Loaded();
  EXPECT_EQ(RunProductSet({kKeyEnter, kKeyDelete, kKeyDown, kKeyEnter, kKeyEscape}), 0);
  EXPECT_EQ(body().productSet, nullptr);
  EXPECT_EQ(body().productSetLength, 0);
}

// ---------------------------------------------------------------------------------------------
// Paging.

TEST_F(ProductSetTest, PagingSwitchesFormsByKindAndDropsTypedChanges) {
  NewSet();
  AddHardware(set(), "FIRST");
  ProductIdentifier& software = AddSoftware(set(), "SECOND");
  AddHardware(set(), "THIRD");
  Loaded();
  // PgDn to the software identifier, type a new name there, PgDn (dropping it), PgUp back.
  RunProductSet(
      {kKeyEnter, kKeyPgDn, "CHANGED", kKeyDown, kKeyPgDn, kKeyPgUp, kKeyEscape, kKeyEscape});
  // Screens before each key read: the count window, FIRST, SECOND and the seven characters
  // typed, Down, THIRD, SECOND again.
  const std::vector<std::string> seen = Seen();
  // The fourteen keys are Enter, PgDn, seven characters, Down, PgDn, PgUp and two Esc. A question
  // on paging away from the changed form would upset this count and the positions used below.
  ASSERT_EQ(seen.size(), 14u) << Screens();
  EXPECT_TRUE(Shows(seen[1], Text(msg::kHardwareProductTitle)) && Shows(seen[1], "FIRST"))
      << seen[1];
  EXPECT_TRUE(Shows(seen[2], Text(msg::kSoftwareProductTitle)) && Shows(seen[2], "SECOND"))
      << seen[2];
  EXPECT_TRUE(Shows(seen[11], Text(msg::kHardwareProductTitle)) && Shows(seen[11], "THIRD"))
      << seen[11];
  EXPECT_TRUE(Shows(seen[12], Text(msg::kSoftwareProductTitle)) && Shows(seen[12], "SECOND"))
      << seen[12];
  // The typed name was only in the form; paging away never wrote it to the record.
  EXPECT_STREQ(software.softwareId.data.data(), "SECOND");
}

// Ins in a form puts the new identifier after the current one, so the software form opens at
// position 2. Esc there removes it and goes back to the hardware form.
TEST_F(ProductSetTest, InsertingTheOtherKindOpensItsFormAndLeavingItReturnsToTheOneBefore) {
  NewSet();
  AddHardware(set(), "FIRST");
  Loaded();
  RunProductSet(Join({{kKeyEnter, kKeyInsert}, kSoftware, {kKeyEscape, kKeyEscape, kKeyEscape}}));
  const std::vector<std::string> seen = Seen();
  const int software = frame::testing::FirstShowing(seen, Text(msg::kSoftwareProductTitle));
  ASSERT_GE(software, 0) << Screens();
  // Position 2 of 2 in the software form, then the hardware form on the first one again.
  EXPECT_TRUE(Shows(seen[static_cast<std::size_t>(software)],
                    Text(msg::kIdentifierEntryLabel) + std::string("  2")))
      << seen[static_cast<std::size_t>(software)];
  // The software form reads just one key, the Esc, so the very next screen has to be the first
  // identifier again.
  EXPECT_TRUE(Shows(seen.at(static_cast<std::size_t>(software) + 1), "FIRST"));
  EXPECT_EQ(set().identifiers.size(), 1u);
  EXPECT_EQ(set().softwareCount, 0);
}

// ---------------------------------------------------------------------------------------------
// What the form does not touch.

TEST_F(ProductSetTest, AcceptingAChangeElsewhereKeepsTextsLongerThanTheirFields) {
  // The texts of 31 characters fit the records but not the form, whose fields take 15 and 16. Only
  // the model number is changed, so the other two must not be written back cut to the field size.
  NewSet();
  ProductIdentifier& identifier = AddHardware(set(), Repeat('L', 31), Repeat('e', 31));
  Loaded();
  RunProductSet(Join({{kKeyEnter}, FillAndAccept({"", "002"}), {kKeyEscape, kKeyEscape}}));
  EXPECT_STREQ(identifier.hardware.modelNumber.data(), "002") << Screens();
  EXPECT_EQ(std::string(identifier.hardwareLevel.data.data()), Repeat('L', 31));
  EXPECT_EQ(std::string(identifier.extra.data.data()), Repeat('e', 31));
  // Each long text counts 31 + 2 bytes, so the identifier stays at 88 in spite of the accepted
  // change.
  EXPECT_EQ(identifier.length, 22 + 33 + 33);
}

// ---------------------------------------------------------------------------------------------
// A form that cannot be shown.

TEST_F(ProductSetTest, NewIdentifierGoesWhenItsFormCannotBeShown) {
  // Calls the hardware form directly, with a set put in the state an insert leaves: the new
  // identifier is linked in after the existing one but not yet stored.
  NewSet();
  ProductIdentifier& existing = AddHardware(set(), "");
  auto fresh = std::make_unique<ProductIdentifier>();
  fresh->classification = 3;
  ProductIdentifier* current = set().identifiers.InsertAfter(&existing, std::move(fresh));
  // The new identifier is counted by hand, because taking it out is expected to lower both counts
  // again.
  ++set().productCount;
  ++set().hardwareCount;
  // Opens small portals until OpenPortal returns a negative handle, so that the form finds none
  // left for itself. The handles are kept for closing them later.
  std::vector<int> filling;
  for (int h = 0;
       (h = OpenPortal({.top = 0, .left = 0, .height = 3, .width = 3},
                       {.saveUnder = false, .titleAttr = 1, .border = 0, .borderAttr = 1})) >= 0;) {
    filling.push_back(h);
  }
  // Says that the current identifier is new. The form has to clear it once it has taken the
  // identifier out, or a caller could try to remove it a second time.
  int newPending = 1;
  int result = -1;
  // The script is empty: a form that cannot open has to return without reading a key.
  RunEditor({}, [&] { result = EditHardwareIdentifier(set(), current, 2, newPending); });
  // Closed in the reverse order of opening, and before the checks, so that a failed assertion
  // cannot leave the portals in use for later tests.
  for (auto it = filling.rbegin(); it != filling.rend(); ++it)
    ClosePortal(*it);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(newPending, 0);
  ASSERT_EQ(set().identifiers.size(), 1u);
  EXPECT_EQ(set().identifiers.first(), &existing);
  EXPECT_EQ(set().productCount, 1);
  EXPECT_EQ(set().hardwareCount, 1);
}

}  // namespace
}  // namespace quentaro::screens
