#pragma once
// Numbered message texts, found along the search path and loaded into five slots.
//
// Numbers from 0 are messages of the current slot (1: the program's "dorakmsg.msg");
// 0x8000 + k is message k of the toolkit's file in slot 0. Texts returned in whole-file mode
// (mode 1, the program's mode) stay valid until CloseMessageFiles.

#include <string>

namespace quentaro::messages {

// The directory of the running program becomes the load directory searched for message files.
void SetLoadDirectory(const char* programPath);

// Only before the first OpenMessageFile: mode 1 reads each file whole; any other mode reads texts
// from disk on demand through a buffer of bufferSize (256 or 2048) bytes. Returns the buffer size
// stored, or 0 when nothing was changed.
int ConfigureMessageFiles(int mode, const char* toolkitFileName, int bufferSize);

// Finds, opens and loads a message file into slot (0-4, or -1 for the first free slot from 1).
// Returns the slot, or -1 not found, -2 cannot be opened, -3 too large / no memory, -4 read
// error or malformed file, -5 no slot left, -6 slot in use, -7 no load directory. With errorText
// given, a failure leaves its text there.
int OpenMessageFile(int slot, const char* fileName, std::string* errorText);

// The search path of message files and of the toolkit's own files. Returns 0 and the path in
// result when found, 1 when not.
int FindSupportFile(const char* fileName, std::string& result, std::string* errorText);

// The raw lookup: an empty text (never null) when anything fails.
const char* LookupMessage(int slot, int number);

// The program's way to a text (current slot, registered texts -2 to -12, 0x8000 + k).
const char* GetMessage(int number);

void SetSpecialText(int number, const char* text);
void SetMessageSlot(int slot);
int GetMessageSlot();
void CloseMessageFiles();

// The name of the toolkit's message file (SYS$MSG.MSG unless configured otherwise).
const std::string& ToolkitMessageFileName();

// Hooks through which the layer above takes part without this library depending on it: the
// shutdown run before the process ends on a lost message file, and the error report for a bad
// SetSpecialText number. Either may be empty.
struct Hooks {
  void (*shutdown)() = nullptr;
  void (*reportError)(int toolkitMessage) = nullptr;
};
void SetHooks(const Hooks& hooks);

}  // namespace quentaro::messages
