#pragma once
// How a screen cell looks on a terminal: the picture of its code page 437 byte and the colours of
// its attribute. Free of the terminal library, so that tests check every byte and attribute.

#include <cstdint>

namespace quentaro::toolkit {

struct Glyph {
  enum class Kind {
    kCharacter,    // character: a Unicode character the terminal can show
    kLineDrawing,  // character: the letter of the terminal's line-drawing set ('q' a line, 'l' a
                   // corner, ...), drawn through the terminal description's alternate characters
  };
  Kind kind = Kind::kCharacter;
  char32_t character = U' ';
};

// The picture of byte. On a UTF-8 terminal: its Unicode character (byte 0 a blank). Otherwise
// printable ASCII as itself; single and double box drawing, blocks, shades, arrows and a few
// symbols from the line-drawing set (double lines become single ones); any other character as
// itself when canEncode says the locale can write it, else "?".
Glyph GlyphOf(std::uint8_t byte, bool utf8, bool (*canEncode)(char32_t));

enum class ColourMode {
  kNone,     // no colours (or NO_COLOR): light backgrounds in reverse video
  kEight,    // eight colours: bright foregrounds in bold, bright backgrounds as their dark forms
  kSixteen,  // sixteen colours
};

struct CellColours {
  short foreground =
      7;  // the terminal's colour numbers (0 black, 1 red, 2 green, 3 yellow, 4 blue,
  short background = 0;  // 5 magenta, 6 cyan, 7 white, 8-15 bright); unused in kNone
  bool bold = false;
  bool reverse = false;
};

CellColours ColoursOf(std::uint8_t attribute, ColourMode mode);

}  // namespace quentaro::toolkit
