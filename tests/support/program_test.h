#pragma once
// The program's screens in tests, on top of support/screen_test.h: the editors' screens with the
// program's built message files (ScreenTest), and the whole program run in process on the memory
// screen or as a child process with a key script, with the files on disk before and after
// (ProgramTest).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/common_services.h"
#include "frame/program.h"
#include "messages/message_files.h"
#include "store/alert_file.h"
#include "support/screen_test.h"
#include "toolkit/testing/memory_display.h"
#include "toolkit/platform/logical_keys.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::test_support {

// The screens of the editors: the toolkit on a memory screen with the program's built message
// files (so the screens show the texts the operator sees), the common windows ready, and key
// scripts.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    messages::CloseMessageFiles();
    messages::ConfigureMessageFiles(messages::kWholeFileMode, nullptr, 2048);
    messages::SetLoadDirectory(self.c_str());
    std::string error;
    ASSERT_EQ(messages::OpenMessageFile(messages::kProgramSlot, "dorakmsg.msg", &error),
              messages::kProgramSlot)
        << error;
    messages::SetMessageSlot(messages::kProgramSlot);
    display_.KeepScreensAtKeyReads();
    toolkit::ToolkitEnvironment environment = MemoryScreenEnvironment(display_);
    environment.helpFile.reset();
    environment.errorFile.reset();
    StartToolkit(std::move(environment));
    frame::StartCommonScreen();
  }
  void TearDown() override {
    frame::CloseCommonWindows();
    toolkit::ToolkitEnd();
    messages::CloseMessageFiles();
  }

  void Keys(const Script& script) {
    script_ = ScriptName(script);
    QueueKeys(display_, script);
  }

  // Every screen seen at a key read so far, as text.
  std::vector<std::string> Seen() const { return ScreenTexts(display_.screensAtKeyReads()); }
  std::string AllSeen() const { return test_support::AllSeen(Seen()); }
  std::string LastSeen() const {
    const std::vector<std::string> seen = Seen();
    return seen.empty() ? std::string() : seen.back();
  }

  void ExpectScriptUsedUp() const {
    EXPECT_EQ(display_.pendingEvents(), 0u) << "keys left of " << script_ << "\n" << AllSeen();
  }

  // Runs an editor on the keys of script; the editor must return having read every key. False,
  // and a failure, when it waited for more keys than the script holds.
  template <class Editor>
  bool RunEditor(const Script& script, Editor&& editor) {
    Keys(script);
    try {
      editor();
    } catch (const Exited&) {
      ADD_FAILURE() << "the editor waited for more keys after " << script_ << "\n" << AllSeen();
      return false;
    }
    ExpectScriptUsedUp();
    return true;
  }

  static const char* Text(int msg) { return toolkit::ToolkitText(msg); }

  // The terminal takes another size (read with one key, as the toolkit reads a resize), so that
  // the screens run next are laid out on it.
  void TakeScreenSize(int rows, int cols) {
    display_.PushResize(rows, cols);
    display_.PushKey(toolkit::Key::kEnter);
    int key = 0;
    toolkit::ReadKey(key);
  }

  toolkit::MemoryDisplay display_;
  std::string script_;
};

namespace fs = std::filesystem;

inline std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The bytes the writer writes for list.
inline std::string WrittenBytes(store::AlertList& list) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  if (file == nullptr)
    return {};
  EXPECT_EQ(store::WriteAlertFile(file, list), 0);
  std::fflush(file);
  std::rewind(file);
  std::string bytes;
  char buffer[65536];
  for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    bytes.append(buffer, n);
  std::fclose(file);
  return bytes;
}

// Reads list from the bytes of a definition file; false when the reader refuses them.
inline bool ReadBytes(const std::string& bytes, store::AlertList& list) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr)
    return false;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  const int result = store::ReadAlertFile(file, list, nullptr, nullptr);
  std::fclose(file);
  return result == 0;
}

// Reads list from a definition file; false when it cannot be opened or the reader refuses it.
inline bool ReadListFile(const fs::path& path, store::AlertList& list) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr)
    return false;
  const int result = store::ReadAlertFile(file, list, nullptr, nullptr);
  std::fclose(file);
  return result == 0;
}

// The bytes of a file written from an empty list: the signature and the end marker.
inline std::string EmptyDefinitionFile() {
  return std::string("\x02\x01\x02\x01\x03\x06\x02\x08\x00\x04\x00\x04\x00\x01\x09\x01", 16) +
         std::string("\xFF\xFF", 2);
}

inline std::string SampleFileBytes() {
  return ReadFileBytes(fs::path(QUENTARO_DATA_DIR) / "samples" / "sample.adf");
}

