#pragma once
// Entry points of the message-file library for its tests and its fuzzer; the program does not
// use them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quentaro::messages {

// Returns the library to its state at process start: files closed, no load directory, mode 0,
// buffer 2048, SYS$MSG.MSG, current slot 1, no registered texts, no hooks, first open not done.
void ResetMessageFiles();

// Loads bytes as the message file named name, in the configured mode, through the same steps as
// OpenMessageFile after the file was found: mode 1 takes a copy as its image, disk mode reads
// through a memory stream over a copy kept with the slot. Same results and texts.
int OpenMessageImage(int slot, std::span<const unsigned char> bytes, const char* name,
                     std::string* errorText);

// Where the texts of a slot live: the image (mode 1) or the read buffer (disk mode). Every
// text LookupMessage returns for the slot that is not the shared empty text lies inside it.
struct SlotStorage {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  std::uint32_t entryCount = 0;
};
SlotStorage SlotTextStorage(int slot);

// The load directory SetLoadDirectory derived.
const std::string& LoadDirectory();

// Counts as one active GetMessage for as long as it lives, so that a test can reach the rule
// that ends the process when lookups fail three deep.
class NestedLookup {
 public:
  NestedLookup();
  ~NestedLookup();
  NestedLookup(const NestedLookup&) = delete;
  NestedLookup& operator=(const NestedLookup&) = delete;
};

}  // namespace quentaro::messages
