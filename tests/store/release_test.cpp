// Releasing a definition releases every record it holds exactly once. The test counts what is
// alive: the model's pooled records (the pools count their blocks) and everything else on the
// heap (counted through the global allocation functions). Building a definition raises the
// counts, releasing it must bring them back to where they were (a record left behind keeps them
// higher, one released twice takes them lower). The counting replaces the global allocation
// functions, so it lives in its own program.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "sample_builder.h"
#include "store/alert_model.h"
#include "store/record_pool.h"

namespace {
std::atomic<long> liveAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr)
    throw std::bad_alloc();
  ++liveAllocations;
  return memory;
}
void operator delete(void* memory) noexcept {
  if (memory == nullptr)
    return;
  --liveAllocations;
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  void* memory = std::aligned_alloc(align, (size + align - 1) / align * align);
  if (memory == nullptr)
    throw std::bad_alloc();
  ++liveAllocations;
  return memory;
}
void operator delete(void* memory, std::align_val_t) noexcept { operator delete(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
  operator delete(memory);
}

namespace quentaro::store {
namespace {

void Build(AlertList& list, int kind) {
  if (kind == 0) {
    samples::BuildSampleList(list);
  } else {
    AppendDefinition(list, samples::BuildEveryBlockDefinition(7));
  }
}

TEST(ReleaseDefinition, ReleasesEveryRecordOnce) {
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "sample definitions" : "a definition with every block");
    // A first build gives the pools the chunks they need; they keep them, and the second build
    // takes its records from the blocks the first one released.
    {
      AlertList warmUp;
      Build(warmUp, kind);
    }
    AlertList list;
    const long before = liveAllocations;
    const std::size_t pooledBefore = LivePooledBlocks();
    Build(list, kind);
    const std::size_t pooled = LivePooledBlocks() - pooledBefore;
    EXPECT_GT(pooled, 20u) << "the definitions hold pooled records";
    const long heap = liveAllocations - before;
    while (!list.empty())
      ReleaseDefinition(UnlinkDefinition(list, list.head()));
    EXPECT_EQ(LivePooledBlocks(), pooledBefore) << "of " << pooled << " pooled records";
    EXPECT_EQ(liveAllocations - before, 0) << "of " << heap << " other allocations";
  }
}

}  // namespace
}  // namespace quentaro::store
