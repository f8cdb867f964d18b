// The pools of the model's records: distinct blocks, reused after release, across many chunks.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "store/record_pool.h"

namespace quentaro::store {
namespace {

TEST(BlockPool, HandsOutDistinctAlignedBlocksAcrossManyChunks) {
  BlockPool pool(24);
  // Far more than the first chunks hold, so the walk crosses many chunk ends.
  constexpr std::size_t kBlocks = 200000;
  std::vector<std::uint64_t*> blocks;
  for (std::size_t i = 0; i < kBlocks; ++i) {
    auto* block = static_cast<std::uint64_t*>(pool.Allocate());
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % kPooledAlignment, 0u);
    block[0] = i;
    block[1] = ~i;
    block[2] = i * 3;
    blocks.push_back(block);
  }
  EXPECT_EQ(pool.liveBlocks(), kBlocks);
  // A block that overlapped another would have lost its pattern.
  for (std::size_t i = 0; i < kBlocks; ++i) {
    ASSERT_EQ(blocks[i][0], i);
    ASSERT_EQ(blocks[i][1], ~i);
    ASSERT_EQ(blocks[i][2], i * 3);
  }
  for (std::uint64_t* block : blocks)
    pool.Release(block);
  EXPECT_EQ(pool.liveBlocks(), 0u);
}

TEST(BlockPool, ReusesReleasedBlocks) {
  BlockPool pool(40);
  void* first = pool.Allocate();
  void* second = pool.Allocate();
  pool.Release(first);
  pool.Release(second);
  const std::set<void*> reused = {pool.Allocate(), pool.Allocate()};
  EXPECT_EQ(reused, (std::set<void*>{first, second}));
  EXPECT_EQ(pool.liveBlocks(), 2u);
}

struct Record : Pooled<Record> {
  std::uint64_t a = 1;
  std::uint8_t b = 2;
};

// A type derived from a pooled record has another size; it must not land in a block too small.
struct Larger : Record {
  std::uint64_t more[8] = {};
};

TEST(Pooled, RecordsComeFromThePoolOfTheirSizeAndOthersFromTheHeap) {
  const std::size_t before = LivePooledBlocks();
  auto record = std::make_unique<Record>();
  EXPECT_EQ(record->a, 1u);
  EXPECT_EQ(LivePooledBlocks(), before + 1);
  EXPECT_EQ(PoolForSize(PooledBlockSize(sizeof(Record))).blockSize(), 16u);
  {
    auto larger = std::make_unique<Larger>();
    larger->more[7] = 9;
    EXPECT_EQ(LivePooledBlocks(), before + 1) << "the larger type is not pooled";
  }
  record.reset();
  EXPECT_EQ(LivePooledBlocks(), before);
}

// Threads that make and release records at once each take blocks of their own pools: no block
// is handed out twice, and every one comes back, also one released on another thread.
TEST(Pooled, ThreadsTakeBlocksOfTheirOwnPools) {
  const std::size_t before = LivePooledBlocks();
  constexpr int kThreads = 4;
  constexpr std::uint64_t kRecords = 20000;
  std::vector<std::vector<std::unique_ptr<Record>>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&kept = made[static_cast<std::size_t>(t)], t] {
      for (std::uint64_t i = 0; i < kRecords; ++i) {
        auto record = std::make_unique<Record>();
        record->a = i * kThreads + static_cast<std::uint64_t>(t);
        // Every other one is released at once, so blocks come back while others are taken.
        if (i % 2 == 0)
          kept.push_back(std::move(record));
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  std::set<const Record*> distinct;
  for (int t = 0; t < kThreads; ++t) {
    for (std::uint64_t i = 0; i < kRecords / 2; ++i) {
      const Record& record = *made[static_cast<std::size_t>(t)][i];
      ASSERT_EQ(record.a, 2 * i * kThreads + static_cast<std::uint64_t>(t)) << "overwritten";
      distinct.insert(&record);
    }
  }
  EXPECT_EQ(distinct.size(), kThreads * kRecords / 2);
  EXPECT_EQ(LivePooledBlocks(), before + kThreads * kRecords / 2);
  made.clear();  // on this thread
  EXPECT_EQ(LivePooledBlocks(), before);
}

}  // namespace
}  // namespace quentaro::store
