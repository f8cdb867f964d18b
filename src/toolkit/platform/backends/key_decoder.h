#pragma once
// Turns what a terminal's keyboard library delivers (characters and the key codes of sequences
// it knows) into input events.
//
// The library decodes the escape sequences of its terminal description; what is left to do here
// is what it leaves as loose characters:
//   - Escape followed at once by a character is Alt with that character (M-x arrives as ESC x),
//     followed by a known key it is Alt with that key; Escape alone is the Escape key.
//   - An escape sequence that matches no key (ESC [ ... final byte, ESC O x) is swallowed whole,
//     so its bytes are never typed into a field.
//   - Backspace arrives as 127 or 8, Enter as 13 or 10, Tab as 9; other control characters are
//     Ctrl with a character (byte 17 is Ctrl-Q).
//   - A typed character becomes its code page 437 byte; one that code page 437 cannot show is
//     refused with a beep.
//
// The decoder reads from a RawSource, so that tests feed it scripted input without a terminal
// and without waiting.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "toolkit/platform/display.h"

namespace quentaro::toolkit {

struct RawInput {
  enum class Kind {
    kCharacter,   // value: a Unicode character, control characters included
    kKey,         // key: a key the library decoded
    kUnknownKey,  // the library decoded a key that has no physical key here (dropped)
    kResize,
    kTimeout,  // nothing within the time asked for
    kEnd,      // the keyboard cannot be read any more
  };
  Kind kind = Kind::kEnd;
  char32_t value = 0;
  PhysicalKey key;
};

class RawSource {
 public:
  virtual ~RawSource() = default;
  // Waits up to timeoutMs (negative: without limit) for the next input.
  virtual RawInput Next(int timeoutMs) = 0;
};

class KeyDecoder {
 public:
  // continuationMs: how long to wait for the rest of an escape sequence once its first byte is
  // in; beep: how a refused character is answered.
  KeyDecoder(RawSource& source, int continuationMs, std::function<void()> beep);

  // The next input event, waiting up to timeoutMs for its first byte.
  InputEvent Next(int timeoutMs);

 private:
  RawInput Take(int timeoutMs);
  // The event that raw begins; empty (kNone) when raw was swallowed or refused.
  std::optional<InputEvent> Decode(const RawInput& raw);
  std::optional<InputEvent> DecodeEscape();
  void SwallowSequence(char32_t introducer);
  std::optional<InputEvent> DecodeCharacter(char32_t character, std::uint8_t modifiers);

  RawSource& source_;
  int continuationMs_;
  std::function<void()> beep_;
  std::deque<RawInput> pushedBack_;
};

}  // namespace quentaro::toolkit
