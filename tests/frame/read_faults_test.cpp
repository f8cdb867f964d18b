// ReadFaultMessage: every refusal of the reader reaches the operator as one of its two messages.
#include <gtest/gtest.h>

#include "frame/read_faults.h"
#include "messages/program_messages.h"

namespace quentaro::frame {
namespace {

TEST(ReadFaultMessage, EveryFaultHasItsMessage) {
  struct Case {
    store::ReadFault fault;
    int message;
  };
  const Case cases[] = {
      {store::ReadFault::kNotAnAlertFile, msg::kNotAnAlertFile},
      {store::ReadFault::kDamaged, msg::kFileDamaged},
      // A refusal that names no fault is still a refusal.
      {store::ReadFault::kNone, msg::kFileDamaged},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadFaultMessage(c.fault), c.message) << static_cast<int>(c.fault);
  }
}

}  // namespace
}  // namespace quentaro::frame
