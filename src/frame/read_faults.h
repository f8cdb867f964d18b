#pragma once
// The operator's words for the reader's refusal of a definition file: the store tells the fault,
// the frame and the batch commands show the message.

#include "store/alert_file.h"

namespace quentaro::frame {

// msg::kNotAnAlertFile for a file without the signature, msg::kFileDamaged for every other
// refusal (also for a refusal that names no fault: a failure never passes as success).
int ReadFaultMessage(store::ReadFault fault);

}  // namespace quentaro::frame
