#pragma once
// The detailed data entry form: one detailed data element (key X'82') — the product it belongs
// to, its data ID, its encoding and its data. The detailed data list (X'98') and the detail
// chains behind cause and recommended-action code points open it.

#include <array>

#include "screens/kit/editor_links.h"
#include "store/alert_model.h"

namespace quentaro::screens {

// The data encodings the form offers.
inline constexpr store::Byte kEncodingHexadecimal = 0x00;
inline constexpr store::Byte kEncodingBinaryNumber = 0x01;
inline constexpr store::Byte kEncodingCharacters = 0x11;

// The working text of the data: the longest element's 44 bytes in hexadecimal with a blank or
// line break after every digit pair (132 positions) and a terminator.
inline constexpr int kDataTextBytes = 133;

// Edits element in place and returns the result of the form's last run:
//    1  the operator changed something, the values passed the checks and were stored;
//    0  nothing changed, or the change was declined;
//   -1  the form could not be shown;
// with the action of the filtered key that ended that run (2 insert, 4 delete, 16 previous,
// 32 next, 0 none; a key whose input was refused ends no run, so its action is dropped).
// caption: shown after label 63 in the form's first line; null or a text beginning with X'FF'
// shows none. entryNumber: shown after label 85; 0 shows none and runs the form without the key
// filter (the action is then 0). filterFlags go to the form key filter (with an entry number).
// keyHelpFlags go to the key-help line.
// storeAlways is for elements the caller has just created: when the form does not end with an
// accepted change (1), the element still gets the values it held on entry, stored as the form
// stores them (a zero-filled element thereby gets length 3 and the empty flag). Without it, a
// form that does not end with 1 leaves the element as it was.
kit::FormEnd EditDetailedDataElement(store::DetailedDataElement& element, const char* caption,
                                     int top, int left, int entryNumber, int filterFlags,
                                     int keyHelpFlags, bool storeAlways);

// The values the form works on, as the operator sees and types them.
struct DetailedDataValues {
  int productCode = 0;
  int productFlag = 0;
  int dataEncoding = 0;
  std::array<char, 2> indexText{};   // one decimal digit
  std::array<char, 3> dataIdText{};  // two hexadecimal digits
  std::array<char, kDataTextBytes> dataText{};
};

// The values shown for element: the data as hexadecimal digit pairs (encoding 0), as a signed
// decimal number (encoding 1, from the first four data bytes) or as its characters up to a zero
// byte (encoding X'11'); empty for an element without data bytes or of another encoding.
DetailedDataValues LoadDetailedDataValues(const store::DetailedDataElement& element);

// Stores values into element as the form does after they passed its checks. An element whose
// encoding is none of the three offered keeps its data, length and empty flag while the encoding
// stays the same.
void StoreDetailedDataValues(const DetailedDataValues& values, store::DetailedDataElement& element);

}  // namespace quentaro::screens
