// Starting and ending the toolkit, the title line and ReadKey.
#include "toolkit/core/toolkit.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "messages/message_files.h"
#include "toolkit/platform/backends/open_display.h"
#include "toolkit/platform/keyboard.h"
#include "toolkit/core/toolkit_state.h"

namespace quentaro::toolkit {

namespace detail {

// The one state object, made on first use. ToolkitInit, ToolkitEnd and FailStartup reset it by
// assigning a fresh ToolkitState in place, so a reference taken earlier, like the one ReadKey
// holds, stays valid but then sees the emptied values.
ToolkitState& State() {
  static ToolkitState state;
  return state;
}

// Kept outside ToolkitState because EndProgramWithoutSaving calls ToolkitEnd, which empties the
// state, and only then ExitProcess, which still needs this function.
std::function<void(int)>& ProcessExit() {
  static std::function<void(int)> exitProcess;
  return exitProcess;
}

void ExitProcess(int code) {
  // Flushed before the replacement runs, since that may throw or end the process without coming
  // back here.
  std::fflush(stdout);
  if (const auto& exitProcess = ProcessExit())
    exitProcess(code);
  std::exit(code);
}

}  // namespace detail

namespace {

using detail::State;

constexpr const char* kInitializationFailure =
    "\r\nProgram initialization failure - Execution terminated.\r\n";
constexpr std::size_t kTitleTextLimit = 36;
constexpr std::size_t kProgramIdLength = 8;

// Prints the problem, closes the message files, calls the hook with 1 and ends with exit code 1.
[[noreturn]] void FailStartup(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fputs(kInitializationFailure, stdout);
  messages::CloseMessageFiles();
  if (State().hook != nullptr)
    State().hook(1);
  // A replaced exit function may throw, so the state is emptied first and a later ToolkitInit
  // starts afresh. ToolkitEnd would do nothing here: running is set only after every start-up step
  // that can fail.
  State() = detail::ToolkitState{};
  detail::ExitProcess(1);
}

void OpenToolkitMessageFile() {
  const int result =
      messages::OpenMessageFile(0, messages::ToolkitMessageFileName().c_str(), nullptr);
  if (result < 0)
    FailStartup(MessageFileFailureText(result));
  State().ownsMessageFiles = true;
}

// A support file's path: the one the environment gives, else the one the search path finds;
// empty when there is none.
std::string SupportFilePath(const std::optional<std::string>& given, const char* name) {
  // A given path is used as it stands, even an empty one, which the callers read as no such file;
  // the search happens only when nothing was given.
  if (given)
    return *given;
  std::string found;
  return messages::FindSupportFile(name, found, nullptr) == 0 ? found : std::string();
}

void LoadRunFile(const std::optional<std::string>& given) {
  // The built-in settings go in first, so they stay in force when no run-time file is found.
  State().settings = DefaultRunSettings();
  const std::string path = SupportFilePath(given, "$RUN.OVL");
  if (path.empty())
    return;
  std::string problem;
  if (!LoadRunSettings(path, State().settings, problem))
    FailStartup("\r\n" + problem + "\r\n");
  // A file that takes every key of Escape or of the quit key (binding them to nothing else, or
  // to another logical key) would leave the operator without a way out of the program.
  const KeyTable& keys = State().settings.keys;
  if (keys.KeysOf(kKeyEscape).empty() || keys.KeysOf(kKeyQuit).empty()) {
    // This lookup is why ToolkitInit opens the message file, or takes the environment's lookup,
    // before it loads the run-time file. ToolkitText gives an empty text for a missing message,
    // and the fixed wording then takes its place.
    std::string text = ToolkitText(kMsgNoWayOut);
    if (text.empty())
      text = "leaves no key for leaving a screen or for quitting";
    FailStartup("\r\n" + path + ": " + text + "\r\n");
  }
}

void OpenDisplay(Display* given) {
  if (given != nullptr) {
    // A display handed in is only borrowed: ownedDisplay stays empty, so the reset in ToolkitEnd
    // does not destroy it.
    State().display = given;
    return;
  }
  std::string problem;
  State().ownedDisplay = OpenProgramDisplay(State().settings, problem);
  if (!State().ownedDisplay)
    FailStartup("\r\n" + problem + "\r\n");
  State().display = State().ownedDisplay.get();
}

// A missing or damaged help or error file is not fatal: help says so, error boxes fall back to
// the toolkit message of the error's own number.
void LoadHelpAndErrorFiles(const ToolkitEnvironment& environment) {
  std::string problem;
  const std::string helpPath = SupportFilePath(environment.helpFile, "SYS$HELP.HEP");
  if (helpPath.empty()) {
    State().helpProblem = "SYS$HELP.HEP";
  } else if (!State().helpFile.Load(helpPath, problem)) {
    State().helpProblem = problem;
  }
  const std::string errorPath = SupportFilePath(environment.errorFile, "SYS$ERR.IDX");
  if (!errorPath.empty())
    State().errorFile.Load(errorPath, problem);
}

void BlankScreen(std::uint8_t attr) {
  Display& display = *State().display;
  for (int row = 0; row < display.rows(); ++row) {
    for (int col = 0; col < display.cols(); ++col)
      display.SetCell(row, col, Cell{' ', attr});
  }
}

std::uint8_t TitleAttribute() { return SchemeAttribute(0, kAttrHighlight); }

// The framed title line keeps its texts and clock in the middle of its three rows, between the two
// borders.
int TitleTextRow() { return State().titleRows == 1 ? 0 : 1; }

void WriteScreenText(int row, int col, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    State().display->SetCell(row, col + static_cast<int>(i),
                             Cell{static_cast<std::uint8_t>(text[i]), attr});
  }
}

std::string CutTitleText(int msg) {
  std::string text = ToolkitText(msg);
  if (text.size() > kTitleTextLimit)
    text.resize(kTitleTextLimit);
  return text;
}

// The title line: the title from column 1, the subtitle two blanks after it; the clock at the
// right end is drawn by UpdateClock.
void DrawTitleLine(int titleMsg, int subtitleMsg, int kind) {
  Display& display = *State().display;
  // Recorded before anything is drawn, because TitleTextRow reads titleRows below. The kind and
  // the two message numbers are kept so that FollowScreenSize can draw the same title again at
  // another width.
  State().titleRows = kind == 0 ? 1 : 3;
  State().titleKind = kind;
  State().titleMsg = titleMsg;
  State().subtitleMsg = subtitleMsg;
  const std::uint8_t attr = TitleAttribute();
  for (int row = 0; row < State().titleRows; ++row) {
    for (int col = 0; col < display.cols(); ++col)
      display.SetCell(row, col, Cell{' ', attr});
  }
  if (kind != 0) {
    const int right = display.cols() - 1;
    // Columns 0 and right are left out here; the corners and sides are set after the loop.
    for (int col = 1; col < right; ++col) {
      display.SetCell(0, col, Cell{0xC4, attr});
      display.SetCell(2, col, Cell{0xC4, attr});
    }
    display.SetCell(0, 0, Cell{0xDA, attr});
    display.SetCell(0, right, Cell{0xBF, attr});
    display.SetCell(1, 0, Cell{0xB3, attr});
    display.SetCell(1, right, Cell{0xB3, attr});
    display.SetCell(2, 0, Cell{0xC0, attr});
    display.SetCell(2, right, Cell{0xD9, attr});
  }
  const std::string title = CutTitleText(titleMsg);
  const std::string subtitle = CutTitleText(subtitleMsg);
  const int row = TitleTextRow();
  const int col = kind == 0 ? 1 : 2;
  WriteScreenText(row, col, title, attr);
  // The two blanks are the cells already cleared above. On a one-row line a title of 10 bytes
  // fills columns 1 to 10 and the subtitle starts at column 1 + 10 + 2 = 13.
  WriteScreenText(row, col + static_cast<int>(title.size()) + 2, subtitle, attr);
}

// Measures the uncut messages, with 2 for the blanks between them: lengths 20 and 14 give 36 and
// pass, 20 and 15 give 37 and are too long.
bool TitleTooLong(int titleMsg, int subtitleMsg) {
  return std::strlen(ToolkitText(titleMsg)) + std::strlen(ToolkitText(subtitleMsg)) + 2 >
         kTitleTextLimit;
}

std::time_t Now() { return State().clock != nullptr ? State().clock() : std::time(nullptr); }

// The date and time in the locale's formats, as bytes a code page 437 screen can show.
std::string ClockText(std::time_t now) {
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-y2k"
  // The formats follow the LC_TIME locale that ToolkitInit sets. A result that does not fit in the
  // buffer gives length 0, and so an empty clock text.
  const std::size_t length = std::strftime(text, sizeof text, "%x %X", &parts);
#pragma GCC diagnostic pop
  std::string shown(text, length);
  for (char& ch : shown) {
    // The cast matters where char is signed, as bytes above 0x7F would otherwise be negative. Each
    // byte is replaced on its own, so a character of two bytes becomes two blanks.
    if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) > 0x7E)
      ch = ' ';
  }
  return shown;
}