// A stream whose every read or write fails with error (and whose close succeeds), as a disk
// that refuses would give.
inline std::FILE* FailingStream(const char* mode) {
  cookie_io_functions_t io{};
  io.read = [](void*, char*, std::size_t) -> ssize_t {
    errno = EIO;
    return -1;
  };
  io.write = [](void*, const char*, std::size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  io.close = [](void*) { return 0; };
  return fopencookie(nullptr, mode, io);
}

// Disk operations whose streams over the names that refused() picks fail every read and write;
// the other names are the real disk's.
inline frame::DiskOperations DiskFailingStreams(
    std::function<bool(const std::string& name)> refused) {
  auto names = std::make_shared<std::map<int, std::string>>();
  frame::DiskOperations disk;
  disk.openFile = [names](const char* name, int flags, mode_t mode) {
    const int fd = frame::DiskOperations::DefaultOpen(name, flags, mode);
    if (fd >= 0)
      (*names)[fd] = name;
    return fd;
  };
  disk.streamOf = [names, refused](int fd, const char* mode) -> std::FILE* {
    const auto found = names->find(fd);
    if (found == names->end() || !refused(found->second))
      return fdopen(fd, mode);
    names->erase(found);
    ::close(fd);
    return FailingStream(mode);
  };
  return disk;
}

// What a directory holds: each regular file (by its path relative to the directory) with its
// bytes, each directory as "<dir>/".
using DiskState = std::map<std::string, std::string>;

inline DiskState StateOf(const fs::path& root) {
  DiskState state;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().lexically_relative(root).string();
    if (entry.is_symlink()) {
      state[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      state[name + "/"] = "";
    } else if (!entry.is_regular_file()) {
      state[name] = "(neither a file nor a folder)";  // never opened: a FIFO would block
    } else {
      state[name] = ReadFileBytes(entry.path());
    }
  }
  return state;
}

inline std::string Describe(const DiskState& state) {
  std::string text;
  for (const auto& [name, bytes] : state) {
    text += "  " + name +
            (name.ends_with("/") || bytes.starts_with("-> ")
                 ? (bytes.empty() ? "" : " " + bytes)
                 : " (" + std::to_string(bytes.size()) + " bytes)") +
            "\n";
  }
  return text.empty() ? "  (nothing)\n" : text;
}

// What one run of the program did.
struct RunResult {
  int exitCode = -1;
  bool endedByToolkit = false;         // the toolkit ended the process (quit key, script used up)
  std::vector<std::string> seen;       // the screens before each key
  std::vector<std::string> refreshed;  // every screen brought to the terminal
  std::size_t keysLeft = 0;

  std::string Screens() const { return AllSeen(seen); }
};

// Each test works in its own scratch directory: <scratch>/work is the current directory while
// the program runs, <scratch> itself is there for names that lead out of it.
// The program's and the toolkit's message texts, read from the built files the way the program
// reads them: for looking at screens after the program ended (and closed its own message files).
// While one is open, another (BuiltText, say) takes its texts and leaves the files to it.
class BuiltMessages {
 public:
  BuiltMessages() {
    if (messages::MessageFilePath(messages::kProgramSlot)[0] != '\0') {
      opened_ = true;
      return;
    }
    owner_ = true;
    messages::ConfigureMessageFiles(messages::kWholeFileMode, nullptr, 2048);
    messages::SetLoadDirectory((std::string(QUENTARO_BIN_DIR) + "/quentaro").c_str());
    std::string error;
    opened_ = messages::OpenMessageFile(messages::kProgramSlot, "dorakmsg.msg", &error) ==
                  messages::kProgramSlot &&
              messages::OpenMessageFile(0, messages::ToolkitMessageFileName().c_str(), &error) == 0;
    EXPECT_TRUE(opened_) << error;
    messages::SetMessageSlot(messages::kProgramSlot);
  }
  ~BuiltMessages() {
    if (owner_)
      messages::CloseMessageFiles();
  }
  BuiltMessages(const BuiltMessages&) = delete;
  BuiltMessages& operator=(const BuiltMessages&) = delete;

  std::string operator()(int number) const { return opened_ ? messages::GetMessage(number) : ""; }

 private:
  bool owner_ = false;
  bool opened_ = false;
};

// One text of the built message files.
inline std::string BuiltText(int number) { return BuiltMessages()(number); }

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quentaro-frame-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    work_ = scratch_ / "work";
    fs::create_directory(work_);
    previous_ = fs::current_path();
    fs::current_path(work_);
  }

  void TearDown() override {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }

  // Runs the program in process with name on its command line (none: a run without a name),
  // reading the keys of script.
  RunResult Run(const std::optional<std::string>& name, const Script& script,
                const frame::MainMenuCommands& commands = {}, frame::DiskOperations disk = {}) {
    toolkit::MemoryDisplay display(screenRows_, screenCols_);
    display.KeepScreensAtKeyReads();
    display.KeepScreensAtRefreshes();
    QueueKeys(display, script);
    frame::ProgramEnvironment environment;
    environment.toolkit = MemoryScreenEnvironment(display);
    environment.disk = std::move(disk);
    RunResult result;
    try {
      result.exitCode =
          frame::RunProgram(ProgramPath().c_str(), name, commands, std::move(environment));
    } catch (const Exited& exited) {
      result.exitCode = exited.code;
      result.endedByToolkit = true;
    }
    result.seen = ScreenTexts(display.screensAtKeyReads());
    result.refreshed = ScreenTexts(display.screensAtRefreshes());
    result.keysLeft = display.pendingEvents();
    return result;
  }

  // The program ended by itself (not through the toolkit) with exit code 0 and read every key.
  static void ExpectOrderlyEnd(const RunResult& result, const Script& script) {
    EXPECT_EQ(result.exitCode, 0) << ScriptName(script);
    EXPECT_FALSE(result.endedByToolkit)
        << "the program waited for more keys after " << ScriptName(script) << "\n"
        << result.Screens();
    EXPECT_EQ(result.keysLeft, 0u) << "keys left unread of " << ScriptName(script) << "\n"
                                   << result.Screens();
  }

  // The shipped program, and its test build, which runs on the scripted screen the
  // QUENTARO_TEST_SCREEN* variables select (toolkit/testing/test_screen.h).
  static std::string ProgramPath() { return std::string(QUENTARO_BIN_DIR) + "/quentaro"; }
  static std::string TestProgramPath() {
    return std::string(QUENTARO_BIN_DIR) + "/quentaro_test_program";
  }

  fs::path Work(const std::string& name) const { return work_ / name; }
  DiskState Disk() const { return StateOf(scratch_); }

  // Runs the test build of the program as a child process in the work directory, with the script
  // given in the memory screen's script language; its screen dumps, standard output and standard
  // error are returned through the strings given. inChild runs in the child just before the program
  // starts (to set a limit, say); whileRunning runs in the test with the child's process id while
  // the child runs (to send it a signal), and the child is waited for afterwards.
  int RunChild(const std::vector<std::string>& arguments, const std::string& script,
               std::string* dumps = nullptr, std::string* output = nullptr,
               const std::map<std::string, std::string>& environment = {},
               const std::string& program = TestProgramPath(),
               const std::function<void()>& inChild = {},
               const std::function<void(pid_t)>& whileRunning = {}) {
    const fs::path scriptFile = scratch_ / "script.txt";
    const fs::path dumpFile = scratch_ / "dumps.txt";
    const fs::path outputFile = scratch_ / "output.txt";
    WriteFileBytes(scriptFile, script);
    const pid_t child = fork();
    if (child == 0) {
      setenv("QUENTARO_TEST_SCREEN", scriptFile.c_str(), 1);
      setenv("QUENTARO_TEST_SCREEN_DUMP", dumpFile.c_str(), 1);
      unsetenv("LANGUAGE");
      unsetenv("DPATH");
      setenv("PATH", "/usr/bin:/bin", 1);
      for (const auto& [name, value] : environment)
        setenv(name.c_str(), value.c_str(), 1);
      if (std::freopen(outputFile.c_str(), "wb", stdout) == nullptr)
        _exit(120);
      if (dup2(fileno(stdout), 2) < 0)
        _exit(121);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program.c_str()));
      for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      if (inChild)
        inChild();
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    if (whileRunning)
      whileRunning(child);
    int status = 0;
    waitpid(child, &status, 0);
    if (dumps != nullptr)
      *dumps = ReadFileBytes(dumpFile);
    if (output != nullptr)
      *output = ReadFileBytes(outputFile);
    fs::remove(scriptFile);
    fs::remove(dumpFile);
    fs::remove(outputFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // What a run of the built program on a command line printed, each stream apart, and the
  // screens it showed (empty when the screen never started; it gets no keys).
  struct CommandRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::string screens;
  };
  CommandRun RunCommandLine(const std::vector<std::string>& arguments,
                            const std::map<std::string, std::string>& environment = {},
                            const std::string& program = ProgramPath()) {
    const fs::path errorFile = scratch_ / "errors.txt";
    CommandRun run;
    run.exitCode = RunChild(arguments, "", &run.screens, &run.out, environment, program, [&] {
      if (std::freopen(errorFile.c_str(), "wb", stderr) == nullptr)
        _exit(122);
    });
    run.err = ReadFileBytes(errorFile);
    fs::remove(errorFile);
    return run;
  }

  fs::path scratch_;
  fs::path work_;
  fs::path previous_;
  // The size of the memory screen Run gives the program.
  int screenRows_ = 25;
  int screenCols_ = 80;
};

// Keys of the frame's menus, by what they choose.
namespace keys {
using namespace toolkit;  // NOLINT: the scripts read best with the key names alone
inline const In kEsc = kKeyEscape;
inline const In kEnter = kKeyEnter;
inline const In kDown = kKeyDown;
inline const In kUp = kKeyUp;
}  // namespace keys

}  // namespace quentaro::test_support
