#pragma once
// The lists that the file fuzzers' seed makers write, each in its own form: none, the bundled
// sample, one definition with every block, the smallest one.

#include <string>

#include "sample_builder.h"
#include "store/alert_file.h"

namespace quentaro::fuzz_seeds {

// Calls write(name, list) for each list (the name without an extension); returns how many of
// those calls failed (gave non-zero).
template <class Write>
int WriteSeedLists(Write write) {
  int failures = 0;
  store::AlertList empty;
  failures += write(std::string("seed-empty"), empty) != 0 ? 1 : 0;

  store::AlertList sample;
  samples::BuildSampleList(sample);
  failures += write(std::string("seed-sample"), sample) != 0 ? 1 : 0;

  store::AlertList everyBlock;
  store::AppendDefinition(everyBlock, samples::BuildEveryBlockDefinition(1));
  failures += write(std::string("seed-every-block"), everyBlock) != 0 ? 1 : 0;

  store::AlertList smallest;
  samples::AddDefinition(smallest, "", "SMALLEST", "");
  failures += write(std::string("seed-smallest"), smallest) != 0 ? 1 : 0;
  return failures;
}

}  // namespace quentaro::fuzz_seeds
