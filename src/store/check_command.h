#pragma once
// quentaro --check FILE: the file reader without the screen.

#include <cstdio>
#include <string>

#include "messages/program_messages.h"

namespace quentaro::store {

// Program message of the check command: a file that cannot be opened for reading.
inline constexpr int kCannotOpenMessage = msg::kCheckFileNotOpened;

// Reads the file with ReadAlertFile and prints one line. Returns 0 after printing the number of
// definitions to out. Returns 1 after printing to err the text of the reader's message
// (msg::kFileDamaged or msg::kNotAnAlertFile) with what was wrong and its byte offset, or, for a
// file that cannot be opened, the text of msg::kCheckFileNotOpened with the system's reason. Message texts come from the current message file; an
// empty text (no message file) is replaced by a plain English one, so the line still says what
// happened.
int RunCheckCommand(const std::string& fileName, std::FILE* out, std::FILE* err);

}  // namespace quentaro::store
