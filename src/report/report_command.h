#pragma once
// The plain-text report of all alert definitions: the main menu's command and the batch command.
// Both write through the same writer (report_file.h), so they give the same bytes for the same
// definitions.

#include <cstdio>
#include <string>

#include "store/alert_model.h"

namespace quentaro::report {

// The main menu's report command (the menu offers it while the list is not empty). Names the
// report beside the working file (ReportFileName), creates or empties it, asks which kind of
// report (AskReportKind) and writes it while the busy box is shown. A file that cannot be
// opened, and a report of which any write or the close failed, show message 213 in an error box
// titled by message 86 (the latter after the file is closed). Declining the question writes
// nothing and leaves the file empty. Changes no record.
void WriteAlertReport(const store::AlertList& alerts, const std::string& workingFileName);

// The report's question: a list titled by message 215 holding message 235 (No) and message 234
// (Yes), the cursor on Yes. Returns 1 when a report is to be written and 0 when not: Escape
// gives 0; Enter gives 0 on the item of message 235 and 1 on the other, with withDescriptions
// set to false; F10 gives 1 and sets withDescriptions, on either item. A list that cannot be
// shown counts as Escape.
int AskReportKind();

// The last answer of the question: true when the report is to follow coded values by their
// texts. False at program start; only AskReportKind changes it.
extern bool withDescriptions;

// quentaro --report [--descriptions] FILE: reads FILE with the store's reader and writes its
// report beside it (ReportFileName) without the screen. Returns the exit code: 0 after printing
// the report's name to out; 1 after printing one line to err: the reader's message (95 or 96)
// with what was wrong and where, message 213 when the report cannot be created or written, the
// open failure of FILE, or that the program's message file is missing. Needs the program's
// message file in slot 1. The two-argument form prints to standard output and standard error.
int RunReportCommand(const std::string& fileName, bool descriptions);
int RunReportCommand(const std::string& fileName, bool descriptions, std::FILE* out,
                     std::FILE* err);

}  // namespace quentaro::report
