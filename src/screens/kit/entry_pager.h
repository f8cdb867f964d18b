#pragma once
// The loop of the editors that show the entries of a list one at a time, one form per entry, with
// PgUp and PgDn going to the neighbouring entry and Ins and Del changing the list (detailed data
// elements, the detail chain of a code point, hierarchy entries, product identifiers, X'FE'
// entries and their subfields).
//
// The pager shows the current entry's form and sorts out how the run ended: the form could not
// be shown (result -1), a page key, Ins, Del, or any other end (accepted with a change, or left).
// What each of those does is the editor's own; it answers what comes next:
//   kLoad   the current entry (another one after a move) with its values loaded afresh;
//   kShow   the form again with the values as they are (a refused input, a declined question);
//   kLeave  the pager returns.
//
//   class ListEditor : kit::EntryPager {
//     kit::FormEnd ShowEntry() override { ... return kit::RunFormForAction(...); }
//     kit::PagerStep OnPage(const kit::FormEnd& end) override { ...; return kit::PagerStep::kLoad;
//     }
//     ...
//   };
//   editor.RunPages(kit::PagerStep::kLoad);

#include "screens/kit/chain_cursor.h"
#include "screens/kit/form_run.h"

namespace quentaro::screens::kit {

enum class PagerStep { kLoad, kShow, kLeave };

// The keys an entry's form leaves to the pager (the form key filter's sets): the page keys, Ins
// and Del, or all four.
inline constexpr int kPageKeys = frame::kFilterPrevious | frame::kFilterNext;
inline constexpr int kInsertDeleteKeys = frame::kFilterInsert | frame::kFilterDelete;
inline constexpr int kEntryKeys = kInsertDeleteKeys | kPageKeys;

class EntryPager {
 public:
  EntryPager() = default;
  EntryPager(const EntryPager&) = delete;
  EntryPager& operator=(const EntryPager&) = delete;
  virtual ~EntryPager() = default;

 protected:
  // Shows entries from first (kLoad or kShow) until a step leaves.
  void RunPages(PagerStep first);

  // Loads the form's working values from the current entry; an editor whose form loads them
  // itself has nothing to do here.
  virtual void LoadEntry() {}
  // Runs the current entry's form (until its own checks let it end) and gives back the result of
  // its last run with the key that ended it.
  virtual FormEnd ShowEntry() = 0;

  // The form could not be shown.
  virtual PagerStep OnNotShown() { return PagerStep::kLeave; }
  // PgUp (kFormActionPrevious) or PgDn (kFormActionNext) ended the form.
  virtual PagerStep OnPage(const FormEnd& end) = 0;
  // Ins and Del ended the form. An editor whose forms do not take them leaves them to OnOtherEnd.
  virtual PagerStep OnInsert(const FormEnd& end) { return OnOtherEnd(end); }
  virtual PagerStep OnDelete(const FormEnd& end) { return OnOtherEnd(end); }
  // The form ended otherwise: accepted with a change (result 1) or left (0).
  virtual PagerStep OnOtherEnd(const FormEnd& end) = 0;

 private:
  PagerStep Act(const FormEnd& end);
};

// The page key's move on a cursor: to the previous record for PgUp, the next for PgDn; none past
// either end.
template <class T>
void PageCursor(ChainCursor<T>& cursor, const FormEnd& end) {
  if (end.action == frame::kFormActionPrevious) {
    cursor.Previous();
  } else {
    cursor.Next();
  }
}

}  // namespace quentaro::screens::kit
