#pragma once
// The program's spine: start-up, the main menu and the way out.
//
// A run works on one alert definition file. At start-up the file named on the command line is
// loaded, moved to its backup name (an earlier backup becoming the older backup), and the working
// file is created empty under the file's name; leaving either writes the definitions into it or
// puts every file back as it was. A run without a name works on the file named by message 5 and
// asks for the name when saving.

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/file_handle.h"
#include "frame/disk.h"
#include "frame/file_lock.h"
#include "store/alert_model.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::frame {

using common::FileHandle;

// The mode bits and the group of the loaded file, which the working file takes.
struct LoadedFileStatus {
  mode_t mode = 0;
  gid_t group = 0;
};

// What one run of the program works on, set up at start-up and kept until the end.
struct Session {
  store::AlertList alerts;
  std::string workingFileName;      // the file this run writes; ends in the extension of message 18
  std::string loadedFileName;       // the name restored when the operator discards
  std::string backupFileName;       // empty when nothing was loaded
  std::string olderBackupFileName;  // empty when nothing was loaded
  std::string defaultFileName;      // message 5: the working name of a run started without a name
  std::optional<LoadedFileStatus> loadedStatus;  // none when nothing was loaded
  bool unnamedRun = false;

  // What start-up and saving have done on disk, so that every way out can undo it (put_back.h).
  // Start-up moved an earlier backup to the older backup name (so discarding moves it back).
  bool earlierBackupMoved = false;
  // An older backup that was there before start-up, kept under this name until the run ends: a
  // save deletes it, every other end moves it back, so that leaving without saving leaves all
  // three files as they were; empty otherwise.
  std::string heldOlderBackupName;
  bool loadedFileMoved = false;     // the loaded file is under the backup name
  bool workingFileCreated = false;  // the working file exists because this run made it
  std::string pendingSaveName;      // the temporary file of a save under way, or empty
  bool saved = false;               // the definitions were written: nothing is undone any more

  // The lock of the working file's name, and in a run without a name that of the chosen name.
  DefinitionLock lock;
  DefinitionLock chosenLock;

  // The working file, open for writing from start-up until a write or a discard closes it. Null
  // after a failed save: the next save opens the file again.
  FileHandle definitionFile;
  DiskOperations disk;
};

using Command = void (*)(Session&);

// The main menu's commands that live above the frame.
struct MainMenuCommands {
  Command runAlertList = nullptr;  // value 0: the alert list; returns to the main menu
  Command writeReport = nullptr;   // value 2: the report, offered while the list is not empty
};

// What a run takes from the world besides the command line. The program leaves every member at
// its default; tests run the whole program on a memory screen and on a disk that refuses.
struct ProgramEnvironment {
  toolkit::ToolkitEnvironment toolkit;
  DiskOperations disk;
};

// Runs the full-screen program on the file named on the command line (none: the default name)
// and returns the process exit code: 0 after every orderly end, also after a refused name, an
// unreadable file or a backup that cannot be made. The toolkit ends the process itself with
// exit code 1 when it cannot start, and with 0 on the quit key (without saving); the
// out-of-memory way out ends it with exit code 1.
int RunProgram(const char* programPath, const std::optional<std::string>& fileName,
               const MainMenuCommands& commands, ProgramEnvironment environment = {});

// The main menu, repeated until leaving is confirmed.
void RunMainMenu(Session& session, const MainMenuCommands& commands);

}  // namespace quentaro::frame
