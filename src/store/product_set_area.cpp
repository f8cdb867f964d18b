#include "store/product_set_area.h"

#include <array>
#include <cstring>
#include <vector>

#include "store/byte_cursor.h"
#include "store/describe.h"
#include "store/file_layout.h"

namespace quentaro::store {

namespace {

using layout::kExtraKey;
using layout::kHardwareIdBytes;
using layout::kHardwareLevelKey;
using layout::kIdentifierHeaderBytes;
using layout::kProductIdentifierKey;
using layout::kProductSetKey;
using layout::kSoftwareLevelBytes;
using layout::kSoftwareLevelKey;
constexpr int kMaxSubfieldLength = 2 + 31;  // length, key and up to 31 data bytes

// ---------------------------------------------------------------------------------------------
// Decoding.

class AreaDecoder {
 public:
  explicit AreaDecoder(const std::array<Byte, kProductSetAreaBytes>& area, AreaFault& fault)
      : cursor_(area), fault_(fault) {}

  bool Decode(ProductSetId& set) {
    set.length = cursor_.TakeByte();
    set.key = cursor_.TakeByte();
    set.reserved = cursor_.TakeByte();
    if (cursor_.Peek() == 0) {
      return Fail(cursor_.position(), "the product set holds no product identifier");
    }
    while (cursor_.Peek() != 0) {
      if (!cursor_.Has(kIdentifierHeaderBytes)) {
        return Fail(cursor_.position(), "a product identifier runs past the product set area");
      }
      auto identifier = std::make_unique<ProductIdentifier>();
      if (!DecodeIdentifier(*identifier, set))
        return false;
      set.identifiers.Append(std::move(identifier));
      if (!cursor_.Has(1)) {
        return Fail(kProductSetAreaBytes - 1,
                    "the product set leaves no zero byte inside its 128 bytes");
      }
    }
    return true;
  }

 private:
  bool DecodeIdentifier(ProductIdentifier& identifier, ProductSetId& set) {
    identifier.length = cursor_.TakeByte();
    identifier.key = cursor_.TakeByte();
    identifier.classification = cursor_.TakeByte();
    ++set.productCount;
    if (identifier.isHardware()) {
      ++set.hardwareCount;
      return DecodeHardware(identifier);
    }
    ++set.softwareCount;
    return DecodeSoftware(identifier);
  }

  bool DecodeHardware(ProductIdentifier& identifier) {
    if (!cursor_.Has(kHardwareIdBytes)) {
      return Fail(cursor_.position(), "a hardware product identifier runs past the area");
    }
    HardwareProductId& hardware = identifier.hardware;
    hardware.length = cursor_.TakeByte();
    hardware.key = cursor_.TakeByte();
    hardware.format = cursor_.TakeByte();
    cursor_.TakeInto(hardware.machineType, 4);
    cursor_.TakeInto(hardware.modelNumber, 3);
    cursor_.TakeInto(hardware.plantOfManufacture, 2);
    cursor_.TakeInto(hardware.sequenceNumber, 7);
    identifier.subfieldCount = 1;
    return DecodeOptionalSubfield(kHardwareLevelKey, identifier.hardwareLevel, identifier) &&
           DecodeOptionalSubfield(kExtraKey, identifier.extra, identifier);
  }

  // The subfield count is counted as for hardware (the identity and each optional subfield),
  // the way the software identifier form stores it.
  bool DecodeSoftware(ProductIdentifier& identifier) {
    if (!DecodeSubfield(identifier.softwareId))
      return false;
    identifier.subfieldCount = 1;
    if (SubfieldFollows(kSoftwareLevelKey)) {
      if (!cursor_.Has(kSoftwareLevelBytes)) {
        return Fail(cursor_.position(), "a software level subfield runs past the area");
      }
      SoftwareLevel& level = identifier.softwareLevel;
      level.length = cursor_.TakeByte();
      level.key = cursor_.TakeByte();
      cursor_.TakeInto(level.version, 2);
      cursor_.TakeInto(level.release, 2);
      cursor_.TakeInto(level.modification, 2);
      ++identifier.subfieldCount;
    }
    return DecodeOptionalSubfield(kExtraKey, identifier.extra, identifier);
  }

