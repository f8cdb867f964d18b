// Reads arbitrary text as the JSON form of the definitions. A refusal names a problem and leaves
// the list empty; the editors' checks only ever refuse more. What the import accepts must write
// (only a record beyond the largest length may be refused), and the written file must read back,
// write the same bytes again, and export to a text that imports to those very bytes: the import
// and the writer derive every count and length alike.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "store/alert_file.h"
#include "textform/definition_form.h"

namespace {

using quentaro::store::AlertList;
using quentaro::store::Byte;
namespace textform = quentaro::textform;

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_textform_import: %s\n", what);
  std::abort();
}

void Release(AlertList& list) {
  while (!list.empty())
    quentaro::store::ReleaseDefinition(quentaro::store::UnlinkDefinition(list, list.head()));
}

// The import's problems; list holds the definitions when there are none.
std::vector<textform::ImportProblem> Import(std::string_view json, AlertList& list,
                                            bool checkValues) {
  textform::ImportOptions options;
  options.checkValues = checkValues;
  std::vector<textform::ImportProblem> problems = textform::ImportDefinitions(json, list, options);
  if (!problems.empty() && !list.empty())
    Fail("a refused import left definitions in the list");
  if (problems.size() > options.problemLimit)
    Fail("more problems than the limit");
  return problems;
}

std::vector<Byte> WriteOf(AlertList& list, int& result, quentaro::store::WriteProblem& problem) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  if (out == nullptr)
    std::abort();
  result = quentaro::store::WriteAlertFile(out, list, &problem);
  std::fclose(out);
  std::vector<Byte> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

int ReadOf(std::vector<Byte> bytes, AlertList& list, quentaro::store::ReadError& error) {
  if (bytes.empty())
    return -1;
  std::FILE* in = fmemopen(bytes.data(), bytes.size(), "rb");
  if (in == nullptr)
    std::abort();
  const int result = quentaro::store::ReadAlertFile(in, list, nullptr, &error);
  std::fclose(in);
  return result;
}

void Report(const std::vector<textform::ImportProblem>& problems) {
  std::fprintf(stderr, "%s: %s\n", problems[0].pointer.c_str(), problems[0].detail.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  AlertList checked;
  const bool checkedAccepted = Import(json, checked, true).empty();
  Release(checked);
  AlertList imported;
  const std::vector<textform::ImportProblem> problems = Import(json, imported, false);
  if (!problems.empty()) {
    if (checkedAccepted)
      Fail("the import refuses without the editors' checks what it accepts with them");
    return 0;
  }
  int result = 0;
  quentaro::store::WriteProblem problem;
  const std::vector<Byte> written = WriteOf(imported, result, problem);
  if (result != 0) {
    if (std::strstr(problem.description.c_str(), "longer than") == nullptr) {
      std::fprintf(stderr, "%s\n", problem.description.c_str());
      Fail("a list the import accepted cannot be written");
    }
    Release(imported);
    return 0;
  }
  AlertList read;
  quentaro::store::ReadError error;
  if (ReadOf(written, read, error) != 0) {
    std::fprintf(stderr, "%s at %llu\n", error.description.c_str(),
                 static_cast<unsigned long long>(error.offset));
    Fail("the file written from an import does not read");
  }
  if (WriteOf(read, result, problem) != written || result != 0)
    Fail("writing the file read back changes it");
  std::string exported;
  textform::ExportDefinitions(read, exported);
  AlertList again;
  const std::vector<textform::ImportProblem> againProblems = Import(exported, again, false);
  if (!againProblems.empty()) {
    Report(againProblems);
    Fail("the import refuses the export of what it wrote");
  }
  if (WriteOf(again, result, problem) != written || result != 0)
    Fail("export then import of the written file gives other bytes");
  Release(imported);
  Release(read);
  Release(again);
  return 0;
}
