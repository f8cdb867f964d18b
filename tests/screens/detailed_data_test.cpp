// The detailed data editor on the memory screen: the count window and its keys, where inserted
// elements go, paging and deleting, the subvector that goes with its last element, the limit of
// 255 elements, and the length.
#include <memory>
#include <string>
#include <vector>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screen_test_support.h"
#include "screens/editors/detailed_data.h"
#include "screens/editors/detailed_data_element.h"
#include "store/alert_file.h"
#include "store/alert_model.h"
#include "toolkit/platform/logical_keys.h"
#include "toolkit/core/portals.h"

namespace quentaro::screens {
namespace {

using store::DetailedDataElement;
using testing::ScreenTest;
using testing::Script;
using testing::Shows;
using testing::Then;
using namespace toolkit;  // NOLINT: the key scripts read best with the key names alone

const Script kAccept = {kKeyEscape, kKeyEnter};
// On an element's form: type the data ID (the fourth field) and accept.
Script DataId(const char* id) {
  return Then({kKeyDown, kKeyDown, kKeyDown, id, kKeyEnter}, kAccept);
}

class DetailedDataTest : public ScreenTest {
 protected:
  DetailedDataTest() : entry_(store::NewDefinition()) {}

  // Elements told apart by their data IDs, each as the entry form stores an empty element.
  void GiveElements(const std::vector<int>& ids) {
    auto& detailed = entry_->body->detailedData;
    detailed = std::make_unique<store::DetailedDataSubvector>();
    for (int id : ids) {
      auto element = std::make_unique<DetailedDataElement>();
      element->dataId = static_cast<store::Byte>(id);
      element->length = 3;
      element->emptyFlag = 1;
      detailed->elements.Append(std::move(element));
    }
  }

  std::vector<int> Ids() const {
    std::vector<int> ids;
    if (!entry_->body->detailedData)
      return ids;
    for (const DetailedDataElement* e = entry_->body->detailedData->elements.first(); e != nullptr;
         e = e->next) {
      ids.push_back(e->dataId);
    }
    return ids;
  }

  int Edit(const Script& script) {
    frame::ShowKeyHelp(0);  // the key-help line stays open: it is not the editor's window
    const int portals = toolkit::OpenPortalCount();
    int result = -1;
    if (!RunEditor(script,
                   [&] { result = EditDetailedDataSubvector(*entry_, &EditDetailedDataElement); }))
      return -1;
    EXPECT_EQ(result, store::EncodedBlockLength(*entry_->body, store::kDetailedDataBlock));
    EXPECT_EQ(toolkit::OpenPortalCount(), portals) << "a window stayed open";
    EXPECT_FALSE(frame::InputErrorShown());
    if (entry_->body->detailedData) {
      EXPECT_GT(entry_->body->detailedData->count(), 0u) << "an empty subvector was kept";
    }
    return result;
  }

  std::string CountLine(int count) const {
    return std::string(Text(msg::kElementsLabel)) + "  " + std::to_string(count);
  }
  std::string NumberLine(int number) const {
    return std::string(Text(msg::kNumberLabel)) + "  " + std::to_string(number);
  }
  int FirstShowing(const std::string& text) const {
    return frame::testing::FirstShowing(Seen(), text);
  }
  // The key-help line of the screen seen before key i.
  std::string KeyHelpBefore(std::size_t i) const {
    const std::vector<std::string> seen = Seen();
    if (i >= seen.size())
      return "";
    const std::string& screen = seen[i];
    const std::size_t last = screen.rfind('\n');
    return last == std::string::npos ? screen : screen.substr(last + 1);
  }

