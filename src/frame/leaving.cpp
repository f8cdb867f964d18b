// The leave menu, saving and discarding, and the file-name form of a run started without a name.
#include "frame/leaving.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "frame/busy_count.h"
#include "frame/common_services.h"
#include "frame/file_names.h"
#include "frame/form_keys.h"
#include "frame/put_back.h"
#include "store/alert_file.h"
#include "toolkit/forms/forms.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/forms/item_list_scope.h"

namespace quentaro::frame {

namespace {

constexpr int kSaveChoice = 0;
constexpr int kDiscardChoice = 1;

// The file-name form and the overwrite question: 39 columns wide, centred on menuCol.
constexpr int kNameFormTop = 10;
constexpr int kNameFormWidth = 39;
constexpr int kNameFormRows = 5;
constexpr int kOverwriteFormRows = 7;
constexpr int kNameFieldWidth = 35;
constexpr int kNameBufferBytes = 50;

int RunLeaveMenu() {
  const toolkit::ItemListScope list;
  toolkit::AppendMenuItem(msg::kSaveAndLeave, kSaveChoice);
  toolkit::AppendMenuItem(msg::kLeaveWithoutSaving, kDiscardChoice);
  ShowKeyHelp(kKeyHelpMenus);
  return toolkit::RunMenu(msg::kLeaveTitle, menuRow, menuCol, toolkit::CurrentItemList().head);
}

// The file-name form. Returns true when the operator ended it with Enter or accepted a change;
// name then holds what was typed.
bool RunNameForm(std::array<char, kNameBufferBytes>& name) {
  const toolkit::ItemListScope list;
  toolkit::AppendTextField({.row = 0,
                            .col = 1,
                            .width = kNameFieldWidth,
                            .flags = kVerifiedFieldFlags,
                            .buffer = name.data(),
                            .allowed = Text(msg::kCharacterData)});
  ShowKeyHelp(kKeyHelpNameForm);
  // A form that cannot be shown sets no action: the operator is taken back to the leave menu.
  FormAction = kFormActionNone;
  const int result = toolkit::RunForm({.titleMsg = msg::kSaveAsTitle,
                                       .place = toolkit::FullBufferPlace({.top = kNameFormTop,
                                                                          .left = menuCol - 19,
                                                                          .height = kNameFormRows,
                                                                          .width = kNameFormWidth}),
                                       .askIfChanged = kAskIfChanged,
                                       .keyFlags = kEnterFormKeyFlags,
                                       .keyRoutine = FormKeyFilterRoutine(kFilterSelect)});
  return result == 1 || FormAction == kFormActionSelect;
}

// The overwrite question, below the lines that say what is to be replaced (the first is message
// 89; the others name where a link leads, or whose file it is). True only when the operator
// answered Yes and ended the form with Enter. Escape goes back to the name at once, also while
// the answer is being chosen: the field's own editing ends on Escape with the answer shown stored
// and the form going on, so its end is turned into the end of the form here.
bool ConfirmOverwrite(const std::vector<std::string>& lines) {
  const toolkit::ItemListScope list;
  int answer = 0;
  int width = kNameFormWidth;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    toolkit::AppendFormLabel({.row = static_cast<int>(row), .col = 1}, lines[row].c_str());
    width = std::max(width, static_cast<int>(lines[row].size()) + 3);
  }
  width = std::min(width, static_cast<int>(screenCols));
  const int questionRow = static_cast<int>(lines.size()) + 1;
  const int rows = kOverwriteFormRows + questionRow - 2;
  toolkit::AppendFormLabel({.row = questionRow, .col = 1}, Text(msg::kOverwriteQuestion));
  const int questionLength = static_cast<int>(std::strlen(Text(msg::kOverwriteQuestion)));
  toolkit::FormField* field = toolkit::AppendYesNoField({.row = questionRow,
                                                         .col = questionLength + 2,
                                                         .flags = 0,
                                                         .value = &answer,
                                                         .yesMsg = msg::kYes,
                                                         .noMsg = msg::kNo});
  bool escaped = false;
  if (field != nullptr && field->editRoutine) {
    field->editRoutine = [edit = field->editRoutine, &escaped](toolkit::FormField& f, int action,
                                                               int& redraw, int& changed) -> int {
      const int key = edit(f, action, redraw, changed);
      // Nothing comes back only from an Escape that left the answer as it was.
      if (key != toolkit::kKeyEscape &&
          (key != toolkit::kKeyNothing || action == toolkit::kActionInsert)) {
        return key;
      }
      escaped = true;
      return toolkit::kKeyF2;  // ends the form
    };
  }
  ShowKeyHelp(kKeyHelpNameForm);
  FormAction = kFormActionNone;
  toolkit::RunForm(
      {.titleMsg = msg::kAttentionTitle,
       .place = toolkit::FullBufferPlace(
           {.top = kNameFormTop, .left = menuCol - width / 2, .height = rows, .width = width}),
       .keyFlags = kEnterFormKeyFlags,
       .keyRoutine = FormKeyFilterRoutine(kFilterSelect)});
  return !escaped && FormAction == kFormActionSelect && answer == 1;
}

// What the overwrite question says of the chosen file: that it exists, where a link leads, and
// whose file it is when the operator may not write it.
std::vector<std::string> WhatIsReplaced(const Session& session, const std::string& chosen) {
  std::vector<std::string> lines = {Text(msg::kFileExists)};
  const std::string target = ResolveLinks(session.disk, chosen).target;
  if (target != chosen)
    lines.push_back(MessageWith(msg::kLinkLeadsTo, {target}));
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0 && !OperatorMayWrite(session.disk, status)) {
    lines.push_back(MessageWith(msg::kNotYoursToWrite, {OwnerName(status.st_uid)}));
  }
  return lines;
}