int MillisecondsToNextSecond() {
  // A replaced clock need not keep step with the system's seconds, so it is simply asked again
  // after a full second.
  if (State().clock != nullptr)
    return 1000;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
  // At 250 ms into a second this gives 750, and exactly on a second 1000, so the wait is not 0 and
  // ReadKey does not spin.
  return static_cast<int>(1000 - ms);
}

// The message library's ways into the toolkit: a lost message file shuts the toolkit down
// before the process ends; a bad special-text number is reported in a box.
void ShutDownForLostMessages() {
  // The hook must run first, because ToolkitEnd empties the state that holds it.
  if (State().hook != nullptr)
    State().hook(1);
  ToolkitEnd();
}

void ReportMessageError(int toolkitMessage) { ShowToolkitMessage(toolkitMessage); }

// The screen after the terminal took another size: the cells it did not have before are blank,
// the title line spans the new width, and the program lays out its frame again.
void FollowScreenSize() {
  detail::ToolkitState& state = State();
  Display& display = *state.display;
  const int rows = display.rows();
  const int cols = display.cols();
  if (rows == state.screenRows && cols == state.screenCols)
    return;
  const Cell blank{' ', SchemeAttribute(0, kAttrNormal)};
  for (int row = 0; row < rows; ++row) {
    // Rows that existed before are blanked only from the old width on, new rows from column 0.
    // Growing from 24 x 80 to 30 x 100 blanks columns 80 to 99 of rows 0 to 23 and the whole of
    // rows 24 to 29. A smaller screen leaves nothing to blank.
    for (int col = row < state.screenRows ? state.screenCols : 0; col < cols; ++col) {
      display.SetCell(row, col, blank);
    }
  }
  state.screenRows = rows;
  state.screenCols = cols;
  DrawTitleLine(state.titleMsg, state.subtitleMsg, state.titleKind);
  // UpdateClock writes only when the text differs from the one remembered, so forgetting it forces
  // the clock onto the redrawn title line.
  state.clockText.clear();
  detail::UpdateClock();
  if (state.resizeHandler != nullptr)
    state.resizeHandler();
}

