// FindInvalidChar, StripLineBreaks and AllocateCleared.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>
#include <string>

#include "frame/allocation.h"
#include "frame/text_checks.h"
#include "support/screen_test.h"
#include "toolkit/core/string_steps.h"

namespace quentaro::frame {
namespace {

using test_support::PrintTo;

struct InvalidCharCase {
  const char* name;
  const char* allowed;
  const char* text;
  bool firstOnly;
  int position;
};

class FindInvalidCharTest : public ::testing::TestWithParam<InvalidCharCase> {};

TEST_P(FindInvalidCharTest, GivesThePositionOfTheFirstCharacterNotAllowed) {
  const InvalidCharCase& c = GetParam();
  EXPECT_EQ(FindInvalidChar(c.allowed, c.text, c.firstOnly), c.position)
      << "allowed \"" << c.allowed << "\", text \"" << c.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FindInvalidCharTest,
    ::testing::Values(InvalidCharCase{"third_is_a_letter", "0123456789", "12a4", false, 3},
                      InvalidCharCase{"first_only_sees_a_digit", "0123456789", "12a4", true, 0},
                      InvalidCharCase{"first_only_sees_a_letter", "0123456789", "a234", true, 1},
                      InvalidCharCase{"empty_text", "0123456789", "", false, 0},
                      InvalidCharCase{"all_allowed", "0123456789ABCDEF", "09AF", false, 0},
                      InvalidCharCase{"lower_case_is_another_character", "0123456789ABCDEF", "0a",
                                      false, 2},
                      // The set is literal: two dots are two dots, not a range.
                      InvalidCharCase{"no_ranges", "0..9", "5", false, 1},
                      InvalidCharCase{"blank_listed", "0123456789 -", "1 -2", false, 0},
                      InvalidCharCase{"empty_set", "", "x", false, 1}),
    test_support::CaseName());

class DoubleByteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const toolkit::LeadByteRange ranges[] = {{0x81, 0x9F}};
    toolkit::SetLeadByteRanges(ranges);
  }
  void TearDown() override { toolkit::SetLeadByteRanges({}); }
};

TEST_F(DoubleByteTest, CountsCharactersNotBytesAndMatchesWholeCharacters) {
  const char* allowed = "AB\x81\x40";
  EXPECT_EQ(FindInvalidChar(allowed,
                            "A\x81\x40"
                            "B",
                            false),
            0);
  // Position 3: A, the double-byte character, then C.
  EXPECT_EQ(FindInvalidChar(allowed,
                            "A\x81\x40"
                            "C",
                            false),
            3);
  // The same lead byte with another trail byte is another character.
  EXPECT_EQ(FindInvalidChar(allowed, "\x81\x41", false), 1);
  // A trail byte that equals an allowed single character does not match inside a character.
  EXPECT_EQ(FindInvalidChar("A@", "\x81\x40", false), 1);
}

struct StripCase {
  const char* name;
  int mode;
  const char* result;
};

class StripLineBreaksTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripLineBreaksTest, RewritesTheTextInPlaceAndZeroesTheRest) {
  char text[16] = "X Y\r\nZ";
  StripLineBreaks(text, GetParam().mode);
  EXPECT_STREQ(text, GetParam().result);
  for (std::size_t i = std::strlen(text); i < sizeof text; ++i) {
    EXPECT_EQ(text[i], '\0') << "byte " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, StripLineBreaksTest,
                         ::testing::Values(StripCase{"remove", 0, "X YZ"},
                                           StripCase{"remove_with_blanks", 1, "XYZ"},
                                           StripCase{"to_blanks", -1, "X Y  Z"},
                                           StripCase{"unknown_mode", 5, "X Y\r\nZ"}),
                         test_support::CaseName());

TEST(StripLineBreaks, LeavesATextWithoutLineBreaksAlone) {
  char text[] = "plain text";
  StripLineBreaks(text, 0);
  EXPECT_STREQ(text, "plain text");
  StripLineBreaks(nullptr, 0);
}

TEST(AllocateCleared, GivesZeroFilledBlocks) {
  for (const std::size_t count :
       {std::size_t{0}, std::size_t{1}, std::size_t{40}, std::size_t{4096}}) {
    const auto block = AllocateCleared(count, 12);
    ASSERT_NE(block, nullptr);
    for (std::size_t i = 0; i < count * 12; ++i)
      ASSERT_EQ(block[i], std::byte{0}) << "byte " << i;
  }
}

// The out-of-memory way out, in a child process: its printed text goes to a file the parent
// reads afterwards. ctest runs these tests side by side, so each writes a file of its own; the
// child runs the test body again from the start, so the name must not depend on the process.
std::string OutOfMemoryOutputFile() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return ::testing::TempDir() + "quentaro_out_of_memory_" + test->name() + ".txt";
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

constexpr const char* kOutOfMemoryText =
    "\r\nQUENTARO - Out of Memory    QUENTARO - Out of Memory\r\n";

TEST(AllocateClearedDeathTest, ASizeThatDoesNotFitEndsTheProgramWithExitCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string output = OutOfMemoryOutputFile();
  std::remove(output.c_str());
  EXPECT_EXIT(
      {
        if (std::freopen(output.c_str(), "wb", stdout) == nullptr)
          std::abort();
        AllocateCleared(std::numeric_limits<std::size_t>::max() / 2 + 1, 2);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(ReadWhole(output), kOutOfMemoryText);
}

TEST(AllocateClearedDeathTest, EveryAllocationOfTheProgramEndsTheSameWay) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string output = OutOfMemoryOutputFile();
  std::remove(output.c_str());
  // What operator new does when it finds no memory: it calls the installed new-handler.
  EXPECT_EXIT(
      {
        if (std::freopen(output.c_str(), "wb", stdout) == nullptr)
          std::abort();
        InstallOutOfMemoryHandler();
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
          std::abort();
        handler();
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(ReadWhole(output), kOutOfMemoryText);
}

}  // namespace
}  // namespace quentaro::frame