void ShowWithReason(int msg, int error) {
  ShowErrorBox(MessageWith(msg, {SystemReason(error)}).c_str(), Text(msg::kErrorTitle));
}

// Takes the lock of the chosen name, unless it is the default file's own (the same file under
// another spelling). False after the error box: another run works on it, or it cannot be locked.
bool LockChosenName(Session& session, const std::string& chosen) {
  if (session.lock.Guards(session.disk, chosen))
    return true;
  return TakeDefinitionLock(session, session.chosenLock, chosen, msg::kFileNotCreated);
}

}  // namespace

bool TakeDefinitionLock(Session& session, DefinitionLock& lock, const std::string& name,
                        int missingFolderMessage) {
  switch (lock.Take(session.disk, name)) {
    case DefinitionLock::Result::kTaken:
      KeepPutBackReady(&session);
      return true;
    case DefinitionLock::Result::kInUse:
      ShowErrorBox(msg::kFileInUse, msg::kErrorTitle);
      return false;
    case DefinitionLock::Result::kLinkRefused:
      ShowErrorBox(MessageWith(msg::kLinkNotFollowed, {lock.refusedLink()}).c_str(),
                   Text(msg::kErrorTitle));
      return false;
    case DefinitionLock::Result::kFailed:
      break;
  }
  if (MissingFolder(lock.error())) {
    ShowErrorBox(missingFolderMessage, msg::kErrorTitle);
  } else {
    ShowWithReason(msg::kLockNotCreated, lock.error());
  }
  return false;
}

