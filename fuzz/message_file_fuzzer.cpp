// fuzz_message_file: arbitrary bytes loaded as a message file, in whole-file mode and in disk
// mode with both buffer sizes, into the program's slot and the toolkit's. Every text a lookup
// returns must lie inside the slot's image or buffer and end there; in whole-file mode it must
// also be the bytes of the file at that place. A refused file must say why.
//
// The same bytes are also read as a message source (the compiler's readable form): a source
// that reads without an error is compiled into a file, which must give back every text of the
// source under its number.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "messages/message_files.h"
#include "messages/message_files_internal.h"
#include "messages/message_image.h"
#include "message_source.h"

namespace {

namespace msg = quentaro::messages;

struct Mode {
  int mode;
  int bufferSize;
};
constexpr Mode kModes[] = {
    {msg::kWholeFileMode, 256}, {msg::kDiskMode, 256}, {msg::kDiskMode, 2048}};

// Lookups per slot: the first numbers, the last of the index and beyond it, and the highest.
constexpr std::uint32_t kFirstNumbers = 300;

[[noreturn]] void Fail(const char* what, int slot, std::uint32_t number) {
  std::fprintf(stderr, "fuzz_message_file: %s (slot %d, message %u)\n", what, slot, number);
  __builtin_trap();
}

void CheckText(int slot, std::uint32_t number, const char* text,
               std::span<const unsigned char> file, bool wholeFile) {
  if (text == nullptr)
    Fail("null text", slot, number);
  if (*text == '\0')
    return;
  const msg::SlotStorage storage = msg::SlotTextStorage(slot);
  const auto begin = reinterpret_cast<std::uintptr_t>(storage.data);
  const auto at = reinterpret_cast<std::uintptr_t>(text);
  if (storage.data == nullptr || at < begin || at >= begin + storage.size) {
    Fail("text outside the slot's storage", slot, number);
  }
  const std::size_t offset = at - begin;
  const void* end = std::memchr(storage.data + offset, 0, storage.size - offset);
  if (end == nullptr)
    Fail("text without its zero inside the slot's storage", slot, number);
  if (wholeFile) {
    const std::size_t length =
        static_cast<std::size_t>(static_cast<const unsigned char*>(end) - (storage.data + offset)) +
        1;
    if (storage.size != file.size() || std::memcmp(text, file.data() + offset, length) != 0) {
      Fail("text differs from the file's bytes", slot, number);
    }
  }
}

void CheckNumber(int slot, std::uint32_t number, std::span<const unsigned char> file,
                 bool wholeFile) {
  const int n = static_cast<int>(number);
  CheckText(slot, number, msg::LookupMessage(slot, n), file, wholeFile);
  const char* text =
      slot == msg::kToolkitSlot ? msg::GetMessage(msg::ToolkitMessage(n)) : msg::GetMessage(n);
  CheckText(slot, number, text, file, wholeFile);
}

void CheckSlot(int slot, std::span<const unsigned char> file, bool wholeFile) {
  const std::uint32_t count = msg::SlotTextStorage(slot).entryCount;
  for (std::uint32_t n = 0; n < kFirstNumbers && n <= count; ++n) {
    CheckNumber(slot, n, file, wholeFile);
  }
  for (std::uint32_t n = count > 3 ? count - 3 : 0; n < count + 2 && n <= 0x7FFF; ++n) {
    CheckNumber(slot, n, file, wholeFile);
  }
  CheckNumber(slot, 0x7FFF, file, wholeFile);
}

void LoadAndCheck(const Mode& mode, std::span<const unsigned char> file) {
  msg::ResetMessageFiles();
  msg::ConfigureMessageFiles(mode.mode, nullptr, mode.bufferSize);
  for (const int slot : {msg::kProgramSlot, msg::kToolkitSlot}) {
    std::string error;
    const int result = msg::OpenMessageImage(slot, file, "fuzz.msg", &error);
    if (result == slot) {
      CheckSlot(slot, file, mode.mode == msg::kWholeFileMode);
      continue;
    }
    const bool refused = result == msg::kFileNotOpened || result == msg::kFileTooLarge ||
                         result == msg::kFileUnreadable;
    if (!refused)
      Fail("unexpected result of opening", slot, 0);
    if (error.empty())
      Fail("a refused file without its text", slot, 0);
  }
}

void CompileAndCheck(std::span<const unsigned char> bytes) {
  namespace msgc = quentaro::msgc;
  msgc::MessageCatalog catalog;
  std::vector<msgc::SourceError> errors;
  msgc::ParseMessageSource(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), "fuzz.msgsrc",
      catalog, errors);
  if (!errors.empty()) {
    for (const msgc::SourceError& error : errors) {
      if (error.what.empty() || error.line <= 0)
        Fail("a source error without its line or text", 0, 0);
    }
    return;
  }
  const std::map<int, std::string> texts = msgc::CatalogTexts(catalog);
  const std::vector<unsigned char> image = msg::EncodeMessageImage(texts);
  if (image.size() > msg::kMaxWholeFileSize)
    return;  // the compiler refuses such a file
  msg::ResetMessageFiles();
  msg::ConfigureMessageFiles(msg::kWholeFileMode, nullptr, 256);
  std::string error;
  if (msg::OpenMessageImage(msg::kProgramSlot, image, "compiled.msg", &error) !=
      msg::kProgramSlot) {
    Fail("a compiled source does not load", msg::kProgramSlot, 0);
  }
  for (const auto& [number, text] : texts) {
    const char* found = msg::LookupMessage(msg::kProgramSlot, number);
    if (found == nullptr || text != found) {
      Fail("a compiled text differs from its source", msg::kProgramSlot,
           static_cast<std::uint32_t>(number));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> file(data, size);
  for (const Mode& mode : kModes)
    LoadAndCheck(mode, file);
  CompileAndCheck(file);
  msg::ResetMessageFiles();
  return 0;
}
