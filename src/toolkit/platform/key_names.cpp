/*
 * Turns key values into text and text back into key values, for physical keys and for logical key
 * codes. Both spellings of a physical key are built by one routine that joins the modifier
 * prefixes to a base name. Parsing runs the other way: it strips prefixes until none is left,
 * looks the rest up among the named keys, then tries it as a single character. The tables hold the
 * spellings for both directions, and names are compared without regard to ASCII case.
 */
#include "toolkit/platform/key_names.h"

#include <array>
#include <cstdint>
#include <optional>

#include "toolkit/platform/cp437.h"
#include "toolkit/platform/logical_keys.h"

namespace quentaro::toolkit {
namespace {

struct NamedKey {
  Key key;
  const char* name;   // the name both spellings print
  const char* alias;  // another spelling the parser takes, or null
};

// The closing kNone entry has no name, so both searches must test name for null before using it.
// BaseName(Key::kNone) therefore gives null, which NameOf prints as "?".
constexpr std::array<NamedKey, 27> kNamedKeys = {{
    {Key::kEscape, "Esc", "Escape"},  {Key::kEnter, "Enter", "Return"},
    {Key::kTab, "Tab", nullptr},      {Key::kBackspace, "Backspace", "BS"},
    {Key::kInsert, "Ins", "Insert"},  {Key::kDelete, "Del", "Delete"},
    {Key::kHome, "Home", nullptr},    {Key::kEnd, "End", nullptr},
    {Key::kPageUp, "PgUp", "PageUp"}, {Key::kPageDown, "PgDn", "PageDown"},
    {Key::kUp, "Up", nullptr},        {Key::kDown, "Down", nullptr},
    {Key::kLeft, "Left", nullptr},    {Key::kRight, "Right", nullptr},
    {Key::kF1, "F1", nullptr},        {Key::kF2, "F2", nullptr},
    {Key::kF3, "F3", nullptr},        {Key::kF4, "F4", nullptr},
    {Key::kF5, "F5", nullptr},        {Key::kF6, "F6", nullptr},
    {Key::kF7, "F7", nullptr},        {Key::kF8, "F8", nullptr},
    {Key::kF9, "F9", nullptr},        {Key::kF10, "F10", nullptr},
    {Key::kF11, "F11", nullptr},      {Key::kF12, "F12", nullptr},
    {Key::kNone, nullptr, nullptr},
}};

// The position in this array is the logical key's code: entry 16, "CtrlPgUp", is kKeyCtrlPgUp.
// Reorder it only together with the enum, and leave no entry null, since ParseLogicalKeyName
// compares each one as a string.
constexpr std::array<const char*, kLogicalKeyCount> kLogicalNames = {
    "Escape",  "Quit",     "F7",        "Backspace", "Insert",  "Delete",  "F3",
    "Enter",   "Help",     "F5",        "Tab",       "F9",      "Up",      "Down",
    "Left",    "Right",    "CtrlPgUp",  "CtrlPgDn",  "Home",    "End",     "PgUp",
    "PgDn",    "CtrlLeft", "CtrlRight", "ShiftF1",   "F2",      "ShiftF3", "F4",
    "ShiftF5", "F6",       "ShiftF7",   "F8",        "ShiftF9", "F10",
};

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i]))
      return false;
  }
  return true;
}

const char* BaseName(Key key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.key == key && named.name != nullptr)
      return named.name;
  }
  return nullptr;
}

// The characters that Ctrl can reach as a key of their own (see the header).
bool CtrlCharacterArrives(std::uint16_t c) {
  if (c == 'h' || c == 'i' || c == 'j' || c == 'm' || c == '[')
    return false;
  return (c >= 'a' && c <= 'z') || c == '@' || c == '\\' || c == ']' || c == '^' || c == '_';
}

