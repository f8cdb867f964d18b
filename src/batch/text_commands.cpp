#include "batch/text_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "batch/batch_lines.h"
#include "common/file_handle.h"
#include "common/whole_file.h"
#include "frame/file_lock.h"
#include "frame/file_names.h"
#include "frame/read_faults.h"
#include "messages/program_messages.h"
#include "store/alert_file.h"
#include "textform/definition_diff.h"
#include "textform/definition_form.h"

namespace quentaro::batch {

namespace {

// A JSON text of 50,000 definitions takes about 100 megabytes; a text ten times that is not one.
constexpr std::size_t kMaxJsonBytes = std::size_t{1} << 30;

bool ReadDefinitionFile(const std::string& fileName, store::AlertList& alerts, std::FILE* err) {
  const common::FileHandle in = common::OpenFile(fileName, "rb");
  if (!in) {
    PrintSystemFailure(err, fileName, kCannotOpenMessage, errno);
    return false;
  }
  store::ReadError error;
  if (store::ReadAlertFile(in.get(), alerts, nullptr, &error) == 0)
    return true;
  PrintReadFailure(err, fileName, error);
  return false;
}

bool ReadJsonText(const std::string& fileName, std::string& json, std::FILE* err) {
  errno = 0;
  switch (common::ReadWholeFile(fileName, kMaxJsonBytes, json)) {
    case common::WholeFileResult::kRead:
      return true;
    case common::WholeFileResult::kTooLarge:
      PrintFailure(err, fileName, MessageText(msg::kJsonNotReadable), "larger than a gigabyte");
      return false;
    case common::WholeFileResult::kCannotOpen:
    case common::WholeFileResult::kReadError:
      break;
  }
  PrintSystemFailure(err, fileName, kCannotOpenMessage, errno);
  return false;
}

void PrintProblems(std::FILE* err, const std::string& jsonName,
                   const std::vector<textform::ImportProblem>& problems) {
  for (const textform::ImportProblem& problem : problems) {
    std::string subject = jsonName;
    if (problem.definition >= 0) {
      subject += ": definition " + std::to_string(problem.definition + 1);
      if (!problem.name1.empty() || !problem.name2.empty()) {
        subject += " (" + problem.name1 + " / " + problem.name2 + ")";
      }
    }
    if (!problem.pointer.empty())
      subject += ": " + problem.pointer;
    PrintFailure(err, subject, MessageText(problem.message), problem.detail);
  }
}

// A definition file or the JSON text of one, told apart by the JSON text's opening brace (a
// definition file begins with its signature byte X'02').
bool ReadEitherForm(const std::string& fileName, store::AlertList& alerts, std::FILE* err) {
  std::string bytes;
  errno = 0;
  if (common::ReadWholeFile(fileName, kMaxJsonBytes, bytes) != common::WholeFileResult::kRead) {
    PrintSystemFailure(err, fileName, kCannotOpenMessage, errno);
    return false;
  }
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || bytes[first] != '{')
    return ReadDefinitionFile(fileName, alerts, err);
  // Compared as they are: what the editors would refuse still differs or not.
  textform::ImportOptions options;
  options.checkValues = false;
  const std::vector<textform::ImportProblem> problems =
      textform::ImportDefinitions(bytes, alerts, options);
  if (problems.empty())
    return true;
  PrintProblems(err, fileName, problems);
  return false;
}

// Writes bytes into a new file beside target with the given mode, then renames it over target.
// False with errno when any step fails; the new file is removed then.
bool ReplaceThroughTemporary(frame::DiskOperations& disk, const std::string& target,
                             const void* bytes, std::size_t size, mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary =
        target + ".writing-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    int error = 0;
    std::FILE* file = frame::CreateForWriting(disk, temporary, 0600, &error);
    if (file == nullptr) {
      if (error == EEXIST)
        continue;
      errno = error;
      return false;
    }
    const int fd = ::fileno(file);
    if (fd >= 0)
      ::fchmod(fd, mode);
    bool written = std::fwrite(bytes, 1, size, file) == size && std::fflush(file) == 0;
    if (written && fd >= 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
      written = false;
    const int writeError = errno;
    const bool closed = store::FinishWrittenFile(file) == 0;
    if (written && closed && disk.renameFile(temporary.c_str(), target.c_str()) == 0)
      return true;
    const int failure = written && closed ? errno : writeError;
    disk.removeFile(temporary.c_str());
    errno = failure != 0 ? failure : EIO;
    return false;
  }
  errno = EEXIST;
  return false;
}

// The file a write through name replaces: a link's target (the link is kept), as a save has it;
// false after the failure line for a link the link rule does not follow.
bool WriteTarget(const frame::DiskOperations& disk, const std::string& name, std::string& target,
                 std::FILE* err) {
  const frame::ResolvedName resolved = frame::ResolveLinks(disk, name);
  if (resolved.refused()) {
    PrintFailure(err, "", frame::MessageWith(msg::kLinkNotFollowed, {resolved.refusedLink}).c_str(),
                 "");
    return false;
  }
  target = resolved.target;
  return true;
}

mode_t ModeOf(const std::string& name) {
  struct stat existing {};
  if (::stat(name.c_str(), &existing) == 0)
    return static_cast<mode_t>(existing.st_mode & 07777);
  return frame::NewFileMode();
}

// The written bytes of the list; false after the failure line when a definition cannot be written.
bool EncodeFile(store::AlertList& alerts, const std::string& fileName, std::vector<char>& bytes,
                std::FILE* err) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) {
    PrintSystemFailure(err, fileName, msg::kOutputNotWritten, errno);
    return false;
  }
  store::WriteProblem problem;
  const int written = store::WriteAlertFile(stream, alerts, &problem);
  std::fclose(stream);
  bytes.assign(buffer, buffer + size);
  std::free(buffer);
  if (written == 0)
    return true;
  PrintFailure(err, fileName, MessageText(msg::kImportNotSavable),
               problem.entry != nullptr
                   ? std::string(problem.entry->name1.data()) + " / " +
                         problem.entry->name2.data() + ": " + problem.description
                   : problem.description);
  return false;
}

