// The self-defining text editor on the memory screen: the defaults a new text takes from the
// message file, the checks of its form, what a text read from a file keeps, and the length.
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "frame/common_services.h"
#include "messages/message_files.h"
#include "messages/program_messages.h"
#include "screen_test_support.h"
#include "screens/editors/self_defining_text.h"
#include "store/alert_file.h"
#include "store/alert_model.h"
#include "toolkit/platform/logical_keys.h"

namespace quentaro::screens {
namespace {

using store::SelfDefiningText;
using testing::ScreenTest;
using testing::Script;
using testing::Shows;
using testing::Then;
using namespace toolkit;  // NOLINT: the key scripts read best with the key names alone

// Keys on the form: its fields are the three letters, the sender ID and the text, in that order.
const Script kToText = {kKeyDown, kKeyDown};
const Script kAccept = {kKeyEscape, kKeyEnter};
// From the three letters: type text into the text's pop-up editor and keep it.
Script TypeText(const std::string& text) {
  return Then(kToText, {kKeyEnter, text.c_str(), kKeyF10});
}

std::string TextOf(const SelfDefiningText& record) {
  return std::string(record.text.data(), record.textLength);
}

class SelfDefiningTextTest : public ScreenTest {
 protected:
  SelfDefiningTextTest() : entry_(store::NewDefinition()) {}

  // A record as the reader leaves it: every fixed byte set, both sub-fields present.
  SelfDefiningText& GiveRecord(const std::string& text, const char* language = "DEU",
                               int sender = 2) {
    auto record = std::make_unique<SelfDefiningText>();
    record->subfieldCount = 4;
    record->characterSetId = {0x01, 0x23};
    record->codePageId = {0x04, 0x56};
    std::memcpy(record->text.data(), text.data(), text.size());
    record->textLength = static_cast<store::Byte>(text.size());
    record->emptyFlag = text.empty() ? 1 : 0;
    record->subfieldX12.emplace();
    std::memcpy(record->subfieldX12->characters.data(), language, 3);
    record->subfieldX21.emplace();
    record->subfieldX21->value = static_cast<store::Byte>(sender);
    entry_->body->selfDefiningText = std::move(record);
    return *entry_->body->selfDefiningText;
  }

  int Edit(const Script& script) {
    int result = -1;
    if (!RunEditor(script, [&] { result = EditSelfDefiningText(*entry_); }))
      return -1;
    EXPECT_EQ(result, store::EncodedBlockLength(*entry_->body, store::kSelfDefiningTextBlock));
    EXPECT_FALSE(frame::InputErrorShown());
    return result;
  }

  const SelfDefiningText* Record() const { return entry_->body->selfDefiningText.get(); }
  int FirstShowing(const std::string& text) const {
    return frame::testing::FirstShowing(Seen(), text);
  }