namespace {

void ReleaseChosenLock(Session& session) {
  session.chosenLock.Release();
  KeepPutBackReady(&session);
}

// Asks for the name of a run started without one until a name is settled: checked, locked and,
// when a file of that name exists, its overwriting confirmed. Returns the name, or nothing when
// the operator left the form without a name.
std::optional<std::string> ChooseFileName(Session& session) {
  std::array<char, kNameBufferBytes> name{};
  for (;;) {
    if (!RunNameForm(name))
      return std::nullopt;
    std::string chosen = name.data();
    if (chosen.empty()) {
      ShowErrorBox(msg::kFileNameRequired, msg::kAttentionTitle);
      continue;
    }
    ShowFileLine(chosen.c_str());
    const std::optional<std::size_t> extension = FindExtensionPosition(chosen);
    if (!extension) {
      ShowErrorBox(msg::kFileNameNotValid, msg::kAttentionTitle);
      continue;
    }
    chosen = WithExtension(chosen, *extension, msg::kDefinitionExtension);
    ShowFileLine(chosen.c_str());
    if (chosen == session.defaultFileName) {
      ShowErrorBox(msg::kDefaultNameChosen, msg::kAttentionTitle);
      name.fill('\0');
      continue;
    }
    const NameKind kind = KindOf(chosen);
    if (kind == NameKind::kOther) {
      ShowErrorBox(msg::kNotRegularFile, msg::kErrorTitle);
      continue;
    }
    if (!LockChosenName(session, chosen))
      continue;
    if (kind != NameKind::kMissing && !ConfirmOverwrite(WhatIsReplaced(session, chosen))) {
      ReleaseChosenLock(session);
      continue;
    }
    return chosen;
  }
}

// The number of definitions written so far, in the busy box, a few times a second. The bytes
// sent so far start for the disk at once (when the file has a descriptor): the sync at the end
// then waits for the last few only, instead of all of them after the last write.
class SaveProgress final : public store::WriteProgress {
 public:
  explicit SaveProgress(int fd) : fd_(fd) {}
  void DefinitionsWritten(std::size_t count) override { count_.Done(count); }
  void BytesSent() override {
    // Only a hint: a refusal changes nothing, and the sync tells every failure.
    if (fd_ >= 0)
      static_cast<void>(::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE));
  }

 private:
  int fd_;
  BusyCount count_{msg::kDefinitionsWritten};
};

// Writes the list into the stream and closes it. True only when every write, the flush, the
// sync to the disk and the close succeeded; otherwise the error box has said why: the definition
// that cannot be written and the reason, or that the disk took not every byte.
bool WriteAndClose(std::FILE* file, Session& session) {
  toolkit::ShowBusyBox(screenRows - 5, 5);
  store::WriteProblem problem;
  // A stream of the tests has no descriptor; a disk that cannot sync has the bytes all the same.
  const int fd = ::fileno(file);
  SaveProgress progress(fd);
  bool written = store::WriteAlertFile(file, session.alerts, &problem, &progress) == 0 &&
                 std::fflush(file) == 0;
  if (written && fd >= 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
    written = false;
  const bool closed = store::FinishWrittenFile(file) == 0;
  toolkit::HideBusyBox();
  if (written && closed)
    return true;
  if (problem.entry != nullptr) {
    ShowErrorBox(
        MessageWith(msg::kDefinitionNotWritable,
                    {problem.entry->name1.data(), problem.entry->name2.data(), problem.description})
            .c_str(),
        Text(msg::kErrorTitle));
  } else {
    ShowErrorBox(msg::kWriteFailed, msg::kErrorTitle);
  }
  return false;
}

// A new file in the folder of target, recorded as the pending save, with the mode (and, where
// the system lets, the owner) of target when it exists. Null with *error the errno value when
// none can be created.
FileHandle CreateBeside(Session& session, const std::string& target, int* error) {
  struct stat existing {};
  const bool replacing = ::stat(target.c_str(), &existing) == 0;
  const mode_t mode = replacing ? static_cast<mode_t>(existing.st_mode & 07777) : NewFileMode();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name =
        target + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    const EndingSignalsHeld held;
    FileHandle file(CreateForWriting(session.disk, name, 0600, error));
    if (!file) {
      if (*error == EEXIST)
        continue;
      return nullptr;
    }
    session.pendingSaveName = name;
    KeepPutBackReady(&session);
    const int fd = ::fileno(file.get());
    if (fd >= 0) {
      // Only a privileged run can give the file another owner; otherwise it is the operator's.
      if (replacing)
        static_cast<void>(::fchown(fd, existing.st_uid, existing.st_gid));
      ::fchmod(fd, mode);
    }
    return file;
  }
  *error = EEXIST;
  return nullptr;
}

void DropPendingSave(Session& session) {
  const EndingSignalsHeld held;
  if (!session.pendingSaveName.empty())
    session.disk.removeFile(session.pendingSaveName.c_str());
  session.pendingSaveName.clear();
  KeepPutBackReady(&session);
}

// Deletes a file that a save has made needless. One that stays is named: the operator would take
// it for a backup of this save. One that is not there is no failure.
void RemoveAfterSave(Session& session, const std::string& name) {
  if (name.empty())
    return;
  errno = 0;
  if (session.disk.removeFile(name.c_str()) == 0 || errno == ENOENT)
    return;
  ShowErrorBox(MessageWith(msg::kSavedButNotDeleted, {name, SystemReason(errno)}).c_str(),
               Text(msg::kErrorTitle));
}

