#include "messages/message_files.h"

namespace quentaro::messages {

namespace {
const std::string kToolkitFileName = "SYS$MSG.MSG";
}

void SetLoadDirectory(const char*) {}
int ConfigureMessageFiles(int, const char*, int) { return 0; }
int OpenMessageFile(int, const char*, std::string*) { return -1; }
int FindSupportFile(const char*, std::string&, std::string*) { return 1; }
const char* LookupMessage(int, int) { return ""; }
const char* GetMessage(int) { return ""; }
void SetSpecialText(int, const char*) {}
void SetMessageSlot(int) {}
int GetMessageSlot() { return 1; }
void CloseMessageFiles() {}
const std::string& ToolkitMessageFileName() { return kToolkitFileName; }
void SetHooks(const Hooks&) {}

}  // namespace quentaro::messages
