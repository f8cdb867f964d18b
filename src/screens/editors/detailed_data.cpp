#include "screens/editors/detailed_data.h"

#include <memory>
#include <optional>
#include <string>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screens/kit/chain_cursor.h"
#include "screens/kit/count_window.h"
#include "screens/kit/editor_links.h"
#include "screens/kit/entry_pager.h"
#include "screens/kit/vocabulary.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens {
namespace {

using store::DetailedDataElement;
using store::DetailedDataSubvector;
using toolkit::ToolkitText;

constexpr int kCountWindowRow = 7;
constexpr int kCountWindowCol = 2;
constexpr int kFormTop = 9;
constexpr int kFormLeft = 12;

constexpr int kHeaderBytes = 3;
constexpr int kElementBytes = 50;

// Where an insert was asked for: the count window puts the new element in front, an element's
// form after that element.
enum class InsertFrom { kCountWindow, kForm };

class DetailedDataEditor : kit::EntryPager {
 public:
  DetailedDataEditor(store::AlertBody& body, kit::ElementEditor editElement)
      : body_(body), editElement_(editElement) {}

  int Run() {
    for (;;) {
      frontInsert_ = true;
      frame::ShowKeyHelp(kKeyHelpCountWindow);
      switch (TopLevelCommand()) {
        case kit::CountCommand::kEntries:
          if (body_.detailedData) {
            cursor_.emplace(body_.detailedData->elements);
            Browse();
          }
          break;
        case kit::CountCommand::kInsert:
          if (Insert(InsertFrom::kCountWindow))
            Browse();
          break;
        default:
          return Length();
      }
    }
  }

 private:
  std::size_t count() const { return body_.detailedData ? body_.detailedData->count() : 0; }

  int Length() const {
    return body_.detailedData ? kHeaderBytes + kElementBytes * static_cast<int>(count()) : 0;
  }

  // Shows the count window and waits for a key that acts. The first pass on a definition without
  // detailed data acts as if Ins had been pressed.
  kit::CountCommand TopLevelCommand() {
    for (;;) {
      kit::CountCommand command = kit::CountCommand::kInsert;
      {
        const kit::CountWindow window{CountWindowLook()};
        if (!firstPass_ || body_.detailedData)
          command = window.ReadCommand();
      }
      // The window went first: a box of a refused insert stood under it.
      frame::CloseInputError();
      if (command != kit::CountCommand::kNothing) {
        firstPass_ = false;
        return command;
      }
    }
  }

  kit::CountWindowOptions CountWindowLook() const {
    return {.top = kCountWindowRow,
            .left = kCountWindowCol,
            .title = ToolkitText(msg::kDetailedDataCountTitle),
            .lines = {{ToolkitText(msg::kElementsLabel), std::to_string(count())}},
            .keyFilter = kit::kPagerCountWindowKeys};
  }

  // One element at a time, until the operator goes back to the count window.
  void Browse() { RunPages(kit::PagerStep::kShow); }

  kit::FormEnd ShowEntry() override {
    const bool one = count() == 1;
    const kit::FormEnd end = editElement_(*cursor_->current(), kit::kNoCaption, kFormTop, kFormLeft,
                                          static_cast<int>(cursor_->number()),
                                          one ? kit::kInsertDeleteKeys : kit::kEntryKeys,
                                          one ? kKeyHelpOneEntry : kKeyHelpEntries, false);
    // A refused insert left its box up while the form ran again.
    frame::CloseInputError();
    return end;
  }

  kit::PagerStep OnPage(const kit::FormEnd& end) override {
    frontInsert_ = false;
    kit::PageCursor(*cursor_, end);
    return kit::PagerStep::kShow;
  }

  kit::PagerStep OnInsert(const kit::FormEnd& /*end*/) override {
    frontInsert_ = false;
    return Insert(InsertFrom::kForm) ? kit::PagerStep::kShow : kit::PagerStep::kLeave;
  }

  kit::PagerStep OnDelete(const kit::FormEnd& /*end*/) override {
    frontInsert_ = false;
    return DeleteCurrent() ? kit::PagerStep::kShow : kit::PagerStep::kLeave;
  }

  // An element accepted with a change is shown again; left, it ends the browsing.
  kit::PagerStep OnOtherEnd(const kit::FormEnd& end) override {
    return end.result == 1 ? kit::PagerStep::kShow : kit::PagerStep::kLeave;
  }

  // Runs the form of a new element and links it in when the operator keeps it. True to browse
  // on (on the new element, or on the same one when the list is full), false to go back to the
  // count window.
  bool Insert(InsertFrom from) {
    if (count() >= kMaxDetailedDataElements) {
      frame::ShowInputError(ToolkitText(msg::kDetailedDataCountTitle),
                            ToolkitText(msg::kDetailedDataListFull));
      return from == InsertFrom::kForm;
    }
    const bool front = !body_.detailedData || (from == InsertFrom::kCountWindow && frontInsert_);
    const int number = front ? 1 : static_cast<int>(cursor_->number()) + 1;
    auto element = std::make_unique<DetailedDataElement>();
    element->key = 0x82;
    const int result = editElement_(*element, kit::kNoCaption, kFormTop, kFormLeft, number, 0,
                                    frame::kKeyHelpMenus, true)
                           .result;
    frame::CloseInputError();
    if (result != 1)
      return false;
    if (!body_.detailedData)
      body_.detailedData = std::make_unique<DetailedDataSubvector>();
    if (front) {
      cursor_.emplace(body_.detailedData->elements);
      cursor_->InsertBefore(std::move(element));
    } else {
      cursor_->InsertAfter(std::move(element));
    }
    frontInsert_ = false;
    return true;
  }

  // Del in an element's form. False when the list lost its last element.
  bool DeleteCurrent() {
    if (frame::ConfirmPrompt(msg::kDeleteQuestion) != 1)
      return true;
    cursor_->Remove();
    if (count() > 0)
      return true;
    cursor_.reset();
    body_.detailedData.reset();
    return false;
  }

  store::AlertBody& body_;
  kit::ElementEditor editElement_;
  std::optional<kit::ChainCursor<DetailedDataElement>> cursor_;
  bool firstPass_ = true;
  bool frontInsert_ = true;
};

}  // namespace

int EditDetailedDataSubvector(store::AlertEntry& entry, kit::ElementEditor editElement) {
  return DetailedDataEditor(*entry.body, editElement).Run();
}

}  // namespace quentaro::screens
