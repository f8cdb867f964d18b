/*
 * Turns raw terminal input into key, character, resize, timeout and end events. Input that already
 * arrives as a key passes straight through, while characters go through Decode, which sends an
 * Escape byte to DecodeEscape and the rest to DecodeCharacter. What follows an Escape within the
 * continuation time decides whether it was the Escape key, Alt with a key, or a control sequence
 * to swallow. Input read too far goes to the front of a queue that Take empties before it asks the
 * source again. A decoder that yields no event makes Next read on.
 */
#include "toolkit/platform/backends/key_decoder.h"

#include <utility>

#include "toolkit/platform/cp437.h"

namespace quentaro::toolkit {
namespace {

constexpr char32_t kEscapeByte = 0x1B;
// An unknown sequence longer than this is no key; stop swallowing so typing is not eaten.
constexpr int kMaxSequenceBytes = 32;

InputEvent KeyEvent(Key key, std::uint8_t modifiers = 0, std::uint16_t value = 0) {
  InputEvent event;
  event.kind = InputEvent::Kind::kKey;
  event.key = PhysicalKey{key, modifiers, value};
  return event;
}

InputEvent SimpleEvent(InputEvent::Kind kind) {
  InputEvent event;
  event.kind = kind;
  return event;
}

// Bytes that may stand inside a control sequence before its final byte: parameters 0x30-0x3F and
// intermediates 0x20-0x2F, less "$", which rxvt uses as the final byte of its shifted keys.
bool IsSequenceMiddle(char32_t c) { return c >= 0x20 && c <= 0x3F && c != '$'; }
bool IsSequenceFinal(char32_t c) { return (c >= 0x40 && c <= 0x7E) || c == '$'; }

// The letter or sign typed with Ctrl for a control code: 3 gives 'c', 28 gives the backslash. The
// code must not be 27, which has no entry here; Decode and DecodeEscape both take Escape out
// beforehand.
char32_t CtrlCharacter(char32_t control) {
  if (control == 0)
    return '@';
  if (control <= 26)
    return U'a' + control - 1;
  static constexpr char32_t kRest[] = {U'\\', U']', U'^', U'_'};
  return kRest[control - 28];
}

}  // namespace

KeyDecoder::KeyDecoder(RawSource& source, int continuationMs, std::function<void()> beep)
    : source_(source), continuationMs_(continuationMs), beep_(std::move(beep)) {}

RawInput KeyDecoder::Take(int timeoutMs) {
  if (!pushedBack_.empty()) {
    RawInput raw = pushedBack_.front();
    pushedBack_.pop_front();
    return raw;
  }
  return source_.Next(timeoutMs);
}

// Dropped input doesn't end the call: the loop reads again with the full timeoutMs.
InputEvent KeyDecoder::Next(int timeoutMs) {
  for (;;) {
    const RawInput raw = Take(timeoutMs);
    switch (raw.kind) {
      case RawInput::Kind::kTimeout:
        return SimpleEvent(InputEvent::Kind::kTimeout);
      case RawInput::Kind::kEnd:
        return SimpleEvent(InputEvent::Kind::kEnd);
      case RawInput::Kind::kResize:
        return SimpleEvent(InputEvent::Kind::kResize);
      case RawInput::Kind::kUnknownKey:
        break;
      case RawInput::Kind::kKey: {
        InputEvent event;
        event.kind = InputEvent::Kind::kKey;
        event.key = raw.key;
        return event;
      }
      case RawInput::Kind::kCharacter:
        if (auto event = Decode(raw))
          return *event;
        break;
    }
  }
}

std::optional<InputEvent> KeyDecoder::Decode(const RawInput& raw) {
  if (raw.value == kEscapeByte)
    return DecodeEscape();
  return DecodeCharacter(raw.value, 0);
}

std::optional<InputEvent> KeyDecoder::DecodeEscape() {
  // Only silence for continuationMs_ tells a lone Escape key from the start of something longer.
  const RawInput next = Take(continuationMs_);
  switch (next.kind) {
    case RawInput::Kind::kTimeout:
      return KeyEvent(Key::kEscape);
    case RawInput::Kind::kEnd:
    case RawInput::Kind::kResize:
      // The end or resize must still be reported, so it waits for the following call while Escape
      // goes out first.
      pushedBack_.push_front(next);
      return KeyEvent(Key::kEscape);
    case RawInput::Kind::kUnknownKey:
      return std::nullopt;  // Alt with a key that means nothing here
    case RawInput::Kind::kKey: {
      PhysicalKey key = next.key;
      key.modifiers |= kAlt;
      return KeyEvent(key.key, key.modifiers, key.value);
    }
    case RawInput::Kind::kCharacter:
      break;
  }
  if (next.value == kEscapeByte) {
    // Some terminals send Alt with a cursor key as ESC and the key's own sequence; two Escape
    // keys in a row stay two.
    const RawInput third = Take(continuationMs_);
    if (third.kind == RawInput::Kind::kKey) {
      return KeyEvent(third.key.key, static_cast<std::uint8_t>(third.key.modifiers | kAlt),
                      third.key.value);
    }
    if (third.kind != RawInput::Kind::kTimeout)
      pushedBack_.push_front(third);
    // Pushed after the third input so that it comes out before it: the second Escape is then
    // decoded afresh, with whatever followed it.
    pushedBack_.push_front(next);
    return KeyEvent(Key::kEscape);
  }
  if (next.value == '[' || next.value == 'O') {
    const RawInput first = Take(continuationMs_);
    // Without a fitting character after it, the '[' or 'O' was itself typed with Alt and is
    // decoded below as such.
    const bool continues =
        first.kind == RawInput::Kind::kCharacter &&
        (next.value == '[' ? IsSequenceMiddle(first.value) || IsSequenceFinal(first.value)
                           : first.value >= 0x20 && first.value <= 0x7E);
    if (continues) {
      // SwallowSequence has to see this character as its first, both for the console check and
      // because it may already be the final byte, as P is in ESC O P.
      pushedBack_.push_front(first);
      SwallowSequence(next.value);
      return std::nullopt;
    }
    if (first.kind != RawInput::Kind::kTimeout)
      pushedBack_.push_front(first);
  }
  return DecodeCharacter(next.value, kAlt);
}

void KeyDecoder::SwallowSequence(char32_t introducer) {
  for (int count = 0; count < kMaxSequenceBytes; ++count) {
    const RawInput raw = Take(continuationMs_);
    if (raw.kind != RawInput::Kind::kCharacter) {
      if (raw.kind != RawInput::Kind::kTimeout)
        pushedBack_.push_front(raw);
      return;
    }
    if (count == 0 && introducer == '[' && raw.value == '[') {
      // The Linux console's function keys: ESC [ [ and one letter.
      const RawInput letter = Take(continuationMs_);
      if (letter.kind != RawInput::Kind::kCharacter && letter.kind != RawInput::Kind::kTimeout) {
        pushedBack_.push_front(letter);
      }
      return;
    }
    if (IsSequenceMiddle(raw.value))
      continue;
    // A character that can't belong to the sequence, such as a new Escape, is kept as the start of
    // the next input.
    if (!IsSequenceFinal(raw.value))
      pushedBack_.push_front(raw);
    return;
  }
}

std::optional<InputEvent> KeyDecoder::DecodeCharacter(char32_t character, std::uint8_t modifiers) {
  // Backspace, Enter and Tab are tested before the general control range, or 0x08 would come out
  // as Ctrl with 'h'.
  if (character == 0x7F || character == 0x08)
    return KeyEvent(Key::kBackspace, modifiers);
  if (character == '\r' || character == '\n')
    return KeyEvent(Key::kEnter, modifiers);
  if (character == '\t')
    return KeyEvent(Key::kTab, modifiers);
  if (character < 0x20) {
    return KeyEvent(Key::kCharacter, static_cast<std::uint8_t>(modifiers | kCtrl),
                    static_cast<std::uint16_t>(CtrlCharacter(character)));
  }
  const auto byte = UnicodeToCp437(character);
  if (!byte) {
    if (beep_)
      beep_();
    return std::nullopt;
  }
  if (modifiers != 0) {
    std::uint16_t value = *byte;
    // Alt with 'A' and Alt with 'a' become the same key: 0x41 is turned into 0x61.
    if (value >= 'A' && value <= 'Z')
      value = static_cast<std::uint16_t>(value - 'A' + 'a');
    return KeyEvent(Key::kCharacter, modifiers, value);
  }
  InputEvent event;
  event.kind = InputEvent::Kind::kCharacter;
  event.character = *byte;
  return event;
}

}  // namespace quentaro::toolkit
