#pragma once
// Numbered message texts, found along the search path and loaded into five slots.
//
// Numbers from 0 are messages of the current slot (1: the program's "dorakmsg.msg");
// 0x8000 + k is message k of the toolkit's file in slot 0. Every text returned is a zero-ended
// text that this library owns; it is never null, and an empty text means a missing message.
// In whole-file mode (mode 1, the program's mode) texts stay valid until CloseMessageFiles; in
// disk mode a text lives only until the next lookup in the same slot.
//
// The library keeps one state per process and is used from one thread.

#include <string>
#include <vector>

namespace quentaro::messages {

inline constexpr int kMessageSlots = 5;
inline constexpr int kToolkitSlot = 0;
inline constexpr int kProgramSlot = 1;
inline constexpr int kWholeFileMode = 1;
inline constexpr int kDiskMode = 0;

// Number of toolkit message k (message k of the file in slot 0).
constexpr int ToolkitMessage(int k) { return 0x8000 + k; }

// Results of OpenMessageFile below 0.
enum OpenResult : int {
  kFileNotFound = -1,
  kFileNotOpened = -2,
  kFileTooLarge = -3,    // also: no memory for the file or its buffer
  kFileUnreadable = -4,  // a read error, or a file that is not a message file
  kNoSlotLeft = -5,
  kSlotInUse = -6,
  kNoLoadDirectory = -7,
};

// The directory of the running program becomes the load directory searched for message files:
// the part of programPath before its last "/" (the root stays "/"); a programPath without "/"
// was found through PATH, so the directory comes from the system (/proc/self/exe). When neither
// gives a directory the load directory is empty and searches use the current directory. Also
// allows OpenMessageFile to work.
void SetLoadDirectory(const char* programPath);

// Only before the first OpenMessageFile (afterwards it changes nothing and returns 0). Mode 1
// reads each file whole; any other mode reads texts from disk on demand through a buffer of
// bufferSize bytes. toolkitFileName, when not null, replaces SYS$MSG.MSG. bufferSize is stored
// only when it is 256 or 2048 (default 2048). Returns the buffer size stored, else 0.
int ConfigureMessageFiles(int mode, const char* toolkitFileName, int bufferSize);

// Finds, opens and loads a message file into slot (0-4, or -1 for the first free slot from 1).
// Returns the slot, or an OpenResult. With errorText given, a failure leaves its text there
// (with the name passed in, or the full path for a file that was found but could not be opened,
// loaded or accepted). A file is refused with kFileUnreadable when it has no X'1A' header end
// (within its first 410 bytes in disk mode) or its index does not fit it, and with kFileTooLarge
// in whole-file mode when it is longer than 65535 bytes.
int OpenMessageFile(int slot, const char* fileName, std::string* errorText);

// The search path of message files and of the toolkit's own files, first hit wins:
//   1. the name itself (relative to the current directory; an absolute name only this way);
//   2. for each entry L of LANGUAGE (separated by "," or ":"): <load>/NLS/L/name, then
//      <data>/NLS/L/name; when none exists errorText (if given) says so and the search goes on;
//   3. each directory of DPATH, then 4. each directory of PATH (separated by ":");
//   5. <load>/name, then <data>/name;
//   6. <load>/NLS/S/name for each subdirectory S of <load>/NLS, then the same under <data>,
//      subdirectories in byte order of their names.
// <load> is the load directory, <data> the data directory <load>/../share/quentaro, and after it
// the installed data directory as seen from the installed program when the installation put it
// elsewhere (searched only when the load directory is known). A path counts when it names a regular
// file. Returns 0 with the path, as built, in result; 1 when not found (result unchanged).
int FindSupportFile(const char* fileName, std::string& result, std::string* errorText);

// The folders of steps 2, 5 and 6 of the search above, in the order searched: the load directory,
// then the installed data directory beside it; none when the load directory is not known.
std::vector<std::string> ProgramFileDirectories();

// The raw lookup: an empty text when anything fails. A number with bit 0x8000 set is message
// (number - 0x8000) of slot 0 whatever slot says. Numbers are 16-bit words: -32768 to 65535,
// negative ones taken as their word; anything else gives an empty text.
const char* LookupMessage(int slot, int number);

// The program's way to a text: number >= 0 from the current slot (0x8000 + k from slot 0),
// -1 an empty text, -12 to -2 the text registered with SetSpecialText, other negative numbers
// as their 16-bit word from slot 0. When three GetMessage calls are active at once and the
// innermost finds no text, the message files are lost: the shutdown hook runs, "Unable to access
// the message file "<path of slot 1>"." is printed and the process ends with exit code 1.
const char* GetMessage(int number);

// Registers text for number -12 to -2; the text is not copied, the caller keeps it alive while
// it is registered. Any other number is reported through the reportError hook with toolkit
// message 0x8058 and changes nothing.
void SetSpecialText(int number, const char* text);

// Changes the current slot to 1-4; other values are ignored.
void SetMessageSlot(int slot);
int GetMessageSlot();

// Releases every loaded file; the slots are free again and their texts are gone.
void CloseMessageFiles();

// The name of the toolkit's message file (SYS$MSG.MSG unless configured otherwise).
const std::string& ToolkitMessageFileName();

// The full path of the file in slot, or an empty text when the slot is free or out of range.
const char* MessageFilePath(int slot);

// Hooks through which the layer above takes part without this library depending on it: the
// shutdown run before the process ends on a lost message file, and the error report for a bad
// SetSpecialText number. Either may be empty.
struct Hooks {
  void (*shutdown)() = nullptr;
  void (*reportError)(int toolkitMessage) = nullptr;
};
void SetHooks(const Hooks& hooks);

}  // namespace quentaro::messages
