#include <gtest/gtest.h>

#include "toolkit/backends/memory_display.h"
#include "toolkit/keyboard.h"

namespace quentaro::toolkit {
namespace {

TEST(Keyboard, UnboundKeysAreDroppedAndCharactersPassThrough) {
  MemoryDisplay display;
  display.PushKey(Key::kF12);  // bound to nothing
  display.PushKey(Key::kF10, kAlt);
  display.PushText("a");
  const KeyTable table = KeyTable::Defaults();
  KeyEvent event = ReadKeyEvent(display, table, -1);
  EXPECT_EQ(event.kind, KeyEvent::Kind::kCommand);
  EXPECT_EQ(event.code, kKeyQuit);
  event = ReadKeyEvent(display, table, -1);
  EXPECT_EQ(event.kind, KeyEvent::Kind::kCharacter);
  EXPECT_EQ(event.code, 'a');
  EXPECT_EQ(ReadKeyEvent(display, table, -1).kind, KeyEvent::Kind::kEnd);
}

}  // namespace
}  // namespace quentaro::toolkit
