#pragma once
// From physical keystrokes to logical keys.
//
// A key table binds physical keys to the logical codes of logical_keys.h. The built-in table
// gives each logical key its default key; the run-time file may bind others. Keys that no
// binding names are dropped, so an unknown escape sequence never reaches a field.

#include <utility>
#include <vector>

#include "toolkit/display.h"
#include "toolkit/logical_keys.h"

namespace quentaro::toolkit {

struct KeyEvent {
  enum class Kind { kCommand, kCharacter, kResize, kTimeout, kEnd };
  Kind kind = Kind::kEnd;
  int code = 0;  // the logical key of kCommand, the code page 437 byte of kCharacter
};

class KeyTable {
 public:
  // The built-in bindings.
  static KeyTable Defaults();

  void Bind(PhysicalKey key, int logicalKey);
  // The logical key bound to key, or -1.
  int LogicalKeyOf(const PhysicalKey& key) const;
  // Every physical key bound to logicalKey, the default first.
  std::vector<PhysicalKey> KeysOf(int logicalKey) const;

 private:
  std::vector<std::pair<PhysicalKey, int>> bindings_;
};

// Reads input events until one that the program acts on arrives (or the time runs out).
KeyEvent ReadKeyEvent(Display& display, const KeyTable& table, int timeoutMs);

}  // namespace quentaro::toolkit
