/*
 * Checks how settings text is read into a RunSettings, which bad input is refused and with what
 * message, and how attributes are judged for a screen without colours. ParseRunSettings works on
 * text and puts the given name in its messages; LoadRunSettings reads a file by its path. Both
 * change the settings they are handed, so most tests start from the defaults, and the text needs
 * to name only what differs. A refusal returns false with the reason in the problem string.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "toolkit/platform/key_names.h"
#include "toolkit/platform_printers.h"
#include "toolkit/platform/run_settings.h"

namespace quentaro::toolkit {
namespace {

// A name that does not parse is recorded as a failure but does not stop the test, because a
// function that returns a value cannot use the ASSERT macros.
PhysicalKey Key_(const char* name) {
  PhysicalKey key;
  EXPECT_TRUE(ParseKeyName(name, key)) << name;
  return key;
}

// Keeps the order of the keys, so the comparisons also check the order in which they were bound.
std::vector<std::string> NamesOf(const std::vector<PhysicalKey>& keys) {
  std::vector<std::string> names;
  for (const PhysicalKey& key : keys)
    names.push_back(KeyFileName(key));
  return names;
}

TEST(RunSettings, AGoodFileBindsKeysAndSetsSchemesOverTheDefaults) {
  RunSettings settings = DefaultRunSettings();
  std::string problem;
  // Blank and comment lines count towards line numbers, which is why the sequence is later
  // reported at RUN:5. The text also covers a carriage return before the newline, and hexadecimal
  // digits in either case with or without 0x.
  const std::string file =
      "# keys of our own\n"
      "\n"
      "   # an indented comment\n"
      "bind Quit C-q          # replaces M-F10 and M-x\n"
      "bind Help F12 \"\\e[24;5~\"\n"
      "bind 33 F10            # by number; F10 keeps only F10\n"
      "bind Help M-1\n"
      "scheme 3 0x4F 4e 70 4E 4F 7E\r\n"
      "scheme 7 07 0F 70 07 07 70\n";
  ASSERT_TRUE(ParseRunSettings(file, "RUN", settings, problem)) << problem;

  // The first bind of a logical key replaces its default keys, so M-F10 is left without a meaning
  // and gives -1.
  EXPECT_EQ(NamesOf(settings.keys.KeysOf(kKeyQuit)), (std::vector<std::string>{"C-q"}));
  EXPECT_EQ(settings.keys.LogicalKeyOf(Key_("M-F10")), -1);
  EXPECT_EQ(NamesOf(settings.keys.KeysOf(kKeyHelp)),
            (std::vector<std::string>{"F12", "Sequence 1", "M-1"}));
  EXPECT_EQ(NamesOf(settings.keys.KeysOf(kKeyF10)), (std::vector<std::string>{"F10"}));
  EXPECT_EQ(NamesOf(settings.keys.KeysOf(kKeyF2)), (std::vector<std::string>{"F2", "M-2"}))
      << "a logical key the file does not name keeps its defaults";
  ASSERT_EQ(settings.sequences.size(), 1u);
  EXPECT_EQ(settings.sequences[0].bytes, "\x1b[24;5~");
  EXPECT_EQ(settings.sequences[0].where, "RUN:5");

  // Scheme 7 is the highest one named, so the list grows to 8 entries.
  ASSERT_EQ(settings.schemes.size(), 8u);
  EXPECT_EQ(settings.schemes[3].attributes,
            (std::array<std::uint8_t, 6>{0x4F, 0x4E, 0x70, 0x4E, 0x4F, 0x7E}));
  EXPECT_EQ(settings.schemes[7].attributes,
            (std::array<std::uint8_t, 6>{0x07, 0x0F, 0x70, 0x07, 0x07, 0x70}));
  EXPECT_EQ(settings.schemes[6].attributes, settings.schemes[0].attributes)
      << "a scheme between the last one and a new one is a copy of scheme 0";
}

TEST(RunSettings, ABadFileIsRefusedWithFileLineAndWhatAndChangesNothing) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // Several cases put a good line before the bad one, to show that nothing of the file is applied
  // once any line is refused. Duplicates are found by meaning, not spelling: M-1 and Alt-1 are one
  // key, and \e and \x1b are one byte. The message still quotes the spelling in the file.
  const Case cases[] = {
      {"bind Help F1\nbind Quit F13\n", "RUN:2: unknown key \"F13\""},
      {"bind Help F1 F2\nbind F9 F1\n", "RUN:2: F1 is bound twice (first on line 1)"},
      {"bind Help M-1 Alt-1\n", "RUN:1: Alt-1 is bound twice (first on line 1)"},
      {"bind Help \"\\e[24;5~\"\nbind F2 \"\\x1b[24;5~\"\n",
       "RUN:2: the sequence \"\\e[24;5~\" is bound twice (first on line 1)"},
      {"bind Helpme F1\n", "RUN:1: unknown logical key \"Helpme\""},
      {"bind Help\n", "RUN:1: bind takes a logical key and at least one key"},
      {"colour 0 1F\n", "RUN:1: unknown setting \"colour\" (a line is scheme or bind)"},
      {"scheme 0 1F 1E 30 1B 1A\n",
       "RUN:1: scheme takes a scheme number from 0 to 31 and six attribute bytes"},
      {"scheme 32 1F 1E 30 1B 1A 3E\n",
       "RUN:1: scheme takes a scheme number from 0 to 31 and six attribute bytes"},
      {"scheme 1 1F 1E 3G 1B 1A 3E\n", "RUN:1: attribute \"3G\" is not two hexadecimal digits"},
      {"scheme 1 1F 1E 130 1B 1A 3E\n", "RUN:1: attribute \"130\" is not two hexadecimal digits"},
      {"bind Help \"\\e[24\n", "RUN:1: a quoted sequence has no closing quote"},
      {"bind Help \"\\q\"\n", "RUN:1: unknown escape \\q in a sequence"},
      {"bind Help \"abc\"\n",
       "RUN:1: the sequence \"abc\" must begin with a control byte such as \\e"},
      {"bind Help \"\"\n", "RUN:1: the sequence \"\" must hold 1 to 32 bytes"},
      {"# fine\n\nbind Help F1\x01\n", "RUN:3: the line holds a control character"},
  };
  for (const Case& c : cases) {
    RunSettings settings = DefaultRunSettings();
    std::string problem;
    EXPECT_FALSE(ParseRunSettings(c.text, "RUN", settings, problem)) << c.text;
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(settings.keys.bindings(), DefaultRunSettings().keys.bindings())
        << "a refused file changed the keys: " << c.text;
    EXPECT_TRUE(settings.sequences.empty());
  }
}

TEST(RunSettings, ALineLongerThanAThousandCharactersIsRefused) {
  RunSettings settings = DefaultRunSettings();
  std::string problem;
  // The line has 15 + 1000 = 1015 characters. Nearly all of them are a comment, so the limit
  // applies to the whole line before comments are dropped.
  const std::string text = "bind Help F1  #" + std::string(1000, 'x') + "\n";
  EXPECT_FALSE(ParseRunSettings(text, "RUN", settings, problem));
  EXPECT_EQ(problem, "RUN:1: the line is longer than 1000 characters");
}

TEST(RunSettings, AMissingOrHugeFileIsRefusedByName) {
  RunSettings settings = DefaultRunSettings();
  std::string problem;
  EXPECT_FALSE(LoadRunSettings("/nonexistent/$RUN.OVL", settings, problem));
  EXPECT_EQ(problem, "/nonexistent/$RUN.OVL: cannot be opened");

  const std::string path = testing::TempDir() + "huge_run_file_" + std::to_string(getpid());
  {
    // The inner block closes the stream, so the whole file is on disk before it is loaded.
    std::ofstream huge(path);
    // This makes 4480 lines of 16 bytes, 71680 bytes in all, against a limit of 65536. Each line
    // is a valid comment, so the size is the only reason to refuse the file.
    for (int i = 0; i < 70 * 1024 / 16; ++i)
      huge << "# padding line \n";
  }
  EXPECT_FALSE(LoadRunSettings(path, settings, problem));
  EXPECT_EQ(problem, path + ": larger than 64 KiB");
  std::remove(path.c_str());
}

// The shipped file documents the built-in settings: read over nothing, it gives exactly them.
TEST(RunSettings, TheShippedFileHoldsTheBuiltInSettings) {
  // Starts from an empty object and not from the defaults, since a key or scheme left out of the
  // file would otherwise be filled in and go unnoticed.
  RunSettings fromFile;
  std::string problem;
  ASSERT_TRUE(LoadRunSettings(QUENTARO_RUN_FILE, fromFile, problem)) << problem;
  const RunSettings defaults = DefaultRunSettings();
  ASSERT_EQ(fromFile.schemes.size(), defaults.schemes.size());
  for (std::size_t i = 0; i < defaults.schemes.size(); ++i) {
    EXPECT_EQ(fromFile.schemes[i].attributes, defaults.schemes[i].attributes) << "scheme " << i;
  }
  for (int code = 0; code < kLogicalKeyCount; ++code) {
    EXPECT_EQ(NamesOf(fromFile.keys.KeysOf(code)), NamesOf(defaults.keys.KeysOf(code)))
        << LogicalKeyName(code);
  }
  // The loop visits only known logical keys, so comparing the totals catches extra bindings
  // outside that range.
  EXPECT_EQ(fromFile.keys.bindings().size(), defaults.keys.bindings().size());
  EXPECT_TRUE(fromFile.sequences.empty());
}

// Without colours the highlights must still stand out: light backgrounds go to reverse video.
TEST(RunSettings, HighlightsOfTheBuiltInSchemesShowInReverseWithoutColours) {
  const RunSettings defaults = DefaultRunSettings();
  for (std::size_t i = 0; i < defaults.schemes.size(); ++i) {
    const auto& a = defaults.schemes[i].attributes;
    EXPECT_FALSE(ShowsAsReverse(a[0])) << "scheme " << i << " normal text";
    EXPECT_FALSE(ShowsAsReverse(a[1])) << "scheme " << i << " active frame";
    EXPECT_TRUE(ShowsAsReverse(a[2])) << "scheme " << i << " highlight";
    EXPECT_TRUE(ShowsAsReverse(a[5])) << "scheme " << i << " marked highlight";
  }
  // These five backgrounds stay normal and the other eleven must show in reverse.
  const int dark[] = {0x0, 0x1, 0x4, 0x5, 0x8};
  for (int background = 0; background < 16; ++background) {
    const bool isDark = std::find(std::begin(dark), std::end(dark), background) != std::end(dark);
    // The background is the upper half of the attribute byte: 4 gives 0x4F, which stays normal,
    // and 7 gives 0x7F, which is reversed.
    EXPECT_EQ(ShowsAsReverse(static_cast<std::uint8_t>(background << 4 | 0x0F)), !isDark)
        << "background " << background;
  }
}

}  // namespace
}  // namespace quentaro::toolkit