// The backups as at start-up: an existing backup becomes the older backup, and the file's
// present bytes the backup (a copy, so the file itself, or the link to it, stays in place).
bool MakeBackups(frame::DiskOperations& disk, const std::string& fileName,
                 const std::string& target, std::FILE* err) {
  if (frame::KindOf(fileName) == frame::NameKind::kMissing)
    return true;
  const std::string backup = frame::WithLastExtensionReplaced(fileName, msg::kBackupExtension);
  const std::string older = frame::WithLastExtensionReplaced(fileName, msg::kOlderBackupExtension);
  const auto identity = frame::IdentityOf(target);
  if (backup == fileName || older == fileName ||
      (identity &&
       (frame::IdentityOf(backup) == identity || frame::IdentityOf(older) == identity))) {
    PrintFailure(err, fileName, MessageText(msg::kBackupIsLoadedFile), "");
    return false;
  }
  if (frame::KindOf(backup) == frame::NameKind::kOther ||
      frame::KindOf(older) == frame::NameKind::kOther) {
    PrintFailure(err, backup, MessageText(msg::kBackupNotMade), "");
    return false;
  }
  std::vector<unsigned char> present;
  errno = 0;
  if (common::ReadWholeFile(target, kMaxJsonBytes, present) != common::WholeFileResult::kRead) {
    PrintSystemFailure(err, fileName, kCannotOpenMessage, errno);
    return false;
  }
  if (frame::KindOf(backup) == frame::NameKind::kRegular &&
      disk.renameFile(backup.c_str(), older.c_str()) != 0) {
    PrintSystemFailure(err, older, msg::kBackupNotMade, errno);
    return false;
  }
  if (!ReplaceThroughTemporary(disk, backup, present.data(), present.size(), ModeOf(target))) {
    PrintSystemFailure(err, backup, msg::kBackupNotMade, errno);
    return false;
  }
  return true;
}

}  // namespace