  // A subfield that may follow, decoded and counted when its key stands next.
  bool DecodeOptionalSubfield(Byte key, ProductSubfield& subfield, ProductIdentifier& identifier) {
    if (!SubfieldFollows(key))
      return true;
    if (!DecodeSubfield(subfield))
      return false;
    ++identifier.subfieldCount;
    return true;
  }

  // An optional subfield is there when the next bytes are a length and its key. A zero byte ends
  // the product set, so it is never taken for the length of a subfield.
  bool SubfieldFollows(Byte key) const { return cursor_.Peek() != 0 && cursor_.Peek(1) == key; }

  bool DecodeSubfield(ProductSubfield& subfield) {
    const std::size_t start = cursor_.position();
    const Byte length = cursor_.Peek();
    if (!cursor_.Has(1))
      return Fail(start, "a product subfield runs past the area");
    if (length < 2) {
      return Fail(start, Describe("a product subfield length %u is shorter than its header",
                                  unsigned{length}));
    }
    if (length > kMaxSubfieldLength) {
      return Fail(start, Describe("a product subfield length %u is above %d", unsigned{length},
                                  kMaxSubfieldLength));
    }
    if (!cursor_.Has(length))
      return Fail(start, "a product subfield runs past the area");
    subfield.length = cursor_.TakeByte();
    subfield.key = cursor_.TakeByte();
    cursor_.TakeInto(subfield.data, static_cast<std::size_t>(length - 2));
    return true;
  }

  bool Fail(std::size_t position, std::string description) {
    fault_.position = position;
    fault_.description = std::move(description);
    return false;
  }

  ByteCursor cursor_;
  AreaFault& fault_;
};

// ---------------------------------------------------------------------------------------------
// Encoding.

bool IsEmptyText(const char* text) { return text[0] == '\0'; }

bool SoftwareLevelPresent(const SoftwareLevel& level) {
  return !IsEmptyText(level.version.data()) || !IsEmptyText(level.release.data()) ||
         !IsEmptyText(level.modification.data());
}

// The encoder's bytes: a fixed buffer, since an encoding that does not fit the area is refused
// anyway, and the area is encoded for every definition a file check reads. Bytes beyond the
// buffer are counted but not stored.
class AreaSink {
 public:
  std::size_t size() const { return size_; }
  const Byte* data() const { return bytes_.data(); }
  void Put(Byte value) {
    if (size_ < bytes_.size())
      bytes_[size_] = value;
    ++size_;
  }
  template <class T, std::size_t N>
  void PutFrom(const std::array<T, N>& from, std::size_t count) {
    static_assert(sizeof(T) == 1);
    for (std::size_t i = 0; i < count && i < N; ++i)
      Put(static_cast<Byte>(from[i]));
  }
  void ByteAt(std::size_t offset, Byte value) {
    if (offset < bytes_.size())
      bytes_[offset] = value;
  }

 private:
  std::array<Byte, 2 * kProductSetAreaBytes> bytes_;
  std::size_t size_ = 0;
};

// The encoded length of each product identifier, in order. An area holds at most 25 (each takes
// five bytes or more); a set of more is refused for its length, so the rest are only counted.
class IdentifierLengths {
 public:
  void push_back(Byte length) {
    if (count_ < lengths_.size())
      lengths_[count_] = length;
    ++count_;
  }
  Byte operator[](std::size_t i) const { return i < lengths_.size() ? lengths_[i] : Byte{0}; }

 private:
  std::array<Byte, kProductSetAreaBytes / 5> lengths_{};
  std::size_t count_ = 0;
};

class AreaEncoder {
 public:
  explicit AreaEncoder(std::string& problem) : problem_(problem) {}

