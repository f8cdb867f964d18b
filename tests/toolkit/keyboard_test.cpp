/*
 * Checks the table that maps physical keys to logical key codes, and the reader that applies it to
 * input. The reading test queues keys in an in-memory display and pulls them out through
 * ReadKeyEvent; the others question or change a KeyTable directly. Each test builds its own
 * default table, so a rebinding in one cannot reach another.
 */
#include <gtest/gtest.h>

#include "toolkit/testing/memory_display.h"
#include "toolkit/platform/key_names.h"
#include "toolkit/platform/keyboard.h"
#include "toolkit/platform_printers.h"

namespace quentaro::toolkit {
namespace {

TEST(Keyboard, UnboundKeysAreDroppedAndCharactersPassThrough) {
  MemoryDisplay display;
  display.PushKey(Key::kF12);  // bound to nothing
  display.PushKey(Key::kF10, kAlt);
  display.PushText("a");
  const KeyTable table = KeyTable::Defaults();
  // This one call consumes two queued keys: F12 has no logical key and is skipped inside the read,
  // so the first event reported is Alt F10, the quit command.
  KeyEvent event = ReadKeyEvent(display, table, -1);
  EXPECT_EQ(event.kind, KeyEvent::Kind::kCommand);
  EXPECT_EQ(event.code, kKeyQuit);
  event = ReadKeyEvent(display, table, -1);
  EXPECT_EQ(event.kind, KeyEvent::Kind::kCharacter);
  EXPECT_EQ(event.code, 'a');
  // With the queue empty the read reports kEnd at once, even though it was given -1 as its
  // timeout.
  EXPECT_EQ(ReadKeyEvent(display, table, -1).kind, KeyEvent::Kind::kEnd);
}

}  // namespace
}  // namespace quentaro::toolkit

namespace quentaro::toolkit {
namespace {

PhysicalKey Alt(char c) {
  return PhysicalKey{Key::kCharacter, kAlt, static_cast<std::uint16_t>(c)};
}

// The keys that terminals or desktops take, or the Linux console cannot tell apart, keep their
// default first and get a second key that always arrives.
TEST(Keyboard, DefaultsGiveTakenKeysASecondKeyAfterTheDefault) {
  struct Case {
    int logical;
    PhysicalKey first;
    PhysicalKey second;
  };
  const Case cases[] = {
      {kKeyHelp, {Key::kF1, 0, 0}, Alt('1')},
      {kKeyF2, {Key::kF2, 0, 0}, Alt('2')},
      {kKeyF3, {Key::kF3, 0, 0}, Alt('3')},
      {kKeyF4, {Key::kF4, 0, 0}, Alt('4')},
      {kKeyF5, {Key::kF5, 0, 0}, Alt('5')},
      {kKeyF6, {Key::kF6, 0, 0}, Alt('6')},
      {kKeyF7, {Key::kF7, 0, 0}, Alt('7')},
      {kKeyF8, {Key::kF8, 0, 0}, Alt('8')},
      {kKeyF9, {Key::kF9, 0, 0}, Alt('9')},
      {kKeyF10, {Key::kF10, 0, 0}, Alt('0')},
      {kKeyCtrlPgUp, {Key::kPageUp, kCtrl, 0}, Alt('<')},
      {kKeyCtrlPgDn, {Key::kPageDown, kCtrl, 0}, Alt('>')},
      {kKeyCtrlLeft, {Key::kLeft, kCtrl, 0}, Alt('b')},
      {kKeyCtrlRight, {Key::kRight, kCtrl, 0}, Alt('f')},
      {kKeyQuit, {Key::kF10, kAlt, 0}, Alt('x')},
  };
  const KeyTable table = KeyTable::Defaults();
  for (const Case& c : cases) {
    const std::vector<PhysicalKey> keys = table.KeysOf(c.logical);
    // The size must be asserted, not just expected, because the next lines index both entries.
    ASSERT_EQ(keys.size(), 2u) << LogicalKeyName(c.logical);
    EXPECT_EQ(keys[0], c.first) << LogicalKeyName(c.logical);
    EXPECT_EQ(keys[1], c.second) << LogicalKeyName(c.logical);
    EXPECT_EQ(table.LogicalKeyOf(c.second), c.logical) << KeyFileName(c.second);
  }
}

TEST(Keyboard, EveryLogicalKeyHasADefaultAndNoKeyMeansTwoThings) {
  const KeyTable table = KeyTable::Defaults();
  for (int code = 0; code < kLogicalKeyCount; ++code) {
    EXPECT_FALSE(table.KeysOf(code).empty()) << LogicalKeyName(code);
  }
  // Starting j after i compares each pair once and never a binding with itself.
  for (std::size_t i = 0; i < table.bindings().size(); ++i) {
    for (std::size_t j = i + 1; j < table.bindings().size(); ++j) {
      EXPECT_NE(table.bindings()[i].first, table.bindings()[j].first)
          << KeyFileName(table.bindings()[i].first) << " is bound twice";
    }
  }
}

TEST(Keyboard, BindingAKeyTakesItFromItsFormerLogicalKey) {
  KeyTable table = KeyTable::Defaults();
  // F2 leaves the list of kKeyF2, where only Alt 2 remains, and goes to the end of the help list,
  // after F1 and Alt 1.
  table.Bind(PhysicalKey{Key::kF2, 0, 0}, kKeyHelp);
  EXPECT_EQ(table.LogicalKeyOf(PhysicalKey{Key::kF2, 0, 0}), kKeyHelp);
  EXPECT_EQ(table.KeysOf(kKeyF2), std::vector<PhysicalKey>{Alt('2')});
  const std::vector<PhysicalKey> help = table.KeysOf(kKeyHelp);
  ASSERT_EQ(help.size(), 3u);
  EXPECT_EQ(help[2], (PhysicalKey{Key::kF2, 0, 0}));

  // The new key inherits the logical key of the old one, and the old one then looks up as -1,
  // meaning unbound.
  table.ReplaceKey(Alt('2'), PhysicalKey{Key::kSequence, 0, 4});
  EXPECT_EQ(table.LogicalKeyOf(PhysicalKey{Key::kSequence, 0, 4}), kKeyF2);
  EXPECT_EQ(table.LogicalKeyOf(Alt('2')), -1);
}

}  // namespace
}  // namespace quentaro::toolkit
