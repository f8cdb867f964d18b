#include "screens/kit/entry_pager.h"

namespace quentaro::screens::kit {

void EntryPager::RunPages(PagerStep first) {
  PagerStep step = first;
  while (step != PagerStep::kLeave) {
    if (step == PagerStep::kLoad)
      LoadEntry();
    step = Act(ShowEntry());
  }
}

PagerStep EntryPager::Act(const FormEnd& end) {
  // A form that could not be shown ran no key filter: its action says nothing.
  if (end.result == -1)
    return OnNotShown();
  switch (end.action) {
    case frame::kFormActionPrevious:
    case frame::kFormActionNext:
      return OnPage(end);
    case frame::kFormActionInsert:
      return OnInsert(end);
    case frame::kFormActionDelete:
      return OnDelete(end);
    default:
      return OnOtherEnd(end);
  }
}

}  // namespace quentaro::screens::kit
