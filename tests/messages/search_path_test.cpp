// The search path of FindSupportFile and the load directory it starts from.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "messages/message_files.h"
#include "messages/message_files_internal.h"
#include "test_support.h"

namespace quentaro::messages::testing {
namespace {

// The scratch directory holds:
//   cwd/                 the current directory
//   prog/bin/quentaro    the program (load directory prog/bin)
//   prog/share/quentaro  the installed data directory beside it
//   d1/ d2/ p1/          directories for DPATH and PATH
// Paths in a case are relative to the scratch directory; "{T}" in a variable stands for it.
struct SearchCase {
  // Also becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::vector<std::string> files;  // a trailing "/" makes a directory instead
  // Handed over without replacing "{T}", since its entries are language names and not directories.
  std::optional<std::string> language;
  std::optional<std::string> dpath;
  std::optional<std::string> path;
  std::optional<std::string> expected;  // the found path as built; none when not found
};

// gtest finds this by the type of its argument and prints the case by name instead of dumping the
// bytes of the struct.
void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

// Taken together, the cases fix this order: the current directory, the LANGUAGE entries under NLS,
// DPATH, PATH, the load directory, the installed data directory, and last any language directory
// in name order. Most cases put the file in two neighbouring places and expect the earlier one, so
// a new step in the search needs a case against each neighbour. A hit in the current directory is
// returned as the bare name.
const SearchCase kSearchCases[] = {
    {"LanguageSecondEntry", {"prog/bin/NLS/fr/x.msg"}, "de,fr", {}, {}, "prog/bin/NLS/fr/x.msg"},
    {"LanguageColonSeparated", {"prog/bin/NLS/fr/x.msg"}, "de:fr", {}, {}, "prog/bin/NLS/fr/x.msg"},
    {"LanguageOrderWins",
     {"prog/bin/NLS/de/x.msg", "prog/bin/NLS/fr/x.msg"},
     "fr,de",
     {},
     {},
     "prog/bin/NLS/fr/x.msg"},
    {"CurrentDirectoryBeforeLanguage",
     {"cwd/x.msg", "prog/bin/NLS/fr/x.msg"},
     "fr",
     {},
     {},
     "x.msg"},
    {"CurrentDirectoryBeforeLoadDirectory", {"cwd/x.msg", "prog/bin/x.msg"}, {}, {}, {}, "x.msg"},
    {"LanguageBeforeDpath",
     {"prog/bin/NLS/fr/x.msg", "d1/x.msg"},
     "fr",
     "{T}/d1",
     {},
     "prog/bin/NLS/fr/x.msg"},
    {"DpathSecondEntry", {"d2/x.msg"}, {}, "{T}/d1:{T}/d2", {}, "d2/x.msg"},
    {"DpathBeforePath", {"d1/x.msg", "p1/x.msg"}, {}, "{T}/d1", "{T}/p1", "d1/x.msg"},
    {"PathBeforeLoadDirectory",
     {"p1/x.msg", "prog/bin/x.msg"},
     {},
     {},
     "/nonexistent:{T}/p1/",
     "p1/x.msg"},
    {"LoadDirectory", {"prog/bin/x.msg"}, {}, {}, {}, "prog/bin/x.msg"},
    {"LoadDirectoryBeforeInstalledData",
     {"prog/bin/x.msg", "prog/share/quentaro/x.msg"},
     {},
     {},
     {},
     "prog/bin/x.msg"},
    {"InstalledDataDirectory",
     {"prog/share/quentaro/x.msg"},
     {},
     {},
     {},
     "prog/bin/../share/quentaro/x.msg"},
    {"LanguageUnderInstalledData",
     {"prog/share/quentaro/NLS/fr/x.msg"},
     "fr",
     {},
     {},
     "prog/bin/../share/quentaro/NLS/fr/x.msg"},
    {"LoadLanguageBeforeInstalledLanguage",
     {"prog/bin/NLS/fr/x.msg", "prog/share/quentaro/NLS/fr/x.msg"},
     "fr",
     {},
     {},
     "prog/bin/NLS/fr/x.msg"},
    {"PlainNameBeforeAnyLanguage",
     {"prog/bin/NLS/en/x.msg", "prog/share/quentaro/x.msg"},
     {},
     {},
     {},
     "prog/bin/../share/quentaro/x.msg"},
    {"AnyLanguageInNameOrder",
     {"prog/bin/NLS/zz/x.msg", "prog/bin/NLS/aa/x.msg"},
     {},
     {},
     {},
     "prog/bin/NLS/aa/x.msg"},
    {"AnyLanguageUnderInstalledData",
     {"prog/share/quentaro/NLS/en/x.msg"},
     {},
     {},
     {},
     "prog/bin/../share/quentaro/NLS/en/x.msg"},
    {"LanguageNotListedStillFoundLater",
     {"prog/bin/NLS/en/x.msg"},
     "de",
     {},
     {},
     "prog/bin/NLS/en/x.msg"},
    {"DirectoryOfThatNameIsNoFile", {"cwd/x.msg/", "prog/bin/x.msg"}, {}, {}, {}, "prog/bin/x.msg"},
    {"LetterCaseCounts", {"prog/bin/X.MSG"}, {}, {}, {}, std::nullopt},
    {"NowhereFound", {"elsewhere/x.msg"}, "fr", "{T}/d1", "{T}/p1", std::nullopt},
};

// Joins the fixture that owns scratch_ with the parameter, because the helpers need the scratch
// path at run time while the table is built before any test runs.
class SearchPathTest : public MessageFilesTest, public ::testing::WithParamInterface<SearchCase> {
 protected:
  // Keeps "no value" apart from a text, so a variable the case leaves out does not turn into an
  // empty one.
  std::optional<std::string> Expand(const std::optional<std::string>& value) const {
    if (!value)
      return std::nullopt;
    std::string text = *value;
    const std::string root = scratch_.path().string();
    // Each round replaces one mark and searches again from the front, so "{T}/d1:{T}/d2" takes two
    // rounds. The loop ends because the scratch path itself contains no "{T}".
    for (std::size_t at = text.find("{T}"); at != std::string::npos; at = text.find("{T}")) {
      text.replace(at, 3, root);
    }
    return text;
  }

