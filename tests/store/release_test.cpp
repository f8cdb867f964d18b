// Releasing a definition releases every record it holds exactly once. The test counts the
// allocations that are alive: building a definition raises the count, releasing it must bring the
// count back to where it was (a record left behind keeps it higher, one released twice takes it
// lower). The counting replaces the global allocation functions, so it lives in its own program.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "sample_builder.h"
#include "store/alert_model.h"

namespace {
std::atomic<long> liveAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  ++liveAllocations;
  return memory;
}
void operator delete(void* memory) noexcept {
  if (memory == nullptr) return;
  --liveAllocations;
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }

namespace quentaro::store {
namespace {

TEST(ReleaseDefinition, ReleasesEveryRecordOnce) {
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "sample definitions" : "a definition with every block");
    AlertList list;
    const long before = liveAllocations;
    if (kind == 0) {
      samples::BuildSampleList(list);
    } else {
      AppendDefinition(list, samples::BuildEveryBlockDefinition(7));
    }
    const long built = liveAllocations - before;
    EXPECT_GT(built, 20) << "the definitions hold records";
    while (!list.empty()) ReleaseDefinition(UnlinkDefinition(list, list.head()));
    EXPECT_EQ(liveAllocations - before, 0) << "of " << built << " allocations";
  }
}

}  // namespace
}  // namespace quentaro::store
