// The detailed data entry form on the memory screen: what it shows for an element, the checks
// in their order, what it stores, and what an element gets when the form is not accepted.
#include "screens/editors/detailed_data_element.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screen_test_support.h"
#include "screens/kit/long_text_field.h"
#include "store/alert_model.h"
#include "toolkit/core/portals.h"

namespace quentaro::screens {
namespace {

using frame::testing::PrintTo;
using store::DetailedDataElement;
using testing::In;
using testing::ScreenTest;
using testing::Script;
using testing::Shows;
using namespace toolkit;  // NOLINT: the key names read best alone

// An element as the reader or an earlier edit leaves it.
DetailedDataElement Element(store::Byte encoding, std::vector<store::Byte> data,
                            store::Byte dataId = 0x01) {
  DetailedDataElement element;
  element.dataEncoding = encoding;
  element.dataId = dataId;
  std::copy(data.begin(), data.end(), element.data.begin());
  element.length = static_cast<store::Byte>(3 + data.size());
  element.emptyFlag = data.empty() ? 1 : 0;
  return element;
}

std::vector<store::Byte> DataOf(const DetailedDataElement& element) {
  const int count = std::max(0, std::min(element.length - 3, store::kDetailDataBytes));
  return {element.data.begin(), element.data.begin() + count};
}

// The fields in the order the cursor meets them: product code, product flag, product index,
// data ID, data encoding, data. The cursor starts on the product code.
Script Concat(std::initializer_list<Script> parts) {
  Script all;
  for (const Script& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}
// Types text into the data's pop-up editor (after what it holds) and accepts it with F10.
Script TypeData(const char* text) { return {kKeyPgDn, kKeyEnter, text, kKeyF10}; }
// Replaces the data ID (from the first field, where the form starts).
Script TypeDataId(const char* text) { return {kKeyDown, kKeyDown, kKeyDown, text, kKeyEnter}; }
// Chooses the n-th encoding below the current one in the encoding menu.
Script ChooseEncodingBelow(int n) {
  Script keys{kKeyPgDn, kKeyUp, kKeyEnter};
  for (int i = 0; i < n; ++i)
    keys.push_back(kKeyDown);
  keys.push_back(kKeyEnter);
  return keys;
}
const Script kAccept{kKeyEscape, kKeyEnter};             // Escape, Yes to keeping the changes
const Script kDecline{kKeyEscape, kKeyDown, kKeyEnter};  // Escape, No
// A form shown again after a refusal holds the operator's changes: Escape asks, and No leaves
// it with 0.
const Script kLeaveRefused{kKeyEscape, kKeyDown, kKeyEnter};

class DetailedDataFormTest : public ScreenTest {
 protected:
  int Edit(DetailedDataElement& element, const Script& keys, bool storeAlways = false,
           const char* caption = kit::kNoCaption, int entryNumber = 0) {
    Keys(keys);
    end_ = {-2, -2};
    EXPECT_NO_THROW(end_ = EditDetailedDataElement(element, caption, 9, 10, entryNumber, 0x30, 0xF9,
                                                   storeAlways))
        << "the program ended during " << script_ << "\n"
        << AllSeen();
    ExpectScriptUsedUp();
    return end_.result;
  }

  kit::FormEnd end_;  // what the last Edit returned
};

// ---------------------------------------------------------------------------------------------
// Storing.

struct StoreCase {
  const char* name;
  DetailedDataElement before;
  Script keys;
  store::Byte encoding;
  std::vector<store::Byte> data;
  store::Byte emptyFlag;
};

class StoringTest : public DetailedDataFormTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoringTest, StoresWhatTheFormShows) {
  const StoreCase& c = GetParam();
  DetailedDataElement element = c.before;
  EXPECT_EQ(Edit(element, Concat({c.keys, kAccept})), 1);
  EXPECT_EQ(element.dataEncoding, c.encoding);
  EXPECT_EQ(DataOf(element), c.data);
  EXPECT_EQ(element.length, 3 + c.data.size());
  EXPECT_EQ(element.emptyFlag, c.emptyFlag);
  // Nothing is left behind the data.
  for (std::size_t i = c.data.size(); i < element.data.size(); ++i) {
    ASSERT_EQ(element.data[i], 0) << "byte " << i;
  }
}

std::vector<store::Byte> Bytes(std::size_t count, store::Byte first) {
  std::vector<store::Byte> bytes(count);
  for (std::size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<store::Byte>(first + i);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoringTest,
    ::testing::Values(
        StoreCase{"HexadecimalWithABlank", Element(0, {}), TypeData("0A 1B"), 0, {0x0A, 0x1B}, 0},
        StoreCase{"HexadecimalOddLastDigit", Element(0, {}), TypeData("ABC"), 0, {0xAB, 0x0C}, 0},
        StoreCase{"HexadecimalOverTwoLines",
                  Element(0, {}),
                  {kKeyPgDn, kKeyEnter, "12", kKeyEnter, "34", kKeyF10},
                  0,
                  {0x12, 0x34},
                  0},
        StoreCase{"EmptyHexadecimal", Element(0, {}), TypeDataId("2"), 0, {}, 1},
        StoreCase{"EmptyBinaryNumber", Element(1, {}), TypeDataId("2"), 1, {}, 1},
        StoreCase{"EmptyCharacters", Element(0x11, {}), TypeDataId("2"), 0x11, {}, 1},
        // Ten digits fit a 32-bit number and are kept whole.
        StoreCase{
            "TenDigits", Element(1, {}), TypeData("1234567890"), 1, {0x49, 0x96, 0x02, 0xD2}, 0},
        StoreCase{"NegativeWithBlanksAround",
                  Element(1, {}),
                  TypeData(" -5 "),
                  1,
                  {0xFF, 0xFF, 0xFF, 0xFB},
                  0},
        // The largest and the smallest number an element holds survive a change elsewhere.
        StoreCase{"LargestNumberKept",
                  Element(1, {0x7F, 0xFF, 0xFF, 0xFF}),
                  TypeDataId("2"),
                  1,
                  {0x7F, 0xFF, 0xFF, 0xFF},
                  0},
        StoreCase{"SmallestNumberKept",
                  Element(1, {0x80, 0x00, 0x00, 0x00}),
                  TypeDataId("2"),
                  1,
                  {0x80, 0x00, 0x00, 0x00},
                  0},
        // A line break typed in the pop-up is kept as a blank.
        StoreCase{"CharactersOverTwoLines",
                  Element(0x11, {}),
                  {kKeyPgDn, kKeyEnter, "AB", kKeyEnter, "CD", kKeyF10},
                  0x11,
                  {'A', 'B', ' ', 'C', 'D'},
                  0},
        // The longest element keeps all its 44 bytes, in either encoding.
        StoreCase{"LongestHexadecimalKept", Element(0, Bytes(44, 0x10)), TypeDataId("2"), 0,
                  Bytes(44, 0x10), 0},
        StoreCase{"LongestCharactersKept", Element(0x11, Bytes(44, 'A')), TypeDataId("2"), 0x11,
                  Bytes(44, 'A'), 0},
        // An encoding the form does not offer keeps its data while it stays.
        StoreCase{"UnofferedEncodingKeepsItsData",
                  Element(0x05, {0x01, 0x02, 0x03}),
                  TypeDataId("2"),
                  0x05,
                  {0x01, 0x02, 0x03},
                  0},
        // Changing the encoding turns the same text into other bytes.
        StoreCase{"HexadecimalTextAsCharacters",
                  Element(0, {0x41, 0x42}),
                  ChooseEncodingBelow(2),
                  0x11,
                  {'4', '1', '4', '2'},
                  0}),
    frame::testing::CaseName());

TEST_F(DetailedDataFormTest, StoresTheProductAndTheDataIdAndAnEmptiedDataIdAsZero) {
  DetailedDataElement element = Element(0, {0x01}, 0x3C);
  // Product code 5 (third choice), flag on, index 6; the data ID emptied with Del.
  const Script keys = {kKeyEnter,  kKeyDown,  kKeyDown,  kKeyEnter,  // product code
                       kKeyEnter,  kKeyDown,  kKeyEnter,             // product flag
                       "6",        kKeyEnter,                        // product index
                       kKeyDelete, kKeyEnter};                       // data ID
  EXPECT_EQ(Edit(element, Concat({keys, kAccept})), 1);
  EXPECT_EQ(element.productCode, 5);
  EXPECT_EQ(element.productFlag, 1);
  EXPECT_EQ(element.productIndex, 6);
  EXPECT_EQ(element.dataId, 0);
  EXPECT_EQ(DataOf(element), std::vector<store::Byte>{0x01});
}

TEST_F(DetailedDataFormTest, OnlyTheDigitsZeroToSevenCanBeTypedAsTheIndex) {
  DetailedDataElement element = Element(0, {});
  EXPECT_EQ(Edit(element, Concat({{kKeyDown, kKeyDown, "897", kKeyEnter}, kAccept})), 1);
  EXPECT_EQ(element.productIndex, 7) << "8 and 9 are not taken";
}

// ---------------------------------------------------------------------------------------------
// What the form shows.

struct ShowCase {
  const char* name;
  DetailedDataElement element;
  const char* shown;
};

class ShowingTest : public DetailedDataFormTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowingTest, ShowsTheDataAsItsEncodingSays) {
  const ShowCase& c = GetParam();
  DetailedDataElement element = c.element;
  EXPECT_EQ(Edit(element, {kKeyEscape}), 0);
  EXPECT_TRUE(Shows(Seen().front(), c.shown)) << Seen().front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowingTest,
    ::testing::Values(ShowCase{"NegativeNumber", Element(1, {0xFF, 0xFF, 0xFF, 0xFE}), "-2"},
                      ShowCase{"HexadecimalPairs", Element(0, {0x0A, 0xBC}), "0ABC"},
                      ShowCase{"CharactersUpToAZeroByte", Element(0x11, {'X', 'Y', 0, 'Z'}), "XY "},
                      // A text read from a file may hold a line feed: a blank stands for it.
                      ShowCase{"LineFeedAsABlank", Element(0x11, {'A', '\n', 'B'}), "A B"}),
    frame::testing::CaseName());

TEST_F(DetailedDataFormTest, ShowsTheEntryNumberAtTheStartOfTheFirstLineWithoutACaption) {
  DetailedDataElement element = Element(0, {});
  EXPECT_EQ(Edit(element, {kKeyEscape}, false, kit::kNoCaption, 3), 0);
  const std::string expected = std::string(Text(msg::kNumberLabel)) + "  3";
  EXPECT_TRUE(Shows(Seen().front(), expected)) << Seen().front();
}

TEST_F(DetailedDataFormTest, ShowsTheCaptionAfterItsLabelAndTheNumberFromColumnThirty) {
  DetailedDataElement element = Element(0, {});
  EXPECT_EQ(Edit(element, {kKeyEscape}, false, "12C5", 2), 0);
  const std::string screen = Seen().front();
  const std::string caption = std::string(Text(msg::kCodePointLabel)) + "  12C5";
  ASSERT_TRUE(Shows(screen, caption)) << screen;
  // The line of the caption: label 85 starts 30 columns after label 63.
  const std::size_t line = screen.rfind('\n', screen.find(caption)) + 1;
  const std::size_t captionCol = screen.find(caption, line) - line;
  const std::size_t numberCol =
      screen.find(std::string(Text(msg::kNumberLabel)) + "  2", line) - line;
  EXPECT_EQ(numberCol - captionCol, 30u) << screen;
}

// ---------------------------------------------------------------------------------------------
// The checks.

struct CheckCase {
  const char* name;
  DetailedDataElement before;
  Script keys;
  int errorMsg;
  const char* subject;  // the first line of the box
};

class CheckTest : public DetailedDataFormTest, public ::testing::WithParamInterface<CheckCase> {};

// A refused input leaves the element as it was and brings the form back, with the box up and
// every value as the operator left it; declining then ends the form with 0.
TEST_P(CheckTest, RefusesTheInputAndShowsTheFormAgain) {
  const CheckCase& c = GetParam();
  DetailedDataElement element = c.before;
  const DetailedDataElement before = element;
  // Product flag on first, so the test sees that it is still chosen after the refusal.
  const Script flagOn{kKeyDown, kKeyEnter, kKeyDown, kKeyEnter};
  EXPECT_EQ(Edit(element, Concat({flagOn, c.keys, kAccept, kLeaveRefused})), 0);
  // The screen before the last key: the form again, with the box, under the question.
  const std::string again = LastSeen();
  EXPECT_TRUE(Shows(again, Text(c.errorMsg))) << again;
  EXPECT_TRUE(Shows(again, c.subject)) << again;
  EXPECT_TRUE(Shows(again, Text(msg::kInputErrorHeading))) << again;
  EXPECT_TRUE(
      Shows(again, std::string(Text(msg::kProductFlagLabel)) + "  " + Text(msg::kProductFlagOn)))
      << "the flag chosen before is still shown\n"
      << again;
  EXPECT_EQ(DataOf(element), DataOf(before));
  EXPECT_EQ(element.productFlag, before.productFlag);
  EXPECT_EQ(element.dataEncoding, before.dataEncoding);
  EXPECT_FALSE(frame::InputErrorShown());
}

std::string Repeat(const char* text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i)
    all += text;
  return all;
}

const std::string k45Bytes = Repeat("AB", 45);
const std::string k44BytesAndBlanks = Repeat("AB ", 44);
const std::string k45Characters = Repeat("x", 45);

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckTest,
    ::testing::Values(CheckCase{"HexadecimalWithALetterBeyondF", Element(0, {}), TypeData("0A G1"),
                                msg::kOnlyHexDigits, "0AG1"},
                      CheckCase{"HexadecimalInSmallLetters", Element(0, {}), TypeData("ab"),
                                msg::kOnlyHexDigits, "ab"},
                      CheckCase{"HexadecimalBeyondFortyFourBytes", Element(0, {}),
                                TypeData(k45Bytes.c_str()), msg::kDataTooLong, "ABABAB"},
                      CheckCase{"NumberWithALetter", Element(1, {}), TypeData("12a"),
                                msg::kOnlyDecimalNumber, "12a"},
                      CheckCase{"NumberWithABlankInside", Element(1, {}), TypeData("12 34"),
                                msg::kOnlyDecimalNumber, "12 34"},
                      CheckCase{"NumberAboveTheLargest", Element(1, {}), TypeData("2147483648"),
                                msg::kNumberOfSigned32Bits, "2147483648"},
                      CheckCase{"NumberBelowTheSmallest", Element(1, {}), TypeData("-2147483649"),
                                msg::kNumberOfSigned32Bits, "-2147483649"},
                      CheckCase{"NumberOfTwelveDigits", Element(1, {}), TypeData("999999999999"),
                                msg::kNumberOfSigned32Bits, "999999999999"},
                      CheckCase{"NumberOfElevenDigits", Element(1, {}), TypeData("00000000001"),
                                msg::kOnlyDecimalNumber, "00000000001"},
                      CheckCase{"MinusAlone", Element(1, {}), TypeData("-"),
                                msg::kOnlyDecimalNumber, "-"},
                      CheckCase{"CharacterOutsideTheSet", Element(0x11, {}), TypeData("A\x82"),
                                msg::kTextCharacterNotAllowed, "A"},
                      CheckCase{"CharactersBeyondFortyFour", Element(0x11, {}),
                                TypeData(k45Characters.c_str()), msg::kTextTooLong, "xxxxx"}),
    frame::testing::CaseName());

