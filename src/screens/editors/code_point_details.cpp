// The detail editors behind cause and recommended-action code points.
#include "screens/editors/code_point_details.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "frame/common_services.h"
#include "messages/program_messages.h"
#include "screens/kit/choice_table.h"
#include "screens/kit/editor_links.h"
#include "screens/kit/entry_pager.h"
#include "screens/kit/form_scope.h"
#include "screens/kit/input_checks.h"
#include "screens/kit/vocabulary.h"
#include "store/derived_counts.h"
#include "toolkit/forms/forms.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens {

namespace {

using store::Chain;
using store::CodePointList;
using store::DetailedDataElement;
using store::ProductIndexElement;

// Bounds the requested length and also sizes the isNew array, which is indexed by position without
// a further check.
constexpr int kMaxChainLength = 3;

// Where the first element's form opens.
constexpr int kChainTop = 9;
constexpr int kChainLeft = 10;

constexpr toolkit::PortalPlace kIndexFormPlace =
    toolkit::FullBufferPlace({.top = 10, .left = 11, .height = 10, .width = 65});
constexpr int kIndexChoiceRow = 18;
constexpr int kIndexChoiceCol = 46;
constexpr int kIndexKeyHelp = frame::kKeyHelpMenus | kKeyHelpFirstLast;
constexpr int kAlwaysAsk = 16;

// Each row pairs a text with the value stored in the element. The values have gaps, so a row's
// position in the table can't stand in for its code.
constexpr kit::Choice kProductCodes[] = {{msg::kProductCode0, 0}, {msg::kProductCode2, 2},
                                         {msg::kProductCode3, 3}, {msg::kProductCode4, 4},
                                         {msg::kProductCode5, 5}, {msg::kProductCode6, 6},
                                         {msg::kProductCode9, 9}};

// ---------------------------------------------------------------------------------------------
// The chain.

// The slot's chain reshaped to n elements, built aside: copies of the first n elements the slot
// holds, then new ones. isNew[k] marks the new ones.
struct ReshapedChain {
  Chain<DetailedDataElement> elements;
  std::array<bool, kMaxChainLength> isNew{};  // by position, from 0
  bool created = false;                       // at least one element is new
};

// Works on copies, so the slot's own elements stay untouched while the forms run. If the slot
// holds one element and n is 3, position 0 is a copy, positions 1 and 2 are marked new and created
// is true. If it holds three and n is 1, only the first is copied and created stays false.
ReshapedChain ReshapeChain(const store::DetailSlot& slot, int n) {
  ReshapedChain reshaped;
  const DetailedDataElement* existing = slot.chain() != nullptr ? slot.chain()->first() : nullptr;
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
    auto element = std::make_unique<DetailedDataElement>();
    if (existing != nullptr) {
      *element = *existing;
      existing = existing->next;
    } else {
      reshaped.isNew[k] = true;
      reshaped.created = true;
    }
    // Copying an element also copies its links, which point into the slot's chain; they are
    // cleared before the copy joins the new one.
    element->prev = element->next = nullptr;
    reshaped.elements.Append(std::move(element));
  }
  return reshaped;
}

// The forms of the chain's elements, from the first; each further element's form opens a row
// lower and two columns further right. The page keys go to the neighbours and stop at the ends.
// When the chain needed no new element, a form left without a change ends the editing there.
class ChainPages : kit::EntryPager {
 public:
  // Keeps a reference to the chain and starts on its first element, so the chain must outlive this
  // object and hold at least one element.
  ChainPages(ReshapedChain& chain, const char* caption, int n, kit::ElementEditor editElement)
      : chain_(chain),
        caption_(caption),
        n_(n),
        editElement_(editElement),
        element_(chain.elements.first()) {}

  // Returns the last form's result.
  int Run() {
    RunPages(kit::PagerStep::kShow);
    return result_;
  }

 private:
  kit::FormEnd ShowEntry() override {
    element_->key = 0x82;
    // The first form opens at row 9, column 10, and the third at row 11, column 14.
    const int top = kChainTop + (k_ - 1);
    const int left = kChainLeft + 2 * (k_ - 1);
    // Passed to the entry form so that it can treat an element just added differently from one the
    // slot already held.
    const bool storeAlways = chain_.isNew[static_cast<std::size_t>(k_ - 1)];
    // A single element's form has no entry number, and so no page keys.
    const kit::FormEnd end = n_ == 1 ? editElement_(*element_, caption_, top, left, 0, 0,
                                                    frame::kKeyHelpMenus, storeAlways)
                                     : editElement_(*element_, caption_, top, left, k_,
                                                    kit::kPageKeys, kKeyHelpPagedForm, storeAlways);
    // Overwritten by each form, so an earlier form's change doesn't show in the final result when
    // a later form ends with 0.
    result_ = end.result;
    return end;
  }

  kit::PagerStep OnPage(const kit::FormEnd& end) override {
    // Paging forward on the last element shows the same form again instead of ending the chain.
    if (end.action == frame::kFormActionNext)
      return k_ == n_ ? kit::PagerStep::kShow : GoOn();
    // Position and element step back together; on the first element neither moves and the form
    // reopens.
    if (k_ > 1) {
      --k_;
      element_ = element_->prev;
    }
    return kit::PagerStep::kShow;
  }

  kit::PagerStep OnOtherEnd(const kit::FormEnd& end) override {
    // With a new element in the chain, an unchanged form doesn't end the editing: the remaining
    // elements still get their forms.
    if (end.result == 0 && !chain_.created)
      return kit::PagerStep::kLeave;
    return GoOn();
  }

