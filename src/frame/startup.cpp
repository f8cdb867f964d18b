// Start-up: the message files and the toolkit, the working file's name, loading, the backups,
// the working file, the main menu and the clean-up.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "frame/busy_count.h"
#include "frame/common_services.h"
#include "frame/file_names.h"
#include "frame/leaving.h"
#include "frame/program.h"
#include "frame/put_back.h"
#include "frame/read_faults.h"
#include "messages/message_files.h"
#include "store/alert_file.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/forms/item_list_scope.h"

namespace quentaro::frame {

namespace {

constexpr int kEditChoice = 0;
constexpr int kLeaveChoice = 1;
constexpr int kReportChoice = 2;

// Shows the reader's progress: the busy box while it reads, with the number of definitions read
// so far (a few times a second, not for each definition). When the file is refused, the header
// line names the last definition the reader began, so the operator knows where the fault is.
class BusyBoxProgress final : public store::ReadProgress {
 public:
  void Started() override { toolkit::ShowBusyBox(screenRows - 5, 5); }
  void DefinitionRead(const store::AlertEntry& entry) override {
    last_.name1 = entry.name1;
    last_.name2 = entry.name2;
    count_.Done(++read_);
  }
  void Finished(int result) override {
    if (result == 0) {
      ClearDefinitionLine();
    } else if (read_ > 0) {
      ShowDefinitionLine(last_);
    }
    toolkit::HideBusyBox();
  }

 private:
  BusyCount count_{msg::kDefinitionsRead};
  std::size_t read_ = 0;
  store::AlertEntry last_;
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
  if (!NormaliseCommandLineName(session.workingFileName))
    return false;
  session.loadedFileName = session.workingFileName;
  session.unnamedRun = false;
  ShowFileLine(session.workingFileName.c_str());
  return true;
}

// The extensions of the working file, its backups and its report name four different files;
// an empty one, or two that are equal, would make a backup name the loaded file itself (the
// rename then "succeeds" and the working file truncates the only copy) or an unrelated file.
bool ExtensionsUsable() {
  const std::array<std::string, 4> extensions = {
      ExtensionText(msg::kBackupExtension), ExtensionText(msg::kDefinitionExtension),
      ExtensionText(msg::kOlderBackupExtension), ExtensionText(msg::kReportExtension, 4)};
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    if (extensions[i].empty())
      return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (toolkit::CompareText(extensions[i].c_str(), extensions[j].c_str()) == 0)
        return false;
    }
  }
  return true;
}

bool TakeLock(Session& session) {
  return TakeDefinitionLock(session, session.lock, session.workingFileName,
                            msg::kWorkingFileNotCreated);
}

void ShowUnreadable(int error) {
  if (error == kNotRegularFile) {
    ShowErrorBox(msg::kNotRegularFile, msg::kErrorTitle);
    return;
  }
  ShowErrorBox(MessageWith(msg::kFileNotReadable, {SystemReason(error)}).c_str(),
               Text(msg::kErrorTitle));
}

// The kind of a name start-up works on; the error box of a name that is there but cannot be
// worked on (no regular file, or not to be looked at).
NameKind KindOrUnreadable(const std::string& name) {
  int error = 0;
  const NameKind kind = KindOf(name, &error);
  if (kind == NameKind::kOther)
    ShowUnreadable(kNotRegularFile);
  if (kind == NameKind::kUnknown)
    ShowUnreadable(error);
  return kind;
}

// Moves one file and records it, with the ending signals held off so that the record and the
// disk agree whenever a signal comes.
bool MoveRecorded(Session& session, const std::string& from, const std::string& to, bool& record) {
  const EndingSignalsHeld held;
  if (session.disk.renameFile(from.c_str(), to.c_str()) != 0)
    return false;
  record = true;
  KeepPutBackReady(&session);
  return true;
}

