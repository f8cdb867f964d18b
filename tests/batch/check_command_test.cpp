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
      {"unknown block key",
       File({Record(FixedPart(), {ProbableCauses({}), {0x7A}})}),
       "quentaro: .*\\.adf: .+ \\(unknown block key X'7A' at byte offset 349\\)\n"},
      {"signature", Concat({Repeat(0x41, 16), EndMarker()}),
       "quentaro: .*\\.adf: .+ \\(the file does not begin with the signature at byte offset 0\\)\n"},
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

}  // namespace
}  // namespace quentaro::batch
