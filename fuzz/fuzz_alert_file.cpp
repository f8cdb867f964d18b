// Reads arbitrary bytes as an alert definition file. When they read, the list is written, and
// the written file must read again and write the very same bytes: the writer's output is a fixed
// point of reading and writing. A refusal must name message 95 or 96 and a place inside the input.
// And the check of what a save keeps must agree with the writer: every input the reader accepts
// either comes back byte for byte, or the check names why not (and names nothing when it does).
// Through the JSON form too: the export of what was read, imported again, writes the bytes a save
// writes.
// The one-pass check (CheckAlertFile) and the full screen's loading (LoadAlertFile) must give the
// reader's result and fault, the check's notes, and the same save.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "memory_files.h"
#include "store/alert_file.h"
#include "store/file_fidelity.h"
#include "textform/definition_form.h"

namespace {

using quentaro::fuzz_files::WriteOf;
using quentaro::store::AlertList;
using quentaro::store::Byte;

// read(std::FILE*) over a memory stream of the bytes; its result.
template <class Read>
int ReadStream(const Byte* data, std::size_t size, Read read) {
  // fmemopen needs a buffer of at least one byte; an empty input is a stream already at its end.
  std::vector<Byte> copy(data, data + size);
  if (copy.empty())
    copy.push_back(0);
  std::FILE* in = fmemopen(copy.data(), copy.size(), "rb");
  if (in == nullptr)
    std::abort();
  if (size == 0)
    std::fgetc(in);
  const int result = read(in);
  std::fclose(in);
  return result;
}

int ReadFrom(const Byte* data, std::size_t size, AlertList& list,
             quentaro::store::ReadError& error) {
  return ReadStream(data, size, [&](std::FILE* in) {
    return quentaro::store::ReadAlertFile(in, list, nullptr, &error);
  });
}

bool SameError(const quentaro::store::ReadError& a, const quentaro::store::ReadError& b) {
  return a.fault == b.fault && a.offset == b.offset && a.description == b.description;
}

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_alert_file: %s\n", what);
  std::abort();
}

void Release(AlertList& list) {
  while (!list.empty()) {
    quentaro::store::ReleaseDefinition(quentaro::store::UnlinkDefinition(list, list.head()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AlertList first;
  quentaro::store::ReadError error;
  const int read = ReadFrom(data, size, first, error);
  std::size_t definitions = 0;
  quentaro::store::ReadError checkError;
  quentaro::store::FidelityReport onePass;
  const int checked = ReadStream(data, size, [&](std::FILE* in) {
    return quentaro::store::CheckAlertFile(in, definitions, &checkError, &onePass);
  });
  AlertList loaded;
  quentaro::store::ReadError loadError;
  const int load = ReadStream(data, size, [&](std::FILE* in) {
    return quentaro::store::LoadAlertFile(in, loaded, nullptr, &loadError);
  });
  if (checked != read || load != read)
    Fail("the one pass or the loading and the reader disagree");
  if (read != 0 && (!SameError(checkError, error) || !SameError(loadError, error))) {
    Fail("the one pass or the loading refuses otherwise than the reader");
  }
  if (read != 0) {
    if (error.fault == quentaro::store::ReadFault::kNone)
      Fail("a refusal without its fault");
    if (error.description.empty())
      Fail("a refusal without a description");
    if (error.offset > size)
      Fail("a refusal placed beyond the input");
    return 0;
  }
  int result = 0;
  quentaro::store::WriteProblem problem;
  const std::vector<Byte> written = WriteOf(first, result, problem);
  const quentaro::store::FidelityReport fidelity =
      quentaro::store::CheckFidelity(std::span<const Byte>(data, size));
  if (!fidelity.readable)
    Fail("the check does not read what the reader read");
  if (fidelity.writable != (result == 0))
    Fail("the check and the writer disagree on writing");
  if (onePass.writable != fidelity.writable)
    Fail("the one pass and the check disagree on writing");
  if (fidelity.writable) {
    if (onePass.unkept.size() != fidelity.unkept.size())
      Fail("the one pass notes otherwise");
    for (std::size_t i = 0; i < fidelity.unkept.size(); ++i) {
      if (onePass.unkept[i].offset != fidelity.unkept[i].offset ||
          onePass.unkept[i].description != fidelity.unkept[i].description) {
        Fail("the one pass notes otherwise");
      }
    }
  }
  {
    int loadedResult = 0;
    quentaro::store::WriteProblem loadedProblem;
    const std::vector<Byte> fromLoaded = WriteOf(loaded, loadedResult, loadedProblem);
    if (loadedResult != result || (result == 0 && fromLoaded != written)) {
      Fail("a save of the loaded list differs from a save of the list read");
    }
    Release(loaded);
  }
  if (result == 0) {
    const bool same = written.size() == size && std::equal(written.begin(), written.end(), data);
    if (!same && fidelity.unkept.empty())
      Fail("a save changes the file and the check names nothing");
    if (same && !fidelity.unkept.empty())
      Fail("the check names bytes that a save keeps");
  }
  if (result != 0) {
    // A record read without its X'93' block gains the 43 bytes of an empty one, which may take
    // it past the largest record; every other list that was read must be writable.
    if (std::strstr(problem.description.c_str(), "longer than") == nullptr) {
      std::fprintf(stderr, "%s\n", problem.description.c_str());
      Fail("a list that was read cannot be written");
    }
    return 0;
  }
  {
    std::string json;
    quentaro::textform::ExportDefinitions(first, json);
    AlertList imported;
    quentaro::textform::ImportOptions options;
    options.checkValues = false;
    const auto problems = quentaro::textform::ImportDefinitions(json, imported, options);
    if (!problems.empty()) {
      std::fprintf(stderr, "%s: %s\n", problems[0].pointer.c_str(), problems[0].detail.c_str());
      Fail("the import refuses the export of a file the reader accepts");
    }
    int importedResult = 0;
    const std::vector<Byte> rewritten = WriteOf(imported, importedResult, problem);
    if (importedResult != 0 || rewritten != written) {
      quentaro::fuzz_files::TellWhereTheyDiffer(written, rewritten);
      Fail("export then import does not give back the bytes a save writes");
    }
  }
  AlertList second;
  if (ReadFrom(written.data(), written.size(), second, error) != 0) {
    std::fprintf(stderr, "%s at %llu\n", error.description.c_str(),
                 static_cast<unsigned long long>(error.offset));
    Fail("the written file does not read");
  }
  const std::vector<Byte> again = WriteOf(second, result, problem);
  if (result != 0 || again != written)
    Fail("writing what was read back changes the file");
  return 0;
}
