#include "toolkit/forms/allowed_characters.h"

#include <gtest/gtest.h>

#include <string>

namespace quentaro::toolkit {
namespace {

struct SetCase {
  const char* notation;
  std::string allowed;  // every byte here must be allowed
  std::string refused;  // every byte here must be refused
};

void PrintTo(const SetCase& c, std::ostream* os) {
  *os << "set \"" << (c.notation != nullptr ? c.notation : "(null)") << "\"";
}

class AllowedCharactersTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(AllowedCharactersTest, AllowsExactlyWhatTheNotationSays) {
  const SetCase& c = GetParam();
  const AllowedCharacters set(c.notation);
  for (const char ch : c.allowed) {
    EXPECT_TRUE(set.Allows(static_cast<std::uint8_t>(ch)))
        << "set \"" << (c.notation ? c.notation : "(null)") << "\" refuses '" << ch << "'";
  }
  for (const char ch : c.refused) {
    EXPECT_FALSE(set.Allows(static_cast<std::uint8_t>(ch)))
        << "set \"" << (c.notation ? c.notation : "(null)") << "\" allows '" << ch << "'";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Notations, AllowedCharactersTest,
    ::testing::Values(
        // The capital hexadecimal digits: two ranges.
        SetCase{"0..9A..F", "0123456789ABCDEF", "aGf/:@. "},
        // Characters that stand for themselves, dots included when they are not a range.
        SetCase{"+-.", "+-.", "0,/"}, SetCase{"0..9+-", "0123456789+-", ".a"},
        // A trailing "x.." allows everything from x upwards.
        SetCase{" ..", " AZaz~\x7f\x80\xff", "\x1f\x01"}, SetCase{"A..", "AZaz\xff", "@9 "},
        // A range followed by a single dot: the dot is itself.
        SetCase{"0..9.", "0129.", "/:"},
        // Two dots alone are the dot.
        SetCase{"..", ".", "/-"},
        // High to low is empty; the characters around it still count.
        SetCase{"F..AX", "X", "ABCDEF"}, SetCase{"", "", "A0 ."}, SetCase{nullptr, "", "A0 ."}));

TEST(CapitalOf, LettersOfTheCodePage) {
  EXPECT_EQ(CapitalOf('a'), 'A');
  EXPECT_EQ(CapitalOf('z'), 'Z');
  EXPECT_EQ(CapitalOf('A'), 'A');
  EXPECT_EQ(CapitalOf('1'), '1');
  EXPECT_EQ(CapitalOf(0x82), 0x90);  // e acute
  EXPECT_EQ(CapitalOf(0x87), 0x80);  // c cedilla
  EXPECT_EQ(CapitalOf(0x83), 0x83);  // a circumflex has no capital in the code page
}

}  // namespace
}  // namespace quentaro::toolkit