void AskQuitQuestion() {
  // While this flag is set ReadKey swallows the help and quit keys, so the question cannot be
  // asked on top of itself.
  State().askingQuit = true;
  const int answer = AskYesNo(kMsgQuitQuestion, 0, 0, 1);
  State().askingQuit = false;
  if (answer == 1)
    EndProgramWithoutSaving();
}

}  // namespace

namespace detail {

int UpdateClock() {
  ToolkitState& state = State();
  const std::string text = ClockText(Now());
  if (text != state.clockText) {
    const int row = TitleTextRow();
    // The column just after the clock's last character. With 80 columns and a one-row title it is
    // 79, so a text of 17 characters fills columns 62 to 78; in a framed title it is 78, which
    // keeps the clock off the right border.
    const int right = state.display->cols() - (state.titleRows == 1 ? 1 : 2);
    // Spans the longer of the old and new texts, so that the padding on the left wipes what a
    // longer text left behind: going from 11 characters to 10 writes one blank and then the new
    // text.
    const std::size_t span = std::max(text.size(), state.clockText.size());
    const int first = right - static_cast<int>(span);
    const std::string padded = std::string(span - text.size(), ' ') + text;
    for (std::size_t i = 0; i < span; ++i) {
      const int col = first + static_cast<int>(i);
      // A portal over the title line keeps its cells; the clock is drawn again when it closes.
      if (col < 0 || CoveredByPortal(row, col))
        continue;
      state.display->SetCell(row, col,
                             Cell{static_cast<std::uint8_t>(padded[i]), TitleAttribute()});
    }
    state.clockText = text;
  }
  return MillisecondsToNextSecond();
}

}  // namespace detail

