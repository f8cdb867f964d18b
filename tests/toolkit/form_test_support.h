#pragma once
// A running toolkit on a memory screen for the form tests: scripted keys, texts of our own, and
// the screen the memory display keeps each time the toolkit waits for a key, so a test can look
// at what the operator saw before each key.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "editor_steps.h"
#include "support/memory_toolkit.h"
#include "toolkit/backends/memory_display.h"
#include "toolkit/forms.h"
#include "toolkit/toolkit.h"

namespace quentaro::toolkit::testing {

// A screen kept at a key read as the form tests look at it: every row's code page 437 bytes
// followed by a line feed (for failure messages), and whether those bytes contain text.
inline std::string AllRows(const ScreenImage& screen) { return screen.ScreenBytes() + "\n"; }
inline bool Shows(const ScreenImage& screen, const std::string& text) {
  return AllRows(screen).find(text) != std::string::npos;
}

// The texts the tests give the toolkit and the fields.
inline const std::map<int, std::string>& FixtureTexts() {
  static const std::map<int, std::string> texts = {
      {20, "File name"},
      {28, "TITLE"},
      {31, "SUB"},
      {32, "PROGID"},
      {68, "Processor"},
      {78, "Adapter"},
      {69, "Device"},
      {72, "Software"},
      {65, "Product code"},
      {117, "Text"},
      {234, "Yes"},
      {235, "No"},
      {kMsgYes, "Yes"},
      {kMsgNo, "No"},
      {kMsgKeepChanges, "Keep the changes?"},
      {kMsgUndoField, "Back to the field's text?"},
      {kMsgRestoreStored, "Back to the stored answer?"},
      {kMsgTextTooLong, "The text is too long to edit"},
      {kMsgTextFull, "The text is full"},
      {kMsgNoBlock, "No block is marked"},
      {kMsgBlockImpossible, "The block does not fit"},
      {kMsgFieldLocked, "This field cannot be changed"},
      {kMsgErrorHeading, "Toolkit error"},
      {kMsgQuitQuestion, "Quit?"},
      {kErrUnhandledKey, "Key not handled"},
      {kErrPortal, "No window"},
      {kErrPlacement, "Box does not fit"},
  };
  return texts;
}

inline const char* FixtureText(int number) {
  const auto found = FixtureTexts().find(number);
  return found != FixtureTexts().end() ? found->second.c_str() : "";
}

// A script step: a logical key, or characters.
struct In {
  In(int logicalKey) : key(logicalKey) {}  // NOLINT: keys read best as plain codes in scripts
  In(const char* characters) : text(characters) {}  // NOLINT
  int key = -1;
  std::string text;
};

class FormsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    display_.KeepScreensAtKeyReads();
    test_support::StartToolkit(test_support::MemoryScreenEnvironment(display_, &FixtureText));
    ASSERT_TRUE(ToolkitRunning());
    ASSERT_EQ(PushItemList(), 1);
    BeginItemList();
  }

  void TearDown() override {
    if (ToolkitRunning()) {
      FreeFormFields();
      PopItemList();
    }
    ToolkitEnd();
  }

  // Queues the steps: logical keys by their default binding, characters one by one.
  void Keys(std::initializer_list<In> steps) {
    static const KeyTable table = KeyTable::Defaults();
    for (const In& step : steps) {
      if (step.key < 0) {
        display_.PushText(step.text);
        continue;
      }
      const std::vector<PhysicalKey> bound = table.KeysOf(step.key);
      ASSERT_FALSE(bound.empty()) << LogicalKeyName(step.key) << " has no key";
      InputEvent event;
      event.kind = InputEvent::Kind::kKey;
      event.key = bound.front();
      display_.PushEvent(event);
    }
  }

  // Every queued key was read.
  void ExpectScriptUsedUp() {
    EXPECT_EQ(display_.pendingEvents(), 0u) << "keys left unread";
  }

  // The screens seen before each key, in order.
  const std::vector<ScreenImage>& Seen() const { return display_.screensAtKeyReads(); }
  const ScreenImage& LastSeen() const { return display_.screensAtKeyReads().back(); }
  int Beeps() { return display_.beepCount(); }

  // The attribute byte of highlight (the current field) in the normal scheme.
  static std::uint8_t Highlight() { return SchemeAttribute(0, kAttrHighlight); }

  MemoryDisplay display_;
};

}  // namespace quentaro::toolkit::testing
