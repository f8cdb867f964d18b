#pragma once
// What the cause editors share besides the grid: the bytes and elements the detail rule gives a
// code point, the size of a subvector's lists in the file, and the read-back of a list's grid
// texts that moves each code point's detail with it.

#include "store/alert_model.h"

namespace quentaro::screens {

// What one code point adds to its subvector: detail elements (counted in subfieldCount) and
// bytes in the file. A or B as third digit: one detailed data element of 50 bytes; C two; D
// three; E one product index element of 4 bytes; any other digit nothing.
struct DetailCount {
  int elements = 0;
  int bytes = 0;
};
DetailCount DetailCountOf(store::CodePoint codePoint);

// The sum of DetailCountOf over the code points of list (the places below its count).
DetailCount DetailCountOf(const store::CodePointList& list);

// The subvectors' lengths in the file: 3 header bytes and 43 per list, then the details.
inline constexpr int kCauseSubvectorBaseLength = 3 + 2 * 43;  // 89
inline constexpr int kCauseUndeterminedBaseLength = 3 + 43;   // 46

// Reads a list's twenty grid texts back into it (texts is the first of twenty texts of five
// bytes each). A text that is empty or holds the placeholder is passed over, so the code points
// are packed to the front in grid order; a code point that moves takes its detail slot with it,
// and the place it leaves becomes all zero (code point and slot). Sets codePointBytes and
// returns the number of code points.
int ReadBackCodePoints(store::CodePointList& list, const char* texts);

}  // namespace quentaro::screens
