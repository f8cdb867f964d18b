// The built message files are found without any setting from the build tree and from an
// installed prefix, and hold exactly the texts of their sources.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "message_source.h"
#include "messages/message_files.h"
#include "messages/message_files_internal.h"
#include "test_support.h"

namespace quentaro::messages::testing {
namespace {

// Starts the message library from a program path, once in the build tree and once in a fresh
// installation, and compares the looked-up texts with texts parsed straight from the sources. Both
// tests go through one check, which opens the program file and the toolkit file, compares their
// resolved paths with the expected data directory and then goes through the parsed sources number
// by number. Slots and configuration are shared library state, so the check resets them first,
// sets the load directory before opening and closes the files at its end.
msgc::MessageCatalog SourceTexts(const std::string& sourceName) {
  const char* sourceDir = std::getenv("QUENTARO_SOURCE_DIR");
  const std::string root = sourceDir != nullptr ? sourceDir : QUENTARO_SOURCE_TREE;
  msgc::MessageCatalog catalog;
  std::vector<msgc::SourceError> errors;
  const std::string path = root + "/data/messages/" + sourceName;
  msgc::ParseMessageSource(ReadText(path), path, catalog, errors);
  EXPECT_TRUE(errors.empty()) << path << " has faults";
  EXPECT_FALSE(catalog.empty()) << path << " was not read";
  return catalog;
}

// Starts the library as the program does, from programPath, and checks both files.
void ExpectProgramFindsItsFiles(const std::string& programPath, const std::string& dataDir) {
  ResetMessageFiles();
  SetLoadDirectory(programPath.c_str());
  ConfigureMessageFiles(kWholeFileMode, nullptr, 256);
  ASSERT_EQ(OpenMessageFile(kProgramSlot, "dorakmsg.msg", nullptr), kProgramSlot);
  ASSERT_EQ(OpenMessageFile(kToolkitSlot, ToolkitMessageFileName().c_str(), nullptr), kToolkitSlot);
  // Resolving links and dot-dot parts on both sides makes the file itself count, not the way the
  // search spelled its path.
  EXPECT_EQ(std::filesystem::canonical(MessageFilePath(kProgramSlot)),
            std::filesystem::canonical(dataDir + "/dorakmsg.msg"));
  EXPECT_EQ(std::filesystem::canonical(MessageFilePath(kToolkitSlot)),
            std::filesystem::canonical(dataDir + "/SYS$MSG.MSG"));

  for (const auto& [number, entry] : SourceTexts("dorakmsg.msgsrc")) {
    EXPECT_EQ(GetMessage(number), entry.text) << "dorakmsg.msg message " << number;
  }
  for (const auto& [number, entry] : SourceTexts("sysmsg.msgsrc")) {
    EXPECT_EQ(GetMessage(ToolkitMessage(number)), entry.text) << "SYS$MSG.MSG message " << number;
  }
  CloseMessageFiles();
}

TEST_F(MessageFilesTest, BuildTreeFindsItsFiles) {
  ExpectProgramFindsItsFiles(QUENTARO_BUILD_DIR "/bin/quentaro", QUENTARO_DATA_DIR);
}

TEST_F(MessageFilesTest, InstalledPrefixFindsItsFiles) {
  const std::string prefix = scratch_ / "prefix";
  const std::string command = "'" QUENTARO_CMAKE "' --install '" QUENTARO_BUILD_DIR "' --prefix '" +
                              prefix + "' >'" + (scratch_ / "install.log") + "' 2>&1";
  const int status = std::system(command.c_str());
  // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first. The log is
  // read back to show why an installation failed.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(scratch_ / "install.log");
  ASSERT_TRUE(std::filesystem::exists(prefix + "/bin/quentaro"));
  ExpectProgramFindsItsFiles(prefix + "/bin/quentaro", prefix + "/share/quentaro");
}

}  // namespace
}  // namespace quentaro::messages::testing
