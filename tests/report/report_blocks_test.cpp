// The batch command's report in blocks on several threads: the same bytes, and the same fault, as
// the writer over the definitions read one at a time, over files of several blocks.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/file_handle.h"
#include "report/report_file.h"
#include "report_fixtures.h"
#include "sample_builder.h"
#include "store/alert_file.h"

namespace quentaro::report {
namespace {

// Enough definitions of every block for several blocks of records.
constexpr int kDefinitions = 500;

struct Written {
  int result = -1;
  int readResult = -1;
  store::ReadError error;
  std::string report;
};

class ReportBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseNumberedMessages();
    store::AlertList list;
    for (int i = 0; i < kDefinitions; ++i)
      store::AppendDefinition(list, samples::BuildEveryBlockDefinition(i));
    testing::WriteDefinitionFile(definitions(), list);
  }

  std::string definitions() const { return scratch_ / "blocks.adf"; }
  std::string report() const { return scratch_ / "blocks.rpt"; }

  // The writer over the records read and decoded one at a time.
  Written OneAtATime(bool descriptions) const {
    Written written;
    const common::FileHandle in(std::fopen(definitions().c_str(), "rb"));
    const auto each = [&](const std::function<void(const store::AlertEntry&)>& write) {
      written.readResult = store::ReadAlertFileEach(in.get(), &written.error, write);
      return written.readResult;
    };
    written.result = WriteReportFile(common::FileHandle(std::fopen(report().c_str(), "wb")), each,
                                     report(), descriptions);
    written.report = testing::ReadBytes(report());
    return written;
  }

  Written InBlocks(bool descriptions, int threads) const {
    Written written;
    const common::FileHandle in(std::fopen(definitions().c_str(), "rb"));
    written.result =
        WriteFileReport(common::FileHandle(std::fopen(report().c_str(), "wb")), in.get(), report(),
                        descriptions, threads, &written.error, &written.readResult);
    written.report = testing::ReadBytes(report());
    return written;
  }

  // The record of the given number (from 0) as bytes of the file: its offset.
  std::size_t RecordOffset(const std::string& bytes, int number) const {
    std::size_t at = 16;
    for (int i = 0; i < number; ++i) {
      at += static_cast<unsigned char>(bytes[at]) |
            (static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8);
    }
    return at;
  }

  testing::ScratchDirectory scratch_;
};

TEST_F(ReportBlocksTest, WritesTheBytesOfTheDefinitionsReadOneAtATime) {
  ASSERT_GT(testing::ReadBytes(definitions()).size(), 2u * 256 * 1024) << "several blocks";
  for (const bool descriptions : {false, true}) {
    const Written expected = OneAtATime(descriptions);
    ASSERT_EQ(expected.result, 0);
    for (const int threads : {1, 2, 5}) {
      const Written blocks = InBlocks(descriptions, threads);
      EXPECT_EQ(blocks.result, 0);
      EXPECT_EQ(blocks.readResult, 0);
      EXPECT_TRUE(blocks.report == expected.report)
          << threads << " threads, descriptions " << descriptions;
    }
  }
}

struct Damage {
  const char* name;
  std::size_t place;  // in the record
  char value;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class ReportBlocksDamageTest : public ReportBlocksTest,
                               public ::testing::WithParamInterface<Damage> {};

// A file that changed after its check: the report holds the definitions before the fault, and
// the fault is the one a reading one record at a time meets, at the same byte.
TEST_P(ReportBlocksDamageTest, StopsAtTheFaultAsTheReadingOneAtATimeDoes) {
  std::string bytes = testing::ReadBytes(definitions());
  bytes[RecordOffset(bytes, 2 * kDefinitions / 3) + GetParam().place] = GetParam().value;
  testing::WriteBytes(definitions(), bytes);
  const Written expected = OneAtATime(false);
  ASSERT_EQ(expected.readResult, 1);
  for (const int threads : {1, 3}) {
    const Written blocks = InBlocks(false, threads);
    EXPECT_EQ(blocks.result, 1);
    EXPECT_EQ(blocks.readResult, 1);
    EXPECT_EQ(blocks.error.fault, expected.error.fault);
    EXPECT_EQ(blocks.error.offset, expected.error.offset);
    EXPECT_EQ(blocks.error.description, expected.error.description);
    EXPECT_TRUE(blocks.report == expected.report) << threads << " threads";
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, ReportBlocksDamageTest,
                         ::testing::Values(Damage{"UnknownBlockKey", 290, '\x42'},
                                           Damage{"RecordLengthBelowItsFixedPart", 1, '\0'}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quentaro::report
