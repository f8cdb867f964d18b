#include "toolkit/platform/backends/terminal_display.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/file_handle.h"
#include "messages/message_files.h"
#include "toolkit/platform/backends/key_decoder.h"
#include "toolkit/platform/backends/terminal_cells.h"
#include "toolkit/platform/backends/terminal_keys.h"
#include "toolkit/platform/backends/terminal_restore.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace quentaro::toolkit {
namespace {

// The notice of a terminal that became smaller than the program's screen; the size follows it.
constexpr int kTooSmallMessage = 0x8000 + 0x3F0;
constexpr const char* kTooSmallFallback = "Please make this window larger, to at least";

using common::FileHandle;

bool CanEncode(char32_t character) {
  char buffer[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(buffer, static_cast<wchar_t>(character), &state) !=
         static_cast<std::size_t>(-1);
}

// The terminal description's picture of a letter of the VT100 line-drawing set.
chtype LineDrawingCharacter(unsigned char letter) { return NCURSES_ACS(letter); }

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool NoColourAsked() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && value[0] != '\0';
}

// A terminfo string without its padding ("$<5>"), or empty when the entry lacks it.
std::string CapabilityText(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1))
    return {};
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    text.push_back(*p);
  }
  return text;
}

// What puts the terminal back the way a shell expects it, written by the signal handler.
std::string RestoreBytes() {
  return CapabilityText("sgr0") + CapabilityText("cnorm") + CapabilityText("rmkx") +
         CapabilityText("rmcup");
}

bool WindowSize(int fd, int& rows, int& cols) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return false;
  rows = size.ws_row;
  cols = size.ws_col;
  return true;
}

std::string SizeText(int cols, int rows) {
  return std::to_string(cols) + " x " + std::to_string(rows);
}

class TerminalDisplay;
TerminalDisplay* g_processDisplay = nullptr;
void EndProcessDisplay();

// Reads what ncurses delivers: characters, the key codes of the sequences it knows, a resize.
class CursesSource final : public RawSource {
 public:
  CursesSource(int inputFd, const KeyCodes& codes) : inputFd_(inputFd), codes_(codes) {}

  RawInput Next(int timeoutMs) override {
    for (;;) {
      if (pending_) {
        const RawInput raw = *pending_;
        pending_.reset();
        return raw;
      }
      wtimeout(stdscr, timeoutMs);
      wint_t value = 0;
      const int result = wget_wch(stdscr, &value);
      if (result != ERR)
        return FromResult(result, value);
      // ERR: the time ran out, a signal came, or the keyboard is gone. ncurses does not say which;
      // the input descriptor does.
      if (InputIsGone())
        return RawInput{RawInput::Kind::kEnd, 0, {}};
      if (pending_)
        continue;
      if (timeoutMs >= 0)
        return RawInput{RawInput::Kind::kTimeout, 0, {}};
    }
  }

 private:
  RawInput FromResult(int result, wint_t value) const {
    if (result == OK)
      return RawInput{RawInput::Kind::kCharacter, static_cast<char32_t>(value), {}};
    const int code = static_cast<int>(value);
    if (code == KEY_RESIZE)
      return RawInput{RawInput::Kind::kResize, 0, {}};
    const auto found = codes_.keys.find(code);
    if (found == codes_.keys.end())
      return RawInput{RawInput::Kind::kUnknownKey, 0, {}};
    return RawInput{RawInput::Kind::kKey, 0, found->second};
  }

