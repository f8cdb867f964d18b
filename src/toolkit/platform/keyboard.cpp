/*
 * Keeps a list of pairs of physical and logical key and uses it to turn the display's input events
 * into events the program acts on. Lookups scan the list from the front, and its order is what
 * decides which key of a logical key comes first. Changes to the list keep each physical key in at
 * most one pair. The read loop passes on characters, resizes, timeouts and the end of input, and
 * translates command keys through the table.
 */
#include "toolkit/platform/keyboard.h"

#include <algorithm>

namespace quentaro::toolkit {

KeyTable KeyTable::Defaults() {
  KeyTable table;
  const auto bind = [&table](Key key, std::uint8_t modifiers, int logical) {
    table.Bind(PhysicalKey{key, modifiers, 0}, logical);
  };
  bind(Key::kEscape, 0, kKeyEscape);
  bind(Key::kF10, kAlt, kKeyQuit);
  bind(Key::kF7, 0, kKeyF7);
  bind(Key::kBackspace, 0, kKeyBackspace);
  bind(Key::kInsert, 0, kKeyInsert);
  bind(Key::kDelete, 0, kKeyDelete);
  bind(Key::kF3, 0, kKeyF3);
  bind(Key::kEnter, 0, kKeyEnter);
  bind(Key::kF1, 0, kKeyHelp);
  bind(Key::kF5, 0, kKeyF5);
  bind(Key::kTab, 0, kKeyTab);
  bind(Key::kF9, 0, kKeyF9);
  bind(Key::kUp, 0, kKeyUp);
  bind(Key::kDown, 0, kKeyDown);
  bind(Key::kLeft, 0, kKeyLeft);
  bind(Key::kRight, 0, kKeyRight);
  bind(Key::kPageUp, kCtrl, kKeyCtrlPgUp);
  bind(Key::kPageDown, kCtrl, kKeyCtrlPgDn);
  bind(Key::kHome, 0, kKeyHome);
  bind(Key::kEnd, 0, kKeyEnd);
  bind(Key::kPageUp, 0, kKeyPgUp);
  bind(Key::kPageDown, 0, kKeyPgDn);
  bind(Key::kLeft, kCtrl, kKeyCtrlLeft);
  bind(Key::kRight, kCtrl, kKeyCtrlRight);
  bind(Key::kF1, kShift, kKeyShiftF1);
  bind(Key::kF2, 0, kKeyF2);
  bind(Key::kF3, kShift, kKeyShiftF3);
  bind(Key::kF4, 0, kKeyF4);
  bind(Key::kF5, kShift, kKeyShiftF5);
  bind(Key::kF6, 0, kKeyF6);
  bind(Key::kF7, kShift, kKeyShiftF7);
  bind(Key::kF8, 0, kKeyF8);
  bind(Key::kF9, kShift, kKeyShiftF9);
  bind(Key::kF10, 0, kKeyF10);

  // The second keys: Alt with a character arrives on every terminal, the Linux console included.
  const auto alt = [&table](char c, int logical) {
    // The character must be given in lower case, as PhysicalKey holds it, because bindings match
    // by exact equality.
    table.Bind(PhysicalKey{Key::kCharacter, kAlt, static_cast<std::uint16_t>(c)}, logical);
  };
  alt('1', kKeyHelp);
  alt('2', kKeyF2);
  alt('3', kKeyF3);
  alt('4', kKeyF4);
  alt('5', kKeyF5);
  alt('6', kKeyF6);
  alt('7', kKeyF7);
  alt('8', kKeyF8);
  alt('9', kKeyF9);
  alt('0', kKeyF10);
  alt('<', kKeyCtrlPgUp);
  alt('>', kKeyCtrlPgDn);
  alt('b', kKeyCtrlLeft);
  alt('f', kKeyCtrlRight);
  alt('x', kKeyQuit);
  return table;
}

// The new pair goes to the end even when key was bound before. Binding F1 to kKeyHelp again after
// Defaults puts it behind Alt-1, so KeysOf(kKeyHelp) then starts with Alt-1. logicalKey must not
// be negative, since a negative result from LogicalKeyOf means unbound.
void KeyTable::Bind(PhysicalKey key, int logicalKey) {
  Unbind(key);
  bindings_.emplace_back(key, logicalKey);
}

void KeyTable::Unbind(const PhysicalKey& key) {
  std::erase_if(bindings_, [&key](const auto& binding) { return binding.first == key; });
}

void KeyTable::UnbindLogical(int logicalKey) {
  std::erase_if(bindings_,
                [logicalKey](const auto& binding) { return binding.second == logicalKey; });
}

void KeyTable::ReplaceKey(const PhysicalKey& from, const PhysicalKey& to) {
  // With from equal to to, the Unbind below would delete the very binding that is to be kept. With
  // from unbound, it would cost to its own binding and put nothing in its place.
  if (from == to || LogicalKeyOf(from) < 0)
    return;
  Unbind(to);
  for (auto& binding : bindings_) {
    if (binding.first == from)
      binding.first = to;
  }
}

// Modifiers and value count in the comparison, so F1 and Shift-F1 are separate keys.
int KeyTable::LogicalKeyOf(const PhysicalKey& key) const {
  for (const auto& [bound, logical] : bindings_) {
    if (bound == key)
      return logical;
  }
  return -1;
}

std::vector<PhysicalKey> KeyTable::KeysOf(int logicalKey) const {
  std::vector<PhysicalKey> keys;
  for (const auto& [bound, logical] : bindings_) {
    if (logical == logicalKey)
      keys.push_back(bound);
  }
  return keys;
}

KeyEvent ReadKeyEvent(Display& display, const KeyTable& table, int timeoutMs) {
  for (;;) {
    const InputEvent input = display.ReadInput(timeoutMs);
    switch (input.kind) {
      case InputEvent::Kind::kCharacter:
        return {KeyEvent::Kind::kCharacter, input.character};
      case InputEvent::Kind::kKey: {
        const int logical = table.LogicalKeyOf(input.key);
        // Code 0 is kKeyEscape, a valid key, so the test must let zero through.
        if (logical >= 0)
          return {KeyEvent::Kind::kCommand, logical};
        break;  // a key without a binding is dropped
      }
      case InputEvent::Kind::kResize:
        return {KeyEvent::Kind::kResize, 0};
      case InputEvent::Kind::kTimeout:
        return {KeyEvent::Kind::kTimeout, 0};
      // This has to leave the loop: every later read reports the end at once, so going round again
      // would spin without pause.
      case InputEvent::Kind::kEnd:
        return {KeyEvent::Kind::kEnd, 0};
    }
  }
}

}  // namespace quentaro::toolkit
