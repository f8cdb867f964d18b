// Damaged message files: refused at opening, or read as empty texts, never read outside.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "messages/message_files.h"
#include "messages/message_files_internal.h"
#include "test_support.h"

namespace quentaro::messages::testing {
namespace {

void AppendLe32(Bytes& out, std::uint32_t value) {
  for (unsigned shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<unsigned char>(value >> shift));
  }
}

// A file put together byte by byte: header, X'1A', a count and two zero bytes as this system's
// compiler writes them (count is what goes there; the reader does not read it), the index entries,
// then the text bytes as given (each text with its zero, unless left out).
Bytes Raw(const std::string& header, std::uint32_t count, const std::vector<std::uint32_t>& entries,
          const std::string& texts) {
  Bytes out(header.begin(), header.end());
  out.push_back(0x1A);
  AppendLe32(out, count);
  out.push_back(0);
  out.push_back(0);
  for (const std::uint32_t entry : entries)
    AppendLe32(out, entry);
  out.insert(out.end(), texts.begin(), texts.end());
  return out;
}

// Three entries: texts "zero", "one", "two" right after the index (12 bytes).
const std::string kTexts("zero\0one\0two\0", 13);
constexpr std::uint32_t kZero = 12, kOne = 17, kTwo = 21;

constexpr int kLoaded = 1;  // the slot every case is opened into

struct MalformedCase {
  const char* name;
  Bytes bytes;
  int wholeFileResult;
  int diskResult;
  std::map<int, std::string> lookups;  // checked when the file loads
};

void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }

std::vector<MalformedCase> MalformedCases() {
  std::string withoutLastZero = kTexts;
  withoutLastZero.pop_back();
  const Bytes valid = Raw("hdr", 3, {kZero, kOne, kTwo}, kTexts);
  const std::uint32_t atTheEnd = static_cast<std::uint32_t>(valid.size() - 10);
  return {
      {"Valid", valid, kLoaded, kLoaded, {{0, "zero"}, {1, "one"}, {2, "two"}, {3, ""}}},
      {"EmptyFile", {}, kFileUnreadable, kFileUnreadable, {}},
      {"NoHeaderEnd", Bytes(500, 'h'), kFileUnreadable, kFileUnreadable, {}},
      {"HeaderEndWithoutItsSixBytes",
       Bytes{'h', 0x1A, 3, 0, 0},
       kFileUnreadable,
       kFileUnreadable,
       {}},
      // The 6 bytes after the header end mean nothing to the reader: files of other tools hold
      // anything there, and the index is as long as the texts' offsets say.
      {"SixBytesZero",
       Raw("hdr", 0, {kZero, kOne, kTwo}, kTexts),
       kLoaded,
       kLoaded,
       {{0, "zero"}, {1, "one"}, {2, "two"}, {3, ""}}},
      {"SixBytesCountLargerThanTheIndex",
       Raw("hdr", 10, {kZero, kOne, kTwo}, kTexts),
       kLoaded,
       kLoaded,
       {{0, "zero"}, {1, "one"}, {2, "two"}, {3, ""}, {9, ""}}},
      {"SixBytesCountNoFileCanHold",
       Raw("hdr", 0xFFFFFFFFU, {kZero, kOne, kTwo}, kTexts),
       kLoaded,
       kLoaded,
       {{0, "zero"}, {2, "two"}, {3, ""}}},
      {"SixBytesCountSmallerThanTheIndex",
       Raw("hdr", 2, {kZero, kOne, kTwo}, kTexts),
       kLoaded,
       kLoaded,
       {{0, "zero"}, {1, "one"}, {2, "two"}}},
      {"HeaderEndPastTheDiskScan",
       Raw(std::string(410, 'h'), 3, {kZero, kOne, kTwo}, kTexts),
       kLoaded,
       kFileUnreadable,
       {{0, "zero"}, {2, "two"}}},
      {"HeaderEndLastInTheDiskScan",
       Raw(std::string(409, 'h'), 3, {kZero, kOne, kTwo}, kTexts),
       kLoaded,
       kLoaded,
       {{0, "zero"}, {2, "two"}}},
      {"OffsetPastTheEnd",
       Raw("hdr", 3, {kZero, 0xFFFFFFF0U, kTwo}, kTexts),
       kLoaded,
       kLoaded,
       {{0, "zero"}, {1, ""}, {2, "two"}}},
      {"OffsetThatWouldWrapAround",
       Raw("hdr", 3, {kZero, 0xFFFFFFFFU, kTwo}, kTexts),
       kLoaded,
       kLoaded,
       {{1, ""}, {2, "two"}}},
      {"OffsetAtTheEnd",
       Raw("hdr", 3, {kZero, atTheEnd, kTwo}, kTexts),
       kLoaded,
       kLoaded,
       {{1, ""}, {2, "two"}}},
      {"TextWithoutTerminator",
       Raw("hdr", 3, {kZero, kOne, kTwo}, withoutLastZero),
       kLoaded,
       kLoaded,
       {{0, "zero"}, {1, "one"}, {2, ""}}},
      // The index ends where the first text begins.
      {"NumberBeyondTheIndex",
       Raw("hdr", 3, {kZero, kOne, kTwo}, kTexts),
       kLoaded,
       kLoaded,
       {{2, "two"}, {3, ""}, {4, ""}, {0x7FFF, ""}}},
      {"NoEntries", Raw("hdr", 0, {}, ""), kLoaded, kLoaded, {{0, ""}, {1, ""}}},
      // An offset into the index (some tools write 0 for a missing message) names no text and
      // does not end the index.
      {"OffsetIntoTheIndex",
       Raw("hdr", 3, {kZero, 0, kTwo}, kTexts),
       kLoaded,
       kLoaded,
       {{0, "zero"}, {1, ""}, {2, "two"}}},
  };
}

