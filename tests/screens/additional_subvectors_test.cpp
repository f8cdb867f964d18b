// The X'FE' block editor: the text forms of the data both ways, and the entry and subfield forms
// on the memory screen.
#include <cstring>
#include <string>
#include <vector>

#include "messages/program_messages.h"
#include "sample_builder.h"
#include "screens/editors/additional_subvectors.h"
#include "screens/alert_editor_menu.h"
#include "screens/kit/long_text_field.h"
#include "screen_test_support.h"
#include "toolkit/platform/logical_keys.h"
#include "toolkit/core/portals.h"
#include "toolkit/core/toolkit_messages.h"

namespace quentaro::screens {
namespace {

using frame::testing::PrintTo;
using store::Byte;
using store::FeEntry;
using store::FeSubEntry;
using testing::Join;
using testing::Script;
using testing::Shows;
using namespace toolkit;  // NOLINT: the scripts read best with the key names alone

using Bytes = std::vector<Byte>;

store::FeData DataOf(const Bytes& bytes) {
  store::FeData data;
  data.Assign(bytes.data(), bytes.size());
  return data;
}

Bytes StoredBytes(const store::FeData& data, int length) {
  Bytes bytes(static_cast<std::size_t>(length));
  data.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

Bytes Counting(int n, int step = 1) {
  Bytes bytes;
  for (int i = 0; i < n; ++i)
    bytes.push_back(static_cast<Byte>(i * step));
  return bytes;
}

std::string Repeat(const std::string& piece, int n) {
  std::string all;
  for (int i = 0; i < n; ++i)
    all += piece;
  return all;
}

// ---------------------------------------------------------------------------------------------
// The text forms.

struct ParseCase {
  const char* name;
  int format;
  std::string text;
  FeTextFault fault;
  Bytes bytes;
};

class FeTextDataTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FeTextDataTest, TextGivesItsDataOrItsFault) {
  const ParseCase& c = GetParam();
  Bytes bytes;
  EXPECT_EQ(FeTextData(c.text, c.format, bytes), c.fault);
  if (c.fault == FeTextFault::kNone) {
    EXPECT_EQ(bytes, c.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FeTextDataTest,
    ::testing::Values(
        ParseCase{"HexOddLastDigit", 1, "0A1B2", FeTextFault::kNone, {0x0A, 0x1B, 0x02}},
        ParseCase{"HexWithBlanksAndLineBreaks",
                  1,
                  "0A 1\nB\r\n2 ",
                  FeTextFault::kNone,
                  {0x0A, 0x1B, 0x02}},
        ParseCase{"HexEmpty", 1, "", FeTextFault::kNone, {}},
        ParseCase{"HexNotADigit", 1, "0G", FeTextFault::kNotHexadecimal, {}},
        ParseCase{"Hex254Bytes", 1, Repeat("AB ", 254), FeTextFault::kNone, Bytes(254, 0xAB)},
        ParseCase{"Hex255Bytes", 1, Repeat("AB", 254) + "C", FeTextFault::kTooLong, {}},
        ParseCase{
            "Decimal", 2, "1 300 65535", FeTextFault::kNone, {0x00, 0x01, 0x01, 0x2C, 0xFF, 0xFF}},
        ParseCase{"DecimalLineBreaksAndLeadingZeros",
                  2,
                  "\r\n00007\n0",
                  FeTextFault::kNone,
                  {0x00, 0x07, 0x00, 0x00}},
        ParseCase{"DecimalAbove65535", 2, "65536", FeTextFault::kOutOfRange, {}},
        ParseCase{"DecimalOfSixDigits", 2, "123456", FeTextFault::kOutOfRange, {}},
        ParseCase{"DecimalFarAboveThenALetter", 2, "99999999999x", FeTextFault::kNotNumber, {}},
        ParseCase{"DecimalWithMinus", 2, "-5", FeTextFault::kNotNumber, {}},
        ParseCase{"DecimalMinusInside", 2, "1-2", FeTextFault::kNotNumber, {}},
        ParseCase{"Decimal127Numbers", 2, Repeat("65535 ", 127), FeTextFault::kNone,
                  Bytes(254, 0xFF)},
        ParseCase{"Decimal128Numbers", 2, Repeat("1 ", 128), FeTextFault::kTooLong, {}},
        ParseCase{"Characters", 0, "Hi 1\n", FeTextFault::kNone, {'H', 'i', ' ', '1', '\n'}},
        ParseCase{"Characters254", 0, std::string(254, 'c'), FeTextFault::kNone, Bytes(254, 'c')},
        ParseCase{"Characters255", 0, std::string(255, 'c'), FeTextFault::kTooLong, {}},
        ParseCase{"OtherFormatAsCharacters", 7, "AB", FeTextFault::kNone, {'A', 'B'}}),
    frame::testing::CaseName());

struct TextCase {
  const char* name;
  int format;
  Bytes bytes;
  std::string text;
};

class FeDataTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FeDataTextTest, DataShowsAsTextAndReadsBack) {
  const TextCase& c = GetParam();
  const std::string text = FeDataText(DataOf(c.bytes), static_cast<int>(c.bytes.size()), c.format);
  if (!c.text.empty()) {
    EXPECT_EQ(text, c.text);
  }
  // Every byte is in the text; a decimal text of an odd number of bytes is the one exception
  // (its last byte shows as a number of its own).
  if (c.format != 2 || c.bytes.size() % 2 == 0) {
    Bytes back;
    ASSERT_EQ(FeTextData(text, c.format, back), FeTextFault::kNone);
    EXPECT_EQ(back, c.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FeDataTextTest,
    ::testing::Values(TextCase{"Hex", 1, {0x0A, 0x1B, 0x02}, "0A 1B 02 "},
                      TextCase{"Decimal", 2, {0x00, 0x01, 0x01, 0x2C, 0xFF, 0xFF}, "1 300 65535 "},
                      TextCase{"DecimalOddLastByte", 2, {0x01, 0x02, 0x03}, "258 3 "},
                      TextCase{"Characters", 0, {'O', 'K'}, "OK"},
                      TextCase{"Hex254", 1, Counting(254), ""},
                      TextCase{"Decimal254", 2, Bytes(254, 0xFF), ""},
                      TextCase{"Characters254", 0, Bytes(254, 'z'), ""}),
    frame::testing::CaseName());

TEST(FeDataTextTest, LongestTextsFitTheFormsText) {
  EXPECT_EQ(FeDataText(DataOf(Bytes(254, 0xAB)), 254, 1).size(),
            static_cast<std::size_t>(kFeTextCharacters));
  EXPECT_EQ(FeDataText(DataOf(Bytes(254, 0xFF)), 254, 2).size(),
            static_cast<std::size_t>(kFeTextCharacters));
}

TEST(FeDataTextTest, CharactersAreExactlyTheDataLength) {
  // Bytes beyond the data length are left over from longer data; they are not the entry's.
  EXPECT_EQ(FeDataText(DataOf({'A', 'B', 'C', 'D'}), 2, 0), "AB");
}

// ---------------------------------------------------------------------------------------------
// The forms.

// Entry form stops: key, subfield count, format, data. Subfield form stops: key, format, data.
// The format choices in the order of their list.
enum Format { kHex = 0, kCharacters = 1, kDecimal = 2 };

// Types the key (none: keeps it), chooses the format (by how far down the list it is from
// hexadecimal) and types the data in the pop-up editor; the cursor ends on the key again.
Script FillEntry(const std::string& key, Format format, const std::string& data,
                 bool onSubfieldForm = false) {
  Script script;
  if (!key.empty())
    script.emplace_back(key.c_str());
  script.emplace_back(kKeyDown);
  if (!onSubfieldForm)
    script.emplace_back(kKeyDown);
  if (format != kHex) {
    script.emplace_back(kKeyEnter);
    for (int i = 0; i < static_cast<int>(format); ++i)
      script.emplace_back(kKeyDown);
    script.emplace_back(kKeyEnter);
  } else {
    script.emplace_back(kKeyDown);
  }
  if (!data.empty()) {
    script.emplace_back(kKeyEnter);
    script.emplace_back(data.c_str());
    script.emplace_back(kKeyF10);
  } else {
    script.emplace_back(kKeyDown);
  }
  return script;
}

const Script kAccept = {kKeyEscape, kKeyEnter};  // Esc asks to keep the changes; Yes
const Script kYes = {kKeyDown, kKeyEnter};       // Yes in a confirmation (No comes first)

class FeBlockTest : public testing::ScreenTest {
 protected:
  void RunBlock(const Script& script) {
    if (!RunEditor(script, [&] { EditFeBlock(block_); }))
      return;
    EXPECT_EQ(kit::LongTextLocked, 0);
  }

  bool EverShown(const std::string& text) const {
    return frame::testing::FirstShowing(Seen(), text) >= 0;
  }
  // A screen shows the input-error box with these lines.
  bool ShowedError(const std::string& line1, int errorMsg) const {
    for (const std::string& screen : Seen()) {
      if (Shows(screen, Text(msg::kInputErrorHeading)) && Shows(screen, line1) &&
          Shows(screen, Text(errorMsg))) {
        return true;
      }
    }
    return false;
  }

  FeEntry& AddEntry(Byte key, int format, const Bytes& data) {
    auto entry = std::make_unique<FeEntry>();
    entry->key = key;
    entry->dataFormat = static_cast<Byte>(format);
    entry->data.Assign(data.data(), data.size());
    entry->dataLength = static_cast<Byte>(data.size());
    return *block_.entries.Append(std::move(entry));
  }
  static FeSubEntry& AddSubEntry(FeEntry& entry, Byte key, const Bytes& data) {
    auto sub = std::make_unique<FeSubEntry>();
    sub->key = key;
    sub->data.Assign(data.data(), data.size());
    sub->dataLength = static_cast<Byte>(data.size());
    sub->emptyFlag = data.empty() ? 1 : 0;
    return *entry.subEntries.Append(std::move(sub));
  }

  store::FeBlock block_;
};

TEST_F(FeBlockTest, NewBlockLeftUnchangedIsEmptyAgain) {
  RunBlock({kKeyEscape});
  EXPECT_TRUE(block_.entries.empty());
  const std::string first = Seen().at(0);
  EXPECT_TRUE(Shows(first, Text(msg::kAdditionalSubvectorTitle))) << first;
  EXPECT_TRUE(Shows(first, Text(msg::kEncodingHexadecimal))) << first;
}

struct StoreCase {
  const char* name;
  std::string key;
  Format format;
  std::string data;
  Byte storedKey;
  Byte storedFormat;
  Bytes bytes;
};

class FeEntryStoreTest : public FeBlockTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(FeEntryStoreTest, AcceptedEntryStoresKeyFormatAndData) {
  const StoreCase& c = GetParam();
  RunBlock(Join({FillEntry(c.key, c.format, c.data), kAccept, {kKeyEscape}}));
  ASSERT_EQ(block_.count(), 1u) << AllSeen();
  const FeEntry& entry = *block_.entries.first();
  EXPECT_EQ(entry.key, c.storedKey);
  EXPECT_EQ(entry.dataFormat, c.storedFormat);
  EXPECT_EQ(StoredBytes(entry.data, entry.dataLength), c.bytes);
  EXPECT_EQ(entry.subEntryCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FeEntryStoreTest,
    ::testing::Values(
        StoreCase{"Hex", "A1", kHex, "0A1B2", 0xA1, 1, {0x0A, 0x1B, 0x02}},
        StoreCase{"HexOfOneKeyDigit", "1", kHex, "0A 1B", 0x01, 1, {0x0A, 0x1B}},
        StoreCase{"Decimal",
                  "FF",
                  kDecimal,
                  "1 300 65535",
                  0xFF,
                  2,
                  {0x00, 0x01, 0x01, 0x2C, 0xFF, 0xFF}},
        StoreCase{"Characters", "31", kCharacters, "Hello", 0x31, 0, {'H', 'e', 'l', 'l', 'o'}},
        StoreCase{"KeyOfZeroIsAnEntryKey", "", kHex, "FF", 0x00, 1, {0xFF}}),
    frame::testing::CaseName());

struct RefusalCase {
  const char* name;
  Script keys;        // filling the new entry's form
  int labelMsg;       // the first line of the box: this label...
  std::string line1;  // ...or this text (the data as typed)
  int errorMsg;
};

class FeEntryRefusalTest : public FeBlockTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FeEntryRefusalTest, RefusedEntryHoldsTheOperatorUntilItIsDeleted) {
  const RefusalCase& c = GetParam();
  // After the refusal Esc does not leave the entry; Del and Yes do.
  RunBlock(Join({c.keys, kAccept, {kKeyEscape, kKeyDelete}, kYes}));
  const std::string line1 = c.labelMsg >= 0 ? Text(c.labelMsg) : c.line1;
  EXPECT_TRUE(ShowedError(line1, c.errorMsg)) << AllSeen();
  EXPECT_TRUE(block_.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Checks, FeEntryRefusalTest,
    ::testing::Values(
        // Enter edits the key, two Backspaces empty it.
        RefusalCase{"EmptyKey",
                    {kKeyEnter, kKeyBackspace, kKeyBackspace, kKeyEnter},
                    msg::kSubvectorKeyLabel,
                    "",
                    msg::kValueRequired},
        RefusalCase{"NoDataNoSubfields", FillEntry("10", kHex, ""), msg::kSubvectorDataLabel, "",
                    msg::kValueRequired},
        RefusalCase{"HexNotADigit", FillEntry("10", kHex, "0G"), -1, "0G", msg::kOnlyHexDigits},
        RefusalCase{"HexLowerCase", FillEntry("10", kHex, "0a"), -1, "0a", msg::kOnlyHexDigits},
        RefusalCase{"DecimalLetter", FillEntry("10", kDecimal, "12x"), -1, "12x",
                    msg::kOnlyDecimalNumber},
        RefusalCase{"DecimalAbove65535", FillEntry("10", kDecimal, "1 99999"), -1, "1 99999",
                    msg::kNumberFrom0To65535},
        RefusalCase{"DecimalMinus", FillEntry("10", kDecimal, "-5"), -1, "-5",
                    msg::kOnlyDecimalNumber},
        RefusalCase{"HexLongerThan254Bytes", FillEntry("10", kHex, Repeat("AB", 255)), -1, "ABAB",
                    msg::kFeDataTooLong}),
    frame::testing::CaseName());

TEST_F(FeBlockTest, AfterARefusalTheCursorIsOnTheRefusedField) {
  // The data refused: the cursor is on the data, and Enter opens its pop-up editor (Esc closes
  // it unchanged). A refused key keeps the cursor on the key (the test above types it again).
  RunBlock(Join({FillEntry("10", kHex, "0G"), kAccept, {kKeyEnter, kKeyEscape, kKeyDelete}, kYes}));
  EXPECT_TRUE(ShowedError("0G", msg::kOnlyHexDigits)) << AllSeen();
  // The screen before the pop-up's Escape (the last four keys: Esc, Del, Down, Enter).
  const std::vector<std::string> seen = Seen();
  ASSERT_GE(seen.size(), 4u);
  EXPECT_SCREEN_REGION(seen[seen.size() - 4], 13, 12, {"╔═════", "║     ", "╠═════", "║0G   "});
}

// F1 on an entry form tells its keys as it uses them: Del deletes the entry after a question.
TEST_F(FeBlockTest, HelpTellsTheEntryFormsOwnKeys) {
  AddEntry(0x01, 1, {0x01});
  RunBlock({kKeyHelp, kKeyEscape, kKeyEscape});
  const std::string help = Seen().at(1);
  EXPECT_TRUE(Shows(help, "Entry form")) << help;
  EXPECT_TRUE(Shows(help, "Delete this entry (asks first)")) << help;
  EXPECT_FALSE(Shows(help, "Clear a text field")) << help;
}

TEST_F(FeBlockTest, NewEntryLeftWithoutChangeGoesAndTheOneBeforeStays) {
  FeEntry& kept = AddEntry(0x20, 1, {0x01});
  // Ins adds a new entry after it; Esc removes the new one and shows the first again.
  RunBlock({kKeyInsert, kKeyEscape, kKeyEscape});
  ASSERT_EQ(block_.count(), 1u);
  EXPECT_EQ(block_.entries.first(), &kept);
  EXPECT_TRUE(Shows(Seen().at(1), Text(msg::kIdentifierEntryLabel) + std::string(" 2")))
      << Seen().at(1);
}

TEST_F(FeBlockTest, DeclinedDeleteKeepsTheNewMark) {
  FeEntry& kept = AddEntry(0x20, 1, {0x01});
  RunBlock({kKeyInsert, kKeyDelete, kKeyEnter, kKeyEscape, kKeyEscape});
  ASSERT_EQ(block_.count(), 1u) << AllSeen();
  EXPECT_EQ(block_.entries.first(), &kept);
}

TEST_F(FeBlockTest, InsertOnANewEntryStoresItFirst) {
  RunBlock(Join({FillEntry("01", kHex, "AA"),
                 {kKeyInsert},
                 FillEntry("02", kHex, "BB"),
                 kAccept,
                 {kKeyEscape}}));
  ASSERT_EQ(block_.count(), 2u) << AllSeen();
  EXPECT_EQ(block_.entries.first()->key, 0x01);
  EXPECT_EQ(block_.entries.last()->key, 0x02);
}

TEST_F(FeBlockTest, OneInsAfterACorrectedRefusalStoresTheEntryAndAddsTheNext) {
  // Data AA and the key emptied: refused. The key corrected, one Ins keeps the entry and opens
  // entry 2.
  RunBlock(Join({FillEntry("", kHex, "AA"),
                 {kKeyEnter, kKeyBackspace, kKeyBackspace, kKeyEnter},
                 kAccept,
                 {"01", kKeyDown, kKeyInsert},
                 FillEntry("02", kHex, "BB"),
                 kAccept,
                 {kKeyEscape}}));
  EXPECT_TRUE(ShowedError(Text(msg::kSubvectorKeyLabel), msg::kValueRequired)) << AllSeen();
  ASSERT_EQ(block_.count(), 2u) << AllSeen();
  EXPECT_EQ(block_.entries.first()->key, 0x01);
  EXPECT_EQ(StoredBytes(block_.entries.first()->data, block_.entries.first()->dataLength),
            Bytes({0xAA}));
  EXPECT_EQ(block_.entries.last()->key, 0x02);
}

TEST_F(FeBlockTest, PagingStoresTheEntryAndMoves) {
  AddEntry(0x01, 1, {0x01});
  FeEntry& second = AddEntry(0x02, 1, {0x02});
  // On the first entry: a new key, then PgDn stores it and shows the second; PgUp back.
  RunBlock({"0E", kKeyDown, kKeyPgDn, kKeyPgUp, kKeyEscape});
  EXPECT_EQ(block_.entries.first()->key, 0x0E);
  EXPECT_EQ(second.key, 0x02);
  const std::vector<std::string> seen = Seen();
  EXPECT_TRUE(Shows(seen.at(4), Text(msg::kIdentifierEntryLabel) + std::string(" 2")));
}

TEST_F(FeBlockTest, DeletingTheOnlyEntryLeavesTheBlockEmpty) {
  AddEntry(0x01, 1, {0x01});
  RunBlock(Join({{kKeyDelete}, kYes}));
  EXPECT_TRUE(block_.entries.empty());
}

TEST_F(FeBlockTest, DeletingTheLastOfThreeShowsTheOneBefore) {
  AddEntry(0x01, 1, {0x01});
  FeEntry& middle = AddEntry(0x02, 1, {0x02});
  AddEntry(0x03, 1, {0x03});
  RunBlock(Join({{kKeyPgDn, kKeyPgDn, kKeyDelete}, kYes, {kKeyEscape}}));
  ASSERT_EQ(block_.count(), 2u);
  EXPECT_EQ(block_.entries.last(), &middle);
  EXPECT_TRUE(Shows(Seen().back(), "02")) << Seen().back();
}

// ---------------------------------------------------------------------------------------------
// Subfields.

TEST_F(FeBlockTest, EntryWithTwoSubfieldsKeepsNoDataOfItsOwn) {
  FeEntry& entry = AddEntry(0x50, 1, {0xDE, 0xAD});
  // Enter on the subfield count opens a new subfield: key 01, data AA; Ins adds subfield 2 with
  // key 02 and no data; Esc on it leaves the subfields, and the entry is accepted.
  RunBlock(Join({{kKeyDown, kKeyEnter},
                 FillEntry("01", kHex, "AA", true),
                 kAccept,
                 {kKeyInsert},
                 FillEntry("02", kHex, "", true),
                 kAccept,
                 {kKeyEscape},
                 kAccept,
                 {kKeyEscape}}));
  ASSERT_EQ(entry.subEntryCount(), 2u) << AllSeen();
  const FeSubEntry& first = *entry.subEntries.first();
  const FeSubEntry& second = *entry.subEntries.last();
  EXPECT_EQ(first.key, 0x01);
  EXPECT_EQ(StoredBytes(first.data, first.dataLength), Bytes({0xAA}));
  EXPECT_EQ(first.emptyFlag, 0);
  EXPECT_EQ(second.key, 0x02);
  EXPECT_EQ(second.dataLength, 0);
  EXPECT_EQ(second.emptyFlag, 1);
  EXPECT_EQ(entry.dataLength, 0);
  EXPECT_EQ(entry.data[0], 0);
}

TEST_F(FeBlockTest, SubfieldKeyOfZeroIsRefused) {
  FeEntry& entry = AddEntry(0x50, 1, {0x01});
  // The refused subfield stays new: Esc on its form removes it. The entry form, whose subfields
  // are as they were, is left with Esc at once.
  RunBlock(Join({{kKeyDown, kKeyEnter},
                 FillEntry("00", kHex, "AA", true),
                 kAccept,
                 {kKeyEscape, kKeyEscape}}));
  EXPECT_TRUE(ShowedError(Text(msg::kSubfieldKeyLabel), msg::kSubfieldKeyNotZero)) << AllSeen();
  EXPECT_EQ(entry.subEntryCount(), 0u);
  EXPECT_EQ(StoredBytes(entry.data, entry.dataLength), Bytes({0x01}));
}

TEST_F(FeBlockTest, CountWindowShowsTheCountAndTakesEnterInsAndEscapeOnly) {
  FeEntry& entry = AddEntry(0x50, 1, {});
  AddSubEntry(entry, 0x01, {0x11});
  AddSubEntry(entry, 0x02, {0x22});
  // The count window ignores Del, PgDn and typed characters; Ins puts a new subfield in front,
  // which Esc removes again. The entry form, its subfields as they were, is left with Esc.
  RunBlock({kKeyDown, kKeyEnter, kKeyDelete, kKeyPgDn, "x", kKeyInsert, kKeyEscape, kKeyEscape});
  const std::vector<std::string> seen = Seen();
  EXPECT_TRUE(Shows(seen.at(2), Text(msg::kSubfieldsLabel) + std::string("   2"))) << seen.at(2);
  EXPECT_EQ(entry.subEntryCount(), 2u);
  EXPECT_EQ(entry.subEntries.first()->key, 0x01);
  EXPECT_TRUE(block_.count() == 1u);
}

// Only a real change of the subfields marks the entry form changed: looking at them, or a new
// subfield given up again, lets Esc leave the form without its question. A character typed on
// the Subfields field does nothing (Ins adds a subfield).
struct LookCase {
  const char* name;
  int subfields;  // of the entry, before
  Script keys;    // from the key field; the form is left with the Escape after them
};

class FeSubfieldLookTest : public FeBlockTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(FeSubfieldLookTest, LeavesTheEntryUnchanged) {
  const LookCase& c = GetParam();
  FeEntry& entry = AddEntry(0x50, 1, c.subfields == 0 ? Bytes{0x01} : Bytes{});
  for (int i = 0; i < c.subfields; ++i)
    AddSubEntry(entry, static_cast<Byte>(i + 1), {0x11});
  RunBlock(Join({c.keys, {kKeyEscape}}));
  EXPECT_FALSE(EverShown(Text(toolkit::kMsgKeepChanges))) << AllSeen();
  EXPECT_EQ(entry.subEntryCount(), static_cast<std::size_t>(c.subfields));
  EXPECT_EQ(block_.count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Subfields, FeSubfieldLookTest,
    ::testing::Values(
        LookCase{"TheCountWindowLeftWithEscape", 2, {kKeyDown, kKeyEnter, kKeyEscape}},
        LookCase{"TheSubfieldsPagedThroughUnchanged",
                 2,
                 {kKeyDown, kKeyEnter, kKeyEnter, kKeyPgDn, kKeyEscape}},
        LookCase{"ANewSubfieldGivenUpAgain", 2, {kKeyDown, kKeyEnter, kKeyInsert, kKeyEscape}},
        LookCase{"ACharacterTypedOnTheSubfieldsField", 0, {kKeyDown, "x"}},
        LookCase{"ACharacterTypedOnTheSubfieldsFieldOfSubfields", 2, {kKeyDown, "1"}}),
    frame::testing::CaseName());

TEST_F(FeBlockTest, SubfieldsPageAndDeleteInsideTheirEntry) {
  FeEntry& entry = AddEntry(0x50, 1, {});
  AddSubEntry(entry, 0x01, {0x11});
  FeSubEntry& second = AddSubEntry(entry, 0x02, {0x22});
  FeSubEntry& third = AddSubEntry(entry, 0x03, {0x33});
  // Through the count window to subfield 1; PgDn twice (and once more at the last, which stays);
  // PgUp to 2; Del and Yes there: 3 takes its place; Esc back to the entry, whose form asks.
  RunBlock(
      Join({{kKeyDown, kKeyEnter, kKeyEnter, kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyPgUp, kKeyDelete},
            kYes,
            {kKeyEscape},
            kAccept,
            {kKeyEscape}}));
  const std::vector<std::string> seen = Seen();
  // The subfield forms: before the first PgDn subfield 1, then 2, 3, 3 again, 2.
  const std::string number = Text(msg::kNumberLabel);
  ASSERT_GE(seen.size(), 8u) << AllSeen();
  for (const auto& [at, shown] : {std::pair{3, "1"}, std::pair{4, "2"}, std::pair{5, "3"},
                                  std::pair{6, "3"}, std::pair{7, "2"}}) {
    EXPECT_TRUE(Shows(seen[static_cast<std::size_t>(at)], number + " " + shown))
        << at << "\n"
        << seen[static_cast<std::size_t>(at)];
  }
  ASSERT_EQ(entry.subEntryCount(), 2u);
  EXPECT_EQ(entry.subEntries.last(), &third);
  EXPECT_NE(entry.subEntries.first(), &second);
  EXPECT_EQ(StoredBytes(third.data, third.dataLength), Bytes({0x33}));
}

TEST_F(FeBlockTest, DeletingTheLastSubfieldUnlocksTheData) {
  FeEntry& entry = AddEntry(0x50, 1, {});
  AddSubEntry(entry, 0x01, {0x11});
  // Enter, Enter: the first subfield; Del, Yes; back in the entry form the data field opens its
  // pop-up again: data 77, accepted.
  RunBlock(Join({{kKeyDown, kKeyEnter, kKeyEnter, kKeyDelete},
                 kYes,
                 {kKeyDown, kKeyEnter, "77", kKeyF10},
                 kAccept,
                 {kKeyEscape}}));
  EXPECT_EQ(entry.subEntryCount(), 0u) << AllSeen();
  EXPECT_EQ(StoredBytes(entry.data, entry.dataLength), Bytes({0x77}));
}

TEST_F(FeBlockTest, DataFieldOfAnEntryWithSubfieldsIsLocked) {
  FeEntry& entry = AddEntry(0x50, 1, {});
  AddSubEntry(entry, 0x01, {0x11});
  // Enter on the data field takes the next key (x) and opens nothing: Esc then leaves the
  // unchanged form (a pop-up would have taken the x and the Esc).
  RunBlock({kKeyUp, kKeyEnter, "x", kKeyEscape});
  EXPECT_EQ(entry.subEntryCount(), 1u);
  EXPECT_EQ(entry.dataLength, 0);
}

// ---------------------------------------------------------------------------------------------
// Data the forms do not cut.

TEST_F(FeBlockTest, AcceptingAChangeElsewhereKeepsAHundredHexBytes) {
  FeEntry& entry = AddEntry(0x10, 1, Counting(100));
  RunBlock(Join({{"11", kKeyDown}, kAccept, {kKeyEscape}}));
  EXPECT_EQ(entry.key, 0x11) << AllSeen();
  EXPECT_EQ(StoredBytes(entry.data, entry.dataLength), Counting(100));
}

TEST_F(FeBlockTest, AcceptingAChangeElsewhereKeepsEveryFormat) {
  // Characters with a zero byte and a line feed, and decimal data of an odd length, have texts
  // that would not read back as these bytes; untouched, they stay as they are.
  FeEntry& characters = AddEntry(0x01, 0, {'A', 0x00, 'B', '\n'});
  FeEntry& decimal = AddEntry(0x02, 2, {0x01, 0x02, 0x03});
  FeEntry& longDecimal = AddEntry(0x03, 2, Bytes(254, 0xFF));
  RunBlock(
      {"0A", kKeyDown, kKeyPgDn, "0B", kKeyDown, kKeyPgDn, "0C", kKeyDown, kKeyPgUp, kKeyEscape});
  EXPECT_EQ(characters.key, 0x0A) << AllSeen();
  EXPECT_EQ(decimal.key, 0x0B);
  EXPECT_EQ(longDecimal.key, 0x0C);
  EXPECT_EQ(StoredBytes(characters.data, characters.dataLength), Bytes({'A', 0x00, 'B', '\n'}));
  EXPECT_EQ(StoredBytes(decimal.data, decimal.dataLength), Bytes({0x01, 0x02, 0x03}));
  EXPECT_EQ(StoredBytes(longDecimal.data, longDecimal.dataLength), Bytes(254, 0xFF));
}

TEST_F(FeBlockTest, CharacterDataLoadsExactlyItsLength) {
  FeEntry& entry = AddEntry(0x10, 0, {'L', 'O', 'N', 'G', 'E', 'R'});
  entry.dataLength = 2;
  RunBlock({kKeyEscape});
  EXPECT_TRUE(Shows(Seen().at(0), " LO\n") || Shows(Seen().at(0), " LO ")) << Seen().at(0);
  EXPECT_FALSE(Shows(Seen().at(0), "LONG")) << Seen().at(0);
}

// ---------------------------------------------------------------------------------------------
// Counts of one byte.

TEST_F(FeBlockTest, BlockOf255EntriesRefusesAnotherOne) {
  for (int i = 0; i < 255; ++i)
    AddEntry(static_cast<Byte>(i), 1, {0x01});
  RunBlock({kKeyInsert, kKeyEscape});
  EXPECT_EQ(block_.count(), 255u);
  EXPECT_TRUE(ShowedError(Text(msg::kAdditionalSubvectorTitle), msg::kFeEntriesFull)) << AllSeen();
}

TEST_F(FeBlockTest, EntryOf255SubfieldsRefusesAnotherOne) {
  FeEntry& entry = AddEntry(0x50, 1, {});
  for (int i = 1; i <= 255; ++i)
    AddSubEntry(entry, static_cast<Byte>(i), {});
  // Ins in the count window, then Ins in the first subfield's form; nothing changed, so Esc
  // leaves the subfield form and then the entry form.
  RunBlock({kKeyDown, kKeyEnter, kKeyInsert, kKeyEnter, kKeyInsert, kKeyEscape, kKeyEscape});
  EXPECT_EQ(entry.subEntryCount(), 255u);
  EXPECT_TRUE(ShowedError(Text(msg::kSubfieldTitle), msg::kFeSubfieldsFull)) << AllSeen();
  EXPECT_TRUE(Shows(Seen().at(1), "255")) << Seen().at(1);
}

// ---------------------------------------------------------------------------------------------
// A form that cannot be shown.

TEST_F(FeBlockTest, NewBlockWhoseFormCannotBeShownIsLeftEmpty) {
  std::vector<int> filling;
  for (int h = 0;
       (h = OpenPortal({.top = 0, .left = 0, .height = 3, .width = 3},
                       {.saveUnder = false, .titleAttr = 1, .border = 0, .borderAttr = 1})) >= 0;) {
    filling.push_back(h);
  }
  RunBlock({});
  for (auto it = filling.rbegin(); it != filling.rend(); ++it)
    ClosePortal(*it);
  EXPECT_TRUE(block_.entries.empty());
}

// ---------------------------------------------------------------------------------------------
// The editor menu around the block.

class FeBlockFromTheMenu : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    entry_ = &samples::AddDefinition(alerts_, "NET", "DOWN", "");
    store::AlertBody& body = *entry_->body;
    samples::SetGenericAlert(body, 0x01, {0x10, 0x01});
    samples::SetProbableCauses(body, {{0x0F, 0x01}});
    samples::SetCauses(body, 0x96, {{0x10, 0x01}}, {});
    samples::Finish(body);
  }
  void RunMenu(const Script& script) {
    Keys(script);
    EXPECT_TRUE(EditAlertDefinition(alerts_, *entry_));
    ExpectScriptUsedUp();
  }
  store::AlertBody& body() { return *entry_->body; }

  store::AlertList alerts_;
  store::AlertEntry* entry_ = nullptr;
};

TEST_F(FeBlockFromTheMenu, BlockLeftWithoutEntryIsReleased) {
  // The last item, its new entry 1 left unchanged, then leave the definition.
  RunMenu({kKeyCtrlPgDn, kKeyEnter, kKeyEscape, kKeyEscape});
  EXPECT_EQ(body().feBlock, nullptr);
  EXPECT_EQ(body().blockLengths[store::kFeBlockBlock], 0);
}

TEST_F(FeBlockFromTheMenu, MenuStoresTheBlockLength) {
  store::FeEntry& entry = samples::AddFeEntry(body(), 0x01, store::kFeHexadecimal, {});
  samples::AddFeSubEntry(entry, 0x02, store::kFeHexadecimal, {1, 2, 3});
  samples::AddFeSubEntry(entry, 0x03, store::kFeHexadecimal, {});
  samples::AddFeEntry(body(), 0x04, store::kFeHexadecimal, Bytes(10, 0xAA));
  body().blockLengths[store::kFeBlockBlock] = 0;
  // 2 + (4 + 0) + (4 + 3) + (4 + 0) + (4 + 10).
  RunMenu({kKeyCtrlPgDn, kKeyEnter, kKeyEscape, kKeyEscape});
  EXPECT_EQ(body().blockLengths[store::kFeBlockBlock], 31);
}

TEST_F(FeBlockFromTheMenu, MenuStoresTheProductSetLength) {
  samples::AddHardwareProduct(body(), 3, "1234", "001", "01", "1234567", "", "");
  samples::AddSoftwareProduct(body(), 12, "NAME", "", "", "", "");
  body().productSetLength = 0;
  body().productSet->length = 0;
  // The product set item, leave its count window, leave the definition.
  RunMenu({kKeyDown, kKeyDown, kKeyEnter, kKeyEscape, kKeyEscape});
  EXPECT_EQ(body().productSetLength, 3 + 22 + 9);
  EXPECT_EQ(body().productSet->length, 3 + 22 + 9);
}

}  // namespace
}  // namespace quentaro::screens

namespace quentaro::screens {
namespace {

// An odd number of hexadecimal digits: the last digit is a byte of its own in a subfield too.
TEST_F(FeBlockTest, SubfieldDataOfAnOddNumberOfDigitsEndsInAByteOfItsOwn) {
  FeEntry& entry = AddEntry(0x50, 1, {});
  // Enter on the subfield count opens a new subfield: key 01, data 0A1B2; Esc leaves the
  // subfields, and the entry is accepted.
  RunBlock(Join({{kKeyDown, kKeyEnter},
                 FillEntry("01", kHex, "0A1B2", true),
                 kAccept,
                 {kKeyEscape},
                 kAccept,
                 {kKeyEscape}}));
  ASSERT_EQ(entry.subEntryCount(), 1u) << AllSeen();
  const FeSubEntry& sub = *entry.subEntries.first();
  EXPECT_EQ(sub.dataLength, 3);
  EXPECT_EQ(StoredBytes(sub.data, sub.dataLength), Bytes({0x0A, 0x1B, 0x02}));
  EXPECT_EQ(sub.dataFormat, store::kFeHexadecimal);
  EXPECT_EQ(sub.emptyFlag, 0);
}

}  // namespace
}  // namespace quentaro::screens