  // The next element, or the end after the last.
  kit::PagerStep GoOn() {
    // Position and element must move together, because the position selects the isNew flag and the
    // form's place. After the last element the pointer is null and the pager is told to leave.
    ++k_;
    element_ = element_->next;
    return element_ != nullptr ? kit::PagerStep::kShow : kit::PagerStep::kLeave;
  }

  ReshapedChain& chain_;
  const char* caption_;
  int n_;
  kit::ElementEditor editElement_;
  // Not owned; it points into the elements of chain_.
  DetailedDataElement* element_;
  int k_ = 1;  // the element's position, from 1
  int result_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The product index element.

void AppendChoiceField(int row, int titleMsg, std::span<const kit::Choice> choices, int& value) {
  // The field gets the address of value, so the caller's variable must live until the form has
  // ended.
  kit::AppendChoiceTableField(
      {.row = row,
       .value = &value,
       .popup = {.titleMsg = titleMsg, .popupRow = kIndexChoiceRow, .popupCol = kIndexChoiceCol},
       .choices = choices});
}

}  // namespace

int EditDetailChain(CodePointList& list, int p, const char* caption, int n,
                    kit::ElementEditor editElement) {
  // Out-of-range arguments are turned away before the slot is looked up, with the same -1 that
  // leaves it unchanged.
  if (p < 0 || p >= store::kMaxCodePoints || n < 1 || n > kMaxChainLength)
    return -1;
  store::DetailSlot& slot = list.detailSlots[static_cast<std::size_t>(p)];
  ReshapedChain chain = ReshapeChain(slot, n);
  const int result = ChainPages(chain, caption, n, editElement).Run();
  // The edited copies replace the slot's content even on a result of 0, since the chain may have
  // been shortened or changed in an earlier form.
  if (result != -1)
    slot.SetChain(std::move(chain.elements));
  return result;
}

// Edits a local copy and plain variables; the slot is written once, at the end.
int EditProductIndexElement(CodePointList& list, int p, const char* caption) {
  if (p < 0 || p >= store::kMaxCodePoints)
    return -1;
  store::DetailSlot& slot = list.detailSlots[static_cast<std::size_t>(p)];
  ProductIndexElement element;
  if (const ProductIndexElement* held = slot.productIndex())
    element = *held;
  // Done before the fields are read into the form variables, so the form starts from the settled
  // values.
  store::SettleProductIndexElement(element);

  // The choice fields write to int variables, so the byte fields are widened here and narrowed
  // again on acceptance.
  int productCode = element.productCode;
  int productFlag = element.productFlag;
  // The index is three bits in the file: one digit.
  std::array<char, 3> indexText{};
  // The mask keeps the digit between 0 and 7: a stored 0x0B shows as 3. The rest of the array is
  // zero, which ends the text.
  indexText[0] = static_cast<char>('0' + (element.productIndex & 0x07));

  frame::ShowKeyHelp(kIndexKeyHelp);
  int result = 0;
  {
    const kit::FormScope scope;
    toolkit::AppendFormLabel({.row = 1, .col = 0}, toolkit::ToolkitText(msg::kProductCodeLabel));
    AppendChoiceField(2, msg::kProductCodeLabel, kProductCodes, productCode);
    toolkit::AppendFormLabel({.row = 3, .col = 0}, toolkit::ToolkitText(msg::kProductFlagLabel));
    AppendChoiceField(4, msg::kProductFlagLabel, kit::kProductFlagChoices, productFlag);
    toolkit::AppendFormLabel({.row = 5, .col = 0}, toolkit::ToolkitText(msg::kProductIndexLabel));
    const toolkit::FormField* indexField =
        toolkit::AppendTextField({.row = 5,
                                  .col = TextLength(msg::kProductIndexLabel) + 2,
                                  .width = 1,
                                  .flags = kVerifiedFieldFlags,
                                  .buffer = indexText.data(),
                                  .allowed = toolkit::ToolkitText(msg::kProductIndexCharacters)});
    toolkit::AppendFormLabel({.row = 0, .col = 0}, toolkit::ToolkitText(msg::kCodePointLabel));
    toolkit::AppendFormLabel({.row = 0, .col = TextLength(msg::kCodePointLabel) + 2}, caption);

    const auto run = [] {
      return toolkit::RunForm({.titleMsg = msg::kProductSetIndexTitle,
                               .place = kIndexFormPlace,
                               .askIfChanged = kAskIfChanged,
                               .alwaysAsk = kAlwaysAsk});
    };
    // The conditions capture by reference and so test what is in the form variables when they are
    // called. Product code 3 with index 0 is refused, as is an empty index, which atoi also reads
    // as 0; product code 0 accepts index 0.
    const kit::InputCheck checks[] = {
        {[&] { return productCode != 0 && std::atoi(indexText.data()) == 0; },
         msg::kProductIndexLabel, nullptr, msg::kProductCodeNeedsIndex, indexField},
        {[&] {
           return frame::FindInvalidChar(toolkit::ToolkitText(msg::kProductIndexCharacters),
                                         indexText.data(), false) != 0;
         },
         msg::kProductIndexLabel, nullptr, msg::kProductIndexNotADigit, indexField},
    };
    result = kit::RunCheckedForm(run, checks);
  }
  frame::CloseInputError();
  // Only an accepted change is copied back; on 0 the element keeps its settled values and whatever
  // was typed is dropped.
  if (result == 1) {
    element.productIndex = static_cast<store::Byte>(std::atoi(indexText.data()));
    element.productCode = static_cast<store::Byte>(productCode);
    element.productFlag = static_cast<store::Byte>(productFlag);
  }
  // A result of 0 still stores the element, so a slot that held a chain or nothing now holds the
  // product index element its code point calls for.
  if (result != -1) {
    slot.SetProductIndex(std::make_unique<ProductIndexElement>(element));
  }
  return result;
}

}  // namespace quentaro::screens
