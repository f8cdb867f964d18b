/*
 * Picks the message number for a refused read with a single comparison of faults.
 */
#include "frame/read_faults.h"

#include "messages/program_messages.h"

namespace quentaro::frame {

int ReadFaultMessage(store::ReadFault fault) {
  return fault == store::ReadFault::kNotAnAlertFile ? msg::kNotAnAlertFile : msg::kFileDamaged;
}

}  // namespace quentaro::frame
