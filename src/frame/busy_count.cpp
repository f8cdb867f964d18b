/*
 * Puts the count into its message as decimal text and hands the line to the busy box.
 */
#include "frame/busy_count.h"

#include <string>

#include "frame/disk.h"
#include "toolkit/core/busy_box.h"

namespace quentaro::frame {

void BusyCount::Show(std::size_t count) const {
  toolkit::ShowBusyLine(MessageWith(msg_, {std::to_string(count)}).c_str());
}

}  // namespace quentaro::frame
