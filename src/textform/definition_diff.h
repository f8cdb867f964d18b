#pragma once
// Comparing two lists of definitions field by field, in a form that reads like a unified diff:
//
//   ~ NODE1 / LINKDOWN
//       generic alert data / description code: 1234 -> 4321
//       probable causes: + 2200
//   + ADDED / DEFINITION
//   - OLD / GONE
//   > MOVED / DEFINITION: position 3 -> 1
//
// Definitions are matched by their name pair. A change of order alone is a difference too: each
// definition that is out of the order of the other list is reported as moved.

#include <string>

#include "store/alert_model.h"

namespace quentaro::textform {

struct DiffResult {
  bool differ = false;
  std::string text;  // the lines above, each ending in a line feed
};

// Compares the lists through their JSON forms (ExportDefinitions), so that every field the form
// names is compared, in its words.
DiffResult DiffDefinitions(const store::AlertList& before, const store::AlertList& after);

}  // namespace quentaro::textform