  // Encodes into the encoder's buffer; identifierLengths gets one length per identifier.
  bool Encode(const ProductSetId& set, IdentifierLengths& identifierLengths) {
    sink_.Put(0);  // the set's length, known at the end
    sink_.Put(kProductSetKey);
    sink_.Put(set.reserved);
    for (const ProductIdentifier* identifier = set.identifiers.first(); identifier != nullptr;
         identifier = identifier->next) {
      const std::size_t start = sink_.size();
      if (!EncodeIdentifier(*identifier))
        return false;
      // An identifier is at most 3 + 19 + 33 + 33 bytes, so its length fits its byte.
      const auto length = static_cast<Byte>(sink_.size() - start);
      identifierLengths.push_back(length);
      sink_.ByteAt(start, length);
    }
    // The reader stops at the first identifier position holding zero, so one must follow.
    if (sink_.size() >= kProductSetAreaBytes) {
      return Fail(Describe("the product set of %zu bytes leaves no zero byte in its %d-byte area",
                           sink_.size(), kProductSetAreaBytes));
    }
    sink_.ByteAt(0, static_cast<Byte>(sink_.size()));
    return true;
  }

  const AreaSink& bytes() const { return sink_; }
  bool subfieldRefused() const { return subfieldRefused_; }

 private:
  bool EncodeIdentifier(const ProductIdentifier& identifier) {
    sink_.Put(0);  // its length, known at the end
    sink_.Put(kProductIdentifierKey);
    sink_.Put(identifier.classification);
    if (identifier.isHardware()) {
      const HardwareProductId& hardware = identifier.hardware;
      sink_.Put(hardware.length);
      sink_.Put(hardware.key);
      sink_.Put(hardware.format);
      sink_.PutFrom(hardware.machineType, 4);
      sink_.PutFrom(hardware.modelNumber, 3);
      sink_.PutFrom(hardware.plantOfManufacture, 2);
      sink_.PutFrom(hardware.sequenceNumber, 7);
      return EncodeOptional(identifier.hardwareLevel, kHardwareLevelKey) &&
             EncodeOptional(identifier.extra, kExtraKey);
    }
    if (!EncodeSubfield(identifier.softwareId, identifier.softwareId.key, 2))
      return false;
    const SoftwareLevel& level = identifier.softwareLevel;
    if (SoftwareLevelPresent(level)) {
      // A level record whose length byte was never set is written with the level's own length,
      // since a zero there would end the product set for the reader.
      sink_.Put(level.length != 0 ? level.length : static_cast<Byte>(kSoftwareLevelBytes));
      sink_.Put(kSoftwareLevelKey);
      sink_.PutFrom(level.version, 2);
      sink_.PutFrom(level.release, 2);
      sink_.PutFrom(level.modification, 2);
    }
    return EncodeOptional(identifier.extra, kExtraKey);
  }

  // An optional subfield is written only when its data, read as a text, is not empty.
  bool EncodeOptional(const ProductSubfield& subfield, Byte key) {
    if (IsEmptyText(subfield.data.data()))
      return true;
    return EncodeSubfield(subfield, key, 3);
  }

  bool EncodeSubfield(const ProductSubfield& subfield, Byte key, int minimumLength) {
    if (subfield.length < minimumLength || subfield.length > kMaxSubfieldLength) {
      subfieldRefused_ = true;
      return Fail(Describe("a product subfield with key X'%02X' has the length byte %u", key,
                           unsigned{subfield.length}));
    }
    sink_.Put(subfield.length);
    sink_.Put(key);
    sink_.PutFrom(subfield.data, static_cast<std::size_t>(subfield.length - 2));
    return true;
  }

  bool Fail(std::string description) {
    problem_ = std::move(description);
    return false;
  }

  AreaSink sink_;
  std::string& problem_;
  bool subfieldRefused_ = false;
};

// ---------------------------------------------------------------------------------------------
// The canonical form, field by field: the walk of the decoder, with a byte for byte look at what
// the encoder would put in place of each field it does not copy.

class CanonicalAreaWalk {
 public:
  explicit CanonicalAreaWalk(std::span<const Byte, kProductSetAreaBytes> area) : area_(area) {}

  bool Walk(Word lengthWord) {
    if (area_[1] != kProductSetKey || area_[3] == 0)
      return false;
    at_ = 3;
    while (area_[at_] != 0) {
      if (!Identifier())
        return false;
    }
    // at_ is the zero byte that ends the set: the set's length, and only zeros up to the end.
    static constexpr std::array<Byte, kProductSetAreaBytes> kZeros{};
    return area_[0] == at_ && lengthWord == at_ &&
           std::memcmp(area_.data() + at_, kZeros.data(), area_.size() - at_) == 0;
  }

