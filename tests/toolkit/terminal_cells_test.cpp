/*
 * Checks how one cell of the text screen, a code page 437 byte with a colour attribute, turns into
 * something a terminal can show. Bytes go through GlyphOf twice, for a UTF-8 terminal and for one
 * limited to Latin-1, and the glyph is turned into text so that a table can hold the expected
 * picture. Attributes go through ColoursOf with sixteen, eight or no colours. No terminal is
 * opened, and the cases share no state.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolkit/platform/backends/terminal_cells.h"
#include "toolkit/platform/cp437.h"

namespace quentaro::toolkit {
namespace {

bool EncodesLatin1(char32_t c) { return c < 0x100; }

// A line-drawing glyph gets a prefix, because its character is an ordinary letter: a corner drawn
// as 'l' must not compare equal to the letter l.
std::string Show(const Glyph& glyph) {
  if (glyph.kind == Glyph::Kind::kLineDrawing) {
    return std::string("line-drawing '") + static_cast<char>(glyph.character) + "'";
  }
  std::string text;
  AppendUtf8(glyph.character, text);
  return text;
}

struct GlyphCase {
  std::uint8_t byte;
  const char* utf8Terminal;   // what a UTF-8 terminal shows
  const char* otherTerminal;  // without UTF-8, in a locale that writes Latin-1 only
};

TEST(TerminalCells, FramesUseBoxDrawingOnUtf8AndTheLineDrawingSetElsewhere) {
  const GlyphCase cases[] = {
      {'A', "A", "A"},
      {0x00, " ", " "},
      {0xDA, "┌", "line-drawing 'l'"},  // frame style 1
      {0xC4, "─", "line-drawing 'q'"},
      {0xB3, "│", "line-drawing 'x'"},
      {0xD9, "┘", "line-drawing 'j'"},
      {0xC9, "╔", "line-drawing 'l'"},  // frame style 2 falls back to single lines
      {0xCD, "═", "line-drawing 'q'"},
      {0xBA, "║", "line-drawing 'x'"},
      {0xBB, "╗", "line-drawing 'k'"},
      {0xC8, "╚", "line-drawing 'm'"},
      {0xBC, "╝", "line-drawing 'j'"},
      {0xCC, "╠", "line-drawing 't'"},
      {0xB9, "╣", "line-drawing 'u'"},
      {0xCE, "╬", "line-drawing 'n'"},
      {0xB1, "▒", "line-drawing 'a'"},
      {0xDB, "█", "line-drawing '0'"},
      {0x18, "↑", "line-drawing '-'"},
      {0x82, "é", "é"},  // Latin-1 has it
      {0xE0, "α", "?"},  // Latin-1 has not
      {0x01, "☺", "?"},
  };
  for (const GlyphCase& c : cases) {
    EXPECT_EQ(Show(GlyphOf(c.byte, true, EncodesLatin1)), c.utf8Terminal) << "byte " << int{c.byte};
    EXPECT_EQ(Show(GlyphOf(c.byte, false, EncodesLatin1)), c.otherTerminal)
        << "byte " << int{c.byte};
  }
}

TEST(TerminalCells, EveryFrameByteHasALineDrawingPictureWithoutUtf8) {
  // With null in place of the encoder, these bytes have to be settled by the line-drawing set
  // alone, without asking what the locale can write.
  for (int byte = 0xB3; byte <= 0xDA; ++byte) {
    EXPECT_EQ(GlyphOf(static_cast<std::uint8_t>(byte), false, nullptr).kind,
              Glyph::Kind::kLineDrawing)
        << "byte " << byte;
  }
}

TEST(TerminalCells, AttributesMapToTheTerminalsColours) {
  struct Case {
    std::uint8_t attribute;
    ColourMode mode;
    short foreground, background;
    bool bold, reverse;
  };
  // The low four bits are the foreground, the high four the background, and red and blue swap
  // places on the terminal. 0x4E has foreground 14, which is 8 + 6; 6 becomes 3, giving 11, and
  // background 4 becomes 1. With eight colours a bright foreground loses its 8 and turns bold
  // instead.
  const Case cases[] = {
      // white on blue: the text screen's blue is 1, the terminal's 4
      {0x1F, ColourMode::kSixteen, 15, 4, false, false},
      {0x1F, ColourMode::kEight, 7, 4, true, false},
      {0x30, ColourMode::kSixteen, 0, 6, false, false},   // black on cyan
      {0x4E, ColourMode::kSixteen, 11, 1, false, false},  // yellow on red
      {0x6E, ColourMode::kEight, 3, 3, true, false},      // yellow on brown: bold brown
      {0xE1, ColourMode::kSixteen, 4, 11, false, false},  // blue on yellow
      {0xE1, ColourMode::kEight, 4, 3, false, false},     // a bright background turns dark
      {0x1F, ColourMode::kNone, 7, 0, false, false},
      {0x30, ColourMode::kNone, 7, 0, false, true},
      {0x70, ColourMode::kNone, 7, 0, false, true},
      {0x4F, ColourMode::kNone, 7, 0, false, false},
  };
  for (const Case& c : cases) {
    const CellColours colours = ColoursOf(c.attribute, c.mode);
    const std::string what = "attribute " + std::to_string(c.attribute) + " mode " +
                             std::to_string(static_cast<int>(c.mode));
    // Without colours only bold and reverse count, so the 7 and 0 in those rows are not compared.
    if (c.mode != ColourMode::kNone) {
      EXPECT_EQ(colours.foreground, c.foreground) << what;
      EXPECT_EQ(colours.background, c.background) << what;
    }
    EXPECT_EQ(colours.bold, c.bold) << what;
    EXPECT_EQ(colours.reverse, c.reverse) << what;
  }
}

}  // namespace
}  // namespace quentaro::toolkit