int RunExportCommand(const std::string& fileName, const std::optional<std::string>& outName,
                     std::FILE* out, std::FILE* err) {
  store::AlertList alerts;
  if (!ReadDefinitionFile(fileName, alerts, err))
    return 1;
  std::string json;
  textform::ExportDefinitions(alerts, json);
  if (!outName) {
    if (std::fwrite(json.data(), 1, json.size(), out) != json.size() || std::fflush(out) != 0) {
      PrintSystemFailure(err, "", msg::kOutputNotWritten, errno);
      return 1;
    }
    return 0;
  }
  frame::DiskOperations disk;
  std::string target;
  if (!WriteTarget(disk, *outName, target, err))
    return 1;
  const auto outIdentity = frame::IdentityOf(target);
  if (outIdentity && outIdentity == frame::IdentityOf(fileName)) {
    PrintFailure(err, *outName, MessageText(msg::kOutputIsDefinitionFile), "");
    return 1;
  }
  if (frame::KindOf(target) == frame::NameKind::kOther) {
    PrintFailure(err, *outName, MessageText(msg::kNotRegularFile), "");
    return 1;
  }
  if (!ReplaceThroughTemporary(disk, target, json.data(), json.size(), ModeOf(target))) {
    PrintSystemFailure(err, *outName, msg::kOutputNotWritten, errno);
    return 1;
  }
  return 0;
}

int RunImportCommand(const std::string& jsonName, const std::string& fileName, std::FILE* out,
                     std::FILE* err, frame::DiskOperations disk) {
  if (!ProgramMessagesLoaded()) {
    PrintFailure(err, "",
                 "the program's message file dorakmsg.msg cannot be found; the values cannot be "
                 "checked and nothing is written",
                 "");
    return 1;
  }
  std::string json;
  if (!ReadJsonText(jsonName, json, err))
    return 1;
  store::AlertList alerts;
  const std::vector<textform::ImportProblem> problems = textform::ImportDefinitions(json, alerts);
  if (!problems.empty()) {
    PrintProblems(err, jsonName, problems);
    PrintFailure(err, fileName, MessageText(msg::kImportNotWritten), "");
    return 1;
  }
  std::vector<char> bytes;
  if (!EncodeFile(alerts, fileName, bytes, err)) {
    PrintFailure(err, fileName, MessageText(msg::kImportNotWritten), "");
    return 1;
  }
  // Another run of the program on the file would write over the import when it saves.
  frame::DefinitionLock lock;
  switch (lock.Take(disk, fileName)) {
    case frame::DefinitionLock::Result::kTaken:
      break;
    case frame::DefinitionLock::Result::kInUse:
      PrintFailure(err, fileName, MessageText(msg::kFileInUse), "");
      return 1;
    case frame::DefinitionLock::Result::kFailed:
      PrintSystemFailure(err, lock.lockFileName(), msg::kLockNotCreated, lock.error());
      return 1;
    case frame::DefinitionLock::Result::kLinkRefused:
      PrintFailure(err, "", frame::MessageWith(msg::kLinkNotFollowed, {lock.refusedLink()}).c_str(),
                   "");
      return 1;
  }
  std::string target;
  if (!WriteTarget(disk, fileName, target, err))
    return 1;
  if (frame::KindOf(target) == frame::NameKind::kOther) {
    PrintFailure(err, fileName, MessageText(msg::kNotRegularFile), "");
    return 1;
  }
  const mode_t mode = ModeOf(target);
  if (!MakeBackups(disk, fileName, target, err))
    return 1;
  if (!ReplaceThroughTemporary(disk, target, bytes.data(), bytes.size(), mode)) {
    PrintSystemFailure(err, fileName, msg::kOutputNotWritten, errno);
    return 1;
  }
  std::fprintf(out, "%s\n", fileName.c_str());
  return 0;
}

int RunDiffCommand(const std::string& before, const std::string& after, std::FILE* out,
                   std::FILE* err) {
  store::AlertList a, b;
  if (!ReadEitherForm(before, a, err) || !ReadEitherForm(after, b, err))
    return 2;
  const textform::DiffResult diff = textform::DiffDefinitions(a, b);
  if (std::fwrite(diff.text.data(), 1, diff.text.size(), out) != diff.text.size() ||
      std::fflush(out) != 0) {
    PrintSystemFailure(err, "", msg::kOutputNotWritten, errno);
    return 2;
  }
  return diff.differ ? 1 : 0;
}

}  // namespace quentaro::batch
