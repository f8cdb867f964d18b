#pragma once
// The batch commands: the program's work on a definition file without the screen.
//
//   quentaro --check [--strict] FILE          says whether FILE is a valid definition file, and
//                                             what of it a save would not keep
//   quentaro --report [--descriptions] FILE   writes FILE's report beside it
//
// Each prints one line and returns the process exit code: 0 after the line on out, 1 after the
// line on err. A failure line names the file concerned and says what went wrong:
//   quentaro: FILE: TEXT (DETAIL)
// where TEXT is a message text (a plain English text when the message file does not give it, so
// the line is never empty) and DETAIL the system's reason, or what was wrong in the file and at
// which byte offset.

#include <cstdio>
#include <string>

#include "messages/program_messages.h"

namespace quentaro::batch {

// Program message of both commands: a definition file that cannot be opened for reading.
inline constexpr int kCannotOpenMessage = msg::kCheckFileNotOpened;

// Reads the file once, walking each record in the buffer it was read into (CheckAlertFile: it
// builds no definition, so its memory does not grow with the file). Success prints the number of
// definitions, and then on err one line (msg::kBytesNotKept) for each place where a save would
// not write the file's bytes back as they are (store/file_fidelity.h, found in the same pass),
// with what and at which byte offset; those lines make the exit code 1 only when strict.
// Failure prints the reader's message (msg::kFileDamaged or msg::kNotAnAlertFile) with what was
// wrong and where, msg::kCheckFileNotOpened with the system's reason for a file that cannot be
// opened, or msg::kFileNotSavable with the definition and the reason for a file that reads but
// cannot be written back.
int RunCheckCommand(const std::string& fileName, std::FILE* out, std::FILE* err,
                    bool strict = false);

// Reads the file as RunCheckCommand does and writes its report beside it (frame::ReportFileName)
// with the report file writer the main menu uses: once to see that it is whole, then one
// definition at a time as the report is written, so its memory does not grow with the file.
// Success prints the report's name. Failure
// prints what RunCheckCommand would, or msg::kReportNotCreated with the system's reason when the
// report cannot be created or written, or that the program's message file is missing (every label
// of the report is a message, so no report is written without it). Needs the program's message file
// in slot 1.
int RunReportCommand(const std::string& fileName, bool descriptions, std::FILE* out,
                     std::FILE* err);

}  // namespace quentaro::batch
