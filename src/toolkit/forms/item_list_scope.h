#pragma once
// The item list of one form (or menu) for the life of a scope.
//
//   {
//     const toolkit::ItemListScope form;   // PushItemList + BeginItemList
//     toolkit::AppendTextField(...);
//     const int result = toolkit::RunForm(...);
//     ...read the values...
//   }                                      // FreeFormFields + PopItemList, whatever result was
//
// The fields are released when the scope ends, also when RunForm gave -1 (the portal could not
// be opened) and when a test's exit function throws out of a key read; the caller's item list is
// current again afterwards. Menu items built in the scope are released the same way.

#include "toolkit/core/item_lists.h"

namespace quentaro::toolkit {

class ItemListScope {
 public:
  ItemListScope();
  ~ItemListScope();
  ItemListScope(const ItemListScope&) = delete;
  ItemListScope& operator=(const ItemListScope&) = delete;

 private:
  // Set when the stack of saved lists was full: the caller's list is kept here instead, so that
  // it is neither appended to nor lost.
  bool pushed_ = false;
  ItemList outer_;
};

}  // namespace quentaro::toolkit
