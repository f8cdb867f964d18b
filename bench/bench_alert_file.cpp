// Loads and saves a file of 50,000 definitions that carry every block kind, and compares the time
// with a plain read and write of the same bytes in the same run. Prints the figures; asserts
// nothing.
//
//   bench_alert_file               the figures
//   bench_alert_file --write FILE  writes the file of 50,000 definitions to FILE and ends, for
//                                  timing the program itself on it (quentaro --check FILE)
//
// Memory is counted through the program's own allocation functions and the record pools: the
// bytes the heap and the pools hold for the model and the reader, at their peak while loading,
// against the size of the file. The pools keep their chunks once taken, so the rounds before the
// counted load leave them ready; their blocks in use are what the model takes.

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "sample_builder.h"
#include "store/alert_file.h"
#include "store/record_pool.h"

namespace {

// Counting costs time, so it is on only for the pass that measures memory.
bool counting = false;
std::atomic<long long> heapBytes{0};
std::atomic<long long> heapPeak{0};

void NoteAllocation(void* memory) {
  if (!counting)
    return;
  const long long now = heapBytes += static_cast<long long>(malloc_usable_size(memory));
  long long peak = heapPeak.load();
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

void* operator new(std::size_t size) {
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr)
    throw std::bad_alloc();
  NoteAllocation(memory);
  return memory;
}
void operator delete(void* memory) noexcept {
  if (memory == nullptr)
    return;
  if (counting)
    heapBytes -= static_cast<long long>(malloc_usable_size(memory));
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
// The model's record pools take their largest chunks aligned.
void* operator new(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  void* memory = std::aligned_alloc(align, (size + align - 1) / align * align);
  if (memory == nullptr)
    throw std::bad_alloc();
  NoteAllocation(memory);
  return memory;
}
void operator delete(void* memory, std::align_val_t) noexcept { operator delete(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
  operator delete(memory);
}

namespace {

namespace store = quentaro::store;
using Clock = std::chrono::steady_clock;

constexpr int kDefinitions = 50000;
constexpr int kRounds = 7;

struct TempFile {
  TempFile() {
    char name[] = "/tmp/quentaro-bench-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
      std::perror("mkstemp");
      std::exit(1);
    }
    close(fd);
    path = name;
  }
  ~TempFile() { std::remove(path.c_str()); }
  std::string path;
};

// The best of kRounds runs: the elapsed time, and the processor time (user and system) of the
// process, which other work on a shared machine disturbs less. Only run is timed: what it leaves
// in its state is released after the clocks have stopped.
struct Timing {
  double elapsed = 1e30;
  double processor = 1e30;
};

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class State>
Timing Best(const std::function<void(State&)>& run) {
  Timing best;
  for (int i = 0; i < kRounds; ++i) {
    {
      State state;
      const double processorStart = ProcessorSeconds();
      const auto start = Clock::now();
      run(state);
      best.elapsed =
          std::min(best.elapsed, std::chrono::duration<double>(Clock::now() - start).count());
      best.processor = std::min(best.processor, ProcessorSeconds() - processorStart);
    }
    // The next round starts from a tidy heap, as a program that has just started does.
    malloc_trim(0);
  }
  return best;
}
struct Nothing {};

std::FILE* Open(const std::string& path, const char* mode) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  return file;
}

void Save(store::AlertList& list, const std::string& path) {
  std::FILE* out = Open(path, "wb");
  const int written = store::WriteAlertFile(out, list);
  if (store::FinishWrittenFile(out) != 0 || written != 0) {
    std::fprintf(stderr, "bench_alert_file: writing %s failed\n", path.c_str());
    std::exit(1);
  }
}

void Load(store::AlertList& list, const std::string& path) {
  std::FILE* in = Open(path, "rb");
  store::ReadError error;
  if (store::ReadAlertFile(in, list, nullptr, &error) != 0) {
    std::fprintf(stderr, "bench_alert_file: %s at byte offset %llu\n", error.description.c_str(),
                 static_cast<unsigned long long>(error.offset));
    std::exit(1);
  }
  std::fclose(in);
}

// The plain copy: the whole file read into a buffer of its size, and that buffer written out.
struct Buffer {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  bool operator==(const Buffer& other) const {
    return size == other.size && std::memcmp(bytes.get(), other.bytes.get(), size) == 0;
  }
};

Buffer PlainRead(const std::string& path, long size) {
  Buffer buffer{std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size)),
                static_cast<std::size_t>(size)};
  std::FILE* in = Open(path, "rb");
  if (std::fread(buffer.bytes.get(), 1, buffer.size, in) != buffer.size)
    std::exit(1);
  std::fclose(in);
  return buffer;
}

