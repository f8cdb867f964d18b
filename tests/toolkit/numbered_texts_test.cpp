/*
 * Builds files of numbered texts in memory and checks what NumberedTextFile makes of good, damaged
 * and missing ones. A load comes first and reports its success; Text then looks up a number and
 * gives an empty string where there is no usable text, after a failed load too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/numbered_texts.h"
#include "support/screen_test.h"

namespace quentaro::toolkit::testing {
namespace {

using namespace test_support;  // NOLINT: the screen-test support is this test's vocabulary

// The highest number, 5, makes six entries, and the gap at 1 reads as empty. EXPECT_STREQ tells
// null from an empty string, so Text must not return null for any number tried here.
TEST(NumberedTexts, ReadsTheTextsByNumber) {
  NumberedTextFile file;
  std::string problem;
  ASSERT_TRUE(file.LoadBytes(NumberedFileBytes({{0, "zero"}, {2, "two"}, {5, "five"}}), problem))
      << problem;
  EXPECT_EQ(file.entryCount(), 6u);
  EXPECT_STREQ(file.Text(0), "zero");
  EXPECT_STREQ(file.Text(1), "");
  EXPECT_STREQ(file.Text(2), "two");
  EXPECT_STREQ(file.Text(5), "five");
  EXPECT_STREQ(file.Text(6), "") << "beyond the index";
  EXPECT_STREQ(file.Text(-1), "");
}

std::vector<unsigned char> Sample() { return NumberedFileBytes({{0, "zero"}, {1, "one"}}); }

// The index starts after "TEST", 0x1A and the 6 unused bytes.
constexpr std::size_t kIndex = 11;

// An index entry takes four bytes, low byte first, so entry 1 is at kIndex + 4. One unusable entry
// leaves the other text readable, except for an offset into the index, which empties both although
// the load succeeds.
TEST(NumberedTexts, RefusesOrEmptiesWhatIsDamaged) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    bool loads;
    const char* text0;
    const char* text1;
  };
  std::vector<unsigned char> noHeaderEnd = Sample();
  noHeaderEnd[4] = 'X';
  std::vector<unsigned char> noIndex = Sample();
  // Two bytes are less than one entry.
  noIndex.resize(kIndex + 2);
  std::vector<unsigned char> pastTheEnd = Sample();
  pastTheEnd[kIndex + 4] = 0xFF;  // entry 1 points far beyond the file
  std::vector<unsigned char> unterminated = Sample();
  unterminated.pop_back();  // "one" loses its zero
  std::vector<unsigned char> intoTheIndex = Sample();
  intoTheIndex[kIndex] = 2;  // entry 0 points inside the index: no entry can be trusted
  intoTheIndex[kIndex + 1] = intoTheIndex[kIndex + 2] = intoTheIndex[kIndex + 3] = 0;
  const Case cases[] = {
      {"good", Sample(), true, "zero", "one"},
      {"no end of header", noHeaderEnd, false, "", ""},
      {"no room for an index", noIndex, false, "", ""},
      {"an offset past the end", pastTheEnd, true, "zero", ""},
      {"a text without its zero", unterminated, true, "zero", ""},
      {"an offset into the index", intoTheIndex, true, "", ""},
      {"empty", {}, false, "", ""},
  };
  for (const Case& c : cases) {
    NumberedTextFile file;
    std::string problem;
    EXPECT_EQ(file.LoadBytes(c.bytes, problem), c.loads) << c.what << ": " << problem;
    EXPECT_STREQ(file.Text(0), c.text0) << c.what;
    EXPECT_STREQ(file.Text(1), c.text1) << c.what;
    // From 2 on the numbers lie beyond both entries.
    for (int n = 0; n < 64; ++n)
      file.Text(n);  // never reads outside the bytes (ASan)
  }
}

TEST(NumberedTexts, AMissingFileIsAProblemNamingIt) {
  NumberedTextFile file;
  std::string problem;
  EXPECT_FALSE(file.Load("/nonexistent/SYS$HELP.HEP", problem));
  EXPECT_NE(problem.find("/nonexistent/SYS$HELP.HEP"), std::string::npos);
  EXPECT_FALSE(file.loaded());
}

}  // namespace
}  // namespace quentaro::toolkit::testing
