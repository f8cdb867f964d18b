#pragma once
// Zero-filled working memory, and the program's way out when memory is exhausted.

#include <cstddef>
#include <memory>

namespace quentaro::frame {

// A zero-filled block of count x size bytes (at least one byte), owned by the caller. It never
// returns without a block: when memory is exhausted, or count x size does not fit a size_t, it
// takes the out-of-memory way out below and the program ends.
std::unique_ptr<std::byte[]> AllocateCleared(std::size_t count, std::size_t size);

// Installs OutOfMemory as the C++ new-handler, so that every allocation of the program that
// cannot be satisfied ends the same way, and sets aside a reserve of memory that OutOfMemory
// gives back first so that its box can still be drawn. Called once at start-up; calling it again
// changes nothing.
void InstallOutOfMemoryHandler();

// The out-of-memory way out: shows message 230 in an error box (title 86) and waits for a key
// when the screen is up, gives the terminal back (ToolkitEnd), prints
// "\r\nQUENTARO - Out of Memory    QUENTARO - Out of Memory\r\n" on the standard output and ends
// the process with exit code 1. When memory runs out again while it draws the box, it skips the
// box and ends at once.
[[noreturn]] void OutOfMemory();

}  // namespace quentaro::frame