std::string MessageFileFailureText(int result) {
  switch (result) {
    case -1:
      return "\r\nSYS$MSG.MSG not found.\r\n";
    case -2:
      return "\r\nSYS$MSG.MSG could not be opened.\r\n";
    case -3:
      return "\r\nA memory allocation error occured while attempting to initialize "
             "SYS$MSG.MSG.\r\n";
    case -4:
      return "\r\nRead Error : SYS$MSG.MSG.\r\n";
    case -5:
    case -6:
      return "\r\nNo slot available for SYS$MSG.MSG.\r\n";
    case -7:
      return "\r\nLoad Directory has not been set.\n";
    default:
      return "\r\nSYS$MSG.MSG could not be opened.\r\n";
  }
}

void ToolkitInit(int titleMsg, int subtitleMsg, int programIdMsg, int titleLineKind, ExitHook hook,
                 ToolkitEnvironment environment) {
  if (State().running)
    ToolkitEnd();
  State() = detail::ToolkitState{};
  // Installed before any step that can fail, as FailStartup leaves through it.
  detail::ProcessExit() = std::move(environment.exitProcess);
  detail::ToolkitState& state = State();
  state.hook = hook;
  state.lookupMessage = environment.lookupMessage;
  state.clock = environment.clock;
  std::setlocale(LC_TIME, "");
  if (state.lookupMessage == nullptr)
    OpenToolkitMessageFile();
  LoadRunFile(environment.runFile);
  // Comes after the run-time file because OpenProgramDisplay is given the settings.
  OpenDisplay(environment.display);
  LoadHelpAndErrorFiles(environment);
  state.programId = std::string(ToolkitText(programIdMsg)).substr(0, kProgramIdLength);
  state.running = true;
  // Set once running is true: ShutDownForLostMessages relies on ToolkitEnd, which returns at once
  // while the toolkit is not running.
  messages::SetHooks(messages::Hooks{&ShutDownForLostMessages, &ReportMessageError});
  BlankScreen(SchemeAttribute(0, kAttrNormal));
  // The size FollowScreenSize compares with to tell which cells are new.
  state.screenRows = state.display->rows();
  state.screenCols = state.display->cols();
  DrawTitleLine(titleMsg, subtitleMsg, titleLineKind);
  detail::UpdateClock();
  state.display->SetCursor(0, 0, false);
  state.display->Refresh();
  if (TitleTooLong(titleMsg, subtitleMsg))
    ShowToolkitMessage(kMsgTitleTooLong);
}

void ToolkitEnd() {
  detail::ToolkitState& state = State();
  if (!state.running)
    return;
  // The screen is blanked and refreshed while the display still exists; the display goes near the
  // end of this function.
  BlankScreen(0x07);
  state.display->SetCursor(0, 0, true);
  state.display->Refresh();
  state.helpFile.Clear();
  state.errorFile.Clear();
  messages::CloseMessageFiles();
  messages::SetHooks(messages::Hooks{});
  detail::ReleaseAllPortals();
  ReleaseAllItemLists();
  state.running = false;
  // The terminal is given back when the display the toolkit opened goes.
  state.ownedDisplay.reset();
  state = detail::ToolkitState{};
}

