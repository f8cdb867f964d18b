/*
 * Feeds scripted raw input through a KeyDecoder and compares the described events with the
 * expected ones. ScriptedSource plays the terminal: the decoder pulls raw items from it, joins or
 * splits escape sequences, and returns one InputEvent per Next call. Time is scripted too, since a
 * Pause item stands for a wait that ran out, so no test sleeps. The main table also counts beeps,
 * while the later tests cover waits with a limit and the bound on swallowed sequences.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "toolkit/platform/backends/key_decoder.h"
#include "toolkit/platform_printers.h"

namespace quentaro::toolkit {
namespace {

// Input as the terminal library hands it over, with no waiting: once the script is used up, a
// wait with a limit runs out and a wait without one finds the keyboard gone.
class ScriptedSource final : public RawSource {
 public:
  explicit ScriptedSource(std::vector<RawInput> script) : script_(script.begin(), script.end()) {}
  RawInput Next(int timeoutMs) override {
    // The limit decides how an empty script looks. A decoder waiting briefly after a final Escape
    // gets a timeout and can still deliver the key, while a negative limit ends the loop in the
    // test.
    if (script_.empty()) {
      return RawInput{timeoutMs < 0 ? RawInput::Kind::kEnd : RawInput::Kind::kTimeout, 0, {}};
    }
    // A scripted item is handed out whatever limit was asked for, so a Pause yields a timeout even
    // to an unlimited wait.
    RawInput raw = script_.front();
    script_.pop_front();
    return raw;
  }

 private:
  std::deque<RawInput> script_;
};

RawInput Ch(char32_t c) { return RawInput{RawInput::Kind::kCharacter, c, {}}; }
RawInput KeyIn(Key key, std::uint8_t modifiers = 0) {
  return RawInput{RawInput::Kind::kKey, 0, PhysicalKey{key, modifiers, 0}};
}
RawInput Pause() { return RawInput{RawInput::Kind::kTimeout, 0, {}}; }
RawInput Unknown() { return RawInput{RawInput::Kind::kUnknownKey, 0, {}}; }
RawInput Resize() { return RawInput{RawInput::Kind::kResize, 0, {}}; }

std::vector<RawInput> Bytes(const std::string& bytes) {
  std::vector<RawInput> raw;
  // Where char is signed, a byte above 127 would turn into a huge char32_t without the unsigned
  // cast.
  for (const char c : bytes)
    raw.push_back(Ch(static_cast<unsigned char>(c)));
  return raw;
}

struct DecodeCase {
  const char* what;
  std::vector<RawInput> input;
  std::vector<std::string> events;  // what arrives, up to the end of the keyboard
  int beeps = 0;
};

TEST(KeyDecoder, LooseBytesBecomeKeysAndUnknownSequencesVanish) {
  // Literals are split after \x1b where a hex digit follows, as "\x1b1" would be read as one
  // escape, and the string with a leading NUL needs its length of 5. Ctrl letters arrive as their
  // place in the alphabet: 0x11 is 17, so C-q. Bytes 8, 9, 10 and 13 are named keys instead. After
  // two Escapes the next input decides: a decoded Up gives M-Up, but a plain a leaves the first
  // Escape alone and makes M-a.
  const DecodeCase cases[] = {
      {"a lone Escape", {Ch(0x1B), Pause()}, {"key Esc"}},
      {"Escape at the end of input", {Ch(0x1B)}, {"key Esc"}},
      {"Alt with a digit",
       Bytes("\x1b"
             "1"),
       {"key M-1"}},
      {"Alt with a capital is the same key",
       Bytes("\x1b"
             "B"),
       {"key M-b"}},
      {"Alt with < and >", Bytes("\x1b<\x1b>"), {"key M-<", "key M->"}},
      {"Alt with a key the library knows", {Ch(0x1B), KeyIn(Key::kF10)}, {"key M-F10"}},
      {"Alt Up sent as ESC and Up's sequence", {Ch(0x1B), Ch(0x1B), KeyIn(Key::kUp)}, {"key M-Up"}},
      {"two Escapes stay two", {Ch(0x1B), Ch(0x1B), Pause()}, {"key Esc", "key Esc"}},
      {"two Escapes, then a",
       Bytes("\x1b\x1b"
             "a"),
       {"key Esc", "key M-a"}},
      {"an unknown CSI sequence is swallowed whole", Bytes("\x1b[99;9~a"), {"character 97"}},
      {"an unknown CSI sequence with a letter final", Bytes("\x1b[1;9Xb"), {"character 98"}},
      {"rxvt's $ ends a sequence", Bytes("\x1b[23$c"), {"character 99"}},
      {"an unknown SS3 sequence", Bytes("\x1bOzd"), {"character 100"}},
      {"an SS3 sequence with parameters", Bytes("\x1bO5Pe"), {"character 101"}},
      {"the Linux console's F keys", Bytes("\x1b[[Zf"), {"character 102"}},
      {"ESC [ alone is Alt-[", {Ch(0x1B), Ch('['), Pause()}, {"key M-["}},
      {"ESC O alone is Alt-O", {Ch(0x1B), Ch('O'), Pause()}, {"key M-o"}},
      {"Alt with an unknown key is dropped", {Ch(0x1B), Unknown(), Ch('g')}, {"character 103"}},
      {"an unknown key is dropped", {Unknown(), Ch('h')}, {"character 104"}},
      {"Backspace as 127 and as 8", Bytes("\x7f\x08"), {"key Backspace", "key Backspace"}},
      {"Enter as 13 and as 10", Bytes("\r\n"), {"key Enter", "key Enter"}},
      {"Tab", Bytes("\t"), {"key Tab"}},
      {"Ctrl with letters", Bytes("\x11\x01\x1a"), {"key C-q", "key C-a", "key C-z"}},
      {"Ctrl with the other characters",
       Bytes(std::string("\0\x1c\x1d\x1e\x1f", 5)),
       {"key C-@", "key C-\\", "key C-]", "key C-^", "key C-_"}},
      {"Alt with Enter", Bytes("\x1b\r"), {"key M-Enter"}},
      {"typed characters become code page 437 bytes",
       {Ch(U'é'), Ch(U'╔'), Ch(U'½')},
       {"character 130", "character 201", "character 171"}},
      {"a character without a byte is refused with a beep",
       {Ch(U'€'), Ch('z')},
       {"character 122"},
       1},
      {"C1 controls are no characters", {Ch(0x85)}, {}, 1},
      {"a resize in the middle of an escape", {Ch(0x1B), Resize()}, {"key Esc", "resize"}},
      {"keys the library decoded pass through",
       {KeyIn(Key::kPageUp, kCtrl), KeyIn(Key::kF1, kShift)},
       {"key C-PgUp", "key S-F1"}},
  };
  for (const DecodeCase& c : cases) {
    ScriptedSource source(c.input);
    int beeps = 0;
    KeyDecoder decoder(source, 25, [&beeps] { ++beeps; });
    std::vector<std::string> events;
    for (InputEvent event = decoder.Next(-1); event.kind != InputEvent::Kind::kEnd;
         event = decoder.Next(-1)) {
      events.push_back(Describe(event));
      // The bound stops a decoder that never reports the end; no case here expects more than five
      // events.
      ASSERT_LT(events.size(), 20u) << c.what;
    }
    EXPECT_EQ(events, c.events) << c.what;
    EXPECT_EQ(beeps, c.beeps) << c.what;
  }
}

TEST(KeyDecoder, AWaitThatRunsOutIsReported) {
  // The first timeout comes from the scripted Pause, the later one from the empty script; only the
  // unlimited wait then reports the end.
  ScriptedSource source({Pause(), Ch('a')});
  KeyDecoder decoder(source, 25, nullptr);
  EXPECT_EQ(decoder.Next(100).kind, InputEvent::Kind::kTimeout);
  EXPECT_EQ(Describe(decoder.Next(100)), "character 97");
  EXPECT_EQ(decoder.Next(100).kind, InputEvent::Kind::kTimeout);
  EXPECT_EQ(decoder.Next(-1).kind, InputEvent::Kind::kEnd);
}

// An endless unknown sequence must not eat everything typed after it.
TEST(KeyDecoder, AnOverlongUnknownSequenceStopsBeingSwallowed) {
  ScriptedSource source(Bytes("\x1b[" + std::string(40, '1') + "~"));
  KeyDecoder decoder(source, 25, nullptr);
  std::vector<std::string> events;
  for (InputEvent event = decoder.Next(-1); event.kind != InputEvent::Kind::kEnd;
       event = decoder.Next(-1)) {
    events.push_back(Describe(event));
  }
  // The bytes after the first 32 arrive as typed digits and the final "~".
  EXPECT_EQ(events.size(), 40u - 32u + 1u);
  // Of the 40 digits 32 are swallowed, so 8 digits and the "~" remain, 9 events in all. The "~" no
  // longer closes a sequence and counts as typed.
  EXPECT_EQ(events.front(), "character 49");
  EXPECT_EQ(events.back(), "character 126");
}

}  // namespace
}  // namespace quentaro::toolkit
