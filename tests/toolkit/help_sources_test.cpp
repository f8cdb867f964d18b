// The help sources name only logical keys the help knows, so no key line shows a raw name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "toolkit/core/help.h"

namespace quentaro::toolkit {
namespace {

// The "@" key lists of a message source: after an opening quote or a \n inside a text.
std::vector<std::string> KeyLists(const std::string& source) {
  std::vector<std::string> lists;
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#')
      continue;
    for (std::size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at + 1)) {
      const bool starts =
          (at > 0 && line[at - 1] == '"') || (at > 1 && line.compare(at - 2, 2, "\\n") == 0);
      if (!starts)
        continue;
      const std::size_t end = line.find_first_of(" \"", at);
      lists.push_back(line.substr(at + 1, end - at - 1));
    }
  }
  return lists;
}

TEST(HelpSources, EveryKeyNamedIsALogicalKey) {
  const char* sourceDir = std::getenv("QUENTARO_SOURCE_DIR");
  if (sourceDir == nullptr)
    sourceDir = QUENTARO_SOURCE_TREE;
  int checked = 0;
  for (const char* name : {"help.msgsrc", "help_forms.msgsrc"}) {
    const std::filesystem::path path = std::filesystem::path(sourceDir) / "data/toolkit" / name;
    if (!std::filesystem::exists(path))
      continue;
    std::string source;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
      source += line + "\n";
    for (const std::string& list : KeyLists(source)) {
      std::istringstream names(list);
      for (std::string key; std::getline(names, key, ',');) {
        EXPECT_GE(LogicalKeyOfHelpName(key), 0) << name << ": unknown key \"" << key << "\"";
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0) << "no key line found in the help sources";
}

}  // namespace
}  // namespace quentaro::toolkit
