// The load directory and the search path of message files and of the toolkit's own files.
//
// This system has no drive letters and no executable extension: the load directory is the
// directory of the running executable, paths are built with "/", the directory lists of DPATH
// and PATH are separated by ":", and a found path keeps its letter case because file names are
// case-sensitive here. The installed data directory (share/quentaro beside the executable's
// bin/) is searched after the load directory, so the program finds its files in the build tree
// and under an installed prefix alike.

#include "messages/message_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "messages/message_files.h"
#include "messages/message_files_internal.h"

namespace quentaro::messages {

namespace {

struct LoadDirectoryState {
  std::string directory;
  bool set = false;
};

LoadDirectoryState& State() {
  static LoadDirectoryState state;
  return state;
}

// The build tree keeps the data files in share/quentaro beside its bin/; an installed program
// finds them where the installation put them, relative to its own folder (the same place in the
// usual layout, and under any prefix, since the whole tree moves with it).
constexpr std::string_view kBuildDataDirectory = "../share/quentaro";
#ifdef QUENTARO_INSTALLED_DATA_FROM_BIN
constexpr std::string_view kInstalledDataDirectory = QUENTARO_INSTALLED_DATA_FROM_BIN;
#else
constexpr std::string_view kInstalledDataDirectory = kBuildDataDirectory;
#endif
constexpr std::string_view kLanguageDirectory = "NLS";

std::string JoinPath(std::string_view directory, std::string_view name) {
  if (directory.empty())
    return std::string(name);
  std::string path(directory);
  if (path.back() != '/')
    path += '/';
  path += name;
  return path;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// The entries of a list, empty entries left out.
std::vector<std::string> SplitList(const std::string& list, std::string_view separators) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find_first_of(separators, start);
    if (end == std::string::npos)
      end = list.size();
    if (end > start)
      entries.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

struct DirectoryCloser {
  void operator()(DIR* directory) const noexcept { ::closedir(directory); }
};

// The subdirectories of directory in byte order of their names: the order a directory listing
// returns here is arbitrary, and the search must not depend on it.
std::vector<std::string> Subdirectories(const std::string& directory) {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, DirectoryCloser> listing(::opendir(directory.c_str()));
  if (!listing)
    return names;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..")
      continue;
    if (IsDirectory(JoinPath(directory, name)))
      names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The load directory first, then the data directories beside it.
std::vector<std::string> SearchRoots() {
  const std::string& load = State().directory;
  std::vector<std::string> roots{load};
  if (load.empty())
    return roots;
  roots.push_back(JoinPath(load, kBuildDataDirectory));
  if (kInstalledDataDirectory != kBuildDataDirectory) {
    roots.push_back(JoinPath(load, kInstalledDataDirectory));
  }
  return roots;
}

std::string LanguagePath(const std::string& root, const std::string& language,
                         std::string_view name) {
  return JoinPath(JoinPath(JoinPath(root, kLanguageDirectory), language), name);
}

std::optional<std::string> FindInLanguages(const std::string& languages, std::string_view name) {
  // "," is the list separator of LANGUAGE; ":" is this platform's usual one for the same
  // variable, so a value set for other programs ("en_US:en") is understood too.
  for (const std::string& language : SplitList(languages, ",:")) {
    for (const std::string& root : SearchRoots()) {
      std::string path = LanguagePath(root, language, name);
      if (IsRegularFile(path))
        return path;
    }
  }
  return std::nullopt;
}

std::optional<std::string> FindInDirectoryList(const std::string& list, std::string_view name) {
  for (const std::string& directory : SplitList(list, ":")) {
    std::string path = JoinPath(directory, name);
    if (IsRegularFile(path))
      return path;
  }
  return std::nullopt;
}

std::optional<std::string> FindInRoots(std::string_view name) {
  for (const std::string& root : SearchRoots()) {
    if (root.empty())
      continue;  // the current directory was searched first
    std::string path = JoinPath(root, name);
    if (IsRegularFile(path))
      return path;
  }
  return std::nullopt;
}

std::optional<std::string> FindInAnyLanguage(std::string_view name) {
  for (const std::string& root : SearchRoots()) {
    const std::string languages = JoinPath(root, kLanguageDirectory);
    for (const std::string& language : Subdirectories(languages)) {
      std::string path = LanguagePath(root, language, name);
      if (IsRegularFile(path))
        return path;
    }
  }
  return std::nullopt;
}

std::string LanguageNotFoundText(const std::string& name, const std::string& languages) {
  return "The message file " + name +
         " was not found in the directories specified \nby the LANGUAGE environment variable " +
         languages + ".\n";
}

std::optional<std::string> SearchSupportFile(const std::string& name, std::string* errorText) {
  if (IsRegularFile(name))
    return name;
  // A directory put before an absolute name would name nothing sensible.
  if (name.front() == '/')
    return std::nullopt;

  const std::string languages = EnvironmentValue("LANGUAGE");
  if (!languages.empty()) {
    if (auto found = FindInLanguages(languages, name))
      return found;
    if (errorText != nullptr)
      *errorText = LanguageNotFoundText(name, languages);
  }
  if (auto found = FindInDirectoryList(EnvironmentValue("DPATH"), name))
    return found;
  if (auto found = FindInDirectoryList(EnvironmentValue("PATH"), name))
    return found;
  if (auto found = FindInRoots(name))
    return found;
  return FindInAnyLanguage(name);
}

// The directory of the running executable from the system, for a program found through PATH.
std::string DirectoryOfRunningExecutable() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
    return {};
  path.resize(static_cast<std::size_t>(length));
  return search::DirectoryOfPath(path);
}

}  // namespace

namespace search {

bool LoadDirectoryIsSet() { return State().set; }
void ClearLoadDirectory() { State().directory.clear(); }
void ResetLoadDirectory() { State() = LoadDirectoryState{}; }

std::string DirectoryOfPath(const std::string& programPath) {
  const std::size_t slash = programPath.rfind('/');
  if (slash == std::string::npos)
    return {};
  if (slash == 0)
    return "/";
  return programPath.substr(0, slash);
}

}  // namespace search

void SetLoadDirectory(const char* programPath) {
  const std::string path = programPath != nullptr ? programPath : "";
  LoadDirectoryState& state = State();
  state.directory = path.find('/') != std::string::npos ? search::DirectoryOfPath(path)
                                                        : DirectoryOfRunningExecutable();
  state.set = true;
}

const std::string& LoadDirectory() { return State().directory; }

std::vector<std::string> ProgramFileDirectories() {
  std::vector<std::string> directories;
  for (const std::string& root : SearchRoots()) {
    if (!root.empty())
      directories.push_back(root);
  }
  return directories;
}

int FindSupportFile(const char* fileName, std::string& result, std::string* errorText) {
  if (fileName == nullptr || *fileName == '\0')
    return 1;
  std::optional<std::string> found = SearchSupportFile(fileName, errorText);
  if (!found)
    return 1;
  result = std::move(*found);
  return 0;
}

}  // namespace quentaro::messages
