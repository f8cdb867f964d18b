#pragma once
// The commands on the definitions as JSON text:
//
//   quentaro --export FILE [-o OUT]   FILE's definitions as JSON, on standard output or into OUT
//   quentaro --import JSON FILE       writes the definition file FILE from the JSON text
//   quentaro --diff A B               what differs between two definition files (either may be
//   JSON)
//
// Failures are lines as the other batch commands print them: quentaro: SUBJECT: TEXT (DETAIL).

#include <cstdio>
#include <optional>
#include <string>

#include "frame/disk.h"

namespace quentaro::batch {

// Writes the JSON form of FILE to out, or through a temporary file and a rename into outName
// (so OUT is never left half written). 0 when written, 1 after the failure line.
int RunExportCommand(const std::string& fileName, const std::optional<std::string>& outName,
                     std::FILE* out, std::FILE* err);

// Reads the JSON text, checks every value as the editors do, and only when all pass writes FILE
// as a save does: under the file's lock, into a temporary file beside the file a link leads to,
// with the file's mode, renamed over it; an existing FILE becomes its backup and an existing
// backup the older backup. Each refused value is a line naming the definition, the field (as a
// JSON pointer) and the reason, followed by msg::kImportNotWritten. 0 when written, 1 otherwise.
// Needs the program's message file (the checks' allowed characters are its texts).
int RunImportCommand(const std::string& jsonName, const std::string& fileName, std::FILE* out,
                     std::FILE* err, frame::DiskOperations disk = {});

// Prints the differences of B against A; each side is a definition file or its JSON text.
// 0 when both hold the same definitions in the same order, 1 when they differ, 2 on an error.
int RunDiffCommand(const std::string& before, const std::string& after, std::FILE* out,
                   std::FILE* err);

}  // namespace quentaro::batch
