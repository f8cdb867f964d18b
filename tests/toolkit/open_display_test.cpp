// The program's display chosen through the environment: the in-memory screen that tests select,
// in-process and under a whole program run as a child process (the key probe).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "toolkit/platform/backends/open_display.h"
#include "toolkit/platform/keyboard.h"
#include "toolkit/platform_printers.h"
#include "toolkit/testing/test_screen.h"

namespace quentaro::toolkit {
namespace {

// A path that cannot be opened gives an empty string and no error, so a missing log or dump shows
// up as a failed text comparison in the test that reads it.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The temporary stream is destroyed at the end of the statement, so the text is flushed and the
// file closed before the next line opens it. An existing file is truncated, which lets a test
// rewrite its script under the same path.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Sets the test screen's variables for one test, with the test screen in the terminal's place as
// in the test build of the program, and clears them afterwards.
class TestScreenEnvironment {
 public:
  TestScreenEnvironment(const std::string& script, const char* size, const std::string& dump) {
    UseTestScreenWhenAsked();
    setenv("QUENTARO_TEST_SCREEN", script.c_str(), 1);
    // A null size leaves the variable unset, so the screen opens with its default size; an empty
    // dump path likewise sets no dump variable.
    if (size != nullptr)
      setenv("QUENTARO_TEST_SCREEN_SIZE", size, 1);
    if (!dump.empty())
      setenv("QUENTARO_TEST_SCREEN_DUMP", dump.c_str(), 1);
  }
  // All three variables are unset whether or not the constructor set them, since unsetenv accepts
  // a name that is missing. The tests declare this object before the display, so the display is
  // destroyed first and the variables last.
  ~TestScreenEnvironment() {
    unsetenv("QUENTARO_TEST_SCREEN");
    unsetenv("QUENTARO_TEST_SCREEN_SIZE");
    unsetenv("QUENTARO_TEST_SCREEN_DUMP");
    SetProgramDisplayOpener(nullptr);
  }
};

// The process id keeps test programs running side by side out of each other's files. Within one
// process only the name tells files apart, so each test needs names of its own.
std::string Temp(const std::string& name) {
  return testing::TempDir() + "open_display_" + std::to_string(getpid()) + "_" + name;
}

TEST(OpenProgramDisplay, TheTestScreenVariablesSelectTheScriptedScreen) {
  const std::string script = Temp("script");
  WriteFile(script, "keys F10\n");
  // The size is given rows first, so 30x100 must come back as 30 rows and 100 columns.
  const TestScreenEnvironment environment(script, "30x100", "");
  RunSettings settings = DefaultRunSettings();
  std::string problem;
  const auto display = OpenProgramDisplay(settings, problem);
  ASSERT_TRUE(display) << problem;
  EXPECT_EQ(display->rows(), 30);
  EXPECT_EQ(display->cols(), 100);
  const KeyEvent event = ReadKeyEvent(*display, settings.keys, -1);
  EXPECT_EQ(event.kind, KeyEvent::Kind::kCommand);
  EXPECT_EQ(event.code, kKeyF10);
  // Once the single scripted key is used up, the screen reports the end of its input instead of
  // waiting for more.
  EXPECT_EQ(ReadKeyEvent(*display, settings.keys, -1).kind, KeyEvent::Kind::kEnd);
  std::remove(script.c_str());
}

TEST(OpenProgramDisplay, ScreensOfTheWrongSizeOrBadScriptsAreRefused) {
  const std::string script = Temp("script_sizes");
  WriteFile(script, "keys F10\n");
  struct Case {
    const char* size;
    std::string problem;
  };
  // The variable holds rows first but the message puts columns first, so 23x80 is reported as 80 x
  // 23. The first two cases are each one short of the 24 by 80 minimum, in rows and then in
  // columns; the others are refused for their form.
  const Case cases[] = {
      {"23x80", "the screen has 80 x 23 characters; the program needs at least 80 x 24"},
      {"24x79", "the screen has 79 x 24 characters; the program needs at least 80 x 24"},
      {"25", "QUENTARO_TEST_SCREEN_SIZE \"25\" is not ROWSxCOLS"},
      {"x80", "QUENTARO_TEST_SCREEN_SIZE \"x80\" is not ROWSxCOLS"},
      {"25x80x1", "QUENTARO_TEST_SCREEN_SIZE \"25x80x1\" is not ROWSxCOLS"},
      {"99999x80", "QUENTARO_TEST_SCREEN_SIZE \"99999x80\" is not ROWSxCOLS"},
  };
  for (const Case& c : cases) {
    const TestScreenEnvironment environment(script, c.size, "");
    RunSettings settings = DefaultRunSettings();
    std::string problem;
    EXPECT_FALSE(OpenProgramDisplay(settings, problem)) << c.size;
    EXPECT_EQ(problem, c.problem);
  }
  {
    // A size above 255 is cut down rather than refused: 300x999 opens as 255 by 255, while
    // 99999x80 above does not count as a size.
    const TestScreenEnvironment environment(script, "300x999", "");
    RunSettings settings = DefaultRunSettings();
    std::string problem;
    const auto display = OpenProgramDisplay(settings, problem);
    ASSERT_TRUE(display) << problem;
    EXPECT_EQ(display->rows(), 255) << "sizes are kept in bytes";
    EXPECT_EQ(display->cols(), 255);
  }
  WriteFile(script, "keys F10\npress F2\n");
  {
    const TestScreenEnvironment environment(script, nullptr, "");
    RunSettings settings = DefaultRunSettings();
    std::string problem;
    EXPECT_FALSE(OpenProgramDisplay(settings, problem));
    EXPECT_EQ(problem, script +
                           ":2: unknown step \"press\" (keys, text, screen, attributes, "
                           "resize, timeout, end)");
  }
  // The script is removed before the last block on purpose: the variable then names a file that is
  // gone, which must be reported as one that cannot be opened.
  std::remove(script.c_str());
  {
    const TestScreenEnvironment environment(script, nullptr, "");
    RunSettings settings = DefaultRunSettings();
    std::string problem;
    EXPECT_FALSE(OpenProgramDisplay(settings, problem));
    EXPECT_EQ(problem, script + ": the test script cannot be opened");
  }
}

// The run-time file's raw sequences reach the keyboard, and their bindings follow the numbers the
// display gives them.
TEST(OpenProgramDisplay, RawSequencesOfTheRunTimeFileAreTaughtToTheDisplay) {
  const std::string script = Temp("script_sequences");
  // The doubled backslashes put the characters \e into the script, where the script's reader turns
  // them into the escape byte. Four keys are sent, but only the first two sequences are bound
  // below.
  WriteFile(script, "keys \"\\e[24;5~\" \"\\e[25;5~\" \"\\e[99~\" Up\n");
  const TestScreenEnvironment environment(script, nullptr, "");
  RunSettings settings = DefaultRunSettings();
  std::string problem;
  // The settings must be parsed before the display is opened, because opening is what teaches the
  // display their sequences. The same settings object is then used to read keys.
  ASSERT_TRUE(ParseRunSettings("bind Help F1 \"\\e[24;5~\"\nbind Quit \"\\e[25;5~\"\n", "RUN",
                               settings, problem))
      << problem;
  const auto display = OpenProgramDisplay(settings, problem);
  ASSERT_TRUE(display) << problem;
  const int expected[] = {kKeyHelp, kKeyQuit, kKeyUp};  // the untaught sequence is swallowed
  // Three events are expected from four scripted keys. If the unbound sequence gave an event of
  // its own, the third read would return that instead of Up.
  for (const int code : expected) {
    const KeyEvent event = ReadKeyEvent(*display, settings.keys, -1);
    EXPECT_EQ(event.kind, KeyEvent::Kind::kCommand);
    EXPECT_EQ(event.code, code) << "expected " << LogicalKeyName(code);
  }
  std::remove(script.c_str());
}

// An exit code of -1 means that the child did not exit by itself, for example because a signal
// ended it.
struct ChildRun {
  int exitCode = -1;
  std::string stderrText;
};

// Runs the key probe with the test screen's variables set as given.
ChildRun RunProbe(const std::map<std::string, std::string>& variables, const std::string& log) {
  const std::string errors = log + ".stderr";
  const pid_t child = fork();
  // The variables are set after the fork, so they change only the child's environment and nothing
  // has to be cleared in the test process.
  if (child == 0) {
    for (const auto& [name, value] : variables)
      setenv(name.c_str(), value.c_str(), 1);
    // The redirection is made before the program is replaced, because open descriptors survive
    // execl; the probe's own messages then land in the file. Both failure paths use _exit, which
    // skips the exit handlers and stream buffers copied from the test process.
    if (std::freopen(errors.c_str(), "w", stderr) == nullptr)
      _exit(126);
    // The path is passed twice, as the program to run and as its argv[0]. The list must end with a
    // null pointer of pointer type, hence the cast. execl returns only when it fails, and code 127
    // then stands apart from the 0 and 1 that the tests expect of the probe.
    execl(QUENTARO_KEY_PROBE, QUENTARO_KEY_PROBE, log.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  // Waiting for the child to end ensures that its error file is complete before it is read below.
  waitpid(child, &status, 0);
  ChildRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.stderrText = ReadFile(errors);
  std::remove(errors.c_str());
  return run;
}

TEST(OpenProgramDisplay, AWholeProgramRunsOnTheScriptedScreenAsAChildProcess) {
  const std::string script = Temp("child_script");
  const std::string dump = Temp("child_dump");
  const std::string log = Temp("child_log");
  // The first screen step comes before any key, the second after the unbound sequence. M-x is
  // bound to Quit and ends the probe, so the closing F2 stays unused and is counted in the dump's
  // last line.
  WriteFile(script,
            "screen\n"
            "keys F10 M-1 C-PgUp\n"
            "text aé\n"
            "keys \"\\e[99~\"\n"
            "screen\n"
            "keys M-x\n"
            "keys F2\n");
  const ChildRun run =
      RunProbe({{"QUENTARO_TEST_SCREEN", script}, {"QUENTARO_TEST_SCREEN_DUMP", dump}}, log);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  // The log's first line is skipped by starting after its first newline. The é is two bytes in the
  // script's UTF-8 but arrives as one character, 130, its code page 437 number. The unbound
  // sequence leaves no line between that and Quit.
  EXPECT_EQ(ReadFile(log).substr(ReadFile(log).find('\n') + 1),
            "command 33 F10\n"
            "command 8 Help\n"
            "command 16 CtrlPgUp\n"
            "character 97\n"
            "character 130\n"
            "command 1 Quit\n");
  const std::string dumps = ReadFile(dump);
  std::string line;
  // The title is 49 characters with a space on each side, so the frame needs 51 bars. Each bar is
  // several bytes in UTF-8, so the line is built by appending strings.
  for (int i = 0; i < 51; ++i)
    line += "═";
  const std::string box = "\n  ╔" + line +
                          "╗\n  ║ Key probe: every key is logged; the quit key ends ║\n  ╚" + line +
                          "╝\n";
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // dump begins with the empty probe screen.
  EXPECT_EQ(dumps.rfind("--- screen 1: cursor 0,0 hidden, 0 beeps\n" + box, 0), 0u) << dumps;
  // The unbound sequence was sent before this screen was taken, yet the last event shown is still
  // character 130.
  EXPECT_NE(
      dumps.find("--- screen 2: cursor 0,0 hidden, 0 beeps\n" + box + "\n    character 130\n"),
      std::string::npos)
      << dumps;
  EXPECT_NE(dumps.find("--- end (1 steps not run)\n"), std::string::npos) << dumps;
  for (const std::string& path : {script, dump, log})
    std::remove(path.c_str());
}

TEST(OpenProgramDisplay, AChildOnATooSmallScreenEndsWithItsProblemAndCodeOne) {
  const std::string script = Temp("small_script");
  const std::string log = Temp("small_log");
  WriteFile(script, "keys F10\n");
  const ChildRun run =
      RunProbe({{"QUENTARO_TEST_SCREEN", script}, {"QUENTARO_TEST_SCREEN_SIZE", "23x80"}}, log);
  // The probe reports the refused display on its error output, after its own name, and exits with
  // 1. Any other code would mean that it failed to start or went on to run.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.stderrText,
            "toolkit_key_probe: the screen has 80 x 23 characters; the program needs at least "
            "80 x 24\n");
  for (const std::string& path : {script, log})
    std::remove(path.c_str());
}

}  // namespace
}  // namespace quentaro::toolkit
