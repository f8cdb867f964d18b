#pragma once
// The editors' tests take the screen-test support from tests/support; these names let the tests
// written before it moved there read as they did (testing::ScreenTest, frame::testing::PrintTo).

#include "support/program_test.h"

namespace quentaro::screens::testing {
using namespace ::quentaro::test_support;  // NOLINT: the support is these tests' vocabulary
}  // namespace quentaro::screens::testing

namespace quentaro::frame::testing {
using namespace ::quentaro::test_support;  // NOLINT
}  // namespace quentaro::frame::testing
