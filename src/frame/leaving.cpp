// The leave menu, saving and discarding, and the file-name form of a run started without a name.
#include "frame/leaving.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "frame/common_services.h"
#include "frame/file_names.h"
#include "store/alert_file.h"
#include "toolkit/forms.h"
#include "toolkit/toolkit.h"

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
constexpr int kNameFieldFlags = 0x84;
constexpr int kNameFormKeyFlags = 0x1D;

const char* Text(int msg) { return toolkit::ToolkitText(msg); }

// A new item list for the life of the object, released with its items after (FreeFormFields
// releases menu items as well: it runs the release routines of form fields, then FreeItemList).
// The frame's dialogs run from the main menu, far from the item-list stack's limit.
class ItemListScope {
 public:
  ItemListScope() : saved_(toolkit::PushItemList() == 1) { toolkit::BeginItemList(); }
  ~ItemListScope() {
    toolkit::FreeFormFields();
    if (saved_) toolkit::PopItemList();
  }
  ItemListScope(const ItemListScope&) = delete;
  ItemListScope& operator=(const ItemListScope&) = delete;

 private:
  bool saved_;
};

bool FileExists(const std::string& name) {
  std::error_code error;
  return std::filesystem::exists(name, error);
}

// Whether two names lead to the same file (so deleting one would delete the other).
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

int RunLeaveMenu() {
  const ItemListScope list;
  toolkit::AppendMenuItem(msg::kSaveAndLeave, kSaveChoice);
  toolkit::AppendMenuItem(msg::kLeaveWithoutSaving, kDiscardChoice);
  ShowKeyHelp(kKeyHelpMenus);
  return toolkit::RunMenu(msg::kLeaveTitle, menuRow, menuCol, toolkit::CurrentItemList().head);
}

// The file-name form. Returns true when the operator ended it with Enter or accepted a change;
// name then holds what was typed.
bool RunNameForm(std::array<char, kNameBufferBytes>& name) {
  const ItemListScope list;
  toolkit::AppendTextField(0, 1, kNameFieldWidth, kNameFieldFlags, name.data(),
                           Text(msg::kCharacterData), 0, 0, -2, -2);
  ShowKeyHelp(kKeyHelpNameForm);
  // A form that cannot be shown sets no action: the operator is taken back to the leave menu.
  FormAction = kFormActionNone;
  const int result = toolkit::RunForm(msg::kSaveAsTitle, kNameFormTop, menuCol - 19, kNameFormRows,
                                      kNameFormWidth, kNameFormRows, kNameFormWidth, 16, 0, 0,
                                      kNameFormKeyFlags, FormKeyFilterRoutine(kFilterSelect));
  return result == 1 || FormAction == kFormActionSelect;
}

// The overwrite question. True only when the operator answered Yes.
bool ConfirmOverwrite() {
  const ItemListScope list;
  int answer = 0;
  toolkit::AppendFormLabel(0, 1, Text(msg::kFileExists), -2, -2);
  toolkit::AppendFormLabel(2, 1, Text(msg::kOverwriteQuestion), -2, -2);
  const int questionLength = static_cast<int>(std::strlen(Text(msg::kOverwriteQuestion)));
  toolkit::AppendYesNoField(2, questionLength + 2, 0, &answer, msg::kYes, msg::kNo, 0, -2, -2);
  ShowKeyHelp(kKeyHelpNameForm);
  FormAction = kFormActionNone;
  toolkit::RunForm(msg::kAttentionTitle, kNameFormTop, menuCol - 19, kOverwriteFormRows,
                   kNameFormWidth, kOverwriteFormRows, kNameFormWidth, 0, 0, 0, kNameFormKeyFlags,
                   FormKeyFilterRoutine(kFilterSelect));
  return answer == 1;
}

// The chosen file, open for writing, becomes the working file. Only now is the file the run
// worked on so far (the default file, or a file whose write failed) deleted, unless it is the
// chosen file itself under another spelling.
void AdoptChosenFile(Session& session, const std::string& chosen, FileHandle file) {
  const std::string previous = session.workingFileName;
  session.definitionFile = std::move(file);
  if (!SameFile(previous, chosen)) session.disk.removeFile(previous.c_str());
  session.workingFileName = chosen;
}

// Asks for the name of a run started without one until the chosen file is open. Returns 1 with
// the file open as the working file, 0 when the operator left the form without a name.
int ChooseFileName(Session& session) {
  std::array<char, kNameBufferBytes> name{};
  for (;;) {
    if (!RunNameForm(name)) return 0;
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
    if (FileExists(chosen) && !ConfirmOverwrite()) continue;
    FileHandle file(std::fopen(chosen.c_str(), "wb"));
    if (!file) {
      ShowErrorBox(msg::kFileNotCreated, msg::kErrorTitle);
      continue;
    }
    AdoptChosenFile(session, chosen, std::move(file));
    return 1;
  }
}

// Writes the list into the open working file and closes it. True only when every write, the
// flush and the close succeeded.
bool WriteWorkingFile(Session& session) {
  toolkit::ShowBusyBox(screenRows - 5, 5);
  std::FILE* file = session.definitionFile.release();
  const bool written = store::WriteAlertFile(file, session.alerts) == 0;
  const bool closed = store::FinishWrittenFile(file) == 0;
  toolkit::HideBusyBox();
  return written && closed;
}

}  // namespace

int SaveDefinitions(Session& session) {
  if (session.unnamedRun) {
    if (ChooseFileName(session) == 0) return 0;
  } else if (!session.definitionFile) {
    // A save that failed closed the file: it is written again from its start.
    session.definitionFile.reset(std::fopen(session.workingFileName.c_str(), "wb"));
    if (!session.definitionFile) {
      ShowErrorBox(msg::kWorkingFileNotCreated, msg::kErrorTitle);
      return 0;
    }
  }
  if (!WriteWorkingFile(session)) {
    ShowErrorBox(msg::kWriteFailed, msg::kErrorTitle);
    return 0;
  }
  // The backup from before the previous backup is no longer needed.
  if (!session.unnamedRun) session.disk.removeFile(session.olderBackupFileName.c_str());
  return 1;
}

void DiscardDefinitions(Session& session) {
  session.definitionFile.reset();
  session.disk.removeFile(session.workingFileName.c_str());
  if (session.unnamedRun || session.backupFileName.empty()) return;
  session.disk.renameFile(session.backupFileName.c_str(), session.loadedFileName.c_str());
  if (session.earlierBackupMoved) {
    session.disk.renameFile(session.olderBackupFileName.c_str(), session.backupFileName.c_str());
  }
}

int LeaveProgram(Session& session) {
  for (;;) {
    const int choice = RunLeaveMenu();
    if (choice == kSaveChoice) {
      if (SaveDefinitions(session) == 0) continue;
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
