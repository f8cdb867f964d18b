#pragma once
// From physical keystrokes to logical keys.
//
// A key table binds physical keys to the logical codes of logical_keys.h. The built-in table
// gives each logical key its default key and, for the keys that terminals and desktops take for
// themselves or cannot tell apart, a second key that always reaches the program:
//
//   F1 ... F10          Alt-1 ... Alt-9, Alt-0   (F1 is the help key, code 8)
//   Ctrl PgUp, PgDn     Alt-<, Alt->
//   Ctrl Left, Right    Alt-B, Alt-F
//   Alt F10 (quit)      Alt-X
//
// The run-time file may bind others. Keys that no binding names are dropped, so an unknown key
// never reaches a field.

#include <utility>
#include <vector>

#include "toolkit/platform/display.h"
#include "toolkit/platform/logical_keys.h"

namespace quentaro::toolkit {

struct KeyEvent {
  enum class Kind { kCommand, kCharacter, kResize, kTimeout, kEnd };
  Kind kind = Kind::kEnd;
  int code = 0;  // the logical key of kCommand, the code page 437 byte of kCharacter
};

class KeyTable {
 public:
  // The built-in bindings: each logical key's default key first, then its second key.
  static KeyTable Defaults();

  // Binds key to logicalKey after the keys it has already; a binding that key had before (to
  // any logical key) is dropped, so one physical key always means one logical key.
  void Bind(PhysicalKey key, int logicalKey);
  // Removes key's binding, if it has one.
  void Unbind(const PhysicalKey& key);
  // Removes every binding of logicalKey.
  void UnbindLogical(int logicalKey);
  // Puts to in the place of from (same logical key, same position), when from is bound.
  void ReplaceKey(const PhysicalKey& from, const PhysicalKey& to);

  // The logical key bound to key, or -1.
  int LogicalKeyOf(const PhysicalKey& key) const;
  // Every physical key bound to logicalKey, the default first.
  std::vector<PhysicalKey> KeysOf(int logicalKey) const;
  // Every binding, in the order of the table.
  const std::vector<std::pair<PhysicalKey, int>>& bindings() const { return bindings_; }

 private:
  std::vector<std::pair<PhysicalKey, int>> bindings_;
};

// Reads input events until one that the program acts on arrives (or the time runs out).
KeyEvent ReadKeyEvent(Display& display, const KeyTable& table, int timeoutMs);

}  // namespace quentaro::toolkit
