// make_seeds_fuzz_textform_import DIR: writes the seed corpus of fuzz_textform_import, the JSON
// form of the sample builder's lists: the sample, a definition with every block, the smallest.

#include <cstdio>
#include <string>

#include "sample_builder.h"
#include "store/alert_file.h"
#include "textform/definition_form.h"

namespace {

// Returns 0 when the whole file was written and 1 otherwise, so main can add the results up as a
// count of failed seeds.
int WriteSeed(const std::string& path, const quentaro::store::AlertList& list) {
  std::string json;
  quentaro::textform::ExportDefinitions(list, json);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(path.c_str());
    return 1;
  }
  const bool written = std::fwrite(json.data(), 1, json.size(), out) == json.size();
  // The close comes first in the condition so that it also runs after a short write; its result
  // counts because buffered bytes may reach the disk only then.
  return std::fclose(out) == 0 && written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: make_seeds_fuzz_textform_import DIR\n", stderr);
    return 2;
  }
  namespace samples = quentaro::samples;
  namespace store = quentaro::store;
  // The folder must already exist: nothing here creates it, and fopen would fail for each seed.
  const std::string dir = std::string(argv[1]) + "/";
  // A failed seed does not stop the later ones; one failure in four still gives exit code 1.
  int failures = 0;

  store::AlertList empty;
  failures += WriteSeed(dir + "seed-empty.json", empty);

  store::AlertList sample;
  samples::BuildSampleList(sample);
  failures += WriteSeed(dir + "seed-sample.json", sample);

  store::AlertList everyBlock;
  store::AppendDefinition(everyBlock, samples::BuildEveryBlockDefinition(1));
  failures += WriteSeed(dir + "seed-every-block.json", everyBlock);

  store::AlertList smallest;
  samples::AddDefinition(smallest, "", "SMALLEST", "");
  failures += WriteSeed(dir + "seed-smallest.json", smallest);
  return failures == 0 ? 0 : 1;
}
