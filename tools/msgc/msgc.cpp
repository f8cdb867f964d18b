// quentaro-msgc: compiles readable message sources into one binary message file.
//
//   quentaro-msgc -o OUTPUT [--header HEADER --namespace NAMESPACE] SOURCE...
//
// The sources are read in order as one set of numbered texts. With --header, the compiler also
// writes a C++ header of the message numbers by name (every entry then needs a name); the header
// is rewritten only when its content changes, so a changed text rebuilds no code. Every fault is
// reported as "file:line: what" on stderr; then nothing is written and the exit code is 1 (2 for a
// wrong command line). The output is written under a temporary name and renamed, so a failed run
// never leaves a partial file behind.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/whole_file.h"
#include "message_source.h"
#include "messages/message_image.h"

namespace {

constexpr const char* kUsage =
    "Usage: quentaro-msgc -o OUTPUT [--header HEADER --namespace NAMESPACE] SOURCE...\n"
    "Compiles message sources (numbered texts in quotes) into the message file OUTPUT and,\n"
    "with --header, the numbers by name into the C++ header HEADER, in namespace NAMESPACE.\n";

struct Arguments {
  std::string output;
  std::string header;
  std::string nameSpace;
  std::vector<std::string> sources;
};

std::optional<Arguments> ParseArguments(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc) {
      arguments.output = argv[++i];
    } else if (arg == "--header" && i + 1 < argc) {
      arguments.header = argv[++i];
    } else if (arg == "--namespace" && i + 1 < argc) {
      arguments.nameSpace = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return std::nullopt;
    } else {
      arguments.sources.push_back(arg);
    }
  }
  if (arguments.output.empty() || arguments.sources.empty())
    return std::nullopt;
  if (arguments.header.empty() != arguments.nameSpace.empty())
    return std::nullopt;
  return arguments;
}

// A message source is a few hundred kilobytes at most; anything far larger is not one.
constexpr std::size_t kMaxSourceBytes = 16 * 1024 * 1024;

// The source's text, or nothing after printing why it cannot be read.
std::optional<std::string> ReadSource(const std::string& path) {
  std::string content;
  const quentaro::common::WholeFileResult result =
      quentaro::common::ReadWholeFile(path, kMaxSourceBytes, content);
  if (result == quentaro::common::WholeFileResult::kRead)
    return content;
  const char* reason = result == quentaro::common::WholeFileResult::kTooLarge
                           ? "larger than 16 MiB"
                           : std::strerror(errno);
  std::fprintf(stderr, "quentaro-msgc: cannot read %s: %s\n", path.c_str(), reason);
  return std::nullopt;
}

bool WriteAndRename(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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

// The file names of the sources, for the header's comment: the names alone, so the header does
// not change with the directory the build runs in.
std::string SourceNames(const std::vector<std::string>& sources) {
  std::string names;
  for (const std::string& source : sources) {
    if (!names.empty())
      names += ", ";
    const std::size_t slash = source.find_last_of('/');
    names += slash == std::string::npos ? source : source.substr(slash + 1);
  }
  return names;
}

// Writes the header unless it already holds exactly this content.
bool WriteHeaderIfChanged(const std::string& path, const std::string& content) {
  std::string present;
  if (quentaro::common::ReadWholeFile(path, kMaxSourceBytes, present) ==
          quentaro::common::WholeFileResult::kRead &&
      present == content) {
    return true;
  }
  return WriteAndRename(path, content);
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
    if (!content)
      return 1;
    quentaro::msgc::ParseMessageSource(*content, source, catalog, errors);
  }
  for (const auto& error : errors)
    std::fprintf(stderr, "%s\n", error.ToString().c_str());
  if (!errors.empty())
    return 1;
  if (!arguments->header.empty()) {
    const std::vector<std::string> unnamed = quentaro::msgc::UnnamedEntries(catalog);
    for (const std::string& error : unnamed)
      std::fprintf(stderr, "%s\n", error.c_str());
    if (!unnamed.empty())
      return 1;
  }

  const std::vector<unsigned char> image =
      quentaro::messages::EncodeMessageImage(quentaro::msgc::CatalogTexts(catalog));
  if (image.size() > quentaro::messages::kMaxWholeFileSize) {
    std::fprintf(stderr, "quentaro-msgc: %s would be %zu bytes; a message file holds at most %zu\n",
                 arguments->output.c_str(), image.size(), quentaro::messages::kMaxWholeFileSize);
    return 1;
  }
  const std::string_view imageBytes(reinterpret_cast<const char*>(image.data()), image.size());
  if (!WriteAndRename(arguments->output, imageBytes)) {
    std::fprintf(stderr, "quentaro-msgc: cannot write %s: %s\n", arguments->output.c_str(),
                 std::strerror(errno));
    return 1;
  }
  if (!arguments->header.empty() &&
      !WriteHeaderIfChanged(arguments->header,
                            quentaro::msgc::MessageNamesHeader(catalog, arguments->nameSpace,
                                                               SourceNames(arguments->sources)))) {
    std::fprintf(stderr, "quentaro-msgc: cannot write %s: %s\n", arguments->header.c_str(),
                 std::strerror(errno));
    return 1;
  }
  return 0;
}