  std::unique_ptr<store::AlertEntry> entry_;
};

TEST_F(SelfDefiningTextTest, ANewTextTakesItsIdsAndLettersFromTheMessageFile) {
  EXPECT_EQ(Edit(Then(TypeText("HELLO"), kAccept)), 277);
  const SelfDefiningText& record = *Record();
  EXPECT_EQ(record.characterSetId, (std::array<store::Byte, 2>{0x02, 0xB9}));  // message 248
  EXPECT_EQ(record.codePageId, (std::array<store::Byte, 2>{0x00, 0x25}));      // message 249
  EXPECT_EQ(std::string(record.subfieldX12->characters.data(), 3), "ENU");     // message 245
  EXPECT_EQ(record.subfieldX21->value, 1);
  EXPECT_EQ(TextOf(record), "HELLO");
  EXPECT_EQ(record.emptyFlag, 0);
  EXPECT_EQ(record.subfieldCount, 4);
  EXPECT_EQ(record.codeSetLength, 4);
  EXPECT_EQ(record.codeSetKey, 0x02);
  EXPECT_EQ(record.textKey, 0x30);
  EXPECT_EQ(record.subfieldX12->length, 3);
  EXPECT_EQ(record.subfieldX21->length, 1);
}

TEST_F(SelfDefiningTextTest, LeavingANewTextUnchangedLeavesTheDefinitionWithoutOne) {
  EXPECT_EQ(Edit({kKeyEscape}), 0);
  EXPECT_EQ(Record(), nullptr);
}

TEST_F(SelfDefiningTextTest, ANewTextWhoseChangeIsDeclinedIsNotKept) {
  EXPECT_EQ(Edit(Then(TypeText("HELLO"), {kKeyEscape, kKeyDown, kKeyEnter})), 0);
  EXPECT_EQ(Record(), nullptr);
}

TEST_F(SelfDefiningTextTest, AnEmptiedLanguageIdIsRefusedWithTheRequiredText) {
  // Del clears the field; after the refusal Esc asks, and No leaves the form: nothing is stored.
  EXPECT_EQ(Edit(Then({kKeyDelete, kKeyEnter}, Then(kAccept, {kKeyEscape, kKeyDown, kKeyEnter}))),
            0);
  EXPECT_GE(FirstShowing(Text(msg::kTextRequired)), 0) << AllSeen();
  EXPECT_EQ(Record(), nullptr);
}

// The set of message 114 holds the printable ASCII characters; an accented letter (code page
// 437 byte X'82') is refused.
TEST_F(SelfDefiningTextTest, ARefusedTextCanBeCorrectedInTheSameVisit) {
  const Script keys = Then(Then(TypeText("A\x82"), kAccept),
                           // refused: the cursor is on the text; take the letter back
                           Then({kKeyEnter, kKeyBackspace, kKeyF10}, kAccept));
  EXPECT_EQ(Edit(keys), 277);
  EXPECT_GE(FirstShowing(Text(msg::kTextCharacterNotAllowed)), 0) << AllSeen();
  EXPECT_EQ(TextOf(*Record()), "A");
}

TEST_F(SelfDefiningTextTest, ATextOf253CharactersIsStoredWhole) {
  const std::string text(253, 'T');
  EXPECT_EQ(Edit(Then(TypeText(text), kAccept)), 277);
  EXPECT_EQ(TextOf(*Record()), text);
  EXPECT_EQ(Record()->textLength, 253);
}

TEST_F(SelfDefiningTextTest, ALanguageChangeWithAnEmptyTextStoresTheEmptyFlag) {
  EXPECT_EQ(Edit(Then({"FRA", kKeyEnter}, kAccept)), 277);
  EXPECT_EQ(Record()->emptyFlag, 1);
  EXPECT_EQ(Record()->textLength, 0);
  EXPECT_EQ(std::string(Record()->subfieldX12->characters.data(), 3), "FRA");
}

TEST_F(SelfDefiningTextTest, AnEmptiedTextStaysPresentWithTheEmptyFlag) {
  GiveRecord("X");
  EXPECT_EQ(Edit(Then(Then(kToText, {kKeyEnter, kKeyBackspace, kKeyF10}), kAccept)), 277);
  ASSERT_NE(Record(), nullptr);
  EXPECT_EQ(Record()->emptyFlag, 1);
  EXPECT_EQ(Record()->textLength, 0);
  EXPECT_EQ(Record()->text[0], '\0');
}

TEST_F(SelfDefiningTextTest, ARecordReadFromAFileKeepsItsOwnIdsWhileTheFormShowsTheDefaults) {
  GiveRecord("OLD");
  EXPECT_EQ(Edit(Then({"FRA", kKeyEnter}, kAccept)), 277);
  EXPECT_EQ(Record()->characterSetId, (std::array<store::Byte, 2>{0x01, 0x23}));
  EXPECT_EQ(Record()->codePageId, (std::array<store::Byte, 2>{0x04, 0x56}));
  EXPECT_TRUE(Shows(Seen().front(), Text(msg::kDefaultCharacterSetId))) << AllSeen();
  EXPECT_EQ(Record()->subfieldX21->value, 2);
}

// A record read from a file whose sub-field count is 0 is a text all the same: opening the
// editor and leaving must not delete it.
TEST_F(SelfDefiningTextTest, ARecordReadWithSubfieldCountZeroStaysWhenTheFormIsLeft) {
  SelfDefiningText& record = GiveRecord("KEEP");
  record.subfieldCount = 0;
  EXPECT_EQ(Edit({kKeyEscape}), 277);
  ASSERT_NE(Record(), nullptr);
  EXPECT_EQ(TextOf(*Record()), "KEEP");
  EXPECT_EQ(Record()->subfieldCount, 0) << "nothing was stored";
}

// A text read from a file may hold line feeds and characters the form would refuse, and bytes
// after its length; accepting a change of the sender ID alone keeps every byte of it.
TEST_F(SelfDefiningTextTest, ATextReadFromAFileKeepsItsBytesWhenOnlyTheSenderChanges) {
  SelfDefiningText& record = GiveRecord(std::string("ab\ncd\x01", 6));
  record.text[100] = 'Z';
  const auto bytes = record.text;
  EXPECT_EQ(Edit(Then({kKeyDown, kKeyEnter, kKeyDown, kKeyEnter}, kAccept)), 277);
  EXPECT_EQ(Record()->text, bytes);
  EXPECT_EQ(Record()->textLength, 6);
  EXPECT_EQ(Record()->subfieldX21->value, 0x11);
}

TEST_F(SelfDefiningTextTest, LettersReadFromAFileAreKeptWhenLeftAlone) {
  GiveRecord("T", "e\0u");
  const auto letters = Record()->subfieldX12->characters;
  EXPECT_EQ(Edit(Then(TypeText("X"), kAccept)), 277);
  EXPECT_EQ(Record()->subfieldX12->characters, letters);
  EXPECT_EQ(TextOf(*Record()), "TX");
}

// The defaults come from the message file; a replaced file whose texts are too short or not of
// the right characters gives zero IDs and no letters (which the operator must then type).
const char* ShortDefaults(int number) {
  static const std::map<int, std::string> replaced = {
      {msg::kDefaultCharacterSetId, "02"},
      {msg::kDefaultCodePageId, "00G5"},
      {msg::kDefaultLanguageId, "E"},
  };
  const auto found = replaced.find(number);
  return found != replaced.end() ? found->second.c_str() : messages::GetMessage(number);
}

TEST_F(SelfDefiningTextTest, DefaultsThatAreTooShortOrInvalidGiveZeroIdsAndNoLetters) {
  // The toolkit closes the message files when it ends; this run opens both itself and looks its
  // texts up through the replacement.
  toolkit::ToolkitEnd();
  std::string error;
  ASSERT_EQ(messages::OpenMessageFile(messages::kProgramSlot, "dorakmsg.msg", &error),
            messages::kProgramSlot)
      << error;
  ASSERT_EQ(messages::OpenMessageFile(0, messages::ToolkitMessageFileName().c_str(), &error), 0)
      << error;
  messages::SetMessageSlot(messages::kProgramSlot);
  toolkit::ToolkitEnvironment environment =
      test_support::MemoryScreenEnvironment(display_, &ShortDefaults);
  environment.helpFile.reset();
  environment.errorFile.reset();
  test_support::StartToolkit(std::move(environment));
  frame::StartCommonScreen();
  // The letters are required; typing them stores the IDs as zero.
  EXPECT_EQ(Edit(Then(Then(TypeText("HI"), kAccept), Then({"ABC", kKeyEnter}, kAccept))), 277);
  EXPECT_GE(FirstShowing(Text(msg::kTextRequired)), 0) << AllSeen();
  EXPECT_EQ(Record()->characterSetId, (std::array<store::Byte, 2>{0, 0}));
  EXPECT_EQ(Record()->codePageId, (std::array<store::Byte, 2>{0, 0}));
  EXPECT_EQ(std::string(Record()->subfieldX12->characters.data(), 3), "ABC");
}

}  // namespace
}  // namespace quentaro::screens
