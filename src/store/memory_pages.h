#pragma once
// Making fresh memory present before it is written.

#include <cstddef>

namespace quentaro::store {

// Asks the system to map every page that lies wholly inside the block now, in one call, rather
// than take a fault for each page when it is first written: filling a large buffer or a pool's
// chunk page by page spent most of its time in those faults. Only advice: where the system
// cannot, the pages come as they are written.
void MakePagesPresent(void* block, std::size_t bytes);

}  // namespace quentaro::store
