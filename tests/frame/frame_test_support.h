#pragma once
// What the frame's tests share: the texts of the screens a memory display kept each time a key
// was read (so a test can look at what the operator saw before each key), key scripts written
// with the keys' names, and a way to find the texts shown.

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "support/memory_toolkit.h"
#include "toolkit/backends/memory_display.h"
#include "toolkit/keyboard.h"
#include "toolkit/toolkit.h"

namespace quentaro::frame::testing {

using test_support::Exited;

// The screens a memory display kept (at its key reads or refreshes) as text: UTF-8, trailing
// blanks cut, in the order they were kept.
inline std::vector<std::string> ScreenTexts(const std::vector<toolkit::ScreenImage>& screens) {
  std::vector<std::string> texts;
  for (const toolkit::ScreenImage& screen : screens) texts.push_back(screen.ScreenText());
  return texts;
}

// The name of a logical key, so that failures print keys, not numbers.
inline std::string KeyName(int key) {
  static const char* const kNames[toolkit::kLogicalKeyCount] = {
      "Esc",   "Alt F10",   "F7",        "Backspace", "Ins",       "Del",        "F3",
      "Enter", "F1",        "F5",        "Tab",       "F9",        "Up",         "Down",
      "Left",  "Right",     "Ctrl PgUp", "Ctrl PgDn", "Home",      "End",        "PgUp",
      "PgDn",  "Ctrl Left", "Ctrl Right", "Shift F1", "F2",        "Shift F3",   "F4",
      "Shift F5", "F6",     "Shift F7",  "F8",        "Shift F9",  "F10"};
  if (key >= 0 && key < toolkit::kLogicalKeyCount) return kNames[key];
  return "key " + std::to_string(key);
}

// Names the cases of a parameterised test by their name member.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& param) const {
    return param.param.name;
  }
};

// Prints the cases of a parameterised test by their name member (bring it into the test's
// namespace with a using-declaration so that GoogleTest finds it).
template <class Case>
  requires requires(const Case& c) { std::string(c.name); }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// One step of a key script: a logical key (kKey... of logical_keys.h) or characters typed.
struct In {
  In(int logicalKey) : key(logicalKey) {}            // NOLINT: scripts read best this way
  In(const char* characters) : text(characters) {}  // NOLINT
  int key = -1;
  std::string text;

  std::string Name() const {
    return key < 0 ? "\"" + text + "\"" : KeyName(key);
  }
};

using Script = std::vector<In>;

inline std::string ScriptName(const Script& script) {
  std::string name;
  for (const In& step : script) name.append(name.empty() ? "" : " ").append(step.Name());
  return name;
}

// Queues the steps on the screen: each logical key by its built-in key, characters one by one.
inline void QueueKeys(toolkit::MemoryDisplay& screen, const Script& script) {
  static const toolkit::KeyTable table = toolkit::KeyTable::Defaults();
  for (const In& step : script) {
    if (step.key < 0) {
      screen.PushText(step.text);
      continue;
    }
    const std::vector<toolkit::PhysicalKey> bound = table.KeysOf(step.key);
    ASSERT_FALSE(bound.empty()) << step.Name() << " has no key";
    toolkit::InputEvent event;
    event.kind = toolkit::InputEvent::Kind::kKey;
    event.key = bound.front();
    screen.PushEvent(event);
  }
}

inline bool Shows(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

// All screens seen, for failure messages.
inline std::string AllSeen(const std::vector<std::string>& seen) {
  std::string all;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    all += "--- before key " + std::to_string(i + 1) + "\n" + seen[i] + "\n";
  }
  return all;
}

// The index of the first screen seen that shows text, or -1.
inline int FirstShowing(const std::vector<std::string>& seen, const std::string& text) {
  for (std::size_t i = 0; i < seen.size(); ++i) {
    if (Shows(seen[i], text)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace quentaro::frame::testing
