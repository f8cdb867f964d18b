// make_seeds_fuzz_alert_file DIR: writes the seed corpus of fuzz_alert_file, a few valid files
// made by the sample builder.

#include <cstdio>
#include <string>

#include "seed_lists.h"
#include "store/alert_file.h"

namespace {

int WriteSeed(const std::string& path, quentaro::store::AlertList& list) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(path.c_str());
    return 1;
  }
  const int written = quentaro::store::WriteAlertFile(out, list);
  return quentaro::store::FinishWrittenFile(out) != 0 || written != 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: make_seeds_fuzz_alert_file DIR\n", stderr);
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const int failures = quentaro::fuzz_seeds::WriteSeedLists(
      [&](const std::string& name, quentaro::store::AlertList& list) {
        return WriteSeed(dir + name + ".adf", list);
      });
  return failures == 0 ? 0 : 1;
}
