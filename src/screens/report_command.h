#pragma once
// The main menu's report command: the question, and the plain-text report of all alert
// definitions written beside the working file. The batch command (batch/batch_commands.h) writes
// through the same report file writer, so both give the same bytes for the same definitions.

#include <string>
#include <vector>

#include "frame/program.h"
#include "report/report_file.h"
#include "store/alert_model.h"

namespace quentaro::screens {

// The main menu's report command (the menu offers it while the list is not empty). Names the
// report beside the working file (frame::ReportFileName) and opens it, created when missing; a
// name that leads to one of definitionFiles (by identity: during a run the data are in the
// backups) is refused with msg::kReportIsDefinitionFile before anything is written, and so is a
// link that the link rule of frame/disk.h does not follow (msg::kLinkNotFollowed). Then empties
// the file, asks which kind of report (AskReportKind) and writes it while the busy box is shown.
// A file that cannot be opened, and a report of which any write or the close failed, show
// message 213 in an error box titled by message 86 (the latter after the file is closed).
// Declining the question writes nothing and leaves the file empty. Changes no record.
void WriteAlertReport(const store::AlertList& alerts, const std::string& workingFileName,
                      const std::vector<std::string>& definitionFiles = {},
                      const report::ReportOpener& open = {});

// The main menu's report command of a run: WriteAlertReport beside the working file, refusing
// every file of its family and the older backup it holds (during a run the data are in the
// backups), the file opened through the run's disk operations.
void WriteSessionReport(frame::Session& session);

// The report's question: a list titled by message 215 holding message 235 (No) and message 234
// (Yes), the cursor on Yes. Returns 1 when a report is to be written and 0 when not: Escape
// gives 0; Enter gives 0 on the item of message 235 and 1 on the other, with withDescriptions
// set to false; F10 gives 1 and sets withDescriptions, on either item. A list that cannot be
// shown counts as Escape.
int AskReportKind();

// The last answer of the question: true when the report is to follow coded values by their
// texts. False at program start; only AskReportKind changes it.
extern bool withDescriptions;

}  // namespace quentaro::screens
