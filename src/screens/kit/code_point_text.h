#pragma once
// Code points as the editors show and read them: four hexadecimal digits ("%02X" of each byte),
// or the placeholder (the first four characters of message 59) in a place that holds none.
//
// Every text here lives in a buffer of kCodePointTextBytes bytes: four characters and a
// terminator. The placeholder comes from the message file, so it may be any text; a text that
// is empty or contains it counts as "no code point".

#include <cstddef>

#include "store/alert_model.h"

namespace quentaro::screens::kit {

inline constexpr int kCodePointChars = 4;
inline constexpr std::size_t kCodePointTextBytes = kCodePointChars + 1;

// out (kCodePointTextBytes bytes) := the upper-case hexadecimal digits of the code point.
void FormatCodePoint(store::CodePoint codePoint, char* out);

// out (kCodePointTextBytes bytes) := cleared, then the first four characters of message 59.
void FormatPlaceholder(char* out);

// out := the code point's digits, or the placeholder when it is all zero (the generic alert
// data's description code shows a missing code this way).
void FormatCodePointOrPlaceholder(store::CodePoint codePoint, char* out);

// True when text is empty or contains the placeholder (message 59 as a field shows it: its first
// four characters).
bool HoldsNoCodePoint(const char* text);

// True when text is exactly the placeholder as a field shows it, or empty.
bool IsEmptyOrPlaceholder(const char* text);

// Reads the first two characters of text as one hexadecimal byte into codePoint[0] and the next
// two into codePoint[1] (upper or lower case). A byte whose characters begin with no hexadecimal
// digit keeps its value, as a failed "%02x" conversion would.
void ReadCodePoint(const char* text, store::CodePoint& codePoint);

}  // namespace quentaro::screens::kit
