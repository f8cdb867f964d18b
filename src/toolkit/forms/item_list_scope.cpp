#include "toolkit/forms/item_list_scope.h"

#include "toolkit/core/toolkit.h"
#include "toolkit/forms/forms.h"

namespace quentaro::toolkit {

ItemListScope::ItemListScope() : pushed_(PushItemList() == 1) {
  if (!pushed_)
    outer_ = CurrentItemList();
  BeginItemList();
}

ItemListScope::~ItemListScope() {
  // The toolkit has ended (a test's exit function threw out of a key read): it released every
  // item list itself, and the current one may still name the released items.
  if (!ToolkitRunning())
    return;
  // FreeFormFields runs the fields' release routines and then releases every item of the list.
  FreeFormFields();
  if (pushed_) {
    PopItemList();
  } else {
    CurrentItemList() = outer_;
  }
}

}  // namespace quentaro::toolkit
