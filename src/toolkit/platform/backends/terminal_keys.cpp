#include "toolkit/platform/backends/terminal_keys.h"

#include <array>
#include <string>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace quentaro::toolkit {
namespace {

// Codes of our own for taught keys start here, well above the library's (KEY_MAX and the codes it
// gives extended names).
constexpr int kFirstPrivateCode = 0x2000;
constexpr int kLastPrivateCode = 0x7FFF;

struct StandardCode {
  int code;
  Key key;
  std::uint8_t modifiers;
};

const std::array<StandardCode, 29>& StandardCodes() {
  static const std::array<StandardCode, 29> codes = {{
      {KEY_UP, Key::kUp, 0},
      {KEY_DOWN, Key::kDown, 0},
      {KEY_LEFT, Key::kLeft, 0},
      {KEY_RIGHT, Key::kRight, 0},
      {KEY_HOME, Key::kHome, 0},
      {KEY_END, Key::kEnd, 0},
      {KEY_PPAGE, Key::kPageUp, 0},
      {KEY_NPAGE, Key::kPageDown, 0},
      {KEY_IC, Key::kInsert, 0},
      {KEY_DC, Key::kDelete, 0},
      {KEY_BACKSPACE, Key::kBackspace, 0},
      {KEY_ENTER, Key::kEnter, 0},
      {KEY_BTAB, Key::kTab, kShift},
      // The editing keypad of the older terminals, and the numeric keypad's corners.
      {KEY_FIND, Key::kHome, 0},
      {KEY_SELECT, Key::kEnd, 0},
      {KEY_A1, Key::kHome, 0},
      {KEY_A3, Key::kPageUp, 0},
      {KEY_C1, Key::kEnd, 0},
      {KEY_C3, Key::kPageDown, 0},
      // The shifted keys that terminfo names itself.
      {KEY_SR, Key::kUp, kShift},
      {KEY_SF, Key::kDown, kShift},
      {KEY_SLEFT, Key::kLeft, kShift},
      {KEY_SRIGHT, Key::kRight, kShift},
      {KEY_SHOME, Key::kHome, kShift},
      {KEY_SEND, Key::kEnd, kShift},
      {KEY_SPREVIOUS, Key::kPageUp, kShift},
      {KEY_SNEXT, Key::kPageDown, kShift},
      {KEY_SIC, Key::kInsert, kShift},
      {KEY_SDC, Key::kDelete, kShift},
  }};
  return codes;
}

constexpr std::array<Key, 12> kFunctionKeys = {Key::kF1, Key::kF2,  Key::kF3,  Key::kF4,
                                               Key::kF5, Key::kF6,  Key::kF7,  Key::kF8,
                                               Key::kF9, Key::kF10, Key::kF11, Key::kF12};

// xterm's modifier parameter m (2 to 8) is 1 + Shift 1 + Alt 2 + Ctrl 4.
std::uint8_t ModifiersOfParameter(int m) {
  const int bits = m - 1;
  std::uint8_t modifiers = 0;
  if ((bits & 1) != 0)
    modifiers |= kShift;
  if ((bits & 2) != 0)
    modifiers |= kAlt;
  if ((bits & 4) != 0)
    modifiers |= kCtrl;
  return modifiers;
}

// kf1-kf12 plain, then twelve each for Shift, Ctrl, Ctrl Shift, Alt, Alt Shift.
PhysicalKey FunctionKeyOfNumber(int n) {
  static constexpr std::array<std::uint8_t, 6> kGroups = {0,    kShift,       kCtrl, kCtrl | kShift,
                                                          kAlt, kAlt | kShift};
  const auto group = static_cast<std::size_t>((n - 1) / 12);
  return PhysicalKey{kFunctionKeys[static_cast<std::size_t>((n - 1) % 12)], kGroups[group], 0};
}

struct CursorKey {
  const char* name;  // the extended capability's stem: kUP3 is Alt Up
  Key key;
  char xtermFinal;  // ESC [ 1 ; m <final>, or 0 for the ESC [ n ; m ~ form
  int xtermNumber;
};

constexpr std::array<CursorKey, 10> kCursorKeys = {{
    {"UP", Key::kUp, 'A', 1},
    {"DN", Key::kDown, 'B', 1},
    {"RIT", Key::kRight, 'C', 1},
    {"LFT", Key::kLeft, 'D', 1},
    {"HOM", Key::kHome, 'H', 1},
    {"END", Key::kEnd, 'F', 1},
    {"IC", Key::kInsert, 0, 2},
    {"DC", Key::kDelete, 0, 3},
    {"PRV", Key::kPageUp, 0, 5},
    {"NXT", Key::kPageDown, 0, 6},
}};

// The numbers of F5 to F12 in xterm's ESC [ n ~ form; F1 to F4 use ESC O P to S.
constexpr std::array<int, 12> kFunctionNumbers = {0, 0, 0, 0, 15, 17, 18, 19, 20, 21, 23, 24};

std::string StringCapability(const std::string& name) {
  char* value = tigetstr(name.c_str());
  if (value == nullptr || value == reinterpret_cast<char*>(-1))
    return {};
  return value;
}

// The code the library gives sequence: positive a key, 0 none, negative a conflict.
int CodeOfSequence(const std::string& sequence) { return key_defined(sequence.c_str()); }

void LearnCapability(KeyCodes& codes, const std::string& name, const PhysicalKey& key) {
  const std::string sequence = StringCapability(name);
  if (sequence.empty())
    return;
  const int code = CodeOfSequence(sequence);
  if (code > 0)
    codes.keys.emplace(code, key);
}

// The library's own code of an unmodified key, which a taught sequence of it shares.
int StandardCodeOf(const PhysicalKey& key) {
  if (key.modifiers != 0)
    return 0;
  switch (key.key) {
    case Key::kUp:
      return KEY_UP;
    case Key::kDown:
      return KEY_DOWN;
    case Key::kLeft:
      return KEY_LEFT;
    case Key::kRight:
      return KEY_RIGHT;
    case Key::kHome:
      return KEY_HOME;
    case Key::kEnd:
      return KEY_END;
    case Key::kPageUp:
      return KEY_PPAGE;
    case Key::kPageDown:
      return KEY_NPAGE;
    case Key::kInsert:
      return KEY_IC;
    case Key::kDelete:
      return KEY_DC;
    case Key::kEnter:
      return KEY_ENTER;
    case Key::kBackspace:
      return KEY_BACKSPACE;
    default:
      break;
  }
  for (std::size_t i = 0; i < kFunctionKeys.size(); ++i) {
    if (kFunctionKeys[i] == key.key)
      return KEY_F(static_cast<int>(i) + 1);
  }
  return 0;
}

// The code a taught key uses: its standard one when unmodified, else one of ours that no
// sequence uses yet (the same code for every sequence of one key).
int CodeForTaughtKey(KeyCodes& codes, const PhysicalKey& key) {
  if (const int standard = StandardCodeOf(key); standard != 0)
    return standard;
  for (const auto& [code, known] : codes.keys) {
    if (code >= kFirstPrivateCode && known == key)
      return code;
  }
  if (codes.nextPrivateCode < kFirstPrivateCode)
    codes.nextPrivateCode = kFirstPrivateCode;
  while (codes.nextPrivateCode <= kLastPrivateCode &&
         (keybound(codes.nextPrivateCode, 0) != nullptr ||
          codes.keys.count(codes.nextPrivateCode) != 0)) {
    ++codes.nextPrivateCode;
  }
  if (codes.nextPrivateCode > kLastPrivateCode)
    return 0;
  return codes.nextPrivateCode++;
}

// Teaches sequence as key when no key of the entry has it; a sequence the entry knows keeps its
// meaning, and learns ours when it had none.
void TeachIfMissing(KeyCodes& codes, const std::string& sequence, const PhysicalKey& key) {
  const int existing = CodeOfSequence(sequence);
  if (existing > 0) {
    codes.keys.emplace(existing, key);
    return;
  }
  if (existing < 0)
    return;
  const int code = CodeForTaughtKey(codes, key);
  if (code == 0 || define_key(sequence.c_str(), code) != OK)
    return;
  codes.keys.emplace(code, key);
}

// ESC [ number ; m final, the form xterm gives every modified key.
std::string XtermSequence(int number, int m, char final) {
  std::string sequence = "\x1b[";
  sequence += std::to_string(number);
  sequence += ';';
  sequence += std::to_string(m);
  sequence += final;
  return sequence;
}

void TeachXtermSequences(KeyCodes& codes) {
  for (int m = 2; m <= 8; ++m) {
    const std::uint8_t modifiers = ModifiersOfParameter(m);
    for (const CursorKey& cursor : kCursorKeys) {
      const std::string sequence = cursor.xtermFinal != 0
                                       ? XtermSequence(1, m, cursor.xtermFinal)
                                       : XtermSequence(cursor.xtermNumber, m, '~');
      TeachIfMissing(codes, sequence, PhysicalKey{cursor.key, modifiers, 0});
    }
    for (std::size_t i = 0; i < kFunctionKeys.size(); ++i) {
      const std::string sequence = i < 4 ? XtermSequence(1, m, static_cast<char>('P' + i))
                                         : XtermSequence(kFunctionNumbers[i], m, '~');
      TeachIfMissing(codes, sequence, PhysicalKey{kFunctionKeys[i], modifiers, 0});
    }
  }
}

void TeachVariants(KeyCodes& codes) {
  struct Variant {
    const char* sequence;
    Key key;
    std::uint8_t modifiers;
  };
  static constexpr std::array<Variant, 51> kVariants = {{
      // Cursor keys in both of their modes.
      {"\x1b[A", Key::kUp, 0},
      {"\x1b[B", Key::kDown, 0},
      {"\x1b[C", Key::kRight, 0},
      {"\x1b[D", Key::kLeft, 0},
      {"\x1bOA", Key::kUp, 0},
      {"\x1bOB", Key::kDown, 0},
      {"\x1bOC", Key::kRight, 0},
      {"\x1bOD", Key::kLeft, 0},
      // Home and End: VT220 (tmux, screen, the Linux console), xterm's two modes, rxvt.
      {"\x1b[1~", Key::kHome, 0},
      {"\x1b[4~", Key::kEnd, 0},
      {"\x1b[H", Key::kHome, 0},
      {"\x1b[F", Key::kEnd, 0},
      {"\x1bOH", Key::kHome, 0},
      {"\x1bOF", Key::kEnd, 0},
      {"\x1b[7~", Key::kHome, 0},
      {"\x1b[8~", Key::kEnd, 0},
      // The editing keys.
      {"\x1b[2~", Key::kInsert, 0},
      {"\x1b[3~", Key::kDelete, 0},
      {"\x1b[5~", Key::kPageUp, 0},
      {"\x1b[6~", Key::kPageDown, 0},
      // F1 to F4: xterm, rxvt and PuTTY, the Linux console (with its F5).
      {"\x1bOP", Key::kF1, 0},
      {"\x1bOQ", Key::kF2, 0},
      {"\x1bOR", Key::kF3, 0},
      {"\x1bOS", Key::kF4, 0},
      {"\x1b[11~", Key::kF1, 0},
      {"\x1b[12~", Key::kF2, 0},
      {"\x1b[13~", Key::kF3, 0},
      {"\x1b[14~", Key::kF4, 0},
      {"\x1b[[A", Key::kF1, 0},
      {"\x1b[[B", Key::kF2, 0},
      {"\x1b[[C", Key::kF3, 0},
      {"\x1b[[D", Key::kF4, 0},
      {"\x1b[[E", Key::kF5, 0},
      // F5 to F12.
      {"\x1b[15~", Key::kF5, 0},
      {"\x1b[17~", Key::kF6, 0},
      {"\x1b[18~", Key::kF7, 0},
      {"\x1b[19~", Key::kF8, 0},
      {"\x1b[20~", Key::kF9, 0},
      {"\x1b[21~", Key::kF10, 0},
      {"\x1b[23~", Key::kF11, 0},
      {"\x1b[24~", Key::kF12, 0},
      // The keypad's Enter in application mode; Shift Tab.
      {"\x1bOM", Key::kEnter, 0},
      {"\x1b[Z", Key::kTab, kShift},
      // rxvt's Ctrl with the cursor keys and the page keys.
      {"\x1bOa", Key::kUp, kCtrl},
      {"\x1bOb", Key::kDown, kCtrl},
      {"\x1bOc", Key::kRight, kCtrl},
      {"\x1bOd", Key::kLeft, kCtrl},
      {"\x1b[5^", Key::kPageUp, kCtrl},
      {"\x1b[6^", Key::kPageDown, kCtrl},
      {"\x1b[7^", Key::kHome, kCtrl},
      {"\x1b[8^", Key::kEnd, kCtrl},
  }};
  for (const Variant& variant : kVariants) {
    TeachIfMissing(codes, variant.sequence, PhysicalKey{variant.key, variant.modifiers, 0});
  }
}

}  // namespace