bool ToolkitRunning() { return State().running; }

void GetScreenSize(int& rows, int& cols) {
  rows = State().running ? State().display->rows() : 0;
  cols = State().running ? State().display->cols() : 0;
}

void ScreenSizeNeeded(int& rows, int& cols) {
  rows = kMinScreenRows;
  cols = kMinScreenCols;
  for (const auto& p : State().portals) {
    // Empty entries in the portal list are skipped. A portal counts up to its far edge, so one at
    // top 20 with height 8 needs 28 rows.
    if (!p || p->followsScreen)
      continue;
    rows = std::max(rows, p->top + p->height);
    cols = std::max(cols, p->left + p->width);
  }
}

void SetResizeHandler(ResizeHandler handler) { State().resizeHandler = handler; }

const std::string& ProgramIdentifier() { return State().programId; }

const char* ToolkitText(int number) {
  const char* text = State().lookupMessage != nullptr ? State().lookupMessage(number)
                                                      : messages::GetMessage(number);
  return text != nullptr ? text : "";
}

const RunSettings& CurrentRunSettings() { return State().settings; }

int ReadKey(int& key) {
  detail::ToolkitState& state = State();
  for (;;) {
    // Tested on every turn, not just on entry, because the toolkit may have ended while a key was
    // being handled inside this loop.
    if (!state.running) {
      key = 128;
      return -1;
    }
    // Keys put back come before the lost-keyboard test, so they are still delivered after the
    // keyboard is gone. The pair is copied out before it is removed.
    if (!state.pendingKeys.empty()) {
      const auto [result, pending] = state.pendingKeys.back();
      state.pendingKeys.pop_back();
      key = pending;
      return result;
    }
    if (state.keyboardLost)
      EndProgramWithoutSaving();
    // The wait is at most a second, so a timeout brings the loop round again to rewrite the clock
    // without returning to the caller.
    const int wait = detail::UpdateClock();
    state.display->Refresh();
    int neededRows = 0;
    int neededCols = 0;
    // Worked out anew before each read, since portals open and close between keys.
    ScreenSizeNeeded(neededRows, neededCols);
    state.display->SetMinimumSize(neededRows, neededCols);
    const KeyEvent event = ReadKeyEvent(*state.display, state.settings.keys, wait);
    switch (event.kind) {
      case KeyEvent::Kind::kTimeout:
        continue;
      case KeyEvent::Kind::kResize:
        FollowScreenSize();
        continue;
      case KeyEvent::Kind::kEnd:
        state.keyboardLost = true;
        key = 128;
        return -1;
      case KeyEvent::Kind::kCharacter:
        key = event.code;
        return 0;
      case KeyEvent::Kind::kCommand:
        // Leaves only the switch; the command key is then handled below.
        break;
    }
    if (event.code == kKeyHelp) {
      // The help viewer itself closes on the help key.
      if (state.showingHelp) {
        key = kKeyHelp;
        return 1;
      }
      if (!state.askingQuit)
        ShowHelp();
      continue;
    }
    if (event.code == kKeyQuit) {
      if (!state.askingQuit)
        AskQuitQuestion();
      continue;
    }
    key = event.code;
    return 1;
  }
}

void PutBackKey(int result, int key) {
  if (State().running)
    State().pendingKeys.emplace_back(result, key);
}

bool KeyboardLost() { return State().keyboardLost; }

void Beep() {
  if (State().running)
    State().display->Beep();
}

void EndProgramWithoutSaving() {
  // The hook runs while the toolkit is still up. The exit function comes last because it may
  // throw, and the toolkit must be released by then.
  const ExitHook hook = State().hook;
  if (hook != nullptr)
    hook(0);
  ToolkitEnd();
  detail::ExitProcess(0);
}

}  // namespace quentaro::toolkit
