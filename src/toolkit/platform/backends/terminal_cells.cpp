#include "toolkit/platform/backends/terminal_cells.h"

#include <array>

#include "toolkit/platform/cp437.h"
#include "toolkit/platform/run_settings.h"

namespace quentaro::toolkit {
namespace {

// The line-drawing letters of the bytes that have one (0: none). Double and mixed lines share
// the single line's letter: the set has only one kind of line.
constexpr std::array<char, 256> BuildLineDrawing() {
  std::array<char, 256> letters{};
  const auto set = [&letters](std::initializer_list<int> bytes, char letter) {
    for (const int byte : bytes)
      letters[static_cast<std::size_t>(byte)] = letter;
  };
  set({0xB3, 0xBA}, 'x');                          // vertical lines
  set({0xC4, 0xCD}, 'q');                          // horizontal lines
  set({0xDA, 0xC9, 0xD5, 0xD6}, 'l');              // upper left corners
  set({0xBF, 0xBB, 0xB8, 0xB7}, 'k');              // upper right corners
  set({0xC0, 0xC8, 0xD4, 0xD3}, 'm');              // lower left corners
  set({0xD9, 0xBC, 0xBE, 0xBD}, 'j');              // lower right corners
  set({0xC3, 0xCC, 0xC6, 0xC7}, 't');              // tees pointing right
  set({0xB4, 0xB9, 0xB5, 0xB6}, 'u');              // tees pointing left
  set({0xC2, 0xCB, 0xD1, 0xD2}, 'w');              // tees pointing down
  set({0xC1, 0xCA, 0xCF, 0xD0}, 'v');              // tees pointing up
  set({0xC5, 0xCE, 0xD8, 0xD7}, 'n');              // crossings
  set({0xB0}, 'h');                                // light shade
  set({0xB1, 0xB2}, 'a');                          // medium and dark shade
  set({0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xFE}, '0');  // blocks
  set({0xF8}, 'f');                                // degree
  set({0xF1}, 'g');                                // plus-minus
  set({0x07, 0xF9, 0xFA}, '~');                    // bullets
  set({0x04}, '`');                                // diamond
  set({0xF3}, 'y');                                // less or equal
  set({0xF2}, 'z');                                // greater or equal
  set({0xE3}, '{');                                // pi
  set({0x9C}, '}');                                // pound sign
  set({0x18, 0x1E}, '-');                          // up arrows
  set({0x19, 0x1F}, '.');                          // down arrows
  set({0x1A, 0x10}, '+');                          // right arrows
  set({0x1B, 0x11}, ',');                          // left arrows
  return letters;
}
constexpr std::array<char, 256> kLineDrawing = BuildLineDrawing();

// The text screen's colour order (blue first) in the terminal's (red first).
constexpr std::array<short, 8> kTerminalColour = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

Glyph GlyphOf(std::uint8_t byte, bool utf8, bool (*canEncode)(char32_t)) {
  const char32_t character = Cp437ToUnicode(byte);
  if (utf8 || (byte >= 0x20 && byte < 0x7F))
    return {Glyph::Kind::kCharacter, character};
  if (byte == 0)
    return {Glyph::Kind::kCharacter, U' '};
  if (const char letter = kLineDrawing[byte]; letter != 0) {
    return {Glyph::Kind::kLineDrawing, static_cast<char32_t>(letter)};
  }
  if (canEncode != nullptr && canEncode(character))
    return {Glyph::Kind::kCharacter, character};
  return {Glyph::Kind::kCharacter, U'?'};
}

CellColours ColoursOf(std::uint8_t attribute, ColourMode mode) {
  CellColours colours;
  if (mode == ColourMode::kNone) {
    colours.reverse = ShowsAsReverse(attribute);
    return colours;
  }
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x0F;
  colours.foreground = kTerminalColour[static_cast<std::size_t>(foreground & 7)];
  colours.background = kTerminalColour[static_cast<std::size_t>(background & 7)];
  if (mode == ColourMode::kSixteen) {
    if ((foreground & 8) != 0)
      colours.foreground = static_cast<short>(colours.foreground + 8);
    if ((background & 8) != 0)
      colours.background = static_cast<short>(colours.background + 8);
  } else {
    colours.bold = (foreground & 8) != 0;
  }
  return colours;
}

}  // namespace quentaro::toolkit