// A character key's base name: "Space", the character itself, letters in the case asked for.
std::string CharacterName(std::uint16_t value, bool upperLetters, bool utf8) {
  if (value == ' ')
    return "Space";
  // The cast below keeps only eight bits, so a larger value would otherwise print as some
  // unrelated character.
  if (value > 0xFF)
    return "?";
  auto byte = static_cast<std::uint8_t>(value);
  if (upperLetters && byte >= 'a' && byte <= 'z')
    byte = static_cast<std::uint8_t>(byte - 'a' + 'A');
  std::string text;
  if (utf8) {
    // The run-time file is UTF-8, while the help shows code page 437 bytes: 0xE1, the sharp s,
    // becomes the two bytes 0xC3 0x9F here but stays one byte in the other branch.
    AppendUtf8(Cp437ToUnicode(byte), text);
  } else {
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

// The order is fixed as Ctrl, Alt, Shift, so a key has one printed form; the parser takes the
// prefixes in any order.
std::string ModifierPrefix(std::uint8_t modifiers, bool longForm) {
  std::string prefix;
  if ((modifiers & kCtrl) != 0)
    prefix += longForm ? "Ctrl-" : "C-";
  if ((modifiers & kAlt) != 0)
    prefix += longForm ? "Alt-" : "M-";
  if ((modifiers & kShift) != 0)
    prefix += longForm ? "Shift-" : "S-";
  return prefix;
}

// The short form is also the UTF-8 one, hence !longForm as the last argument: Alt with 'b' gives
// "Alt-B" or "M-b". The "Sequence n" form is for display only, as ParseKeyName does not accept it.
std::string NameOf(const PhysicalKey& key, bool longForm) {
  std::string name = ModifierPrefix(key.modifiers, longForm);
  if (key.key == Key::kCharacter)
    return name + CharacterName(key.value, longForm, !longForm);
  if (key.key == Key::kSequence)
    return name + "Sequence " + std::to_string(key.value);
  const char* base = BaseName(key.key);
  return name + (base != nullptr ? base : "?");
}

// Takes one modifier prefix off the front of name; false when there is none. A prefix needs
// something after it, so "M--" is Alt with the minus key.
bool TakeModifier(std::string_view& name, std::uint8_t& modifiers) {
  struct Prefix {
    const char* text;
    std::uint8_t modifier;
  };
  static constexpr std::array<Prefix, 8> kPrefixes = {{
      {"C-", kCtrl},
      {"Ctrl-", kCtrl},
      {"M-", kAlt},
      {"A-", kAlt},
      {"Alt-", kAlt},
      {"Meta-", kAlt},
      {"S-", kShift},
      {"Shift-", kShift},
  }};
  for (const Prefix& prefix : kPrefixes) {
    const std::string_view text(prefix.text);
    if (name.size() > text.size() && SameName(name.substr(0, text.size()), text)) {
      // The prefix stays on the name, so the caller's loop stops and the remaining "C-x" matches
      // no base name. "M-A-x" fails in the same way, because both spellings stand for kAlt.
      if ((modifiers & prefix.modifier) != 0)
        return false;  // "C-C-x" names nothing
      modifiers |= prefix.modifier;
      name.remove_prefix(text.size());
      return true;
    }
  }
  return false;
}

std::optional<Key> NamedBase(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == nullptr)
      continue;
    if (SameName(name, named.name) || (named.alias != nullptr && SameName(name, named.alias))) {
      return named.key;
    }
  }
  return std::nullopt;
}

// A single character (UTF-8) as its code page 437 byte, letters in lower case.
std::optional<std::uint16_t> SingleCharacter(std::string_view name) {
  if (SameName(name, "Space"))
    return static_cast<std::uint16_t>(' ');
  std::size_t length = 0;
  const auto character = DecodeUtf8(name, length);
  // The character must fill the whole name; otherwise "ab" would pass as "a".
  if (!character || length != name.size())
    return std::nullopt;
  const auto byte = UnicodeToCp437(*character);
  if (!byte || *byte < 0x20)
    return std::nullopt;
  // char may be signed, so a byte above 0x7F can turn negative on the way through LowerAscii. The
  // mask restores it: 0xE1 becomes -31 and then 0xE1 again.
  return static_cast<std::uint16_t>(LowerAscii(static_cast<char>(*byte)) & 0xFF);
}

}  // namespace

std::string KeyName(const PhysicalKey& key) { return NameOf(key, true); }

std::string KeyFileName(const PhysicalKey& key) { return NameOf(key, false); }

// Named keys take any mix of modifiers, characters do not: "C-S-F5" parses, "M-S-x" is refused.
// key is assigned only just before a true return.
bool ParseKeyName(std::string_view name, PhysicalKey& key) {
  std::uint8_t modifiers = 0;
  while (TakeModifier(name, modifiers)) {
  }
  if (const auto base = NamedBase(name)) {
    // The value stays 0 because the key table compares whole PhysicalKey values, and the built-in
    // bindings of named keys have 0 there too.
    key = PhysicalKey{*base, modifiers, 0};
    return true;
  }
  const auto character = SingleCharacter(name);
  if (!character)
    return false;
  // A plain or shifted character is typed text; Ctrl reaches only some characters.
  if ((modifiers & (kAlt | kCtrl)) == 0 || (modifiers & kShift) != 0)
    return false;
  if ((modifiers & kCtrl) != 0 && !CtrlCharacterArrives(*character))
    return false;
  // The character is in lower case by now, so "M-B" and "M-b" give the same key and match the
  // built-in Alt-B binding.
  key = PhysicalKey{Key::kCharacter, modifiers, *character};
  return true;
}

const char* LogicalKeyName(int logicalKey) {
  if (logicalKey < 0 || logicalKey >= kLogicalKeyCount)
    return nullptr;
  return kLogicalNames[static_cast<std::size_t>(logicalKey)];
}

int ParseLogicalKeyName(std::string_view name) {
  for (std::size_t i = 0; i < kLogicalNames.size(); ++i) {
    if (SameName(name, kLogicalNames[i]))
      return static_cast<int>(i);
  }
  // These two are extra spellings for keys that the table calls "Help" and "Quit".
  if (SameName(name, "F1"))
    return kKeyHelp;
  if (SameName(name, "AltF10"))
    return kKeyQuit;
  // Two digits cover every code and keep the sum small. "07" gives 7 and "33" gives 33, while "34"
  // fails the range test at the end.
  if (name.empty() || name.size() > 2)
    return -1;
  int number = 0;
  for (const char c : name) {
    if (c < '0' || c > '9')
      return -1;
    number = number * 10 + (c - '0');
  }
  return number < kLogicalKeyCount ? number : -1;
}

}  // namespace quentaro::toolkit
