// The key probe: the real terminal backend and the key table, and nothing above them.
//
//   toolkit_key_probe LOG [RUN_FILE]
//
// Opens the program's display (the terminal, unless a test selects the in-memory screen), draws a
// framed box, and appends to LOG one line for everything that arrives:
//   ready pid=<pid> rows=<rows> cols=<cols>   once the screen is up
//   command <code> <logical key name>          a command key (the help and quit keys included)
//   character <byte>                           a character key (code page 437)
//   resize                                     the terminal changed its size
//   end                                        the keyboard is gone (exit code 3)
// The quit key ends the probe with exit code 0 after "command 1 Quit". A typed "!" ends it with
// exit(4) without closing the display, as a fatal error that skips the toolkit's end would. A
// refused run-time file or a display that cannot be opened is reported on stderr with exit code 1.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/file_handle.h"
#include "toolkit/platform/backends/open_display.h"
#include "toolkit/platform/key_names.h"
#include "toolkit/platform/keyboard.h"
#include "toolkit/platform/run_settings.h"
#include "toolkit/testing/test_screen.h"

namespace {

using namespace quentaro::toolkit;

void WriteText(Display& display, int row, int col, const std::string& bytes, std::uint8_t attr) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    display.SetCell(row, col + static_cast<int>(i),
                    Cell{static_cast<std::uint8_t>(bytes[i]), attr});
  }
}

// A double frame (code page 437 0xC9 0xCD 0xBB 0xBA 0xC8 0xBC) round a line of text.
void DrawBox(Display& display, const std::string& text) {
  const int width = static_cast<int>(text.size()) + 4;
  const std::string top =
      "\xC9" + std::string(static_cast<std::size_t>(width - 2), '\xCD') + "\xBB";
  const std::string bottom =
      "\xC8" + std::string(static_cast<std::size_t>(width - 2), '\xCD') + "\xBC";
  WriteText(display, 1, 2, top, 0x1E);
  WriteText(display, 2, 2, "\xBA " + text + " \xBA", 0x1E);
  WriteText(display, 3, 2, bottom, 0x1E);
  WriteText(display, 2, 4, text, 0x1F);
}

void Log(std::FILE* log, const std::string& line) {
  std::fputs((line + "\n").c_str(), log);
  std::fflush(log);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: toolkit_key_probe LOG [RUN_FILE]\n", stderr);
    return 2;
  }
  const quentaro::common::FileHandle log = quentaro::common::OpenFile(argv[1], "a");
  if (!log) {
    std::fprintf(stderr, "toolkit_key_probe: cannot write %s\n", argv[1]);
    return 2;
  }
  UseTestScreenWhenAsked();
  RunSettings settings = DefaultRunSettings();
  std::string problem;
  if (argc > 2 && !LoadRunSettings(argv[2], settings, problem)) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  std::unique_ptr<Display> display = OpenProgramDisplay(settings, problem);
  if (!display) {
    std::fprintf(stderr, "toolkit_key_probe: %s\n", problem.c_str());
    return 1;
  }
  DrawBox(*display, "Key probe: every key is logged; the quit key ends");
  display->Refresh();
  Log(log.get(), "ready pid=" + std::to_string(getpid()) + " rows=" +
                     std::to_string(display->rows()) + " cols=" + std::to_string(display->cols()));
  for (;;) {
    const KeyEvent event = ReadKeyEvent(*display, settings.keys, -1);
    std::string line;
    switch (event.kind) {
      case KeyEvent::Kind::kCommand:
        line = "command " + std::to_string(event.code) + " " + LogicalKeyName(event.code);
        break;
      case KeyEvent::Kind::kCharacter:
        line = "character " + std::to_string(event.code);
        break;
      case KeyEvent::Kind::kResize:
        line = "resize";
        break;
      case KeyEvent::Kind::kTimeout:
        continue;
      case KeyEvent::Kind::kEnd:
        Log(log.get(), "end");
        return 3;
    }
    WriteText(*display, 5, 4, line + std::string(30, ' '), 0x1F);
    display->Refresh();
    Log(log.get(), line);
    if (event.kind == KeyEvent::Kind::kCommand && event.code == kKeyQuit)
      return 0;
    if (event.kind == KeyEvent::Kind::kCharacter && event.code == '!')
      std::exit(4);
  }
}
