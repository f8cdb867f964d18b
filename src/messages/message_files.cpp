// Loading message files into slots and looking up their texts.
//
// A slot trusts nothing in its file beyond what was checked at loading: the header end, and an
// index as long as the texts' offsets imply (the 6 bytes after the header end mean nothing to
// the reader). Every lookup then checks its number against that entry count and its text
// against the index and the end of the file, so a damaged file gives empty texts, never a read
// outside the bytes that were read.

#include "messages/message_files.h"

#include <sys/types.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "common/file_handle.h"
#include "messages/message_files_internal.h"
#include "messages/message_image.h"
#include "messages/message_search.h"

namespace quentaro::messages {

namespace {

constexpr const char* kEmptyText = "";
constexpr int kDefaultBufferSize = 2048;
// Compared with Library::nesting, which counts running GetMessage calls and living NestedLookup
// objects together.
constexpr int kNestingLimit = 3;
constexpr int kFirstSpecialNumber = -2;
constexpr int kLastSpecialNumber = -12;
constexpr int kBadSpecialNumberMessage = 0x58;

using common::FileHandle;

// A block of bytes whose allocation failure is a result, not an exception.
struct ByteBlock {
  std::unique_ptr<unsigned char[]> data;
  std::size_t size = 0;

  bool Allocate(std::size_t count) {
    // A count of 0 still gets one byte, so a null pointer means a failed allocation and nothing
    // else.
    data.reset(new (std::nothrow) unsigned char[count == 0 ? 1 : count]);
    size = data ? count : 0;
    return data != nullptr;
  }
};

// A loaded file fills either image or buffer, depending on the mode, and LookupMessage tells the
// two apart by whether image.data is null. The members are destroyed in reverse order, which
// closes the stream before the bytes it reads from are freed.
struct LoadedFile {
  ByteBlock streamBytes;  // what a memory stream reads from; outlives the stream below
  FileHandle file;
  std::string path;
  IndexLayout layout;
  std::uint64_t fileSize = 0;
  ByteBlock image;            // whole-file mode
  std::uint64_t textEnd = 0;  // whole-file mode: a text must begin before the last zero byte + 1
  ByteBlock buffer;           // disk mode
};

struct Slot {
  bool inUse = false;
  LoadedFile file;
};

struct Library {
  int mode = kDiskMode;
  int bufferSize = kDefaultBufferSize;
  std::string toolkitFileName = "SYS$MSG.MSG";
  // Set by the first attempt to open a file or an image, even one that fails; from then on
  // ConfigureMessageFiles changes nothing until ResetMessageFiles.
  bool firstOpenDone = false;
  std::array<Slot, kMessageSlots> slots;
  int currentSlot = kProgramSlot;
  // Indexed by -2 minus the number: -2 is at 0 and -12 at 10, hence 11 pointers. A null pointer is
  // a number without a registered text.
  std::array<const char*, kFirstSpecialNumber - kLastSpecialNumber + 1> specialTexts{};
  int nesting = 0;
  bool endingOnLostFiles = false;
  std::string lostFilePath;  // the program's file, as it was when the texts were lost
  Hooks hooks;
};

Library& State() {
  static Library library;
  return library;
}

void SetError(std::string* errorText, std::string text) {
  if (errorText != nullptr)
    *errorText = std::move(text);
}

std::string NotFoundAfterSearchText(const std::string& name) {
  return "The message file " + name +
         " could not be found.\nThe directories specified by the LANGUAGE and PATH environment "
         "variables were searched";
}

std::string NotFoundAtOpenText(const std::string& name) {
  return "The message file " + name +
         " could not be found.\nThe directories specified by the LANGUAGE and PATH environment "
         "\nvariables were searched.\n";
}

std::string NotOpenedText(const std::string& path) {
  return "The message file \n" + path + " could not be opened.\n";
}

std::string TooLargeText(const std::string& path) {
  return "Memory allocation error: The message file \n" + path + " is too large.\n";
}

std::string WholeReadErrorText(const std::string& path) {
  return "A read error occurred when attempting to read \n" + path + ".\n";
}

std::string DiskReadErrorText(const std::string& path) {
  return "A read error occurred while attempting to read message file \n" + path + ".\n";
}

std::string NotMessageFileText(const std::string& path) {
  return "The message file \n" + path + " is not a valid message file.\n";
}

std::string NoSlotLeftText() {
  return "The number of open message files is already at the maximum of " +
         std::to_string(kMessageSlots) + ".\n";
}

std::string SlotInUseText(const std::string& name) {
  return "The message file " + name + "\ncannot be stored in the requested slot number.";
}

// The length is the position after a seek to the end. The stream is left at its start, where
// LoadWholeFile begins to read without a seek of its own.
std::optional<std::uint64_t> FileLength(std::FILE* file) {
  if (::fseeko(file, 0, SEEK_END) != 0)
    return std::nullopt;
  const off_t length = ::ftello(file);
  if (length < 0 || ::fseeko(file, 0, SEEK_SET) != 0)
    return std::nullopt;
  return static_cast<std::uint64_t>(length);
}

bool SeekTo(std::FILE* file, std::uint64_t offset) {
  return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

// One past the last zero byte: every text that begins before it ends inside the image.
std::uint64_t EndOfTerminatedTexts(const ByteBlock& image) {
  const unsigned char* begin = image.data.get();
  // Searches from the back, with i one past the byte tested so that the unsigned counter can stop
  // at 0. For the five bytes A 0 B 0 C the result is 4: a text at offset 2 is accepted, one at
  // offset 4 has no end and is not. Without a zero byte the result is 0, which rules out every
  // offset.
  for (std::size_t i = image.size; i > 0; --i) {
    if (begin[i - 1] == 0)
      return i;
  }
  return 0;
}

int LoadWholeFile(LoadedFile& loaded, std::string* errorText) {
  const std::optional<std::uint64_t> length = FileLength(loaded.file.get());
  if (!length) {
    SetError(errorText, WholeReadErrorText(loaded.path));
    return kFileUnreadable;
  }
  // The size limit is tested before the allocation, so the length of an oversized file never
  // becomes a memory request.
  if (*length > kMaxWholeFileSize || !loaded.image.Allocate(static_cast<std::size_t>(*length))) {
    SetError(errorText, TooLargeText(loaded.path));
    return kFileTooLarge;
  }
  // Fewer bytes than the measured length count as a read error, which covers a file that shrinks
  // between measuring and reading.
  if (std::fread(loaded.image.data.get(), 1, loaded.image.size, loaded.file.get()) !=
      loaded.image.size) {
    SetError(errorText, WholeReadErrorText(loaded.path));
    return kFileUnreadable;
  }
  const std::span<const unsigned char> bytes(loaded.image.data.get(), loaded.image.size);
  std::optional<IndexLayout> layout = FindIndexLayout(bytes, bytes.size());
  if (!layout) {
    SetError(errorText, NotMessageFileText(loaded.path));
    return kFileUnreadable;
  }
  // The count is taken from the index start because the offsets in the entries are relative to it,
  // as the lookups also assume.
  layout->entryCount = ImpliedEntryCount(bytes.subspan(layout->indexStart));
  loaded.layout = *layout;
  loaded.fileSize = bytes.size();
  loaded.textEnd = EndOfTerminatedTexts(loaded.image);
  return 0;
}

// The index's entry count, read once at loading: the entries from the index start up to the
// lowest text offset they name (at most as many as a message number can ask for).
std::optional<std::uint32_t> ReadEntryCount(std::FILE* file, const IndexLayout& layout,
                                            std::uint64_t fileSize) {
  // Bounds the memory used for a large file: entries beyond the highest message number could not
  // be asked for.
  const std::uint64_t most = (std::uint64_t{kMaxMessageNumber} + 1) * kIndexEntrySize;
  // The subtraction relies on LoadForDisk having refused a file shorter than its index start;
  // otherwise it would wrap to a huge value. With nothing after the index start the vector is
  // empty and the read of 0 bytes succeeds.
  std::vector<unsigned char> index(
      static_cast<std::size_t>(std::min<std::uint64_t>(fileSize - layout.indexStart, most)));
  if (!SeekTo(file, layout.indexStart) ||
      std::fread(index.data(), 1, index.size(), file) != index.size()) {
    return std::nullopt;
  }
  return ImpliedEntryCount(index);
}

// Keeps only the layout, the length and an empty buffer in memory; the texts stay in the file, and
// LookupOnDisk reads them through the stream, which therefore has to stay open with the slot.
int LoadForDisk(LoadedFile& loaded, int bufferSize, std::string* errorText) {
  if (!loaded.buffer.Allocate(static_cast<std::size_t>(bufferSize))) {
    SetError(errorText, TooLargeText(loaded.path));
    return kFileTooLarge;
  }
  // The header end must lie in the first 410 bytes; the 6 bytes after it are read with them.
  std::array<unsigned char, kHeaderScanLength + kReservedBytes> head{};
  // A file shorter than the array is no error here. The number of bytes read limits the header
  // scan, so the zero filling behind them is not taken for file content.
  const std::size_t headLength = std::fread(head.data(), 1, head.size(), loaded.file.get());
  if (headLength == 0) {
    SetError(errorText, DiskReadErrorText(loaded.path));
    return kFileUnreadable;
  }
  const std::optional<IndexLayout> layout =
      FindIndexLayout(std::span<const unsigned char>(head.data(), headLength), kHeaderScanLength);
  // Tested before the layout, so that a stream that cannot be measured is reported as a read error
  // and not as a wrong kind of file. The position it leaves does not matter, since ReadEntryCount
  // seeks first.
  const std::optional<std::uint64_t> length = FileLength(loaded.file.get());
  if (!length) {
    SetError(errorText, DiskReadErrorText(loaded.path));
    return kFileUnreadable;
  }
  // A header end close to the end of the file can place the index start beyond the last byte, so
  // finding the layout is not enough.
  if (!layout || *length < layout->indexStart) {
    SetError(errorText, NotMessageFileText(loaded.path));
    return kFileUnreadable;
  }
  const std::optional<std::uint32_t> count = ReadEntryCount(loaded.file.get(), *layout, *length);
  if (!count) {
    SetError(errorText, DiskReadErrorText(loaded.path));
    return kFileUnreadable;
  }
  loaded.layout = *layout;
  loaded.layout.entryCount = *count;
  loaded.fileSize = *length;
  return 0;
}

// The mode is fixed once the first open has been tried, so files that are loaded together are all
// held in the same way.
int LoadOpenedFile(LoadedFile& loaded, std::string* errorText) {
  const Library& library = State();
  if (library.mode == kWholeFileMode)
    return LoadWholeFile(loaded, errorText);
  return LoadForDisk(loaded, library.bufferSize, errorText);
}

// Works on a file that is already loaded, so a defect of the file is reported before a problem
// with the slot. When the slot is refused, loaded is not moved from and the caller's object
// releases it.
int StoreInSlot(int slot, LoadedFile&& loaded, const std::string& name, std::string* errorText) {
  auto& slots = State().slots;
  if (slot == -1) {
    // The search starts at slot 1: the toolkit's slot 0 is filled only when asked for by number.
    // When no slot is free, kMessageSlots is chosen on purpose to fail the range check below,
    // which gives kNoSlotLeft, as an impossible slot number such as 7 does.
    const auto freeSlot =
        std::find_if(slots.begin() + 1, slots.end(), [](const Slot& s) { return !s.inUse; });
    slot = freeSlot == slots.end() ? kMessageSlots : static_cast<int>(freeSlot - slots.begin());
  }
  if (slot < 0 || slot >= kMessageSlots) {
    SetError(errorText, NoSlotLeftText());
    return kNoSlotLeft;
  }
  Slot& chosen = slots[static_cast<std::size_t>(slot)];
  if (chosen.inUse) {
    SetError(errorText, SlotInUseText(name));
    return kSlotInUse;
  }
  // Moving hands over the heap blocks without changing their addresses, so a memory stream still
  // reads from the right bytes.
  chosen.file = std::move(loaded);
  chosen.inUse = true;
  return slot;
}

int LoadAndStore(int slot, LoadedFile&& loaded, const std::string& name, std::string* errorText) {
  const int result = LoadOpenedFile(loaded, errorText);
  if (result != 0)
    return result;
  return StoreInSlot(slot, std::move(loaded), name, errorText);
}

// Texts follow the index: an offset into it names none.
bool NamesText(const IndexLayout& layout, std::uint32_t entry) {
  // With 10 entries, offsets below 10 * kIndexEntrySize point into the index itself and are
  // refused. The product is formed in 64 bits so that it cannot wrap.
  return std::uint64_t{entry} >= std::uint64_t{layout.entryCount} * kIndexEntrySize;
}

const char* TextAt(const unsigned char* bytes) { return reinterpret_cast<const char*>(bytes); }

// Needs a number below the entry count, which LookupMessage has checked; that keeps the entry
// itself inside the image. The result points into the image and is not a copy.
const char* LookupInImage(const LoadedFile& file, std::uint32_t number) {
  const unsigned char* image = file.image.data.get();
  const std::uint32_t entry =
      ReadLittleEndian32(image + file.layout.indexStart + std::size_t{number} * kIndexEntrySize);
  if (!NamesText(file.layout, entry))
    return kEmptyText;
  // The offset from the file can be any 32-bit value; the 64-bit sum keeps a large one from
  // wrapping round to a valid position.
  const std::uint64_t textStart = file.layout.indexStart + std::uint64_t{entry};
  if (textStart >= file.textEnd)
    return kEmptyText;
  return TextAt(image + textStart);
}

// Reads the index entry and then the text, with a seek before each, so the position left by an
// earlier lookup does not matter. The text goes into the slot's one buffer and overwrites the text
// returned before.
const char* LookupOnDisk(LoadedFile& file, std::uint32_t number) {
  std::FILE* stream = file.file.get();
  std::array<unsigned char, kIndexEntrySize> entryBytes{};
  if (!SeekTo(stream, file.layout.indexStart + std::uint64_t{number} * kIndexEntrySize) ||
      std::fread(entryBytes.data(), 1, entryBytes.size(), stream) != entryBytes.size()) {
    return kEmptyText;
  }
  const std::uint32_t entry = ReadLittleEndian32(entryBytes.data());
  if (!NamesText(file.layout, entry))
    return kEmptyText;
  const std::uint64_t textStart = file.layout.indexStart + std::uint64_t{entry};
  if (textStart >= file.fileSize || !SeekTo(stream, textStart))
    return kEmptyText;
  unsigned char* buffer = file.buffer.data.get();
  // Near the end of the file less than a buffer is asked for: with a length of 5000, a text at
  // 4900 and a buffer of 2048 bytes, 100 bytes are wanted.
  const auto wanted = static_cast<std::size_t>(
      std::min<std::uint64_t>(file.buffer.size, file.fileSize - textStart));
  const std::size_t got = std::fread(buffer, 1, wanted, stream);
  // Only the bytes just read are searched, because the rest of the buffer may still hold a zero
  // from an earlier text.
  if (std::memchr(buffer, 0, got) != nullptr)
    return TextAt(buffer);
  // A full buffer without the zero holds the start of a longer text: it is cut to the buffer.
  if (got == file.buffer.size && got > 0) {
    // The last byte read gives way to the zero: a buffer of 256 bytes returns the first 255 bytes
    // of the text.
    buffer[got - 1] = 0;
    return TextAt(buffer);
  }
  // Reached when the file ends, or the read stops, before a terminating zero and before the buffer
  // is full.
  return kEmptyText;
}

[[noreturn]] void EndOnLostMessageFiles() {
  Library& library = State();
  // Texts the shutdown looks up count afresh, and a shutdown that loses texts again ends here
  // without running a second time. The shutdown closes the message files, so the path is taken
  // before it runs.
  if (!library.endingOnLostFiles) {
    library.endingOnLostFiles = true;
    library.lostFilePath = MessageFilePath(kProgramSlot);
    library.nesting = 0;
    if (library.hooks.shutdown != nullptr)
      library.hooks.shutdown();
  }
  // The wording is fixed here because the message files can no longer supply it. The path is empty
  // when slot 1 held no file at the time of the loss.
  std::printf("Unable to access the message file \"%s\".\r\n", library.lostFilePath.c_str());
  std::fflush(stdout);
  std::exit(1);
}

const char* TextForNumber(int number) {
  const Library& library = State();
  if (number >= 0)
    return LookupMessage(library.currentSlot, number);
  if (number == -1)
    return kEmptyText;
  // Registered texts are taken before the 16-bit reading of negative numbers, so -5 is the text at
  // index 3 and never a toolkit message.
  if (number <= kFirstSpecialNumber && number >= kLastSpecialNumber) {
    const char* text = library.specialTexts[static_cast<std::size_t>(kFirstSpecialNumber - number)];
    return text != nullptr ? text : kEmptyText;
  }
  return LookupMessage(kToolkitSlot, number);
}

}  // namespace

// A return of 0 does not always mean that nothing changed: before the first open, the mode and the
// toolkit's file name are stored even when the buffer size is refused and the earlier size stays.
int ConfigureMessageFiles(int mode, const char* toolkitFileName, int bufferSize) {
  Library& library = State();
  if (library.firstOpenDone)
    return 0;
  library.mode = mode;
  if (toolkitFileName != nullptr)
    library.toolkitFileName = toolkitFileName;
  if (bufferSize != 256 && bufferSize != 2048)
    return 0;
  library.bufferSize = bufferSize;
  return bufferSize;
}

int OpenMessageFile(int slot, const char* fileName, std::string* errorText) {
  State().firstOpenDone = true;
  if (!search::LoadDirectoryIsSet()) {
    search::ClearLoadDirectory();
    SetError(errorText, "Load Directory has not been set.\n");
    return kNoLoadDirectory;
  }
  const std::string name = fileName != nullptr ? fileName : "";
  LoadedFile loaded;
  if (FindSupportFile(name.c_str(), loaded.path, errorText) != 0) {
    // Replaces whatever text FindSupportFile left, such as its note on a missing LANGUAGE entry;
    // when the file is found, that note stays unless a later step fails.
    SetError(errorText, NotFoundAfterSearchText(name));
    return kFileNotFound;
  }
  // Cleared so that an old value cannot decide the result. A file that disappears between the
  // search and the open still counts as not found, while other failures, such as missing
  // permission, give kFileNotOpened.
  errno = 0;
  loaded.file.reset(std::fopen(loaded.path.c_str(), "rb"));
  if (!loaded.file) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    SetError(errorText, missing ? NotFoundAtOpenText(name) : NotOpenedText(loaded.path));
    return missing ? kFileNotFound : kFileNotOpened;
  }
  return LoadAndStore(slot, std::move(loaded), name, errorText);
}

// Loads a message file from memory through the same steps as one on disk, without the search and
// without needing a load directory. The bytes are copied, so the caller may release its own
// afterwards. The name takes the place of the path in error texts and in MessageFilePath.
int OpenMessageImage(int slot, std::span<const unsigned char> bytes, const char* name,
                     std::string* errorText) {
  State().firstOpenDone = true;
  LoadedFile loaded;
  loaded.path = name != nullptr ? name : "";
  if (!loaded.streamBytes.Allocate(bytes.size())) {
    SetError(errorText, TooLargeText(loaded.path));
    return kFileTooLarge;
  }
  std::copy(bytes.begin(), bytes.end(), loaded.streamBytes.data.get());
  loaded.file.reset(::fmemopen(loaded.streamBytes.data.get(), loaded.streamBytes.size, "rb"));
  if (!loaded.file) {
    SetError(errorText, NotOpenedText(loaded.path));
    return kFileNotOpened;
  }
  // A separate copy, because loaded.path is moved into the slot along with the rest of loaded.
  const std::string displayName = loaded.path;
  return LoadAndStore(slot, std::move(loaded), displayName, errorText);
}

const char* LookupMessage(int slot, int number) {
  if (slot < 0 || slot >= kMessageSlots || number < -0x8000 || number > 0xFFFF)
    return kEmptyText;
  // Negative numbers become their 16-bit word: -13 is 0xFFF3, which has the high bit set and so
  // names message 0x7FF3 of slot 0. In the same way 0x8058 names message 0x58 there.
  auto word = static_cast<std::uint32_t>(number) & 0xFFFFU;
  if ((word & 0x8000U) != 0) {
    slot = kToolkitSlot;
    word &= 0x7FFFU;
  }
  Slot& chosen = State().slots[static_cast<std::size_t>(slot)];
  // Both lookups below rely on this test to keep the index entry they read within the index
  // counted at loading.
  if (!chosen.inUse || word >= chosen.file.layout.entryCount)
    return kEmptyText;
  if (chosen.file.image.data)
    return LookupInImage(chosen.file, word);
  return LookupOnDisk(chosen.file, word);
}

const char* GetMessage(int number) {
  Library& library = State();
  ++library.nesting;
  const char* text = TextForNumber(number);
  // A missing text is normally returned as an empty one. With two NestedLookup objects alive the
  // count is 2, this call makes it 3, and an empty text then ends the process, while a text that
  // is found brings the count back to 2.
  if (*text != '\0' || library.nesting < kNestingLimit) {
    --library.nesting;
    return text;
  }
  EndOnLostMessageFiles();
}

void SetSpecialText(int number, const char* text) {
  Library& library = State();
  if (number <= kFirstSpecialNumber && number >= kLastSpecialNumber) {
    // A null pointer is accepted and withdraws the text: the number then reads as an empty text.
    library.specialTexts[static_cast<std::size_t>(kFirstSpecialNumber - number)] = text;
    return;
  }
  if (library.hooks.reportError != nullptr) {
    // The hook receives the message number 0x8058, not a text, and has to look the text up itself.
    library.hooks.reportError(ToolkitMessage(kBadSpecialNumberMessage));
  }
}

void SetMessageSlot(int slot) {
  // Slot 0 is left out because its messages are reached through bit 0x8000 whatever the current
  // slot is. A slot without a file is accepted, and its lookups give empty texts until one is
  // loaded.
  if (slot >= 1 && slot < kMessageSlots)
    State().currentSlot = slot;
}

int GetMessageSlot() { return State().currentSlot; }

// The configuration, the current slot, the registered texts and the hooks stay as they are, so
// files opened afterwards are loaded in the same mode.
void CloseMessageFiles() {
  for (Slot& slot : State().slots) {
    // The assignment below replaces the members in the order of their declaration and would free
    // streamBytes while the stream still used them.
    slot.file.file.reset();  // before the bytes a memory stream reads from
    slot = Slot{};
  }
}

const std::string& ToolkitMessageFileName() { return State().toolkitFileName; }

const char* MessageFilePath(int slot) {
  if (slot < 0 || slot >= kMessageSlots)
    return kEmptyText;
  const Slot& chosen = State().slots[static_cast<std::size_t>(slot)];
  // The pointer leads into the slot's own string and ends with the slot, which is why
  // EndOnLostMessageFiles keeps a copy.
  return chosen.inUse ? chosen.file.path.c_str() : kEmptyText;
}

void SetHooks(const Hooks& hooks) { State().hooks = hooks; }

void ResetMessageFiles() {
  // The streams have to be closed first, since replacing the whole state would free their bytes
  // before them.
  CloseMessageFiles();
  State() = Library{};
  search::ResetLoadDirectory();
}

// Shows the block that the texts of a slot point into: the image in whole-file mode, the buffer in
// disk mode. The slot keeps ownership, so the pointer is good only until the files are closed.
SlotStorage SlotTextStorage(int slot) {
  if (slot < 0 || slot >= kMessageSlots)
    return {};
  const Slot& chosen = State().slots[static_cast<std::size_t>(slot)];
  if (!chosen.inUse)
    return {};
  const ByteBlock& block = chosen.file.image.data ? chosen.file.image : chosen.file.buffer;
  return {block.data.get(), block.size, chosen.file.layout.entryCount};
}

// Counts as one more active GetMessage call for as long as the object lives, which brings a
// missing text inside that scope closer to the nesting limit.
NestedLookup::NestedLookup() { ++State().nesting; }
NestedLookup::~NestedLookup() { --State().nesting; }

}  // namespace quentaro::messages
