// make_seeds_fuzz_textform_import DIR: writes the seed corpus of fuzz_textform_import, the JSON
// form of the seed lists (seed_lists.h).

#include <cstdio>
#include <string>

#include "seed_lists.h"
#include "store/alert_file.h"
#include "textform/definition_form.h"

namespace {

int WriteSeed(const std::string& path, const quentaro::store::AlertList& list) {
  std::string json;
  quentaro::textform::ExportDefinitions(list, json);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(path.c_str());
    return 1;
  }
  const bool written = std::fwrite(json.data(), 1, json.size(), out) == json.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: make_seeds_fuzz_textform_import DIR\n", stderr);
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const int failures = quentaro::fuzz_seeds::WriteSeedLists(
      [&](const std::string& name, quentaro::store::AlertList& list) {
        return WriteSeed(dir + name + ".json", list);
      });
  return failures == 0 ? 0 : 1;
}
