/*
 * Exercises the in-memory display that stands in for a terminal: scripts and pushed keys supply
 * its input, and cell writes build its screen. Reading input is what drives a script, so dump
 * steps run when the next key is asked for. Drawing changes the working image, and Refresh copies
 * it to the shown one; the tests check which of the two each view reports. The kept screens and
 * the dump file are checked last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "toolkit/testing/memory_display.h"
#include "toolkit/platform_printers.h"

namespace quentaro::toolkit {
namespace {

// Puts one byte in each cell, without wrapping at the right edge. The cast keeps bytes from 0x80
// up, such as 0xC9, from turning negative where char is signed.
void Write(Display& display, int row, int col, const std::string& bytes, std::uint8_t attr) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    display.SetCell(row, col + static_cast<int>(i),
                    Cell{static_cast<std::uint8_t>(bytes[i]), attr});
  }
}

// Drains the display up to kEnd, which is not added to the list. Anything queued after an end step
// is therefore absent from the result.
std::vector<std::string> EventsOf(MemoryDisplay& display) {
  std::vector<std::string> events;
  for (InputEvent event = display.ReadInput(-1); event.kind != InputEvent::Kind::kEnd;
       event = display.ReadInput(-1)) {
    events.push_back(Describe(event));
  }
  return events;
}

struct ScriptCase {
  const char* what;
  const char* script;
  std::vector<std::string> events;
  // Has a default, so only the row that expects a beep needs to name it.
  int beeps = 0;
};

TEST(MemoryDisplay, ScriptStepsBecomeTheInputEventsTheyName) {
  // Text steps are UTF-8 and arrive as code page 437 bytes: é becomes 130 and ╔ becomes 201, while
  // € has no byte there, so it beeps and yields no event. Only the first blank after "text"
  // separates, so "text  x" types a blank and then x.
  const ScriptCase cases[] = {
      {"keys by name",
       "keys F10 Enter M-F10 C-PgUp S-F1 M-1\n",
       {"key F10", "key Enter", "key M-F10", "key C-PgUp", "key S-F1", "key M-1"}},
      {"comments and blank lines", "# a script\n\n   # indented\nkeys Esc\n", {"key Esc"}},
      {"typed text, blanks kept", "text a b\n", {"character 97", "character 32", "character 98"}},
      {"text after exactly one blank", "text  x\n", {"character 32", "character 120"}},
      {"text in UTF-8", "text é╔\n", {"character 130", "character 201"}},
      {"a character without a byte beeps", "text a€b\n", {"character 97", "character 98"}, 1},
      {"events", "resize\ntimeout\nkeys Up\n", {"resize", "timeout", "key Up"}},
      {"end stops the script", "keys Up\nend\nkeys Down\n", {"key Up"}},
      {"an untaught sequence is swallowed", "keys \"\\e[24;5~\" Down\n", {"key Down"}},
      {"CR LF line ends", "keys Up\r\ntext a\r\n", {"key Up", "character 97"}},
  };
  for (const ScriptCase& c : cases) {
    // A fresh display for each row keeps the beep count and leftover events of one script out of
    // the next.
    MemoryDisplay display;
    std::string problem;
    ASSERT_TRUE(display.LoadScript(c.script, "script", problem)) << c.what << ": " << problem;
    EXPECT_EQ(EventsOf(display), c.events) << c.what;
    EXPECT_EQ(display.beepCount(), c.beeps) << c.what;
  }
}

TEST(MemoryDisplay, ATaughtSequenceArrivesAsItsKey) {
  MemoryDisplay display;
  // The script writes the escape byte as \e, so both spellings name the same bytes. The returned
  // number is what tells one taught sequence from another in the key event.
  const std::uint16_t number = display.DefineSequence("\x1b[24;5~");
  std::string problem;
  ASSERT_TRUE(display.LoadScript("keys \"\\e[24;5~\"\n", "script", problem)) << problem;
  const InputEvent event = display.ReadInput(-1);
  ASSERT_EQ(event.kind, InputEvent::Kind::kKey);
  EXPECT_EQ(event.key, (PhysicalKey{Key::kSequence, 0, number}));
}

TEST(MemoryDisplay, ABadScriptIsRefusedByLineAndLoadsNothing) {
  struct Case {
    const char* script;
    const char* problem;
  };
  const Case cases[] = {
      {"keys F10\nkeys F13\n", "s:2: unknown key \"F13\""},
      {"keys a\n", "s:1: unknown key \"a\""},
      {"keys\n", "s:1: keys names no key"},
      {"press F10\n",
       "s:1: unknown step \"press\" (keys, text, screen, attributes, resize, timeout, end)"},
      {"screen now\n", "s:1: screen takes nothing after it"},
      {"keys \"\\e[1\n", "s:1: a quoted sequence has no closing quote"},
      {"text \xC3\n", "s:1: the text is not UTF-8"},
  };
  for (const Case& c : cases) {
    MemoryDisplay display;
    std::string problem;
    EXPECT_FALSE(display.LoadScript(c.script, "s", problem)) << c.script;
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(display.pendingEvents(), 0u) << c.script;
  }
}

// A dump shows what the last refresh brought to the screen, at the moment the program asks for
// the key after the steps before it.
TEST(MemoryDisplay, DumpsShowTheRefreshedScreenWhenTheNextKeyIsRead) {
  MemoryDisplay display(3, 12);
  std::string problem;
  ASSERT_TRUE(display.LoadScript("screen\nkeys Down\nscreen\nattributes\nkeys Up\n", "s", problem));
  Write(display, 0, 0, "\xC9\xCD\xCD\xBB", 0x1E);
  // Split because A is a hex digit and would be read as part of the escape \xBA.
  Write(display, 1, 0,
        "\xBA"
        "Ab\xBA",
        0x1E);
  // Redraws the two inner cells in another attribute, so the attribute dump has three values to
  // tell apart.
  Write(display, 1, 1, "Ab", 0x30);
  display.SetCursor(1, 2, true);
  display.Refresh();
  // Drawn after the refresh, so the first dump must still show an empty third row; the later
  // Refresh brings it into the second.
  Write(display, 2, 0, "unrefreshed", 0x07);
  EXPECT_EQ(Describe(display.ReadInput(-1)), "key Down");
  EXPECT_EQ(display.dumps(),
            "--- screen 1: cursor 1,2 shown, 0 beeps\n"
            "╔══╗\n"
            "║Ab║\n"
            "\n");
  display.Beep();
  display.SetCursor(0, 0, false);
  display.Refresh();
  EXPECT_EQ(Describe(display.ReadInput(-1)), "key Up");
  // Dumps pile up in one string, so the comparison starts at the second heading. In the attribute
  // map each letter stands for one value, here in ascending order: row 1 reads b, c, c, b for the
  // frame and "Ab", then a for untouched cells.
  EXPECT_EQ(display.dumps().substr(display.dumps().find("--- screen 2")),
            "--- screen 2: cursor 0,0 hidden, 1 beeps\n"
            "╔══╗\n"
            "║Ab║\n"
            "unrefreshed\n"
            "--- attributes 1: a=07 b=1E c=30\n"
            "bbbbaaaaaaaa\n"
            "bccbaaaaaaaa\n"
            "aaaaaaaaaaaa\n");
  EXPECT_EQ(display.ReadInput(-1).kind, InputEvent::Kind::kEnd);
}

TEST(MemoryDisplay, TheScreenReadsBackAsTextAndBytesBeforeARefresh) {
  MemoryDisplay display(2, 6);
  Write(display, 0, 1, "\x01\xE1", 0x1F);
  // ScreenText drops trailing blanks and joins the rows with newlines, while RowText below keeps
  // the full width of 6.
  EXPECT_EQ(display.ScreenText(), " ☺ß\n");
  EXPECT_EQ(display.RowText(0), " ☺ß   ");
  EXPECT_EQ(display.RowBytes(0), " \x01\xE1   ");
  EXPECT_EQ(display.RowAttributes(0),
            (std::vector<std::uint8_t>{0x07, 0x1F, 0x1F, 0x07, 0x07, 0x07}));
  EXPECT_EQ(display.ShownScreenText(), "\n") << "nothing was refreshed yet";
  // Outside the screen: ignored on writing, a blank on reading.
  display.SetCell(2, 0, Cell{'x', 0x1F});
  display.SetCell(0, -1, Cell{'x', 0x1F});
  EXPECT_EQ(display.cell(5, 5), Cell{});
}

// What the tests look back at: the image (refreshed or not) before each scripted key, never the
// reads after the script ran out, and the image of every refresh.
TEST(MemoryDisplay, KeptScreensAreTheImageBeforeEachKeyAndAtEachRefresh) {
  MemoryDisplay display(1, 6);
  display.PushKey(Key::kUp);
  display.PushKey(Key::kDown);
  // Read before keeping is switched on, so this key leaves no image behind.
  display.ReadInput(-1);
  EXPECT_TRUE(display.screensAtKeyReads().empty()) << "nothing is kept until asked";

  display.KeepScreensAtKeyReads();
  display.KeepScreensAtRefreshes();
  Write(display, 0, 0,
        "\xC9"
        "ab",
        0x1E);
  display.Refresh();
  Write(display, 0, 3, "cd", 0x30);  // drawn, not yet refreshed
  EXPECT_EQ(Describe(display.ReadInput(-1)), "key Down");
  // Neither this read nor the next returns a key, so the count of kept images must stay at one.
  EXPECT_EQ(display.ReadInput(-1).kind, InputEvent::Kind::kEnd);
  EXPECT_EQ(display.ReadInput(-1).kind, InputEvent::Kind::kEnd);

  ASSERT_EQ(display.screensAtKeyReads().size(), 1u) << "one key was read while keeping";
  const ScreenImage& beforeDown = display.screensAtKeyReads()[0];
  EXPECT_EQ(beforeDown.ScreenText(), "╔abcd");
  EXPECT_EQ(beforeDown.RowBytes(0),
            "\xC9"
            "abcd ");
  EXPECT_EQ(beforeDown.cell(0, 3), (Cell{'c', 0x30}));
  ASSERT_EQ(display.screensAtRefreshes().size(), 1u);
  EXPECT_EQ(display.screensAtRefreshes()[0].ScreenText(), "╔ab");

  // A copy: drawing on afterwards changes nothing kept.
  Write(display, 0, 0, "zz", 0x07);
  EXPECT_EQ(display.screensAtKeyReads()[0].ScreenText(), "╔abcd");
}

TEST(MemoryDisplay, TheDumpFileEndsWithTheStepsNotRun) {
  // The process id in the name keeps test processes running side by side from writing to the same
  // file.
  const std::string path =
      testing::TempDir() + "memory_display_dump_" + std::to_string(getpid()) + ".txt";
  {
    // The inner scope destroys the display before the file is read back, because the closing line
    // with the steps not run is written only at its end.
    MemoryDisplay display(1, 4);
    std::string problem;
    ASSERT_TRUE(display.LoadScript("keys Up\nscreen\nkeys Down Left\n", "s", problem));
    display.SetDumpFile(std::fopen(path.c_str(), "w"));
    display.ReadInput(-1);
    display.ReadInput(-1);  // runs the dump, reads Down; Left is left
  }
  std::FILE* file = std::fopen(path.c_str(), "r");
  ASSERT_NE(file, nullptr);
  char buffer[256] = {};
  const std::size_t got = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  std::remove(path.c_str());
  // Each key of a keys step counts by itself: Down was read, so Left alone makes up the one step
  // not run.
  EXPECT_EQ(std::string(buffer, got),
            "--- screen 1: cursor 0,0 hidden, 0 beeps\n"
            "\n"
            "--- end (1 steps not run)\n");
}

}  // namespace
}  // namespace quentaro::toolkit
