#include "store/record_pool.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "store/memory_pages.h"

namespace quentaro::store {

namespace {

// Chunks grow from small, so a run on a small file takes little memory, to two megabytes, where
// taking a chunk is rare beside filling it.
constexpr std::size_t kFirstChunkBytes = 16 * 1024;
constexpr std::size_t kLargestChunkBytes = 2 * 1024 * 1024;

std::size_t ChunkBytes(std::size_t chunkCount) {
  const std::size_t shift = std::min<std::size_t>(chunkCount, 7);
  return std::min(kFirstChunkBytes << shift, kLargestChunkBytes);
}

// Through operator new, so that memory that runs out takes the program's one way out (the
// new-handler) as every other allocation does. A chunk of the largest size is filled soon
// after it is taken: its pages are made present at once. (A huge page for it costs more than it
// saves where the system has no free two megabytes at hand.)
void* NewChunk(std::size_t bytes) {
  void* chunk = ::operator new(bytes);
  if (bytes == kLargestChunkBytes)
    MakePagesPresent(chunk, bytes);
  return chunk;
}

// Every pool of every thread. Never destroyed (see PoolForSize). A thread looks its pools up
// once per record type (Pooled keeps what it found), so a search under the lock is cheap enough.
// A thread that reuses the identity of one that has ended takes over its pools.
struct OwnedPool {
  std::thread::id owner;
  std::size_t blockSize;  // as asked for
  BlockPool* pool;
};

struct AllPools {
  std::mutex lock;
  std::vector<OwnedPool> pools;
};

AllPools& Registry() {
  static auto* all = new AllPools;
  return *all;
}

}  // namespace

BlockPool::BlockPool(std::size_t blockSize)
    : blockSize_(std::max(PooledBlockSize(blockSize), sizeof(FreeBlock))) {}

BlockPool::~BlockPool() {
  for (std::size_t i = 0; i < chunks_.size(); ++i) {
#if defined(QUENTARO_POOL_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(chunks_[i], ChunkBytes(i));
#endif
    ::operator delete(chunks_[i]);
  }
}

void BlockPool::AddChunk() {
  const std::size_t bytes = ChunkBytes(chunks_.size());
  chunks_.reserve(chunks_.size() + 1);  // so that a chunk is never lost to a failed push_back
  void* chunk = NewChunk(bytes);
  chunks_.push_back(chunk);
  heldBytes_ += bytes;
  next_ = static_cast<std::byte*>(chunk);
  end_ = next_ + bytes / blockSize_ * blockSize_;
#if defined(QUENTARO_POOL_ASAN)
  ASAN_POISON_MEMORY_REGION(chunk, bytes);
#endif
}

BlockPool& PoolForSize(std::size_t blockSize) {
  const std::thread::id self = std::this_thread::get_id();
  AllPools& all = Registry();
  const std::scoped_lock held(all.lock);
  for (const OwnedPool& owned : all.pools) {
    if (owned.owner == self && owned.blockSize == blockSize)
      return *owned.pool;
  }
  all.pools.reserve(all.pools.size() + 1);
  auto* pool = new BlockPool(blockSize);
  all.pools.push_back({self, blockSize, pool});
  return *pool;
}

namespace {

template <class Measure>
std::size_t SumOverPools(Measure measure) {
  AllPools& all = Registry();
  const std::scoped_lock held(all.lock);
  std::size_t sum = 0;
  for (const OwnedPool& owned : all.pools)
    sum += measure(*owned.pool);
  return sum;
}

}  // namespace

std::size_t LivePooledBlocks() {
  return SumOverPools([](const BlockPool& pool) { return pool.liveBlocks(); });
}

std::size_t LivePooledBytes() {
  return SumOverPools([](const BlockPool& pool) { return pool.liveBlocks() * pool.blockSize(); });
}

std::size_t HeldPooledBytes() {
  return SumOverPools([](const BlockPool& pool) { return pool.heldBytes(); });
}

}  // namespace quentaro::store
