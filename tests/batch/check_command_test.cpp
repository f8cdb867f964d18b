// quentaro --check FILE: one line on success, one line on failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include "store/file_bytes.h"
#include "sample_builder.h"
#include "batch/batch_commands.h"

namespace quentaro::batch {
namespace {

using namespace store::fixtures;
using store::AlertList;

std::string Contents(std::FILE* stream) {
  std::rewind(stream);
  std::string text;
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
    text += static_cast<char>(c);
  }
  return text;
}

class CheckCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = ::testing::TempDir() + "check_" + info->name() + ".adf";
    out_ = std::tmpfile();
    err_ = std::tmpfile();
  }
  void TearDown() override {
    std::fclose(out_);
    std::fclose(err_);
    std::remove(path_.c_str());
  }

  void WriteFile(const Bytes& bytes) {
    std::ofstream file(path_, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }

  int Run() { return RunCheckCommand(path_, out_, err_); }

  std::string path_;
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

TEST_F(CheckCommand, PrintsTheNumberOfDefinitions) {
  AlertList list;
  samples::BuildSampleList(list);
  WriteFile(WriteBytes(list));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Contents(out_), "6\n");
  EXPECT_EQ(Contents(err_), "");
}

TEST_F(CheckCommand, TellsWhatWasWrongAndWhere) {
  struct Case {
    const char* name;
    Bytes file;
    const char* line;  // a pattern of the whole line
  };
  const Case cases[] = {
      {"unknown block key", File({Record(FixedPart(), {ProbableCauses({}), {0x7A}})}),
       "quentaro: .*\\.adf: .+ \\(unknown block key X'7A' at byte offset 349\\)\n"},
      {"signature", Concat({Repeat(0x41, 16), EndMarker()}),
       "quentaro: .*\\.adf: .+ \\(the file does not begin with the signature at byte offset "
       "0\\)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::rewind(out_);
    std::rewind(err_);
    WriteFile(c.file);
    EXPECT_EQ(Run(), 1);
    const std::string line = Contents(err_);
    EXPECT_TRUE(std::regex_match(line, std::regex(c.line))) << line;
    EXPECT_EQ(Contents(out_), "");
  }
}

TEST_F(CheckCommand, FileThatCannotBeOpened) {
  EXPECT_EQ(Run(), 1);  // SetUp names the file but does not create it
  const std::string line = Contents(err_);
  EXPECT_NE(line.find(path_), std::string::npos) << line;
  EXPECT_NE(line.find("No such file or directory"), std::string::npos) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
}

// Bytes a save would not keep: the count as always, then one line for each on the error stream,
// with its offset; the exit code stays 0 unless the check is strict.
TEST_F(CheckCommand, NamesWhatASaveWouldNotKeepAndFailsOnlyWhenStrict) {
  WriteFile(Concat({File({Record(FixedPart(), {ProbableCauses({}), {0x05, 0, 0}})}), {'x', 'y'}}));
  for (const bool strict : {false, true}) {
    SCOPED_TRACE(strict ? "strict" : "lenient");
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunCheckCommand(path_, out, err, strict), strict ? 1 : 0);
    EXPECT_EQ(Contents(out), "1\n");
    const std::string lines = Contents(err);
    EXPECT_TRUE(
        std::regex_search(lines, std::regex("quentaro: .*\\.adf: .+ \\(an X'05' block without "
                                            "lists.* at byte offset 349\\)\n")))
        << lines;
    EXPECT_TRUE(std::regex_search(
        lines, std::regex("\\(2 bytes after the end marker at byte offset 354\\)\n")))
        << lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
    std::fclose(out);
    std::fclose(err);
  }
}

TEST_F(CheckCommand, SaysWhenAFileReadsButCannotBeSaved) {
  WriteFile(RecordTooLongToSave());
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Contents(out_), "");
  const std::string line = Contents(err_);
  EXPECT_TRUE(std::regex_match(
      line, std::regex("quentaro: .*\\.adf: .+ \\(BIG N2: the record of .* bytes is "
                       "longer than .*\\)\n")))
      << line;
}

}  // namespace
}  // namespace quentaro::batch