// Saves a run without a name under the chosen name: written whole into a new file beside it,
// which replaces the chosen file only when every write, the flush and the close succeeded. So a
// file that existed is never lost, and a save that fails leaves it as it was. Returns 1 when
// saved, 0 after the error box of a failure (the leave menu comes back).
int SaveUnderChosenName(Session& session, const std::string& chosen) {
  // A save replaces the link's target and keeps the link (the lock has checked the link rule).
  const std::string target = ResolveLinks(session.disk, chosen).target;
  int error = 0;
  FileHandle file = CreateBeside(session, target, &error);
  if (!file) {
    ReleaseChosenLock(session);
    ShowErrorBox(msg::kFileNotCreated, msg::kErrorTitle);
    return 0;
  }
  if (!WriteAndClose(file.release(), session)) {
    DropPendingSave(session);
    ReleaseChosenLock(session);
    return 0;
  }
  const std::optional<FileIdentity> targetIdentity = IdentityOf(target);
  const bool chosenIsDefault =
      targetIdentity.has_value() && targetIdentity == IdentityOf(session.workingFileName);
  bool saved = false;
  std::string removeAfterwards;
  {
    const EndingSignalsHeld held;
    if (session.disk.renameFile(session.pendingSaveName.c_str(), target.c_str()) == 0) {
      session.pendingSaveName.clear();
      session.definitionFile.reset();
      const std::string defaultFile = session.workingFileName;
      session.workingFileName = chosen;
      session.saved = true;
      KeepPutBackReady(&session);
      // The default file goes once its data are safe elsewhere, unless it was the chosen file.
      if (!chosenIsDefault)
        removeAfterwards = defaultFile;
      saved = true;
    }
  }
  if (saved) {
    RemoveAfterSave(session, removeAfterwards);
    return 1;
  }
  DropPendingSave(session);
  ReleaseChosenLock(session);
  ShowErrorBox(msg::kWriteFailed, msg::kErrorTitle);
  return 0;
}

// Saves a run started with a name into its working file, which start-up created empty (the
// loaded file is the backup all along). Returns 1 when saved, 0 after the error box.
int SaveIntoWorkingFile(Session& session) {
  if (!session.definitionFile) {
    // A save that failed closed the file: it is written again from its start.
    int error = 0;
    session.definitionFile.reset(TruncateForWriting(session.disk, session.workingFileName, &error));
    if (!session.definitionFile) {
      ShowErrorBox(msg::kWorkingFileNotCreated, msg::kErrorTitle);
      return 0;
    }
  }
  if (!WriteAndClose(session.definitionFile.release(), session))
    return 0;
  {
    const EndingSignalsHeld held;
    session.saved = true;
    KeepPutBackReady(&session);
  }
  // The backup from before the previous backup is no longer needed, nor the one held from before
  // start-up.
  RemoveAfterSave(session, session.olderBackupFileName);
  RemoveAfterSave(session, session.heldOlderBackupName);
  session.heldOlderBackupName.clear();
  return 1;
}

}  // namespace

int SaveDefinitions(Session& session) {
  if (!session.unnamedRun)
    return SaveIntoWorkingFile(session);
  const std::optional<std::string> chosen = ChooseFileName(session);
  if (!chosen)
    return 0;
  return SaveUnderChosenName(session, *chosen);
}

void DiscardDefinitions(Session& session) {
  session.definitionFile.reset();
  std::string failed;
  int error = 0;
  if (!PutFilesBack(session, &failed, &error)) {
    ShowErrorBox(MessageWith(msg::kNotPutBack, {failed, SystemReason(error)}).c_str(),
                 Text(msg::kErrorTitle));
  }
}

int LeaveProgram(Session& session) {
  for (;;) {
    const int choice = RunLeaveMenu();
    if (choice == kSaveChoice) {
      if (SaveDefinitions(session) == 0)
        continue;
      return -1;
    }
    if (choice == kDiscardChoice) {
      DiscardDefinitions(session);
      return -1;
    }
    return 0;
  }
}

}  // namespace quentaro::frame
