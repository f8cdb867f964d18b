#pragma once
// Names of the logical keys, so that failing form and editor tests print keys, not numbers.

#include <string>

#include "toolkit/platform/logical_keys.h"

namespace quentaro::toolkit::testing {

inline std::string LogicalKeyName(int key) {
  static const char* const kNames[kLogicalKeyCount] = {
      "Esc",      "Alt F10",   "F7",         "Backspace", "Ins",      "Del",      "F3",
      "Enter",    "F1",        "F5",         "Tab",       "F9",       "Up",       "Down",
      "Left",     "Right",     "Ctrl PgUp",  "Ctrl PgDn", "Home",     "End",      "PgUp",
      "PgDn",     "Ctrl Left", "Ctrl Right", "Shift F1",  "F2",       "Shift F3", "F4",
      "Shift F5", "F6",        "Shift F7",   "F8",        "Shift F9", "F10"};
  if (key >= 0 && key < kLogicalKeyCount)
    return kNames[key];
  if (key == kKeyNothing)
    return "(nothing)";
  return "key " + std::to_string(key);
}

// A script step of the editor tests: a logical key, or characters typed one by one.
struct Step {
  int key = -1;      // a logical key, or -1 for text
  std::string text;  // the characters of a text step

  std::string Name() const { return key >= 0 ? LogicalKeyName(key) : "\"" + text + "\""; }
};

inline Step K(int key) { return Step{key, {}}; }
inline Step T(std::string text) { return Step{-1, std::move(text)}; }

template <class Steps>
std::string ScriptName(const Steps& steps) {
  std::string name;
  for (const Step& step : steps)
    name.append(name.empty() ? "" : " ").append(step.Name());
  return name;
}

}  // namespace quentaro::toolkit::testing
