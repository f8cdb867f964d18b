// The form key filter.
#include "frame/form_keys.h"

#include "toolkit/platform/logical_keys.h"

namespace quentaro::frame {

int FormAction = kFormActionNone;

namespace {

struct FilteredKey {
  int key;
  int flag;
  int action;
  int replacement;
};

// The replacements are function keys that a form ends on when a key routine makes them, whatever
// its key flags say; so an allowed action always ends the form.
constexpr FilteredKey kFilteredKeys[] = {
    {toolkit::kKeyInsert, kFilterInsert, kFormActionInsert, 31},
    {toolkit::kKeyDelete, kFilterDelete, kFormActionDelete, 33},
    {toolkit::kKeyEnter, kFilterSelect, kFormActionSelect, 29},
    {toolkit::kKeyPgUp, kFilterPrevious, kFormActionPrevious, 25},
    {toolkit::kKeyPgDn, kFilterNext, kFormActionNext, 27},
};

}  // namespace

int FormKeyFilter(int& key, int allowed) {
  FormAction = kFormActionNone;
  if (key == toolkit::kKeyEscape)
    return key;
  for (const FilteredKey& filtered : kFilteredKeys) {
    if (key != filtered.key)
      continue;
    if ((allowed & filtered.flag) != 0) {
      FormAction = filtered.action;
      key = filtered.replacement;
    }
    return key;
  }
  FormAction = kFormActionOtherKey;
  return key;
}

toolkit::FormKeyRoutine FormKeyFilterRoutine(int allowed) {
  return [allowed](int& key, toolkit::FormField* /*field*/) { return FormKeyFilter(key, allowed); };
}

}  // namespace quentaro::frame
