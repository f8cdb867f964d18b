/*
 * Gives GoogleTest readable text for keys and input events, which it finds because PrintTo stands
 * in the values' own namespace.
 */
#pragma once
// Readable failure output for the platform's values: keys by name, events by kind.

#include <ostream>
#include <string>

#include "toolkit/platform/display.h"
#include "toolkit/platform/key_names.h"

namespace quentaro::toolkit {

inline void PrintTo(const PhysicalKey& key, std::ostream* os) { *os << KeyFileName(key); }

inline std::string Describe(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::kKey:
      return "key " + KeyFileName(event.key);
    case InputEvent::Kind::kCharacter:
      // Prints the number, not the glyph: 'a' reads as character 97.
      return "character " + std::to_string(event.character);
    case InputEvent::Kind::kResize:
      return "resize";
    case InputEvent::Kind::kTimeout:
      return "timeout";
    case InputEvent::Kind::kEnd:
      return "end";
  }
  // Reached only by a kind outside the cases above.
  return "?";
}

inline void PrintTo(const InputEvent& event, std::ostream* os) { *os << Describe(event); }

}  // namespace quentaro::toolkit
