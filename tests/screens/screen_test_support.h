#pragma once
// The editors' tests take the screen-test support from tests/support; these names let the tests
// written before it moved there read as they did (testing::ScreenTest, frame::testing::PrintTo).

#include <initializer_list>

#include "support/program_test.h"

namespace quentaro::screens::testing {
using namespace ::quentaro::test_support;  // NOLINT: the support is these tests' vocabulary

// The answers to the program's confirmation (No comes first and is current).
inline const Script kYes = {toolkit::kKeyDown, toolkit::kKeyEnter};
inline const Script kNo = {toolkit::kKeyEnter};
// Escape on a changed form, and Yes (the first answer) to keeping the changes.
inline const Script kKeepChanges = {toolkit::kKeyEscape, toolkit::kKeyEnter};

inline Script Join(std::initializer_list<Script> parts) {
  Script all;
  for (const Script& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}
inline Script Then(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
}  // namespace quentaro::screens::testing

namespace quentaro::frame::testing {
using namespace ::quentaro::test_support;  // NOLINT
}  // namespace quentaro::frame::testing
