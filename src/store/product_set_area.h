#pragma once
// The product set area of a record's fixed part: the product set identification X'10' with its
// X'11' product identifiers, encoded in 128 bytes and zero after them.

#include <array>
#include <cstddef>
#include <string>

#include "store/alert_model.h"

namespace quentaro::store {

struct AreaFault {
  std::size_t position = 0;  // offset within the area
  std::string description;
};

// Decodes the area into set (which must be fresh). Returns true on success; false with the fault
// when the area holds no product identifier after its header, has no zero byte after its last
// identifier inside its 128 bytes, or holds an identifier or subfield that runs past it or whose
// length byte cannot describe it.
bool DecodeProductSetArea(const std::array<Byte, kProductSetAreaBytes>& area, ProductSetId& set,
                          AreaFault& fault);

// Encodes set into area (zero after it) and stores the encoded lengths back in the set: its
// length and each identifier's length. Returns the encoded length, 0 for a set without
// identifiers (area all zero), or -1 with problem set when the set cannot be encoded so that it
// reads back: it would not leave a zero byte inside the area, or a subfield's length byte does not
// describe the bytes it would write. On -1 nothing is changed.
int EncodeProductSetArea(ProductSetId& set, std::array<Byte, kProductSetAreaBytes>& area,
                         std::string& problem);

}  // namespace quentaro::store
