#pragma once
// The program's spine: start-up, the main menu and the way out.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "store/alert_model.h"

namespace quentaro::frame {

struct FileCloser {
  void operator()(std::FILE* file) const noexcept {
    if (file != nullptr) std::fclose(file);
  }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// What one run of the program works on, set up at start-up and kept until the end.
struct Session {
  store::AlertList alerts;
  std::string workingFileName;      // the file this run writes; ends in the extension of message 18
  std::string loadedFileName;       // the name restored when the operator discards
  std::string backupFileName;       // empty when nothing was loaded
  std::string olderBackupFileName;  // empty when nothing was loaded
  std::string defaultFileName;      // message 5: the working name of a run started without a name
  bool unnamedRun = false;
  FileHandle definitionFile;        // the working file, open for writing from start-up to leaving
};

using Command = void (*)(Session&);

// The main menu's commands that live above the frame.
struct MainMenuCommands {
  Command runAlertList = nullptr;
  Command writeReport = nullptr;
};

// Runs the full-screen program on the file named on the command line (none: the default name)
// and returns the process exit code.
int RunProgram(const char* programPath, const std::optional<std::string>& fileName,
               const MainMenuCommands& commands);

}  // namespace quentaro::frame
