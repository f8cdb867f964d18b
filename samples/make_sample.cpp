// quentaro-make-sample FILE: writes the bundled sample alert definition file.

#include <cstdio>

#include "sample_builder.h"
#include "store/alert_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: quentaro-make-sample FILE\n", stderr);
    return 2;
  }
  quentaro::store::AlertList list;
  quentaro::samples::BuildSampleList(list);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  quentaro::store::WriteProblem problem;
  const int written = quentaro::store::WriteAlertFile(out, list, &problem);
  // FinishWrittenFile stands first in the condition so that it runs even after a failed write;
  // with the operands swapped, a non-zero result in written would skip it.
  if (quentaro::store::FinishWrittenFile(out) != 0 || written != 0) {
    std::fprintf(stderr, "quentaro-make-sample: %s cannot be written: %s\n", argv[1],
                 problem.description.c_str());
    // Nothing half written stays under the name the caller gave.
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
