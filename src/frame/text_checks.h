#pragma once
// Checks and clean-ups of typed text that the editors share.

namespace quentaro::frame {

// The position (from 1, counted in characters) of the first character of text that does not
// occur in allowed, or 0 when every character does (and for an empty or null text). With
// firstOnly set only the first character is examined. allowed lists every character literally
// (no ranges); a character is one or two bytes as the country's double-byte table says, and a
// double-byte character must occur in allowed as the same two bytes at a character boundary.
int FindInvalidChar(const char* allowed, const char* text, bool firstOnly);

// Modes of StripLineBreaks.
enum LineBreakMode : int {
  kLineBreaksToBlanks = -1,        // each carriage return and line feed becomes a blank
  kRemoveLineBreaks = 0,           // carriage returns and line feeds are removed
  kRemoveLineBreaksAndBlanks = 1,  // blanks are removed as well
};

// Rewrites text in place as mode says; the bytes freed at the end become zero. Null text and
// other modes change nothing.
void StripLineBreaks(char* text, int mode);

}  // namespace quentaro::frame