KeyCodes LearnKeyCodes() {
  KeyCodes codes;
  for (const StandardCode& standard : StandardCodes()) {
    codes.keys.emplace(standard.code, PhysicalKey{standard.key, standard.modifiers, 0});
  }
  for (int n = 1; n <= 63; ++n)
    codes.keys.emplace(KEY_F(n), FunctionKeyOfNumber(n));
  // The modified keys by name: their codes differ from one entry to the next.
  for (const CursorKey& cursor : kCursorKeys) {
    for (int m = 3; m <= 8; ++m) {
      LearnCapability(codes, std::string("k") + cursor.name + std::to_string(m),
                      PhysicalKey{cursor.key, ModifiersOfParameter(m), 0});
    }
  }
  TeachXtermSequences(codes);
  TeachVariants(codes);
  return codes;
}

bool TeachSequence(KeyCodes& codes, const char* sequence, const PhysicalKey& key) {
  const int existing = CodeOfSequence(sequence);
  if (existing > 0) {
    codes.keys[existing] = key;
    return true;
  }
  if (existing < 0)
    return false;
  const int code = CodeForTaughtKey(codes, key);
  if (code == 0 || define_key(sequence, code) != OK)
    return false;
  codes.keys[code] = key;
  return true;
}

std::string TerminalTypeProblem(const std::string& term, int outputFd) {
  int error = 0;
  if (setupterm(term.c_str(), outputFd, &error) != OK) {
    if (error == -1)
      return "the terminal database cannot be found";
    return "the terminal type \"" + term + "\" is not known";
  }
  const bool canAddress = !StringCapability("cup").empty();
  del_curterm(cur_term);
  if (!canAddress)
    return "the terminal type \"" + term + "\" cannot address the cursor";
  return {};
}

}  // namespace quentaro::toolkit