// Moves an older backup that is there before start-up to a name of its own, so that a start-up
// that fails later can give it back. Its name is made unique by creating it.
bool HoldOlderBackup(Session& session) {
  if (KindOf(session.backupFileName) == NameKind::kMissing ||
      KindOf(session.olderBackupFileName) == NameKind::kMissing) {
    return true;
  }
  std::string held;
  for (int attempt = 0; attempt < 100 && held.empty(); ++attempt) {
    const std::string name = session.olderBackupFileName + ".held-" + std::to_string(::getpid()) +
                             "-" + std::to_string(attempt);
    int error = 0;
    FileHandle placeholder(CreateForWriting(session.disk, name, 0600, &error));
    if (placeholder)
      held = name;
    else if (error != EEXIST)
      return false;
  }
  if (held.empty())
    return false;
  bool moved = false;
  const EndingSignalsHeld signalsHeld;
  if (session.disk.renameFile(session.olderBackupFileName.c_str(), held.c_str()) != 0) {
    session.disk.removeFile(held.c_str());
    return false;
  }
  moved = true;
  session.heldOlderBackupName = held;
  KeepPutBackReady(&session);
  return moved;
}

// Moves an earlier backup to the older backup name and the loaded file to its backup name. When
// a move fails, the moves made are undone: the error box says that no file was changed only
// when every undo succeeded, and names the file that could not be put back otherwise.
bool MakeBackups(Session& session) {
  const bool made = HoldOlderBackup(session) &&
                    (KindOf(session.backupFileName) == NameKind::kMissing ||
                     MoveRecorded(session, session.backupFileName, session.olderBackupFileName,
                                  session.earlierBackupMoved)) &&
                    MoveRecorded(session, session.loadedFileName, session.backupFileName,
                                 session.loadedFileMoved);
  if (made)
    return true;
  std::string failed;
  if (PutFilesBack(session, &failed)) {
    ShowErrorBox(msg::kBackupNotMade, msg::kErrorTitle);
  } else {
    ShowErrorBox(MessageWith(msg::kBackupNotMadeNorUndone, {failed}).c_str(),
                 Text(msg::kErrorTitle));
  }
  return false;
}

// The names of the backups, and whether they are other files than the loaded one: a name that
// leads to the loaded file itself (a link, a second spelling) would lose it in the renames.
bool SettleBackupNames(Session& session) {
  session.backupFileName = WithLastExtensionReplaced(session.loadedFileName, msg::kBackupExtension);
  session.olderBackupFileName =
      WithLastExtensionReplaced(session.loadedFileName, msg::kOlderBackupExtension);
  // A folder (or anything else) under a backup name is not the operator's backup to move.
  if (KindOf(session.backupFileName) == NameKind::kOther ||
      KindOf(session.olderBackupFileName) == NameKind::kOther) {
    ShowErrorBox(msg::kBackupNotMade, msg::kErrorTitle);
    return false;
  }
  const std::optional<FileIdentity> loaded = IdentityOf(session.loadedFileName);
  if (loaded && (IdentityOf(session.backupFileName) == loaded ||
                 IdentityOf(session.olderBackupFileName) == loaded)) {
    ShowErrorBox(msg::kBackupIsLoadedFile, msg::kErrorTitle);
    return false;
  }
  return true;
}

// An empty file beside a backup is what a run leaves that was ended without putting the files
// back (a kill, a power cut): the data are in the backup, and the operator is told so.
bool LeftByAnEndedRun(std::FILE* in, const Session& session) {
  struct stat status {};
  if (::fstat(::fileno(in), &status) != 0 || status.st_size != 0)
    return false;
  return KindOf(session.backupFileName) == NameKind::kRegular;
}

// A missing file beside its backup is what a run leaves that was ended between the two renames
// of start-up (the file already under the backup name, the new one not yet made): the data are
// in the backup, and a plain start would hide them until two saves later nothing is left of
// them. The operator chooses: leave (the first answer, and Escape), told how to get the data
// back, or start with an empty list, which leaves the backup as it is. True to go on.
bool StartBesideALoneBackup(Session& session) {
  const std::string backup =
      WithLastExtensionReplaced(session.loadedFileName, msg::kBackupExtension);
  if (KindOf(backup) != NameKind::kRegular)
    return true;
  ShowKeyHelp(kKeyHelpMenus);
  int answer = -1;
  {
    const toolkit::ItemListScope menu;
    toolkit::AppendMenuItem(msg::kLeaveBesideBackup, 0);
    toolkit::AppendMenuItem(msg::kStartEmpty, 1);
    answer = toolkit::RunMenu(msg::kMissingBesideBackup, menuRow, menuCol,
                              toolkit::CurrentItemList().head);
  }
  if (answer == 1)
    return true;
  ShowErrorBox(MessageWith(msg::kRenameBackupToGoOn, {backup, session.loadedFileName}).c_str(),
               Text(msg::kErrorTitle));
  return false;
}