  std::unique_ptr<store::AlertEntry> entry_;
};

TEST_F(DetailedDataTest, WithoutDetailedDataTheEditorOpensElementOneAndEscapeLeavesNone) {
  EXPECT_EQ(Edit({kKeyEscape, kKeyEscape}), 0);
  EXPECT_EQ(entry_->body->detailedData, nullptr);
  const std::vector<std::string> seen = Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(Shows(seen[0], NumberLine(1))) << "the form of element 1 first\n" << AllSeen();
  EXPECT_TRUE(Shows(seen[1], CountLine(0))) << "then the count window with 0\n" << AllSeen();
}

TEST_F(DetailedDataTest, AnElementAddedOnTheFirstPassIsKeptWithTheLengthItsFormStored) {
  EXPECT_EQ(Edit(Then(DataId("0A"), {kKeyEscape, kKeyEscape})), 3 + 50);
  EXPECT_EQ(Ids(), (std::vector<int>{0x0A}));
  const DetailedDataElement& element = *entry_->body->detailedData->elements.first();
  EXPECT_EQ(element.key, 0x82);
  EXPECT_EQ(element.length, 3);
  EXPECT_EQ(element.emptyFlag, 1);
}

TEST_F(DetailedDataTest, InsertFromTheCountWindowGoesInFrontAndFromAFormAfterIt) {
  GiveElements({1, 2});
  // Ins in the count window: new element 1 (0A); its form again, Ins there: 0B after it.
  const Script keys = Then(Then({kKeyInsert}, DataId("0A")), Then({kKeyInsert}, DataId("0B")));
  EXPECT_EQ(Edit(Then(keys, {kKeyEscape, kKeyEscape})), 3 + 4 * 50);
  EXPECT_EQ(Ids(), (std::vector<int>{0x0A, 0x0B, 1, 2}));
}

TEST_F(DetailedDataTest, ThreeElementsGiveTheLength153) {
  GiveElements({1, 2, 3});
  EXPECT_EQ(Edit({kKeyEscape}), 153);
  EXPECT_TRUE(Shows(Seen().front(), CountLine(3))) << AllSeen();
}

TEST_F(DetailedDataTest, WithOneElementThePageKeysDoNothing) {
  GiveElements({1});
  // PgDn and PgUp stay in the form (they move between its fields); Esc goes back.
  EXPECT_EQ(Edit({kKeyEnter, kKeyPgDn, kKeyPgUp, kKeyEscape, kKeyEscape}), 53);
  const std::string help = KeyHelpBefore(1);
  EXPECT_TRUE(Shows(help, Text(msg::kKeyDeleteErase))) << help;
  EXPECT_FALSE(Shows(help, Text(msg::kKeyPageUpPrevious))) << help;
  for (std::size_t i = 1; i <= 3; ++i) {
    EXPECT_TRUE(Shows(Seen()[i], NumberLine(1))) << AllSeen();
  }
}

TEST_F(DetailedDataTest, WithTwoElementsThePageKeysMoveBetweenThem) {
  GiveElements({1, 2});
  EXPECT_EQ(Edit({kKeyEnter, kKeyPgDn, kKeyPgDn, kKeyPgUp, kKeyEscape, kKeyEscape}), 103);
  const std::vector<std::string> seen = Seen();
  EXPECT_TRUE(Shows(KeyHelpBefore(1), Text(msg::kKeyPageDownNext))) << KeyHelpBefore(1);
  EXPECT_TRUE(Shows(seen[2], NumberLine(2))) << AllSeen();
  EXPECT_TRUE(Shows(seen[3], NumberLine(2))) << "no element after the last\n" << AllSeen();
  EXPECT_TRUE(Shows(seen[4], NumberLine(1))) << AllSeen();
}

TEST_F(DetailedDataTest, DecliningTheDeleteShowsTheSameElementAndConfirmingRemovesIt) {
  GiveElements({1, 2, 3});
  // To element 2; Del declined; Del confirmed: element 3 takes its place as number 2.
  EXPECT_EQ(Edit({kKeyEnter, kKeyPgDn, kKeyDelete, kKeyEnter, kKeyDelete, kKeyDown, kKeyEnter,
                  kKeyEscape, kKeyEscape}),
            103);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
  const std::vector<std::string> seen = Seen();
  EXPECT_TRUE(Shows(seen[4], NumberLine(2))) << "the same element after No\n" << AllSeen();
}

TEST_F(DetailedDataTest, DeletingTheLastElementRemovesTheSubvector) {
  GiveElements({1});
  EXPECT_EQ(Edit({kKeyEnter, kKeyDelete, kKeyDown, kKeyEnter, kKeyEscape}), 0);
  EXPECT_EQ(entry_->body->detailedData, nullptr);
  EXPECT_TRUE(Shows(Seen().back(), CountLine(0))) << AllSeen();
}

TEST_F(DetailedDataTest, ACancelledInsertFromAFormLeavesTheListAsItWas) {
  GiveElements({1, 2});
  EXPECT_EQ(Edit({kKeyEnter, kKeyInsert, kKeyEscape, kKeyEscape}), 103);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
}

// The count window is rebuilt for every key it ignores; each one is closed before the next is
// opened, so that many ignored keys do not use up the windows.
TEST_F(DetailedDataTest, IgnoredKeysInTheCountWindowDoNotPileUpWindows) {
  GiveElements({1, 2});
  Script keys;
  for (int i = 0; i < 30; ++i) {
    keys.push_back(kKeyDelete);
    keys.push_back(kKeyPgDn);
  }
  keys.push_back(kKeyEscape);
  EXPECT_EQ(Edit(keys), 103);
  EXPECT_TRUE(Shows(Seen().back(), CountLine(2))) << Seen().back();
}

// A typed character is never a command key, though its byte may equal one's code: the card
// suits and the paragraph signs of code page 437 are the bytes of Ins, Del, Enter, PgUp, PgDn.
TEST_F(DetailedDataTest, CharactersWhoseBytesEqualKeyCodesAreIgnoredInTheCountWindow) {
  GiveElements({1});
  EXPECT_EQ(Edit({"\x04\x05\x07\x14\x15", kKeyEscape}), 53);
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
  EXPECT_EQ(FirstShowing(NumberLine(1)), -1) << "no form was opened\n" << AllSeen();
}

TEST_F(DetailedDataTest, AFullListRefusesAnInsertAndNothingChanges) {
  GiveElements(std::vector<int>(kMaxDetailedDataElements, 7));
  // Ins in the count window, then Enter and Ins in the form of element 1.
  EXPECT_EQ(Edit({kKeyInsert, kKeyEnter, kKeyInsert, kKeyEscape, kKeyEscape}), 3 + 255 * 50);
  EXPECT_EQ(entry_->body->detailedData->count(), kMaxDetailedDataElements);
  const std::vector<std::string> seen = Seen();
  EXPECT_TRUE(Shows(seen[1], Text(msg::kDetailedDataListFull))) << AllSeen();
  EXPECT_TRUE(Shows(seen[3], Text(msg::kDetailedDataListFull))) << AllSeen();
  EXPECT_TRUE(Shows(seen[3], NumberLine(1))) << "the same element's form\n" << AllSeen();
}

}  // namespace
}  // namespace quentaro::screens
