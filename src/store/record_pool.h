#pragma once
// Memory for the model's records: blocks of one size carved from large chunks.
//
// A file of tens of thousands of definitions holds millions of small records, and the general
// heap spends more time on their allocation and release than the reader spends on the file. Each
// record type that derives from Pooled<T> is allocated from the pool of its size instead: taking
// a block is a pointer from a free list or a step through the current chunk, and releasing one
// puts it back on the free list, so releasing a definition or a slot stays cheap at any time.
// The records are still owned through std::unique_ptr and Chain as before; only new and delete
// change.
//
// Chunks are never given back to the system: a released block is reused by the next record of
// its size. Every thread has pools of its own, so that the batch commands can decode definitions
// on several threads at once; a pool is never shared, and a record released on another thread
// than the one that made it only joins that thread's free list.
// Under AddressSanitizer a block is poisoned while it is free, so a record used after its release
// is still reported.

#include <cstddef>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QUENTARO_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENTARO_POOL_ASAN 1
#endif
#endif
#if defined(QUENTARO_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace quentaro::store {

class BlockPool {
 public:
  explicit BlockPool(std::size_t blockSize);
  // Gives the chunks back: only for a pool of its own (a test's); the records' pools live on.
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // Inline: they run once for every record of a file.
  void* Allocate() {
    ++live_;
    if (free_ != nullptr) {
      Unpoison(free_);
      FreeBlock* block = free_;
      free_ = block->next;
      return block;
    }
    if (next_ == end_)
      AddChunk();
    std::byte* block = next_;
    next_ += blockSize_;
    Unpoison(block);
    return block;
  }
  void Release(void* block) noexcept {
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = free_;
    free_ = freed;
    --live_;
    Poison(block);
  }

  std::size_t blockSize() const { return blockSize_; }
  // Blocks handed out and not yet released. A block released on another thread counts off that
  // thread's pool (modulo 2^64): only the sum over every pool tells the records alive.
  std::size_t liveBlocks() const { return live_; }
  // The bytes of every chunk the pool has taken.
  std::size_t heldBytes() const { return heldBytes_; }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  void AddChunk();
  // Under AddressSanitizer a free block may not be touched; elsewhere these do nothing.
  void Poison(void* block) const noexcept {
#if defined(QUENTARO_POOL_ASAN)
    ASAN_POISON_MEMORY_REGION(block, blockSize_);
#else
    static_cast<void>(block);
#endif
  }
  void Unpoison(void* block) const noexcept {
#if defined(QUENTARO_POOL_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(block, blockSize_);
#else
    static_cast<void>(block);
#endif
  }

  std::size_t blockSize_;
  FreeBlock* free_ = nullptr;
  std::byte* next_ = nullptr;  // the untouched rest of the newest chunk
  std::byte* end_ = nullptr;
  std::size_t live_ = 0;
  std::size_t heldBytes_ = 0;
  std::vector<void*> chunks_;  // keeps every chunk reachable (for the leak checker, too)
};

// The calling thread's pool for blocks of the given size (a multiple of the alignment of every
// record). Pools are made on first use and never destroyed, so a record in static storage may
// still be released while the program exits, and the chunks of a thread that has ended stay
// reachable.
BlockPool& PoolForSize(std::size_t blockSize);

// The blocks handed out by every pool of every thread and not yet released: tests compare it
// before and after building and releasing records. Only while no other thread uses its pools.
std::size_t LivePooledBlocks();
// The same in bytes, and the bytes of the chunks every pool holds (for the benchmarks).
std::size_t LivePooledBytes();
std::size_t HeldPooledBytes();

// Records hold bytes, words and pointers: eight bytes align every one of them.
inline constexpr std::size_t kPooledAlignment = 8;

inline constexpr std::size_t PooledBlockSize(std::size_t size) {
  return (size + kPooledAlignment - 1) / kPooledAlignment * kPooledAlignment;
}

// Base of a record type T allocated from the pool of its size. Empty: it changes neither the
// record's size nor its layout.
template <class T>
struct Pooled {
  static void* operator new(std::size_t size) {
    // A type derived further than T has another size and goes to the general heap.
    if (size != sizeof(T))
      return ::operator new(size);
    return Pool().Allocate();
  }
  static void operator delete(void* block, std::size_t size) noexcept {
    if (block == nullptr)
      return;
    if (size != sizeof(T)) {
      // Unsized: clang does not declare the sized global form unless asked to.
      ::operator delete(block);
      return;
    }
    Pool().Release(block);
  }

 private:
  static BlockPool& Pool() {
    static_assert(alignof(T) <= kPooledAlignment);
    // A plain pointer, not a reference: a thread-local without a constructor costs no guard.
    thread_local BlockPool* pool = nullptr;
    if (pool == nullptr)
      pool = &PoolForSize(PooledBlockSize(sizeof(T)));
    return *pool;
  }
};

}  // namespace quentaro::store