// Loads the file named on the command line and makes its backups. A name that does not exist
// starts an empty list without backups. False after the error box of a file that cannot be
// read, is not a valid alert definition file, or cannot be backed up; every file is then as it
// was.
bool LoadDefinitions(Session& session) {
  const NameKind kind = KindOrUnreadable(session.loadedFileName);
  if (kind == NameKind::kMissing)
    return StartBesideALoneBackup(session);
  if (kind != NameKind::kRegular)
    return false;
  int error = 0;
  FileHandle in(OpenRegularForReading(session.disk, session.loadedFileName, &error));
  if (!in) {
    ShowUnreadable(error);
    return false;
  }
  struct stat loaded {};
  if (::fstat(::fileno(in.get()), &loaded) == 0) {
    session.loadedStatus =
        LoadedFileStatus{static_cast<mode_t>(loaded.st_mode & 0777), loaded.st_gid};
  }
  if (!SettleBackupNames(session))
    return false;
  if (LeftByAnEndedRun(in.get(), session)) {
    ShowErrorBox(
        MessageWith(msg::kEmptyBesideBackup, {session.backupFileName, session.loadedFileName})
            .c_str(),
        Text(msg::kErrorTitle));
    return false;
  }
  BusyBoxProgress progress;
  store::ReadError readError;
  errno = 0;
  if (store::LoadAlertFile(in.get(), session.alerts, &progress, &readError) != 0) {
    const int reason = errno;
    toolkit::HideBusyBox();
    if (std::ferror(in.get()) != 0) {
      ShowUnreadable(reason != 0 ? reason : EIO);
    } else {
      ShowErrorBox(ReadFaultMessage(readError.fault), msg::kErrorTitle);
    }
    return false;
  }
  in.reset();
  return MakeBackups(session);
}

// Gives the working file the loaded file's mode, and its group where the operator may set it: a
// private file stays private, also while it is empty during the run.
void TakeLoadedFileStatus(const Session& session) {
  if (!session.loadedStatus)
    return;
  const int fd = ::fileno(session.definitionFile.get());
  if (fd < 0)
    return;
  static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), session.loadedStatus->group));
  ::fchmod(fd, session.loadedStatus->mode);
}

// Creates the working file, which never exists at this point in a run with a name (it is new,
// or start-up moved it to the backup name): created exclusively, nothing is ever truncated.
// Created private when it replaces a loaded file, whose mode it then takes. False after the
// error box; what start-up did is undone first.
bool CreateWorkingFile(Session& session) {
  int error = 0;
  {
    const EndingSignalsHeld held;
    const mode_t mode = session.loadedStatus ? 0600 : NewFileMode();
    session.definitionFile.reset(
        CreateForWriting(session.disk, session.workingFileName, mode, &error));
    if (session.definitionFile) {
      session.workingFileCreated = true;
      KeepPutBackReady(&session);
      TakeLoadedFileStatus(session);
      return true;
    }
  }
  PutFilesBack(session);
  ShowErrorBox(msg::kWorkingFileNotCreated, msg::kErrorTitle);
  return false;
}

