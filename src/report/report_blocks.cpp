// The batch command's report on several threads. The reading thread hands the file's records
// over in blocks; each block is decoded and formatted whole by one of the formatting threads into
// a text of its own, and the reading thread writes the texts in file order. A fixed ring of slots
// holds the blocks in flight, so the memory stays that of a few blocks whatever the file's size.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "report/report_file.h"
#include "report/report_writer.h"
#include "store/alert_file.h"

namespace quentaro::report {

namespace {

// About 600 KB of text from each block: large enough that handing it over costs nothing, small
// enough that the ring stays a few megabytes.
constexpr std::size_t kBlockBytes = 256 * 1024;

// One block in flight and its text.
struct Slot {
  store::RecordBatch records;
  int firstNumber = 0;
  ReportText text;
  int decoded = 0;  // DecodeRecordBatch's result
  store::ReadError error;
  bool formatted = false;
};

class BlockReport {
 public:
  BlockReport(AlertReportWriter& out, bool descriptions, int threads)
      : out_(out), descriptions_(descriptions), slots_(2 * static_cast<std::size_t>(threads)) {
    out_.LookUpTexts();
    for (int i = 0; i < threads; ++i)
      threads_.emplace_back([this] { FormatBlocks(); });
  }
  ~BlockReport() {
    {
      const std::scoped_lock held(lock_);
      ended_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
      thread.join();
  }
  BlockReport(const BlockReport&) = delete;
  BlockReport& operator=(const BlockReport&) = delete;

  // Takes the next block of the file: its text is written once the slot it goes to is needed
  // again. False once a block before has not decoded (nothing more is written).
  bool Add(store::RecordBatch& records) {
    Slot& slot = slots_[handed_ % slots_.size()];
    if (handed_ >= slots_.size() && !WriteOut(slot))
      return false;
    std::swap(slot.records.bytes, records.bytes);
    slot.records.offset = records.offset;
    slot.records.count = records.count;
    slot.firstNumber = nextNumber_;
    nextNumber_ += static_cast<int>(records.count);
    {
      const std::scoped_lock held(lock_);
      slot.formatted = false;
      ++handed_;
    }
    wake_.notify_one();
    return true;
  }

  // Writes the text of every block still in flight, in order. Returns 0 when every block
  // decoded, else 1 with error telling the first fault.
  int Finish(store::ReadError* error) {
    for (std::size_t next = written_; next < handed_ && failed_ == nullptr; next = written_)
      WriteOut(slots_[next % slots_.size()]);
    if (failed_ == nullptr)
      return 0;
    if (error != nullptr)
      *error = failed_->error;
    return 1;
  }

 private:
  // Waits for the oldest block in flight (in slot) and writes its text. False when it did not
  // decode whole (what decoded of it is written all the same).
  bool WriteOut(Slot& slot) {
    {
      std::unique_lock held(lock_);
      done_.wait(held, [&slot] { return slot.formatted; });
    }
    out_.WriteFormatted(slot.text.view());
    ++written_;
    if (slot.decoded != 0) {
      failed_ = &slot;
      return false;
    }
    return true;
  }

  void FormatBlocks() {
    AlertReportWriter writer(descriptions_);
    writer.ShareTexts(out_);
    for (;;) {
      Slot* slot = nullptr;
      {
        std::unique_lock held(lock_);
        wake_.wait(held, [this] { return ended_ || taken_ < handed_; });
        if (taken_ == handed_)
          return;
        slot = &slots_[taken_++ % slots_.size()];
      }
      Format(writer, *slot);
      {
        const std::scoped_lock held(lock_);
        slot->formatted = true;
      }
      done_.notify_all();
    }
  }

  static void Format(AlertReportWriter& writer, Slot& slot) {
    writer.SwapText(slot.text);
    int number = slot.firstNumber;
    slot.decoded = store::DecodeRecordBatch(slot.records, &slot.error,
                                            [&writer, &number](const store::AlertEntry& entry) {
                                              writer.WriteDefinition(entry, number++);
                                            });
    writer.SwapText(slot.text);
  }

  AlertReportWriter& out_;
  bool descriptions_;
  std::vector<Slot> slots_;
  std::vector<std::thread> threads_;
  int nextNumber_ = 1;
  std::size_t written_ = 0;  // blocks whose text is written (the reading thread's own)
  Slot* failed_ = nullptr;   // the block that did not decode whole

  std::mutex lock_;               // guards what follows, and every slot's formatted flag
  std::condition_variable wake_;  // a block is handed over, or the report ends
  std::condition_variable done_;  // a block is formatted
  std::size_t handed_ = 0;
  std::size_t taken_ = 0;
  bool ended_ = false;
};

}  // namespace

int WriteFileReport(common::FileHandle file, std::FILE* in, const std::string& reportFileName,
                    bool descriptions, int threads, store::ReadError* readError, int* readResult) {
  AlertReportWriter out(file.get(), descriptions);
  out.WriteHeading(reportFileName.c_str());
  int read = 0;
  {
    BlockReport blocks(out, descriptions, std::max(threads, 1));
    store::ReadError fault;
    read = store::ReadRecordBatches(
        in, &fault, kBlockBytes,
        [&blocks](store::RecordBatch& records) { return blocks.Add(records); });
    // A block that did not decode stopped the reading (2); its fault comes before any the
    // reading met.
    if (blocks.Finish(readError) != 0) {
      read = 1;
    } else if (read != 0 && readError != nullptr) {
      *readError = fault;
    }
  }
  *readResult = read;
  const int written = out.Flush();
  const int closed = store::FinishWrittenFile(file.release());
  return written == 0 && closed == 0 && read == 0 ? 0 : 1;
}

}  // namespace quentaro::report