TEST_F(DetailedDataFormTest, FortyFourBytesWithBlanksBetweenThemPass) {
  DetailedDataElement element = Element(0, {});
  EXPECT_EQ(Edit(element, Concat({TypeData(k44BytesAndBlanks.c_str()), kAccept})), 1);
  EXPECT_EQ(DataOf(element), std::vector<store::Byte>(44, 0xAB));
}

TEST_F(DetailedDataFormTest, TheFirstCheckThatFailsSpeaksAndTheRestWait) {
  // The data ID is good, the hexadecimal data is refused; the form comes back with the cursor
  // on the data and, once it is corrected, stores everything at once.
  DetailedDataElement element = Element(0, {});
  const Script keys = Concat(
      {TypeDataId("7"), TypeData("G"), kAccept, {kKeyEnter, kKeyBackspace, "1", kKeyF10}, kAccept});
  EXPECT_EQ(Edit(element, keys), 1);
  EXPECT_EQ(element.dataId, 0x07);
  EXPECT_EQ(DataOf(element), std::vector<store::Byte>{0x01});
}

// ---------------------------------------------------------------------------------------------
// Forms that are not accepted.

TEST_F(DetailedDataFormTest, UnchangedOrDeclinedStoresNothing) {
  for (const Script& keys : {Script{kKeyEscape}, Concat({TypeData("12"), kDecline})}) {
    DetailedDataElement element;  // as new: zero-filled
    EXPECT_EQ(Edit(element, keys), 0);
    EXPECT_EQ(element.length, 0);
    EXPECT_EQ(element.emptyFlag, 0);
    EXPECT_EQ(element.data[0], 0);
  }
}