// A run without a name works on the default file: created when it is missing, taken over when
// it is an empty file (one left by a run that ended early); a default file that holds data is
// someone's file and is left alone.
bool PrepareDefaultFile(Session& session) {
  const NameKind kind = KindOrUnreadable(session.workingFileName);
  if (kind == NameKind::kMissing)
    return CreateWorkingFile(session);
  if (kind != NameKind::kRegular)
    return false;
  struct stat status {};
  if (::stat(session.workingFileName.c_str(), &status) == 0 && status.st_size != 0) {
    ShowErrorBox(MessageWith(msg::kDefaultFileNotEmpty, {session.workingFileName}).c_str(),
                 Text(msg::kErrorTitle));
    return false;
  }
  int error = 0;
  {
    const EndingSignalsHeld held;
    session.definitionFile.reset(TruncateForWriting(session.disk, session.workingFileName, &error));
    if (session.definitionFile) {
      session.workingFileCreated = true;
      KeepPutBackReady(&session);
      return true;
    }
  }
  ShowErrorBox(msg::kWorkingFileNotCreated, msg::kErrorTitle);
  return false;
}

// Everything before the main menu. False after the error box of the step that failed; the disk
// is then as it was before the run (the clean-up removes the lock file).
bool StartUp(Session& session, const std::optional<std::string>& fileName) {
  if (!ExtensionsUsable()) {
    ShowErrorBox(msg::kExtensionsUnusable, msg::kErrorTitle);
    return false;
  }
  if (!ChooseWorkingFile(session, fileName) || !TakeLock(session))
    return false;
  if (session.unnamedRun)
    return PrepareDefaultFile(session);
  return LoadDefinitions(session) && CreateWorkingFile(session);
}

int RunMainMenuOnce(const Session& session) {
  toolkit::BeginItemList();
  toolkit::AppendMenuItem(msg::kEditDefinitions, kEditChoice);
  toolkit::AppendMenuItem(msg::kLeave, kLeaveChoice);
  if (!session.alerts.empty())
    toolkit::AppendMenuItem(msg::kWriteReport, kReportChoice);
  ShowKeyHelp(kKeyHelpMenus);
  const int choice = toolkit::RunMenu(msg::kMainMenuTitle, menuRow, menuCol, nullptr);
  toolkit::FreeItemList();
  return choice;
}

void ReleaseDefinitions(store::AlertList& alerts) {
  while (!alerts.empty())
    store::ReleaseDefinition(store::UnlinkDefinition(alerts, alerts.head()));
}

void CleanUp(Session& session) {
  // After a save only the lock files are left to remove; after a start-up that failed, or a
  // discard, whatever is not undone yet.
  PutFilesBack(session);
  CloseCommonWindows();
  messages::CloseMessageFiles();
  toolkit::ToolkitEnd();
  ReleaseDefinitions(session.alerts);
}

// The session of the run, for the ways out that the toolkit takes by itself.
Session* activeSession = nullptr;

// The quit key's Yes, and a keyboard that is gone, end the process from inside the toolkit: the
// disk is put back as leaving without saving would.
void EndingWithoutLeaving(int code) {
  if (code == 0 && activeSession != nullptr)
    PutFilesBack(*activeSession);
}

class ActiveSessionScope {
 public:
  explicit ActiveSessionScope(Session& session) { activeSession = &session; }
  ~ActiveSessionScope() {
    KeepPutBackReady(nullptr);
    activeSession = nullptr;
  }
  ActiveSessionScope(const ActiveSessionScope&) = delete;
  ActiveSessionScope& operator=(const ActiveSessionScope&) = delete;
};

}  // namespace

void RunMainMenu(Session& session, const MainMenuCommands& commands) {
  for (;;) {
    switch (RunMainMenuOnce(session)) {
      case kEditChoice:
        if (commands.runAlertList != nullptr)
          commands.runAlertList(session);
        break;
      case kReportChoice:
        if (commands.writeReport != nullptr)
          commands.writeReport(session);
        break;
      case kLeaveChoice:
      case -1:
        if (LeaveProgram(session) == -1)
          return;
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
  // Before the toolkit, whose terminal handler then runs first and hands the signal on.
  const EndingSignalsScope signals;
  Session session;
  session.disk = std::move(environment.disk);
  const ActiveSessionScope active(session);
  toolkit::ToolkitInit(msg::kTitle, msg::kSubtitle, msg::kProgramId, 0, EndingWithoutLeaving,
                       std::move(environment.toolkit));
  StartCommonScreen();
  if (StartUp(session, fileName))
    RunMainMenu(session, commands);
  CleanUp(session);
  return 0;
}

}  // namespace quentaro::frame