  // Cuts the scratch path and its slash from the front, so a hit in d2 reads "d2/x.msg". A path
  // that does not start there, such as the bare "x.msg", comes back unchanged. Nothing is
  // normalised: "prog/bin/../share" stays as built.
  std::string Relative(const std::string& found) const {
    const std::string root = scratch_.path().string() + "/";
    return found.rfind(root, 0) == 0 ? found.substr(root.size()) : found;
  }
};

TEST_P(SearchPathTest, FindsTheFirstHit) {
  const SearchCase& c = GetParam();
  std::filesystem::create_directories(scratch_ / "cwd");
  // Needed even when a case puts no file here: the system can resolve "prog/bin/../share" only if
  // prog/bin exists.
  std::filesystem::create_directories(scratch_ / "prog/bin");
  for (const std::string& file : c.files) {
    if (file.back() == '/') {
      std::filesystem::create_directories(scratch_ / file);
    } else {
      WriteText(scratch_ / file, "found");
    }
  }
  // This and the three variables below are named objects so that they last until the end of the
  // test; a temporary would end with its own line, before the search runs.
  ScopedCurrentDirectory cwd(scratch_ / "cwd");
  ScopedEnvironment language("LANGUAGE", c.language);
  ScopedEnvironment dpath("DPATH", Expand(c.dpath));
  ScopedEnvironment path("PATH", Expand(c.path));
  SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());