TEST_F(DetailedDataFormTest, StoreAlwaysGivesANewElementItsLengthAndEmptyFlag) {
  const Script refusedThenDeclined = Concat({TypeData("XY"), kAccept, kLeaveRefused});
  for (const Script& keys :
       {Script{kKeyEscape}, Concat({TypeData("12"), kDecline}), refusedThenDeclined}) {
    DetailedDataElement element;
    EXPECT_EQ(Edit(element, keys, true), 0) << script_;
    EXPECT_EQ(element.length, 3) << script_;
    EXPECT_EQ(element.emptyFlag, 1) << script_;
    EXPECT_EQ(element.data[0], 0) << "declined input is not stored: " << script_;
  }
}

TEST_F(DetailedDataFormTest, StoreAlwaysKeepsWhatAnElementHeldWhenTheChangeIsDeclined) {
  DetailedDataElement element = Element(1, {0x7F, 0xFF, 0xFF, 0xFF}, 0x22);
  element.productCode = 9;
  EXPECT_EQ(Edit(element, Concat({TypeDataId("5"), kDecline}), true), 0);
  EXPECT_EQ(element.dataId, 0x22);
  EXPECT_EQ(element.productCode, 9);
  EXPECT_EQ(DataOf(element), (std::vector<store::Byte>{0x7F, 0xFF, 0xFF, 0xFF}));
}