class MalformedFileTest : public MessageFilesTest,
                          public ::testing::WithParamInterface<std::tuple<MalformedCase, int>> {};

TEST_P(MalformedFileTest, IsRefusedOrReadInsideTheFile) {
  const auto& [c, mode] = GetParam();
  ConfigureMessageFiles(mode, nullptr, 256);
  const int expected = mode == kWholeFileMode ? c.wholeFileResult : c.diskResult;
  std::string error;
  const int result = OpenMessageImage(kLoaded, c.bytes, "damaged.msg", &error);
  ASSERT_EQ(result, expected) << error;
  if (result != kLoaded) {
    EXPECT_FALSE(error.empty());
    EXPECT_STREQ(MessageFilePath(kLoaded), "") << "a refused file takes no slot";
    return;
  }
  for (const auto& [number, text] : c.lookups) {
    EXPECT_STREQ(GetMessage(number), text.c_str()) << "message " << number;
  }
  // Whatever the entries say, every text lies inside what was read and ends there.
  const std::uint32_t count = SlotTextStorage(kLoaded).entryCount;
  for (std::uint32_t n = 0; n < count + 3; ++n) {
    const int number = static_cast<int>(n);
    EXPECT_TRUE(TextInsideSlot(kLoaded, LookupMessage(kLoaded, number))) << "message " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedFileTest,
                         ::testing::Combine(::testing::ValuesIn(MalformedCases()),
                                            ::testing::Values(kWholeFileMode, kDiskMode)),
                         [](const auto& testParam) {
                           return std::string(std::get<0>(testParam.param).name) +
                                  (std::get<1>(testParam.param) == kWholeFileMode ? "_WholeFile"
                                                                                  : "_Disk");
                         });

TEST_F(MessageFilesTest, RefusedFileSaysWhichFileWithItsPath) {
  SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
  WriteFile(scratch_ / "prog/bin/damaged.msg", Bytes(100, 'h'));
  const std::string path = scratch_ / "prog/bin/damaged.msg";
  for (const int mode : {kWholeFileMode, kDiskMode}) {
    ResetMessageFiles();
    ConfigureMessageFiles(mode, nullptr, 256);
    SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
    std::string error;
    EXPECT_EQ(OpenMessageFile(1, "damaged.msg", &error), kFileUnreadable) << "mode " << mode;
    EXPECT_EQ(error, "The message file \n" + path + " is not a valid message file.\n");
  }
}

TEST_F(MessageFilesTest, EmptyFileIsAReadErrorInDiskMode) {
  SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
  WriteFile(scratch_ / "prog/bin/empty.msg", {});
  std::string error;
  EXPECT_EQ(OpenMessageFile(1, "empty.msg", &error), kFileUnreadable);
  EXPECT_EQ(error, "A read error occurred while attempting to read message file \n" +
                       (scratch_ / "prog/bin/empty.msg") + ".\n");
}

TEST_F(MessageFilesTest, FileCutShortAfterOpeningReadsAsEmptyTextsOnDisk) {
  ConfigureMessageFiles(kDiskMode, nullptr, 256);
  SetLoadDirectory((scratch_ / "prog/bin/quentaro").c_str());
  const std::string path = scratch_ / "prog/bin/shrinking.msg";
  // Text 1 lies far enough behind text 0 that reading it goes to the file again.
  WriteFile(path, Image({{0, std::string(20000, 'x')}, {1, "one"}}));
  ASSERT_EQ(OpenMessageFile(1, "shrinking.msg", nullptr), 1);
  ASSERT_STREQ(GetMessage(1), "one");
  const std::size_t indexEnd = sizeof kWrittenHeader - 1 + 1 + kReservedBytes + 2 * kIndexEntrySize;
  std::filesystem::resize_file(path, indexEnd + 10);
  EXPECT_STREQ(GetMessage(1), "");
  EXPECT_TRUE(TextInsideSlot(1, LookupMessage(1, 0)));
}

}  // namespace
}  // namespace quentaro::messages::testing