  // A marker that shows whether a failed search leaves the caller's string alone.
  std::string result = "untouched";
  const int code = FindSupportFile("x.msg", result, nullptr);
  if (c.expected) {
    // Stops here on a miss, since result then still holds the marker and comparing it would only
    // add noise.
    ASSERT_EQ(code, 0) << "x.msg was not found; expected " << *c.expected;
    EXPECT_EQ(Relative(result), *c.expected);
  } else {
    EXPECT_EQ(code, 1) << "found " << Relative(result);
    EXPECT_EQ(result, "untouched");
  }
}

// The case name replaces gtest's running number in the test name, so a single case can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, SearchPathTest, ::testing::ValuesIn(kSearchCases),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

// The error text is filled although the search succeeds with code 0, so a caller must go by the
// code and not by whether error is empty. The file lies in the load directory itself, not under
// NLS/de or NLS/fr.
TEST_F(MessageFilesTest, LanguageMissSaysSoAndTheSearchGoesOn) {
  WriteText(scratch_ / "prog/bin/x.msg", "found");
  ScopedEnvironment language("LANGUAGE", "de,fr");
  SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
  std::string result;
  std::string error;
  ASSERT_EQ(FindSupportFile("x.msg", result, &error), 0);
  EXPECT_EQ(result, scratch_ / "prog/bin/x.msg");
  // The blank before the first line end is part of the expected message.
  EXPECT_EQ(error,
            "The message file x.msg was not found in the directories specified \n"
            "by the LANGUAGE environment variable de,fr.\n");
}

TEST_F(MessageFilesTest, AbsoluteNameIsTakenAsItStands) {
  WriteText(scratch_ / "prog/bin/x.msg", "found");
  SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
  std::string result;
  EXPECT_EQ(FindSupportFile((scratch_ / "prog/bin/x.msg").c_str(), result, nullptr), 0);
  EXPECT_EQ(result, scratch_ / "prog/bin/x.msg");
  // The load directory does hold an x.msg, but a name with a leading slash must not be searched
  // for there.
  EXPECT_EQ(FindSupportFile("/x.msg", result, nullptr), 1);
}

// An empty name needs its own check: joined to a directory it would name the directory itself.
TEST_F(MessageFilesTest, EmptyOrMissingNameIsNotFound) {
  SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
  std::string result;
  EXPECT_EQ(FindSupportFile("", result, nullptr), 1);
  EXPECT_EQ(FindSupportFile(nullptr, result, nullptr), 1);
}

struct LoadDirectoryCase {
  const char* programPath;
  const char* expected;
};

// The result keeps the form of the path: a relative path gives a relative directory, and a program
// in the root gives "/" and not an empty text. Each call replaces the directory set by the one
// before.
TEST_F(MessageFilesTest, LoadDirectoryIsTheDirectoryOfTheProgramPath) {
  const LoadDirectoryCase cases[] = {
      {"/opt/quentaro/bin/quentaro", "/opt/quentaro/bin"},
      {"build/bin/quentaro", "build/bin"},
      {"./quentaro", "."},
      {"/quentaro", "/"},
      {"/opt/v1.2/bin/quentaro", "/opt/v1.2/bin"},  // a dot in a directory name is no extension
  };
  for (const LoadDirectoryCase& c : cases) {
    SetLoadDirectory(c.programPath);
    EXPECT_EQ(LoadDirectory(), c.expected) << "program path " << c.programPath;
  }
}

// A name without a slash says nothing about its directory, so the path of the running program is
// taken from /proc/self/exe. Here that is the test program.
TEST_F(MessageFilesTest, ProgramStartedThroughPathTakesItsDirectoryFromTheSystem) {
  SetLoadDirectory("quentaro");
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(LoadDirectory(), self.parent_path().string());
  // Holds only if the test program is built into the bin directory of the build tree; moving it
  // elsewhere breaks this line and not the one above.
  EXPECT_EQ(LoadDirectory(), QUENTARO_BUILD_DIR "/bin");
}

}  // namespace
}  // namespace quentaro::messages::testing
