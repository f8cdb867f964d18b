// The whole-file reader: the bytes of a file up to the size the caller accepts, and the way each
// failure is told apart.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/whole_file.h"

namespace quentaro::common {
namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    directory_ = fs::path(::testing::TempDir()) / (std::string("whole_file_") + info->name());
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = directory_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path directory_;
};

TEST_F(WholeFileTest, ReadsEveryByteUpToTheLimit) {
  // Longer than one read chunk, with zero bytes and a byte above 0x7F in it.
  std::string bytes(10000, 'x');
  bytes[17] = '\0';
  bytes[9999] = '\xFF';
  const std::string path = Write("data", bytes);
  std::string text = "left over";
  EXPECT_EQ(ReadWholeFile(path, bytes.size(), text), WholeFileResult::kRead);
  EXPECT_EQ(text, bytes);
  std::vector<unsigned char> raw;
  EXPECT_EQ(ReadWholeFile(path, bytes.size(), raw), WholeFileResult::kRead);
  EXPECT_EQ(std::string(raw.begin(), raw.end()), bytes);
}

TEST_F(WholeFileTest, AnEmptyFileIsRead) {
  std::string text = "left over";
  EXPECT_EQ(ReadWholeFile(Write("empty", ""), 0, text), WholeFileResult::kRead);
  EXPECT_EQ(text, "");
}

TEST_F(WholeFileTest, OneByteAboveTheLimitIsTooLarge) {
  std::string text;
  EXPECT_EQ(ReadWholeFile(Write("big", std::string(4097, 'a')), 4096, text),
            WholeFileResult::kTooLarge);
}

TEST_F(WholeFileTest, FailuresAreToldApart) {
  std::string text;
  EXPECT_EQ(ReadWholeFile((directory_ / "missing").string(), 100, text),
            WholeFileResult::kCannotOpen);
  // A directory opens as a stream on this system, but cannot be read.
  EXPECT_EQ(ReadWholeFile(directory_.string(), 100, text), WholeFileResult::kReadError);
}

}  // namespace
}  // namespace quentaro::common
