// Start-up: the message files and the toolkit, the working file's name, loading, the backups,
// the working file, the main menu and the clean-up.
#include <filesystem>
#include <system_error>

#include "frame/common_services.h"
#include "frame/file_names.h"
#include "frame/leaving.h"
#include "frame/program.h"
#include "messages/message_files.h"
#include "store/alert_file.h"
#include "toolkit/toolkit.h"

namespace quentaro::frame {

namespace {

constexpr int kEditChoice = 0;
constexpr int kLeaveChoice = 1;
constexpr int kReportChoice = 2;

const char* Text(int msg) { return toolkit::ToolkitText(msg); }

bool FileExists(const std::string& name) {
  std::error_code error;
  return std::filesystem::exists(name, error);
}

// Shows the reader's progress: the busy box while it reads, each definition in the header line.
class BusyBoxProgress final : public store::ReadProgress {
 public:
  void Started() override { toolkit::ShowBusyBox(screenRows - 5, 5); }
  void DefinitionRead(const store::AlertEntry& entry) override { ShowDefinitionLine(entry); }
  void Finished(int result) override {
    if (result == 0) ClearDefinitionLine();
    toolkit::HideBusyBox();
  }
};

void StartMessageFiles(const char* programPath) {
  messages::SetLoadDirectory(programPath);
  messages::ConfigureMessageFiles(messages::kWholeFileMode, nullptr, 256);
  // A missing program message file shows up as missing texts.
  messages::OpenMessageFile(messages::kProgramSlot, "dorakmsg.msg", nullptr);
  // When the message files are lost the message library ends the process: the screen is given
  // back first, and its own texts report what went wrong.
  messages::Hooks hooks;
  hooks.shutdown = [] { toolkit::ToolkitEnd(); };
  hooks.reportError = toolkit::ShowToolkitMessage;
  messages::SetHooks(hooks);
}

// Checks and normalises a name given on the command line; false after its error box.
bool NormaliseCommandLineName(std::string& name) {
  const std::optional<std::size_t> extension = FindExtensionPosition(name);
  if (!extension) {
    ShowErrorBox(msg::kFileNameNotValid, msg::kErrorTitle);
    return false;
  }
  ShowFileLine(name.c_str());
  if (ExtensionEquals(name, *extension, msg::kBackupExtension)) {
    ShowErrorBox(msg::kFileNameNotValid, msg::kErrorTitle);
    return false;
  }
  name = WithExtension(name, *extension, msg::kDefinitionExtension);
  return true;
}

// Settles the working file's name; false when a name given is refused.
bool ChooseWorkingFile(Session& session, const std::optional<std::string>& fileName) {
  session.defaultFileName = Text(msg::kDefaultFileName);
  if (!fileName) {
    session.workingFileName = session.defaultFileName;
    session.unnamedRun = true;
    ShowFileLine(Text(msg::kNoNameYet));
    return true;
  }
  // The name is taken whole, however long: paths on this system are long.
  session.workingFileName = *fileName;
  if (!NormaliseCommandLineName(session.workingFileName)) return false;
  session.loadedFileName = session.workingFileName;
  session.unnamedRun = false;
  ShowFileLine(session.workingFileName.c_str());
  return true;
}

// Moves an earlier backup to the older backup name and the loaded file to its backup name. When
// a move fails, the moves made are undone and the error box says that the backup could not be
// made: every file is then as it was before start-up.
bool MakeBackups(Session& session) {
  DiskOperations& disk = session.disk;
  if (FileExists(session.backupFileName)) {
    if (disk.renameFile(session.backupFileName.c_str(), session.olderBackupFileName.c_str()) != 0) {
      ShowErrorBox(msg::kBackupNotMade, msg::kErrorTitle);
      return false;
    }
    session.earlierBackupMoved = true;
  }
  if (disk.renameFile(session.loadedFileName.c_str(), session.backupFileName.c_str()) != 0) {
    if (session.earlierBackupMoved) {
      disk.renameFile(session.olderBackupFileName.c_str(), session.backupFileName.c_str());
      session.earlierBackupMoved = false;
    }
    ShowErrorBox(msg::kBackupNotMade, msg::kErrorTitle);
    return false;
  }
  return true;
}

// Loads the file named on the command line and makes its backups. A file that cannot be opened
// is no file: the run starts with an empty list and makes no backup. False after the error box
// of a file that is not a valid alert definition file (nothing moved) or of a failed backup.
bool LoadDefinitions(Session& session) {
  FileHandle in(std::fopen(session.loadedFileName.c_str(), "rb"));
  if (!in) return true;
  BusyBoxProgress progress;
  store::ReadError error;
  if (store::ReadAlertFile(in.get(), session.alerts, &progress, &error) != 0) {
    toolkit::HideBusyBox();
    ShowErrorBox(error.message != 0 ? error.message : store::kMalformedFileMessage, msg::kErrorTitle);
    return false;
  }
  in.reset();
  session.backupFileName = WithLastExtensionReplaced(session.loadedFileName, msg::kBackupExtension);
  session.olderBackupFileName =
      WithLastExtensionReplaced(session.loadedFileName, msg::kOlderBackupExtension);
  return MakeBackups(session);
}

bool CreateWorkingFile(Session& session) {
  session.definitionFile.reset(std::fopen(session.workingFileName.c_str(), "wb"));
  if (session.definitionFile) return true;
  // A run without a name cannot go on without its default file either; it says so rather than
  // ending without a word.
  ShowErrorBox(msg::kWorkingFileNotCreated, msg::kErrorTitle);
  return false;
}

int RunMainMenuOnce(const Session& session) {
  toolkit::BeginItemList();
  toolkit::AppendMenuItem(msg::kEditDefinitions, kEditChoice);
  toolkit::AppendMenuItem(msg::kLeave, kLeaveChoice);
  if (!session.alerts.empty()) toolkit::AppendMenuItem(msg::kWriteReport, kReportChoice);
  ShowKeyHelp(kKeyHelpMenus);
  const int choice = toolkit::RunMenu(msg::kMainMenuTitle, menuRow, menuCol, nullptr);
  toolkit::FreeItemList();
  return choice;
}

void ReleaseDefinitions(store::AlertList& alerts) {
  while (!alerts.empty()) store::ReleaseDefinition(store::UnlinkDefinition(alerts, alerts.head()));
}

void CleanUp(Session& session) {
  CloseCommonWindows();
  messages::CloseMessageFiles();
  toolkit::ToolkitEnd();
  ReleaseDefinitions(session.alerts);
}

}  // namespace

void RunMainMenu(Session& session, const MainMenuCommands& commands) {
  for (;;) {
    switch (RunMainMenuOnce(session)) {
      case kEditChoice:
        if (commands.runAlertList != nullptr) commands.runAlertList(session);
        break;
      case kReportChoice:
        if (commands.writeReport != nullptr) commands.writeReport(session);
        break;
      case kLeaveChoice:
      case -1:
        if (LeaveProgram(session) == -1) return;
        break;
      default:
        break;
    }
  }
}

int RunProgram(const char* programPath, const std::optional<std::string>& fileName,
               const MainMenuCommands& commands, ProgramEnvironment environment) {
  InstallOutOfMemoryHandler();
  StartMessageFiles(programPath);
  toolkit::ToolkitInit(msg::kTitle, msg::kSubtitle, msg::kProgramId, 0, nullptr,
                       std::move(environment.toolkit));
  StartCommonScreen();
  Session session;
  session.disk = std::move(environment.disk);
  if (ChooseWorkingFile(session, fileName) && (session.unnamedRun || LoadDefinitions(session)) &&
      CreateWorkingFile(session)) {
    RunMainMenu(session, commands);
  }
  CleanUp(session);
  return 0;
}

}  // namespace quentaro::frame
