#pragma once
// The item list of one form (or menu) for the life of a scope, and where a form's cursor starts.
//
//   {
//     const kit::FormScope form;            // PushItemList + BeginItemList
//     toolkit::AppendTextField(...);
//     const int result = toolkit::RunForm(...);
//     ...read the values...
//   }                                       // FreeFormFields + PopItemList, whatever result was
//
// The fields are released when the scope ends, also when RunForm gave -1 (the portal could not
// be opened) and when a test's exit function throws out of a key read; the caller's item list is
// current again afterwards. Menu items built in the scope are released the same way.

#include <span>

#include "toolkit/forms/forms.h"
#include "toolkit/core/item_lists.h"

namespace quentaro::screens::kit {

class FormScope {
 public:
  FormScope();
  ~FormScope();
  FormScope(const FormScope&) = delete;
  FormScope& operator=(const FormScope&) = delete;

 private:
  // Set when the toolkit's stack of saved lists was full: the caller's list is kept here instead,
  // so that it is neither appended to nor lost.
  bool pushed_ = false;
  toolkit::ItemList outer_;
};

// Relinks the current item list in the given order (every item of the list exactly once): prev
// and next follow the order, the head is the first, the tail the last. An empty order changes
// nothing.
void RelinkItemList(std::span<toolkit::Item* const> order);

// Makes the form of the current item list start with its cursor on field (it alone carries
// kFieldStartHere); the list keeps its order, so PgUp and PgDn go to the form's first and last
// field. A null field, or one that is not in the list, changes nothing.
void StartFormOn(const toolkit::FormField* field);

// The help of the editors' own kinds of form (entries of the help file): a form of one entry
// of a list, whose Ins, Del and page keys act on entries, and the code-point grids.
inline constexpr int kHelpEntryForm = 140;
inline constexpr int kHelpCodePointGrid = 150;

// Makes the form of the current item list start changed, so that its Escape asks whether to
// keep the changes: for a form shown again, rebuilt, with input its checks refused.
void MarkFormChanged();

}  // namespace quentaro::screens::kit
