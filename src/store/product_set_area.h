#pragma once
// The product set area of a record's fixed part: the product set identification X'10' with its
// X'11' product identifiers, encoded in 128 bytes and zero after them.

#include <array>
#include <cstddef>
#include <span>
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

// True when the area decodes and a save writes it back byte for byte, zeros after it included,
// with lengthWord as its length word: every identifier's length byte counts its subfields, each
// optional subfield has data, and the set's own length byte counts the identifiers. False for any
// other area, also one that would come back the same by a coincidence of its bytes: the caller
// then decodes, encodes and compares.
bool IsCanonicalProductSetArea(std::span<const Byte, kProductSetAreaBytes> area, Word lengthWord);

// Encodes set into area (zero after it) and stores the encoded lengths back in the set: its
// length and each identifier's length. Returns the encoded length, 0 for a set without
// identifiers (area all zero), or -1 with problem set when the set cannot be encoded so that it
// reads back: it would not leave a zero byte inside the area, or a subfield's length byte does not
// describe the bytes it would write. On -1 nothing is changed.
int EncodeProductSetArea(ProductSetId& set, std::array<Byte, kProductSetAreaBytes>& area,
                         std::string& problem);

}  // namespace quentaro::store
