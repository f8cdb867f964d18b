// AllocateCleared and the out-of-memory way out.
#include "frame/allocation.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

#include "frame/common_screen.h"
#include "messages/program_messages.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::frame {

namespace {

constexpr const char* kOutOfMemoryText =
    "\r\nQUENTARO - Out of Memory    QUENTARO - Out of Memory\r\n";

// Enough for the error box's portal and the toolkit's bookkeeping while it is shown.
constexpr std::size_t kReserveBytes = 256 * 1024;

void* reserve = nullptr;
bool handlerInstalled = false;

void ReleaseReserve() {
  std::free(reserve);
  reserve = nullptr;
}

void NewHandler() { OutOfMemory(); }

}  // namespace

std::unique_ptr<std::byte[]> AllocateCleared(std::size_t count, std::size_t size) {
  if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size)
    OutOfMemory();
  const std::size_t bytes = count * size > 0 ? count * size : 1;
  // Value-initialised, so zero-filled; a failed allocation runs the new-handler, which ends the
  // program, so the result is never null.
  std::unique_ptr<std::byte[]> block(new (std::nothrow) std::byte[bytes]());
  if (!block)
    OutOfMemory();
  return block;
}

void InstallOutOfMemoryHandler() {
  if (handlerInstalled)
    return;
  handlerInstalled = true;
  reserve = std::malloc(kReserveBytes);
  std::set_new_handler(NewHandler);
}

void OutOfMemory() {
  // Memory may run out again on the way: each step is skipped when it was the one that failed.
  static int depth = 0;
  ++depth;
  ReleaseReserve();
  if (depth == 1) {
    // The box first and the printed text after the screen is given back: printed while the
    // screen is up, it would land among the screen's cells and be drawn over.
    ShowErrorBox(msg::kOutOfMemory, msg::kErrorTitle);
  }
  if (depth <= 2)
    toolkit::ToolkitEnd();
  std::fputs(kOutOfMemoryText, stdout);
  std::fflush(stdout);
  std::exit(1);
}

}  // namespace quentaro::frame