  // After an ERR: a hang-up, or input that ncurses cannot read although poll says there is some
  // (end of file), means the keyboard is gone. Input that arrived just after a timeout is read
  // once more before that verdict, and kept for the next call.
  bool InputIsGone() {
    pollfd poller{inputFd_, POLLIN, 0};
    if (poll(&poller, 1, 0) <= 0)
      return false;
    if ((poller.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
      return true;
    wtimeout(stdscr, 0);
    wint_t value = 0;
    const int result = wget_wch(stdscr, &value);
    if (result == ERR)
      return true;
    pending_ = FromResult(result, value);
    return false;
  }

  int inputFd_;
  const KeyCodes& codes_;
  std::optional<RawInput> pending_;
};

class TerminalDisplay final : public Display {
 public:
  TerminalDisplay(FileHandle input, FileHandle output, SCREEN* screen, int rows, int cols,
                  const TerminalOptions& options)
      : input_(std::move(input)),
        output_(std::move(output)),
        screen_(screen),
        rows_(rows),
        cols_(cols),
        minRows_(options.minRows),
        minCols_(options.minCols),
        maxRows_(options.maxRows),
        maxCols_(options.maxCols),
        ownsProcess_(options.ownsProcess),
        outputFd_(fileno(output_.get())),
        image_(static_cast<std::size_t>(rows * cols)),
        shown_(image_.size()),
        escapeDelayMs_(EscapeDelayFromEnvironment()),
        source_(fileno(input_.get()), codes_),
        // The rest of an escape sequence gets as long as the library gave its start.
        decoder_(source_, escapeDelayMs_, [this] { Beep(); }) {}

  ~TerminalDisplay() override {
    set_term(screen_);
    endwin();
    delscreen(screen_);
    if (ownsProcess_) {
      DisarmTerminalRestore();
      g_processDisplay = nullptr;
    }
  }

  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  // Sets the terminal's modes, learns its keys and paints the blank screen.
  void Start() {
    set_term(screen_);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    // Not the library's full second: Escape must act at once, and the function keys' sequences
    // arrive in one piece well within this.
    set_escdelay(escapeDelayMs_);
    utf8_ = LocaleIsUtf8();
    WindowSize(outputFd_, windowRows_, windowCols_);
    StartColours();
    codes_ = LearnKeyCodes();
    // The whole screen is painted once, in the image's blanks of attribute 0x07, with the cursor
    // hidden; from here on only changes are sent.
    DrawAll();
    PlaceCursor();
    wrefresh(stdscr);
  }

  void ArmRestore(int inputFd, int outputFd, const termios& modes) {
    ArmTerminalRestore(inputFd, outputFd, modes, RestoreBytes());
    g_processDisplay = this;
  }

  // For the exit() fallback: the library's own clean-up, without releasing anything.
  void EndForExit() {
    set_term(screen_);
    endwin();
    RestoreTerminalNow();
    DisarmTerminalRestore();
  }

  int rows() const override { return rows_; }
  int cols() const override { return cols_; }

  void SetMinimumSize(int rows, int cols) override {
    minRows_ = rows;
    minCols_ = cols;
  }

  Cell cell(int row, int col) const override {
    if (!Inside(row, col))
      return Cell{};
    return image_[Index(row, col)];
  }

  void SetCell(int row, int col, Cell cell) override {
    if (Inside(row, col))
      image_[Index(row, col)] = cell;
  }

  void SetCursor(int row, int col, bool visible) override {
    cursorRow_ = row;
    cursorCol_ = col;
    cursorVisible_ = visible;
  }

  void Refresh() override {
    if (tooSmall_)
      return;
    set_term(screen_);
    for (int row = 0; row < rows_; ++row) {
      for (int col = 0; col < cols_; ++col) {
        const std::size_t i = Index(row, col);
        if (image_[i] == shown_[i])
          continue;
        DrawCell(row, col, image_[i]);
        shown_[i] = image_[i];
      }
    }
    PlaceCursor();
    wrefresh(stdscr);
  }

  void Beep() override {
    set_term(screen_);
    beep();
  }

  InputEvent ReadInput(int timeoutMs) override {
    set_term(screen_);
    for (;;) {
      if (WindowSizeChanged()) {
        Resized();
        return InputEvent{InputEvent::Kind::kResize, {}, 0};
      }
      const InputEvent event = decoder_.Next(timeoutMs);
      if (event.kind == InputEvent::Kind::kResize) {
        // The library's own report of a resize that was handled above already is dropped.
        if (!WindowSizeChanged())
          continue;
        Resized();
        return event;
      }
      // Keys typed on a screen too small to show the program would act unseen.
      const bool isKey =
          event.kind == InputEvent::Kind::kKey || event.kind == InputEvent::Kind::kCharacter;
      if (tooSmall_ && isKey)
        continue;
      return event;
    }
  }

  std::uint16_t DefineSequence(const char* bytes) override {
    set_term(screen_);
    const auto number = static_cast<std::uint16_t>(sequenceCount_ + 1);
    const PhysicalKey key{Key::kSequence, 0, number};
    if (!TeachSequence(codes_, bytes, key))
      return 0;
    ++sequenceCount_;
    return number;
  }

 private:
  bool Inside(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }
  std::size_t Index(int row, int col) const { return static_cast<std::size_t>(row * cols_ + col); }

  void StartColours() {
    colourMode_ = ColourMode::kNone;
    if (NoColourAsked() || !has_colors() || start_color() != OK)
      return;
    // Pair 0 stays the terminal's own colours, so that what the library writes between our cells
    // (and after the program) is in the user's colours.
    use_default_colors();
    if (COLORS >= 16 && COLOR_PAIRS > 256) {
      colourMode_ = ColourMode::kSixteen;
    } else if (COLORS >= 8 && COLOR_PAIRS > 1) {
      colourMode_ = ColourMode::kEight;
    }
  }

  // The colour pair of attribute, made on first use. Pair 0 (the terminal's own colours) stands in
  // when the terminal has no pair left.
  short PairOf(const CellColours& colours) {
    const int key = colours.foreground * 16 + colours.background;
    auto& pair = pairs_[static_cast<std::size_t>(key)];
    if (pair == 0 && nextPair_ < COLOR_PAIRS && nextPair_ < SHRT_MAX) {
      if (init_pair(static_cast<short>(nextPair_), colours.foreground, colours.background) == OK) {
        pair = static_cast<short>(nextPair_++);
      }
    }
    return pair;
  }

  void DrawCell(int row, int col, Cell cell) {
    const CellColours colours = ColoursOf(cell.attr, colourMode_);
    attr_t attributes = A_NORMAL;
    if (colours.bold)
      attributes |= A_BOLD;
    if (colours.reverse)
      attributes |= A_REVERSE;
    const short pair = colourMode_ == ColourMode::kNone ? 0 : PairOf(colours);
    const Glyph glyph = GlyphOf(cell.ch, utf8_, CanEncode);
    if (glyph.kind == Glyph::Kind::kLineDrawing) {
      const chtype line = LineDrawingCharacter(static_cast<unsigned char>(glyph.character));
      wattr_set(stdscr, attributes, pair, nullptr);
      wmove(stdscr, row, col);
      waddch(stdscr, line);
      wattr_set(stdscr, A_NORMAL, 0, nullptr);
      return;
    }
    const wchar_t text[2] = {static_cast<wchar_t>(glyph.character), L'\0'};
    cchar_t drawn{};
    setcchar(&drawn, text, attributes, pair, nullptr);
    mvwadd_wch(stdscr, row, col, &drawn);
  }

  void DrawAll() {
    for (int row = 0; row < rows_; ++row) {
      for (int col = 0; col < cols_; ++col)
        DrawCell(row, col, image_[Index(row, col)]);
    }
    shown_ = image_;
  }

  void PlaceCursor() {
    const bool visible = cursorVisible_ && Inside(cursorRow_, cursorCol_);
    // With the cursor hidden the library need not move it back after drawing.
    leaveok(stdscr, visible ? FALSE : TRUE);
    if (visible)
      wmove(stdscr, cursorRow_, cursorCol_);
    if (visible != cursorShown_) {
      curs_set(visible ? 1 : 0);
      cursorShown_ = visible;
    }
  }

  // The library learns of a resize from SIGWINCH only while it waits for input; one that came
  // while the program was busy would wait for the next key. Asking the terminal first catches it.
  bool WindowSizeChanged() {
    int rows = 0;
    int cols = 0;
    if (!WindowSize(outputFd_, rows, cols) || (rows == windowRows_ && cols == windowCols_)) {
      return false;
    }
    windowRows_ = rows;
    windowCols_ = cols;
    resizeterm(rows, cols);
    return true;
  }

  // A window at least the minimum size is the program's screen at its new size (what stays on
  // the screen keeps its cells); a smaller one shows the notice until it is large enough.
  void Resized() {
    WindowSize(outputFd_, windowRows_, windowCols_);
    if (LINES < minRows_ || COLS < minCols_) {
      tooSmall_ = true;
      ShowTooSmallNotice();
      return;
    }
    tooSmall_ = false;
    TakeSize(std::min(LINES, maxRows_), std::min(COLS, maxCols_));
    werase(stdscr);
    DrawAll();
    PlaceCursor();
    clearok(curscr, TRUE);
    wrefresh(stdscr);
  }

  void TakeSize(int rows, int cols) {
    if (rows == rows_ && cols == cols_)
      return;
    std::vector<Cell> resized(static_cast<std::size_t>(rows * cols));
    for (int row = 0; row < std::min(rows, rows_); ++row) {
      for (int col = 0; col < std::min(cols, cols_); ++col) {
        resized[static_cast<std::size_t>(row * cols + col)] = image_[Index(row, col)];
      }
    }
    rows_ = rows;
    cols_ = cols;
    image_ = std::move(resized);
    shown_.assign(image_.size(), Cell{});
  }

  void ShowTooSmallNotice() {
    std::string notice = messages::GetMessage(kTooSmallMessage);
    if (notice.empty())
      notice = kTooSmallFallback;
    notice += ' ';
    notice += SizeText(minCols_, minRows_);
    notice += '.';
    werase(stdscr);
    const int width = std::max(1, COLS);
    const int lines = static_cast<int>((notice.size() + static_cast<std::size_t>(width) - 1) /
                                       static_cast<std::size_t>(width));
    int row = std::max(0, (LINES - lines) / 2);
    for (std::size_t start = 0; start < notice.size() && row < LINES; ++row) {
      for (int col = 0; col < width && start < notice.size(); ++col, ++start) {
        DrawCell(row, col, Cell{static_cast<std::uint8_t>(notice[start]), 0x07});
      }
    }
    curs_set(0);
    cursorShown_ = false;
    clearok(curscr, TRUE);
    wrefresh(stdscr);
  }

  FileHandle input_;
  FileHandle output_;
  SCREEN* screen_;
  int rows_;
  int cols_;
  int minRows_;  // the smallest screen the program can work on now
  int minCols_;
  int maxRows_;
  int maxCols_;
  bool ownsProcess_;
  int outputFd_;
  std::vector<Cell> image_;
  std::vector<Cell> shown_;
  KeyCodes codes_;
  int escapeDelayMs_;
  CursesSource source_;
  KeyDecoder decoder_;
  bool utf8_ = false;
  ColourMode colourMode_ = ColourMode::kNone;
  std::array<short, 256> pairs_{};
  int nextPair_ = 1;
  int cursorRow_ = 0;
  int cursorCol_ = 0;
  bool cursorVisible_ = false;
  bool cursorShown_ = true;
  bool tooSmall_ = false;
  int sequenceCount_ = 0;
  int windowRows_ = 0;  // the window's size as the terminal last reported it
  int windowCols_ = 0;

  friend void EndProcessDisplay();
};

void EndProcessDisplay() {
  if (g_processDisplay != nullptr)
    g_processDisplay->EndForExit();
  g_processDisplay = nullptr;
}

FileHandle Duplicate(int fd, const char* mode) {
  const int copy = dup(fd);
  if (copy < 0)
    return nullptr;
  FileHandle file(fdopen(copy, mode));
  if (!file)
    close(copy);
  return file;
}

std::string SizeProblem(int rows, int cols, const TerminalOptions& options) {
  return "the terminal has " + SizeText(cols, rows) + " characters; the program needs at least " +
         SizeText(options.minCols, options.minRows);
}

}  // namespace

int EscapeDelayFromEnvironment() {
  constexpr int kDefaultDelayMs = 25;
  const char* value = std::getenv("ESCDELAY");
  if (value == nullptr || value[0] == '\0' || std::strlen(value) > 5)
    return kDefaultDelayMs;
  int delay = 0;
  for (const char* p = value; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9')
      return kDefaultDelayMs;
    delay = delay * 10 + (*p - '0');
  }
  return delay <= 10000 ? delay : kDefaultDelayMs;
}

std::unique_ptr<Display> OpenTerminalDisplay(const TerminalOptions& options, std::string& problem) {
  std::string term = options.term;
  if (term.empty()) {
    const char* fromEnvironment = std::getenv("TERM");
    if (fromEnvironment == nullptr || fromEnvironment[0] == '\0') {
      problem = "TERM is not set, so the type of the terminal is not known";
      return nullptr;
    }
    term = fromEnvironment;
  }
  termios modes{};
  if (!isatty(options.inputFd) || tcgetattr(options.inputFd, &modes) != 0) {
    problem = "the keyboard input is not a terminal";
    return nullptr;
  }
  if (!isatty(options.outputFd)) {
    problem = "the output is not a terminal";
    return nullptr;
  }
  int rows = 0;
  int cols = 0;
  if (WindowSize(options.outputFd, rows, cols) &&
      (rows < options.minRows || cols < options.minCols)) {
    problem = SizeProblem(rows, cols, options);
    return nullptr;
  }
  std::setlocale(LC_CTYPE, "");
  use_extended_names(TRUE);
  if (problem = TerminalTypeProblem(term, options.outputFd); !problem.empty())
    return nullptr;

  FileHandle input = Duplicate(options.inputFd, "r");
  FileHandle output = Duplicate(options.outputFd, "w");
  if (!input || !output) {
    problem = "the terminal cannot be opened";
    return nullptr;
  }
  if (options.ownsProcess)
    SaveSignalActions();
  SCREEN* screen = newterm(term.c_str(), output.get(), input.get());
  if (screen == nullptr) {
    problem = "the terminal type \"" + term + "\" cannot be used";
    return nullptr;
  }
  set_term(screen);
  // The size as the library sees it (LINES and COLUMNS may override the window's).
  if (LINES < options.minRows || COLS < options.minCols) {
    problem = SizeProblem(LINES, COLS, options);
    endwin();
    delscreen(screen);
    if (options.ownsProcess)
      DisarmTerminalRestore();
    return nullptr;
  }
  rows = std::min(LINES, options.maxRows);
  cols = std::min(COLS, options.maxCols);
  auto display = std::make_unique<TerminalDisplay>(std::move(input), std::move(output), screen,
                                                   rows, cols, options);
  // Armed before the modes change, so that no moment leaves the terminal unguarded.
  if (options.ownsProcess) {
    display->ArmRestore(options.inputFd, options.outputFd, modes);
    static const bool registered = std::atexit(EndProcessDisplay) == 0;
    (void)registered;
  }
  display->Start();
  return display;
}

}  // namespace quentaro::toolkit
