// quentaro-msgc: compiles readable message sources into one binary message file.
//
//   quentaro-msgc -o OUTPUT SOURCE...
//
// The sources are read in order as one set of numbered texts. Every fault is reported as
// "file:line: what" on stderr; then nothing is written and the exit code is 1 (2 for a wrong
// command line). The output is written under a temporary name and renamed, so a failed run
// never leaves a partial file behind.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/whole_file.h"
#include "message_source.h"
#include "messages/message_image.h"

namespace {

constexpr const char* kUsage =
    "Usage: quentaro-msgc -o OUTPUT SOURCE...\n"
    "Compiles message sources (numbered texts in quotes) into the message file OUTPUT.\n";

struct Arguments {
  std::string output;
  std::vector<std::string> sources;
};

std::optional<Arguments> ParseArguments(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc) {
      arguments.output = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return std::nullopt;
    } else {
      arguments.sources.push_back(arg);
    }
  }
  if (arguments.output.empty() || arguments.sources.empty()) return std::nullopt;
  return arguments;
}

// A message source is a few hundred kilobytes at most; anything far larger is not one.
constexpr std::size_t kMaxSourceBytes = 16 * 1024 * 1024;

// The source's text, or nothing after printing why it cannot be read.
std::optional<std::string> ReadSource(const std::string& path) {
  std::string content;
  const quentaro::common::WholeFileResult result =
      quentaro::common::ReadWholeFile(path, kMaxSourceBytes, content);
  if (result == quentaro::common::WholeFileResult::kRead) return content;
  const char* reason = result == quentaro::common::WholeFileResult::kTooLarge
                           ? "larger than 16 MiB"
                           : std::strerror(errno);
  std::fprintf(stderr, "quentaro-msgc: cannot read %s: %s\n", path.c_str(), reason);
  return std::nullopt;
}

bool WriteAndRename(const std::string& path, const std::vector<unsigned char>& bytes) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Arguments> arguments = ParseArguments(argc, argv);
  if (!arguments) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  quentaro::msgc::MessageCatalog catalog;
  std::vector<quentaro::msgc::SourceError> errors;
  for (const std::string& source : arguments->sources) {
    const std::optional<std::string> content = ReadSource(source);
    if (!content) return 1;
    quentaro::msgc::ParseMessageSource(*content, source, catalog, errors);
  }
  for (const auto& error : errors) std::fprintf(stderr, "%s\n", error.ToString().c_str());
  if (!errors.empty()) return 1;

  const std::vector<unsigned char> image =
      quentaro::messages::EncodeMessageImage(quentaro::msgc::CatalogTexts(catalog));
  if (image.size() > quentaro::messages::kMaxWholeFileSize) {
    std::fprintf(stderr, "quentaro-msgc: %s would be %zu bytes; a message file holds at most %zu\n",
                 arguments->output.c_str(), image.size(), quentaro::messages::kMaxWholeFileSize);
    return 1;
  }
  if (!WriteAndRename(arguments->output, image)) {
    std::fprintf(stderr, "quentaro-msgc: cannot write %s: %s\n", arguments->output.c_str(),
                 std::strerror(errno));
    return 1;
  }
  return 0;
}
