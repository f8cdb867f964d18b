// The batch command's report on several threads. The reading thread hands the file's records
// over in blocks; each block is decoded and formatted whole by one of the formatting threads into
// a text of its own, and the writing thread writes the texts in file order. A fixed ring of slots
// holds the blocks in flight, so the memory stays that of a few blocks whatever the file's size.

#include <algorithm>
#include <cerrno>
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
      formatters_.emplace_back([this] { FormatBlocks(); });
    writer_ = std::thread([this] { WriteBlocks(); });
  }
  ~BlockReport() {
    Finish(nullptr);
    {
      const std::scoped_lock held(lock_);
      ended_ = true;
    }
    handedOver_.notify_all();
    for (std::thread& thread : formatters_)
      thread.join();
  }
  BlockReport(const BlockReport&) = delete;
  BlockReport& operator=(const BlockReport&) = delete;

  // Takes the next block of the file, once a slot is free. False once a block before has not
  // decoded (nothing after it is written).
  bool Add(store::RecordBatch& records) {
    {
      std::unique_lock held(lock_);
      slotFree_.wait(held,
                     [this] { return failed_ != nullptr || handed_ - written_ < slots_.size(); });
      if (failed_ != nullptr)
        return false;
    }
    // The slot is no thread's now: its text is written, and no formatter takes it before handed_
    // counts it.
    Slot& slot = slots_[handed_ % slots_.size()];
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
    handedOver_.notify_one();
    return true;
  }

  // Waits until the text of every block handed over is written, or a block did not decode.
  // Returns 0 when every block decoded, else 1 with error (when given) telling the first fault.
  int Finish(store::ReadError* error) {
    if (writer_.joinable()) {
      {
        const std::scoped_lock held(lock_);
        lastHanded_ = true;
      }
      formatted_.notify_all();
      writer_.join();
    }
    if (failed_ == nullptr)
      return 0;
    if (error != nullptr)
      *error = failed_->error;
    return 1;
  }

 private:
  // Writes the blocks' texts in order as they are formatted; stops after one that did not decode
  // whole (what decoded of it is written all the same).
  void WriteBlocks() {
    for (;;) {
      Slot* slot = nullptr;
      {
        std::unique_lock held(lock_);
        formatted_.wait(held, [this] {
          return (written_ < handed_ && slots_[written_ % slots_.size()].formatted) ||
                 (lastHanded_ && written_ == handed_);
        });
        if (written_ == handed_)
          return;
        slot = &slots_[written_ % slots_.size()];
      }
      out_.WriteFormatted(slot->text.view());
      {
        const std::scoped_lock held(lock_);
        if (slot->decoded != 0)
          failed_ = slot;
        else
          ++written_;
      }
      slotFree_.notify_one();
      if (failed_ != nullptr)
        return;
    }
  }

  void FormatBlocks() {
    AlertReportWriter writer(descriptions_);
    writer.ShareTexts(out_);
    for (;;) {
      Slot* slot = nullptr;
      {
        std::unique_lock held(lock_);
        handedOver_.wait(held, [this] { return ended_ || taken_ < handed_; });
        if (taken_ == handed_)
          return;
        slot = &slots_[taken_++ % slots_.size()];
      }
      Format(writer, *slot);
      {
        const std::scoped_lock held(lock_);
        slot->formatted = true;
      }
      formatted_.notify_one();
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

  AlertReportWriter& out_;  // the writing thread's after the heading
  bool descriptions_;
  std::vector<Slot> slots_;  // block n goes to slot n modulo their number
  std::vector<std::thread> formatters_;
  std::thread writer_;
  int nextNumber_ = 1;  // the reading thread's

  std::mutex lock_;                     // guards what follows and every slot's formatted flag
  std::condition_variable handedOver_;  // for the formatters: a block, or the end
  std::condition_variable formatted_;   // for the writing thread: a block, or the last one
  std::condition_variable slotFree_;    // for the reading thread
  std::size_t handed_ = 0;              // blocks handed over
  std::size_t taken_ = 0;               // blocks a formatter has taken
  std::size_t written_ = 0;             // blocks whose text is written
  bool lastHanded_ = false;             // no block comes after those handed over
  bool ended_ = false;                  // the formatters end
  Slot* failed_ = nullptr;              // the block that did not decode whole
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
  // The caller tells why a write failed from errno, which the writing thread set for itself.
  if (written != 0 && out.writeError() != 0)
    errno = out.writeError();
  return written == 0 && closed == 0 && read == 0 ? 0 : 1;
}

}  // namespace quentaro::report
