#pragma once
// The failure lines of the batch commands, shared by each of them:
//   quentaro: SUBJECT: TEXT (DETAIL)

#include <cstdio>
#include <string>

#include "batch/batch_commands.h"
#include "store/alert_file.h"

namespace quentaro::batch {

// The text of a message, or an English one when the message file does not give it.
const char* MessageText(int number);

// The one failure line; an empty subject or detail is left out.
void PrintFailure(std::FILE* err, const std::string& subject, const char* text,
                  const std::string& detail);
// The line with the system's reason for errno value reason (none when 0).
void PrintSystemFailure(std::FILE* err, const std::string& fileName, int message, int reason);
// The line of a file the reader refused: what was wrong and where.
void PrintReadFailure(std::FILE* err, const std::string& fileName, const store::ReadError& error);

// Whether the program's message file is loaded with its texts.
bool ProgramMessagesLoaded();

}  // namespace quentaro::batch