class FormNotShownTest : public DetailedDataFormTest {};

TEST_F(FormNotShownTest, ReturnsMinusOneAndStoresOnlyWhenAskedToStoreAlways) {
  const test_support::EveryWindowTaken taken;
  DetailedDataElement kept;
  EXPECT_EQ(Edit(kept, {}), -1);
  EXPECT_EQ(kept.length, 0);
  DetailedDataElement created;
  EXPECT_EQ(Edit(created, {}, true), -1);
  EXPECT_EQ(created.length, 3);
  EXPECT_EQ(created.emptyFlag, 1);
}

// ---------------------------------------------------------------------------------------------
// Paging keys and the locked data field. With an entry number PgUp and PgDn are page keys, so
// the data field is reached with Up from the first field.

TEST_F(DetailedDataFormTest, APageKeyEndsTheFormAndSaysWhichWay) {
  DetailedDataElement element = Element(0, {});
  EXPECT_EQ(Edit(element, {kKeyPgDn}, false, kit::kNoCaption, 1), 0);
  EXPECT_EQ(end_.action, frame::kFormActionNext);
  EXPECT_EQ(Edit(element, Concat({TypeDataId("9"), {kKeyPgUp}}), false, kit::kNoCaption, 1), 1);
  EXPECT_EQ(end_.action, frame::kFormActionPrevious);
  EXPECT_EQ(element.dataId, 0x09) << "a page key stores what passed the checks";
}

TEST_F(DetailedDataFormTest, APageKeyWithRefusedInputIsDroppedAndTheFormComesBack) {
  DetailedDataElement element = Element(0, {});
  // PgDn with refused data: the form comes back, its action 0 again; Escape leaves it.
  EXPECT_EQ(Edit(element, Concat({{kKeyUp, kKeyEnter, "Q", kKeyF10, kKeyPgDn}, kLeaveRefused}),
                 false, kit::kNoCaption, 1),
            0);
  EXPECT_EQ(end_.action, frame::kFormActionNone);
  EXPECT_EQ(element.dataId, 0x01);
}

TEST_F(DetailedDataFormTest, ALockedDataFieldTakesOneKeyAndChangesNothing) {
  kit::LongTextLocked = 1;
  DetailedDataElement element = Element(0, {0x12});
  // Enter on the data field; the next key (x) is taken and dropped; Escape leaves unchanged.
  EXPECT_EQ(Edit(element, {kKeyPgDn, kKeyEnter, "x", kKeyEscape}), 0);
  kit::LongTextLocked = 0;
  EXPECT_EQ(DataOf(element), std::vector<store::Byte>{0x12});
}

}  // namespace
}  // namespace quentaro::screens
