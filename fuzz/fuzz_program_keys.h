#pragma once
// The keys of fuzz_program's input, shared with its seed maker: each byte is one key. A printable
// byte is that character typed; any other byte picks a key of kKeys by its value.

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/platform/display.h"
#include "toolkit/testing/memory_display.h"

namespace quentaro::fuzz_keys {

using toolkit::Key;

struct KeyOfByte {
  Key key;
  std::uint8_t modifiers;
};

// The keys the screens read; Alt F10 (the quit key) once, so that random runs mostly go on.
inline constexpr std::array<KeyOfByte, 30> kKeys = {{
    {Key::kEscape, 0},
    {Key::kEnter, 0},
    {Key::kTab, 0},
    {Key::kBackspace, 0},
    {Key::kInsert, 0},
    {Key::kDelete, 0},
    {Key::kHome, 0},
    {Key::kEnd, 0},
    {Key::kPageUp, 0},
    {Key::kPageDown, 0},
    {Key::kUp, 0},
    {Key::kDown, 0},
    {Key::kLeft, 0},
    {Key::kRight, 0},
    {Key::kF1, 0},
    {Key::kF2, 0},
    {Key::kF3, 0},
    {Key::kF4, 0},
    {Key::kF5, 0},
    {Key::kF6, 0},
    {Key::kF7, 0},
    {Key::kF8, 0},
    {Key::kF9, 0},
    {Key::kF10, 0},
    {Key::kPageUp, toolkit::kCtrl},
    {Key::kPageDown, toolkit::kCtrl},
    {Key::kLeft, toolkit::kCtrl},
    {Key::kRight, toolkit::kCtrl},
    {Key::kF1, toolkit::kShift},
    {Key::kF10, toolkit::kAlt},
}};

inline bool Printable(std::uint8_t byte) { return byte >= 0x20 && byte < 0x7F; }

inline void PushKeyOfByte(toolkit::MemoryDisplay& display, std::uint8_t byte) {
  if (Printable(byte)) {
    display.PushText(std::string(1, static_cast<char>(byte)));
    return;
  }
  const KeyOfByte& key = kKeys[byte % kKeys.size()];
  display.PushKey(key.key, key.modifiers);
}

// The byte of fuzz_program's input that gives key (the first one that does).
inline std::uint8_t ByteOfKey(Key key, std::uint8_t modifiers = 0) {
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    if (kKeys[i].key == key && kKeys[i].modifiers == modifiers)
      return static_cast<std::uint8_t>(i);
  }
  return 0;
}

// The end of every run: the quit key and Yes (Enter), twice in case a question was open.
inline void PushQuit(toolkit::MemoryDisplay& display) {
  for (int i = 0; i < 2; ++i) {
    display.PushKey(Key::kF10, toolkit::kAlt);
    display.PushKey(Key::kEnter);
  }
}

}  // namespace quentaro::fuzz_keys