void PlainWrite(const Buffer& buffer, const std::string& path) {
  std::FILE* out = Open(path, "wb");
  if (std::fwrite(buffer.bytes.get(), 1, buffer.size, out) != buffer.size)
    std::exit(1);
  if (std::fclose(out) != 0)
    std::exit(1);
}

long FileSize(const std::string& path) {
  std::FILE* file = Open(path, "rb");
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  return size;
}

void WriteBenchFile(const std::string& path) {
  store::AlertList list;
  for (int i = 0; i < kDefinitions; ++i) {
    store::AppendDefinition(list, quentaro::samples::BuildEveryBlockDefinition(i));
  }
  Save(list, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
    WriteBenchFile(argv[2]);
    return 0;
  }
  TempFile source;
  TempFile copy;
  WriteBenchFile(source.path);
  malloc_trim(0);
  const long size = FileSize(source.path);
  const double megabytes = static_cast<double>(size) / (1024.0 * 1024.0);

  const Timing plainRead =
      Best<Buffer>([&](Buffer& buffer) { buffer = PlainRead(source.path, size); });
  const Buffer bytes = PlainRead(source.path, size);
  const Timing plainWrite = Best<Nothing>([&](Nothing&) { PlainWrite(bytes, copy.path); });

  const Timing load =
      Best<store::AlertList>([&](store::AlertList& list) { Load(list, source.path); });
  store::AlertList loaded;
  counting = true;
  const long long heapBefore = heapBytes.load();
  const auto pooledBefore = static_cast<long long>(store::LivePooledBytes());
  heapPeak = heapBefore;
  Load(loaded, source.path);
  const long long pooled = static_cast<long long>(store::LivePooledBytes()) - pooledBefore;
  const long long modelBytes = heapBytes.load() - heapBefore + pooled;
  const long long loadPeak = heapPeak.load() - heapBefore + pooled;
  counting = false;
  const Timing save = Best<Nothing>([&](Nothing&) { Save(loaded, copy.path); });
  const bool same = PlainRead(copy.path, size) == bytes && FileSize(copy.path) == size;

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("file: %d definitions, %.1f MB (%ld bytes, %ld per definition)\n", kDefinitions,
              megabytes, size, size / kDefinitions);
  const auto line = [megabytes](const char* name, Timing timing) {
    std::printf("%-12s %8.1f ms elapsed %8.1f MB/s   %8.1f ms processor %8.1f MB/s\n", name,
                timing.elapsed * 1e3, megabytes / timing.elapsed, timing.processor * 1e3,
                megabytes / timing.processor);
  };
  line("plain read", plainRead);
  line("plain write", plainWrite);
  line("load", load);
  line("save", save);
  std::printf(
      "load + save against plain read + write: %.2f times elapsed, %.2f times processor "
      "(aim: within 3 in processor time)\n",
      (load.elapsed + save.elapsed) / (plainRead.elapsed + plainWrite.elapsed),
      (load.processor + save.processor) / (plainRead.processor + plainWrite.processor));
  std::printf("heap for the loaded model: %.1f MB, %.2f times the file\n",
              static_cast<double>(modelBytes) / (1024.0 * 1024.0),
              static_cast<double>(modelBytes) / static_cast<double>(size));
  std::printf("heap at its peak while loading: %.2f times the file (aim: at most 2)\n",
              static_cast<double>(loadPeak) / static_cast<double>(size));
  std::printf("record pools hold %.1f MB in chunks\n",
              static_cast<double>(store::HeldPooledBytes()) / (1024.0 * 1024.0));
  std::printf("process peak resident size: %.1f MB\n",
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  std::printf("saved file equals the loaded one: %s\n", same ? "yes" : "NO");
  return same ? 0 : 1;
}