 private:
  Byte At(std::size_t i) const { return i < area_.size() ? area_[i] : Byte{0}; }
  bool Fits(std::size_t count) const { return count <= area_.size() - at_; }
  bool SubfieldFollows(Byte key) const { return At(at_) != 0 && At(at_ + 1) == key; }

  // One identifier, from its length byte; a zero byte must stand after it inside the area.
  bool Identifier() {
    const std::size_t start = at_;
    if (!Fits(kIdentifierHeaderBytes) || area_[start + 1] != kProductIdentifierKey)
      return false;
    const Byte classification = area_[start + 2];
    at_ += kIdentifierHeaderBytes;
    const bool hardware = classification == 3 || classification == 9;
    if (!(hardware ? Hardware() : Software()))
      return false;
    return area_[start] == at_ - start && at_ < area_.size();
  }

  bool Hardware() {
    if (!Fits(kHardwareIdBytes))
      return false;
    at_ += kHardwareIdBytes;
    return Optional(kHardwareLevelKey) && Optional(kExtraKey);
  }

  // The software identity is written with its length byte whatever its data; the level when any
  // of its three texts is not empty.
  bool Software() {
    if (!Subfield(2))
      return false;
    if (SubfieldFollows(kSoftwareLevelKey)) {
      if (!Fits(kSoftwareLevelBytes) || (area_[at_ + 2] | area_[at_ + 4] | area_[at_ + 6]) == 0)
        return false;
      at_ += kSoftwareLevelBytes;
    }
    return Optional(kExtraKey);
  }

  // An optional subfield is written only when its data, read as a text, is not empty.
  bool Optional(Byte key) {
    if (!SubfieldFollows(key))
      return true;
    const std::size_t start = at_;
    return Subfield(3) && area_[start + 2] != 0;
  }

  bool Subfield(int minimumLength) {
    if (!Fits(1))
      return false;
    const Byte length = area_[at_];
    if (length < minimumLength || length > kMaxSubfieldLength || !Fits(length))
      return false;
    at_ += length;
    return true;
  }

  std::span<const Byte, kProductSetAreaBytes> area_;
  std::size_t at_ = 0;
};

}  // namespace

bool IsCanonicalProductSetArea(std::span<const Byte, kProductSetAreaBytes> area, Word lengthWord) {
  return CanonicalAreaWalk(area).Walk(lengthWord);
}

bool DecodeProductSetArea(const std::array<Byte, kProductSetAreaBytes>& area, ProductSetId& set,
                          AreaFault& fault) {
  AreaDecoder decoder(area, fault);
  return decoder.Decode(set);
}

int EncodeProductSetArea(ProductSetId& set, std::array<Byte, kProductSetAreaBytes>& area,
                         std::string& problem) {
  if (set.identifiers.empty()) {
    area.fill(0);
    set.length = 0;
    return 0;
  }
  AreaEncoder encoder(problem);
  IdentifierLengths identifierLengths;
  if (!encoder.Encode(set, identifierLengths))
    return -1;
  area.fill(0);
  std::memcpy(area.data(), encoder.bytes().data(), encoder.bytes().size());
  set.length = area[0];
  std::size_t i = 0;
  for (ProductIdentifier* identifier = set.identifiers.first(); identifier != nullptr;
       identifier = identifier->next) {
    identifier->length = identifierLengths[i++];
  }
  return set.length;
}

int EncodedProductSetLength(const ProductSetId& set) {
  if (set.identifiers.empty())
    return 0;
  std::string problem;
  AreaEncoder encoder(problem);
  IdentifierLengths identifierLengths;
  // Too long for the area is still a length; only a subfield the writer refuses has none.
  if (!encoder.Encode(set, identifierLengths) && encoder.subfieldRefused())
    return -1;
  return static_cast<int>(encoder.bytes().size());
}

}  // namespace quentaro::store
