#pragma once
// Names of keys, both ways: for the help, the run-time file and the test scripts.
//
// A physical key is written as modifiers and a base name. The help spells the modifiers out
// ("Ctrl-PgUp", "Shift-F1", "Alt-F10", "Alt-0"); the run-time file and the scripts use the short
// prefixes "C-", "S-" and "M-" (Meta, the Alt key: "C-PgUp", "S-F1", "M-F10", "M-0"). The parser
// takes both, and any case for the base names ("pgup", "f10", "ESC").
//
// Base names: Esc (or Escape), Enter (Return), Tab, Backspace (BS), Ins (Insert), Del (Delete),
// Home, End, PgUp (PageUp), PgDn (PageDown), Up, Down, Left, Right, F1 to F12, Space, and a single
// character (with Alt or Ctrl only: a plain character is typed, not a command key). Ctrl with a
// character takes the letters and @ [ \ ] ^ _, except those a terminal cannot tell from other
// keys: C-h (Backspace), C-i (Tab), C-j and C-m (Enter), C-[ (Esc).

#include <string>
#include <string_view>

#include "toolkit/platform/display.h"

namespace quentaro::toolkit {

// The help's name of key: "F10", "Alt-0", "Ctrl-PgUp", "Alt-B". Character keys are code page 437
// bytes, shown as themselves; a taught byte sequence is "Sequence n".
std::string KeyName(const PhysicalKey& key);

// The run-time file's name of key: "F10", "M-0", "C-PgUp", "M-b" (UTF-8).
std::string KeyFileName(const PhysicalKey& key);

// Parses a key name in either spelling (UTF-8). Returns false for a name that is no key this
// toolkit can receive; key is then unchanged.
bool ParseKeyName(std::string_view name, PhysicalKey& key);

// The name of a logical key in the run-time file ("Escape", "Quit", "CtrlPgUp", "ShiftF1", ...),
// or null for a code outside 0 to 33.
const char* LogicalKeyName(int logicalKey);

// The logical key of a name (any case) or of its code written as a decimal number; -1 when there
// is none.
int ParseLogicalKeyName(std::string_view name);

}  // namespace quentaro::toolkit
