// Export and import of 50,000 definitions as JSON text, each in MB/s of the text and as a
// multiple of the time cat takes to pass the same text through a pipe; and, for the choice of
// the import's parser, the parse alone with simdjson and with nlohmann-json. Prints the figures;
// asserts nothing.

#include <simdjson.h>
#if defined(QUENTARO_BENCH_NLOHMANN)
#include <nlohmann/json.hpp>
#endif

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "messages/message_files.h"
#include "sample_builder.h"
#include "screens/alert_list.h"
#include "store/alert_file.h"
#include "textform/definition_form.h"

namespace {

namespace store = quentaro::store;
namespace textform = quentaro::textform;
using Clock = std::chrono::steady_clock;

constexpr int kDefinitions = 50000;
constexpr int kRounds = 5;

// Keeps the shortest of kRounds runs, since other work on the machine can only lengthen a run. The
// clock is read after run has returned, so whatever the callable builds and destroys as locals
// counts in the figure. The start value of 1e30 is above any real time, so the first round
// replaces it.
double BestSeconds(const std::function<void()>& run) {
  double best = 1e30;
  for (int i = 0; i < kRounds; ++i) {
    const auto start = Clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// A product code goes with an index on the product set index form, and resource names hold no
// blanks: the bench's definitions pass every check, as an import of real data does.
template <class Element>
void GiveIndex(Element& element) {
  if (element.productCode != 0 && element.productIndex == 0)
    element.productIndex = 1;
}

// Edits the sample builder's definition in place and hands its ownership to the caller. The blocks
// are dereferenced without a null test, so this relies on the builder filling every one of them.
std::unique_ptr<store::AlertEntry> CheckedDefinition(int serial) {
  auto entry = quentaro::samples::BuildEveryBlockDefinition(serial);
  store::AlertBody& body = *entry->body;
  for (auto* causes : {body.userCauses.get(), body.installCauses.get(), body.failureCauses.get()}) {
    for (auto* list : {&causes->causes, &causes->actions}) {
      for (store::DetailSlot& slot : list->detailSlots) {
        // A slot of another form gives null here and is left as it is.
        if (auto* index = slot.productIndex())
          GiveIndex(*index);
      }
    }
  }
  for (store::DetailSlot& slot : body.causeUndetermined->actions.detailSlots) {
    if (auto* index = slot.productIndex())
      GiveIndex(*index);
  }
  auto& resources = *body.hierarchy->resourcesList;
  for (auto* resource = resources.entries.first(); resource != nullptr; resource = resource->next) {
    char* name = resource->name.data();
    // This std::remove is the algorithm: it shifts the characters that are kept to the left and
    // leaves old ones behind the new end. "AB CD" becomes "ABCDD" with end after the first D; the
    // fill then zeroes the rest, so strlen finds 4 and nameLength becomes 5.
    char* end = std::remove(name, name + std::strlen(name), ' ');
    std::fill(end, name + store::kHierarchyNameBytes, '\0');
    resource->nameLength = static_cast<store::Byte>(std::strlen(name) + 1);
  }
  // Summed again from 1 because the names may have shrunk above; each resource adds its nameLength
  // and 2 more. Two names with nameLength 5 give 1 + 7 + 7 = 15. The total is narrowed to a
  // store::Byte at each step, so it has to fit one.
  resources.contentLength = 1;
  for (auto* resource = resources.entries.first(); resource != nullptr; resource = resource->next) {
    resources.contentLength =
        static_cast<store::Byte>(resources.contentLength + resource->nameLength + 2);
  }
  // Comes after the last edit, so that it works on the final names, indexes and lengths.
  quentaro::samples::Finish(body);
  return entry;
}

// The process id keeps two benches running at once from writing over each other's files.
std::string TempName(const char* suffix) {
  return "/tmp/quentaro-bench-text-" + std::to_string(::getpid()) + suffix;
}

void WriteWhole(const std::string& path, const void* bytes, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // The fclose result counts too: buffered bytes may reach the file only there, and a full disk
  // may show no earlier.
  if (file == nullptr || std::fwrite(bytes, 1, size, file) != size || std::fclose(file) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

// What a pipe from cat delivers, read into memory as the import reads its text.
std::size_t CatThroughPipe(const std::string& path) {
  const std::string command = "cat '" + path + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr)
    std::exit(1);
  std::string bytes;
  std::vector<char> buffer(1 << 20);
  // A count of 0 ends the loop. Collecting the bytes in a growing string is part of the time taken
  // for cat.
  for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    bytes.append(buffer.data(), got);
  }
  ::pclose(pipe);
  return bytes.size();
}

// The last column is seconds divided by catSeconds: 50 ms for 100 MB prints 2000 MB/s, and 2.0 x
// cat if cat took 25 ms.
void Print(const char* what, double seconds, double megabytes, double catSeconds) {
  std::printf("%-34s %8.1f ms %8.1f MB/s %6.1f x cat\n", what, seconds * 1e3, megabytes / seconds,
              seconds / catSeconds);
}

}  // namespace

int main(int, char** argv) {
  namespace messages = quentaro::messages;
  messages::ConfigureMessageFiles(messages::kWholeFileMode, nullptr, 2048);
  // absolute joins a relative argv[0] to the current directory and does not search PATH, so the
  // bench has to be started by its path for the message file to be found.
  messages::SetLoadDirectory(std::filesystem::absolute(argv[0]).c_str());
  if (messages::OpenMessageFile(messages::kProgramSlot, "dorakmsg.msg", nullptr) != 1) {
    std::fprintf(stderr, "bench_text_form: the program's message file is missing\n");
    return 1;
  }
  store::AlertList list;
  for (int i = 0; i < kDefinitions; ++i)
    store::AppendDefinition(list, CheckedDefinition(i));
  const std::string binaryPath = TempName(".adf");
  const std::string jsonPath = TempName(".json");
  {
    std::FILE* out = std::fopen(binaryPath.c_str(), "wb");
    if (out == nullptr || store::WriteAlertFile(out, list) != 0 ||
        store::FinishWrittenFile(out) != 0) {
      return 1;
    }
  }
  std::string json;
  // This untimed export sets the text size for every MB/s figure, the buffer size of the import,
  // and the text for the parsers.
  textform::ExportDefinitions(list, json);
  WriteWhole(jsonPath, json.data(), json.size());
  const double megabytes = static_cast<double>(json.size()) / 1e6;
  std::printf("%d definitions: %.1f MB of JSON text\n", kDefinitions, megabytes);

  // Measured first, as every later Print divides by it.
  const double cat = BestSeconds([&] { CatThroughPipe(jsonPath); });
  Print("cat of the JSON text", cat, megabytes, cat);
  // A round covers reading the binary file, building the list, exporting, writing the text and
  // releasing it all. It rewrites jsonPath, which the import rounds then read.
  const double exporting = BestSeconds([&] {
    store::AlertList read;
    std::FILE* in = std::fopen(binaryPath.c_str(), "rb");
    if (in == nullptr || store::ReadAlertFile(in, read, nullptr, nullptr) != 0)
      std::exit(1);
    std::fclose(in);
    std::string text;
    textform::ExportDefinitions(read, text);
    WriteWhole(jsonPath, text.data(), text.size());
  });
  Print("export (file to JSON file)", exporting, megabytes, cat);
  const double importing = BestSeconds([&] {
    std::string text;
    {
      std::FILE* in = std::fopen(jsonPath.c_str(), "rb");
      if (in == nullptr)
        std::exit(1);
      // Takes the size of the first export, so the text the export rounds left in the file must
      // not be shorter, or the fread check ends the bench.
      text.resize(json.size());
      if (std::fread(text.data(), 1, text.size(), in) != text.size())
        std::exit(1);
      std::fclose(in);
    }
    store::AlertList imported;
    if (!textform::ImportDefinitions(text, imported).empty()) {
      std::fprintf(stderr, "bench_text_form: the import refused a value\n");
      std::exit(1);
    }
    // Replaces the binary file the export rounds read; nothing reads it after this.
    std::FILE* out = std::fopen(binaryPath.c_str(), "wb");
    if (out == nullptr || store::WriteAlertFile(out, imported) != 0 ||
        store::FinishWrittenFile(out) != 0) {
      std::exit(1);
    }
  });
  Print("import, checked (JSON file to file)", importing, megabytes, cat);

  const double simd = BestSeconds([&] {
    // A new parser each round, so allocating its buffers is part of the time. The parser owns the
    // document that root refers to.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(json).get(root) != simdjson::SUCCESS)
      std::exit(1);
  });
  Print("parse alone: simdjson (document)", simd, megabytes, cat);
#if defined(QUENTARO_BENCH_NLOHMANN)
  const double nlohmann = BestSeconds([&] {
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception, hence the test below.
    const auto root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded())
      std::exit(1);
  });
  Print("parse alone: nlohmann-json", nlohmann, megabytes, cat);
  // Includes a parse, so the dump alone is about this figure less the one before.
  const double dump = BestSeconds([&] {
    const auto root = nlohmann::json::parse(json, nullptr, false);
    const std::string text = root.dump(2);
    if (text.empty())
      std::exit(1);
  });
  Print("nlohmann-json parse + dump", dump, megabytes, cat);
#endif
  // The alert list's search: the whole list looked through, the worst case (no definition holds
  // the text), and a match in the last definition from the first.
  const double noMatch = BestSeconds([&] {
    if (quentaro::screens::FindDefinition(list, list.head(), "nowhere at all") != nullptr)
      std::exit(1);
  });
  const double lastOne = BestSeconds([&] {
    // The text must name the last serial, kDefinitions - 1 = 49999, and changes with that
    // constant. Comparing with the tail ends the bench if an earlier definition matches.
    if (quentaro::screens::FindDefinition(list, list.head(), "event49999") != list.tail())
      std::exit(1);
  });
  std::printf(
      "find in the alert list, %d definitions: %.1f ms without a match, %.1f ms to the last\n",
      kDefinitions, noMatch * 1e3, lastOne * 1e3);
  std::remove(binaryPath.c_str());
  std::remove(jsonPath.c_str());
  return 0;
}
