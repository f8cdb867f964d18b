#pragma once
// Sizes and offsets of the alert definition file, shared by the reader and the writer.

#include <array>
#include <cstddef>

#include "store/alert_model.h"

namespace quentaro::store::layout {

inline constexpr std::array<Byte, 16> kSignature = {0x02, 0x01, 0x02, 0x01, 0x03, 0x06, 0x02, 0x08,
                                                    0x00, 0x04, 0x00, 0x04, 0x00, 0x01, 0x09, 0x01};
inline constexpr Word kEndMarker = 0xFFFF;

// The fixed part of a record, by offset from the record's start.
inline constexpr std::size_t kName1 = 2;
inline constexpr std::size_t kName2 = 34;
inline constexpr std::size_t kName3 = 66;
inline constexpr std::size_t kProductSetLength = 130;
inline constexpr std::size_t kProductSetArea = 132;
inline constexpr std::size_t kAlertData = 260;
inline constexpr std::size_t kReserved = 269;
inline constexpr std::size_t kEmptyDataCount = 272;
inline constexpr std::size_t kSubvectorCount = 273;
inline constexpr std::size_t kBlockLengths = 274;
inline constexpr std::size_t kFixedPartBytes = 290;

inline constexpr std::size_t kCodePointListBytes = 43;  // key, 0, byte count, 20 places
inline constexpr std::size_t kDataElementBytes = 50;
inline constexpr std::size_t kProductIndexBytes = 4;
inline constexpr std::size_t kCauseHeaderBytes = 3;
inline constexpr std::size_t kSelfDefiningTextBytes = 267;
inline constexpr std::size_t kSubfieldX12Bytes = 6;
inline constexpr std::size_t kSubfieldX21Bytes = 4;
inline constexpr std::size_t kHierarchyListHeaderBytes = 5;
inline constexpr std::size_t kHierarchyEntryBytes = 59;
inline constexpr std::size_t kFeHeaderBytes = 4;  // of an entry and of a sub-entry

inline constexpr std::size_t kMaxRecordBytes = 0xFFFE;  // X'FFFF' is the end marker
inline constexpr int kMaxCodePointBytes = 2 * kMaxCodePoints;
inline constexpr int kMaxElementLength = kDetailDataBytes + 3;  // a data element's length byte
inline constexpr int kMaxCount = 255;

// Block keys.
inline constexpr Byte kProbableCausesKey = 0x93;
inline constexpr Byte kUserCausesKey = 0x94;
inline constexpr Byte kInstallCausesKey = 0x95;
inline constexpr Byte kFailureCausesKey = 0x96;
inline constexpr Byte kCauseUndeterminedKey = 0x97;
inline constexpr Byte kDetailedDataKey = 0x98;
inline constexpr Byte kSelfDefiningTextKey = 0x31;
inline constexpr Byte kFeBlockKey = 0xFE;
inline constexpr Byte kHierarchyKey = 0x05;
// Not a block: ends the block loop, also when it stands inside a record.
inline constexpr Byte kStopKey = 0xFF;

// The product set (X'10') and its product identifiers (X'11'): an identifier's header (length,
// key, classification) and its subfields' keys and fixed sizes.
inline constexpr Byte kProductSetKey = 0x10;
inline constexpr Byte kProductIdentifierKey = 0x11;
inline constexpr std::size_t kIdentifierHeaderBytes = 3;
inline constexpr Byte kHardwareIdKey = 0x00;
inline constexpr Byte kHardwareIdFormat = 0x11;
inline constexpr std::size_t kHardwareIdBytes =
    19;  // length, key, format, 4 + 3 + 2 + 7 characters
inline constexpr Byte kSoftwareIdKey = 0x06;
inline constexpr Byte kSoftwareLevelKey = 0x04;
inline constexpr std::size_t kSoftwareLevelBytes = 8;  // length, key, three times two characters
inline constexpr Byte kHardwareLevelKey = 0x0E;
inline constexpr Byte kExtraKey = 0x0F;

inline constexpr Byte kNamesListKey = 0x10;
inline constexpr Byte kResourcesListKey = 0x11;
inline constexpr Byte kSubfieldX12Key = 0x12;
inline constexpr Byte kSubfieldX21Key = 0x21;

}  // namespace quentaro::store::layout
