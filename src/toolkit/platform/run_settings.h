#pragma once
// The toolkit's run-time settings: colour schemes and key bindings, built in and read from the
// run-time file $RUN.OVL at start-up.
//
// The file is text, one setting a line; data/toolkit/run_ovl.txt (installed as $RUN.OVL) is the
// documented example and holds the built-in settings:
//
//   # a comment runs from "#" to the end of the line; blank lines are ignored
//   scheme 0  1F 1E 30 1B 1A 3E       colour scheme 0 to 31: six attribute bytes in hexadecimal
//   bind Quit M-F10 M-x               the keys of a logical key, the one the help names first first
//   bind CtrlPgUp C-PgUp "\e[5;5~"    a key by name (key_names.h) or as a raw byte sequence
//
// A raw sequence is written in double quotes with the escapes \e (Escape), \xHH, \\ and \"; it
// must begin with a control byte, so that it never takes typed text. The logical keys are named as
// LogicalKeyName gives them (Escape, Quit, F7, Backspace, ..., CtrlPgUp, ShiftF1, ..., F10) or by
// their code 0 to 33.
//
// The file is read over the built-in settings: a scheme line replaces that scheme; the first bind
// line of a logical key replaces its built-in keys (later lines of the same key add to them), and
// a key the file binds leaves whatever logical key it had before. A file that names an unknown
// setting, logical key or key, or binds one key or sequence twice, is refused as a whole.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/platform/keyboard.h"

namespace quentaro::toolkit {

// Six attribute bytes used by index: 0 normal text (and an inactive frame), 1 an active frame and
// title, 2 highlight (list bar, current field, error texts), 3 and 4 further frame variants,
// 5 highlight of a marked list item. An attribute byte holds the foreground colour in its low four
// bits and the background in its high four, in the order of the text screen: 0 black, 1 blue,
// 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8 to 15 their bright forms.
//
// Highlight without colours: a terminal without colours, or any terminal while NO_COLOR is set,
// shows an attribute whose background is light in reverse video and every other one plainly.
// Dark backgrounds are black, blue, red, magenta and dark grey (0, 1, 4, 5, 8); all others are
// light. So every scheme must give its highlight attributes (2 and 5) a light background and its
// normal text a dark one, as the built-in schemes do, for the list bar and the current field to
// stay visible there.
struct ColourScheme {
  std::array<std::uint8_t, 6> attributes{};
};

// True when attribute shows in reverse video on a terminal without colours (see above).
bool ShowsAsReverse(std::uint8_t attribute);

constexpr int kMaxColourSchemes = 32;

// A raw byte sequence that the run-time file binds: the key table names it as
// PhysicalKey{Key::kSequence, 0, n} with n its position in RunSettings::sequences plus 1, until
// OpenProgramDisplay teaches it to the keyboard (and renumbers it to the display's number).
struct TaughtSequence {
  std::string bytes;
  std::string where;  // "file:line" of the binding, for a refusal at display time
};

struct RunSettings {
  std::vector<ColourScheme> schemes;  // scheme 0 the normal one, scheme 3 the error boxes'
  KeyTable keys;
  std::vector<TaughtSequence> sequences;
};

// The built-in settings, in force when there is no run-time file: schemes 0 to 5 (scheme 3 the
// error boxes' red, the others the normal blue) and KeyTable::Defaults().
RunSettings DefaultRunSettings();

// Reads the run-time file at path over settings. Returns true when it was read whole. Returns
// false with problem "path:line: what was wrong" (or "path: what" for a file that cannot be read
// or is larger than 64 KiB) and settings unchanged when the file cannot be used.
bool LoadRunSettings(const std::string& path, RunSettings& settings, std::string& problem);

// The same, for a file's text already in memory; name stands for the path in problem.
bool ParseRunSettings(const std::string& text, const std::string& name, RunSettings& settings,
                      std::string& problem);

// One word of a line of the run-time file (or of a test script): blanks separate words, "#"
// outside quotes ends the line, and a quoted word has its escapes decoded.
struct SettingWord {
  std::string text;
  bool quoted = false;
};
// Returns false with what set when a quoted word is bad (no closing quote, unknown escape).
bool SplitWords(std::string_view line, std::vector<SettingWord>& words, std::string& what);

// A raw sequence written the way the file writes it ("\e[5;5~"), for the help and messages.
std::string SequenceText(const std::string& bytes);

}  // namespace quentaro::toolkit
