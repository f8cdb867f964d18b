#include "store/record_pool.h"

#include <algorithm>
#include <map>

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

// Every pool, by block size. Never destroyed (see PoolForSize).
std::map<std::size_t, BlockPool*>& Pools() {
  static auto* pools = new std::map<std::size_t, BlockPool*>;
  return *pools;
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
  BlockPool*& pool = Pools()[blockSize];
  if (pool == nullptr)
    pool = new BlockPool(blockSize);
  return *pool;
}

std::size_t LivePooledBlocks() {
  std::size_t live = 0;
  for (const auto& [size, pool] : Pools())
    live += pool->liveBlocks();
  return live;
}

std::size_t LivePooledBytes() {
  std::size_t live = 0;
  for (const auto& [size, pool] : Pools())
    live += pool->liveBlocks() * pool->blockSize();
  return live;
}

std::size_t HeldPooledBytes() {
  std::size_t held = 0;
  for (const auto& [size, pool] : Pools())
    held += pool->heldBytes();
  return held;
}

}  // namespace quentaro::store
