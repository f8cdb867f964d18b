// The main menu's report command: the question, and the report written beside the working file.

#include "screens/report_command.h"

#include <cstring>

#include "frame/common_services.h"
#include "frame/disk.h"
#include "frame/file_names.h"
#include "report/report_file.h"
#include "messages/program_messages.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/core/scopes.h"

namespace quentaro::screens {

bool withDescriptions = false;

namespace {

// The busy box stands left of the middle, a few rows above the key-help line.
constexpr int kBusyBoxRowsAboveBottom = 5;
constexpr int kBusyBoxCol = 5;

// The question's list shows its two items in two rows.
constexpr int kQuestionRows = 2;
constexpr int kQuestionFlags = toolkit::kListEscape | toolkit::kListEnter | toolkit::kListF10;

// Keeps the screen below as it was: its item list is saved and its portal made current again.
struct SavedScreenState {
  toolkit::SavedItemListScope list;
  toolkit::PortalScope portal;
};

int AnswerOf(int action, const toolkit::Item* cursor) {
  if ((action & toolkit::kListF10) != 0) {
    withDescriptions = true;
    return 1;
  }
  if ((action & toolkit::kListEnter) != 0) {
    withDescriptions = false;
    const bool onNo = cursor != nullptr && cursor->text == toolkit::ToolkitText(msg::kNo);
    return onNo ? 0 : 1;
  }
  return 0;  // Escape, or a list that could not be shown
}

}  // namespace

int AskReportKind() {
  frame::ShowKeyHelp(frame::kKeyHelpReportQuestion);
  const SavedScreenState saved;
  if (!saved.list.saved()) {
    toolkit::ShowToolkitError(toolkit::kErrItemListStack);
    return 0;
  }
  toolkit::BeginItemList();
  toolkit::AppendItem(toolkit::ToolkitText(msg::kNo), nullptr);
  toolkit::Item* cursor = toolkit::AppendItem(toolkit::ToolkitText(msg::kYes), nullptr);
  const char* title = toolkit::ToolkitText(msg::kWriteReport);
  const int action = toolkit::RunList({.titleMsg = msg::kWriteReport,
                                       .row = frame::menuRow,
                                       .col = frame::menuCol,
                                       .rows = kQuestionRows,
                                       .width = static_cast<int>(std::strlen(title)),
                                       .flags = kQuestionFlags,
                                       .cur = &cursor});
  const int answer = AnswerOf(action, cursor);
  toolkit::FreeItemList();
  return answer;
}

void WriteAlertReport(const store::AlertList& alerts, const std::string& workingFileName,
                      const std::vector<std::string>& definitionFiles,
                      const report::ReportOpener& open) {
  const std::string reportFileName = frame::ReportFileName(workingFileName);
  const frame::ResolvedName target = frame::ResolveLinks(frame::DiskOperations{}, reportFileName);
  if (target.refused()) {
    frame::ShowErrorBox(frame::MessageWith(msg::kLinkNotFollowed, {target.refusedLink}).c_str(),
                        toolkit::ToolkitText(msg::kErrorTitle));
    return;
  }
  report::ReportRefusal refusal = report::ReportRefusal::kNone;
  common::FileHandle file = report::OpenReportFile(reportFileName, definitionFiles, &refusal, open);
  if (!file) {
    frame::ShowErrorBox(refusal == report::ReportRefusal::kDefinitionFile
                            ? msg::kReportIsDefinitionFile
                            : msg::kReportNotCreated,
                        msg::kErrorTitle);
    return;
  }
  // Emptied only now that it is known to be none of the definition files.
  if (report::EmptyReportFile(file.get()) != 0) {
    frame::ShowErrorBox(msg::kReportNotCreated, msg::kErrorTitle);
    return;
  }
  if (AskReportKind() == 0)
    return;  // the file is closed, and stays empty

  toolkit::ShowBusyBox(frame::screenRows - kBusyBoxRowsAboveBottom, kBusyBoxCol);
  const int written =
      report::WriteReportFile(std::move(file), alerts, reportFileName, withDescriptions);
  toolkit::HideBusyBox();
  if (written != 0)
    frame::ShowErrorBox(msg::kReportNotCreated, msg::kErrorTitle);
}

}  // namespace quentaro::screens

namespace quentaro::screens {

void WriteSessionReport(frame::Session& session) {
  std::vector<std::string> family = frame::FamilyNames(session.workingFileName);
  family.push_back(session.heldOlderBackupName);
  WriteAlertReport(session.alerts, session.workingFileName, family, session.disk.openFile);
}

}  // namespace quentaro::screens
