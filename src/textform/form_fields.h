/*
 * Fixes the vocabulary of the JSON text: the member names, the way names for a list's kept values
 * are put together, and the key and length bytes that need not be written when they have their
 * usual value. The exporter takes its names from these constants and compares stored bytes with
 * the fixed keys, keeping only those that differ. Changing a string here changes the text form
 * itself, and texts already exported still carry the old name. Some strings serve more than one
 * record, so a name has its meaning only together with the object it stands in.
 */
#pragma once
// What export and import of the JSON form agree on: the names of the members and the fixed keys.
// The counts and lengths a record gets from its contents alone are the store's
// (store/derived_counts.h); a field whose stored value differs from the derived one is written
// into the record's "kept" member, and import puts it back from there.

#include <string>
#include <string_view>

#include "store/alert_model.h"

namespace quentaro::textform::fields {

using store::Byte;

// The top object.
inline constexpr std::string_view kForm = "form";
inline constexpr std::string_view kVersion = "version";
// Always an array, with one object per definition.
inline constexpr std::string_view kDefinitions = "definitions";

// Every record.
inline constexpr std::string_view kKept = "kept";

// A definition.
inline constexpr std::string_view kName1 = "name 1";
inline constexpr std::string_view kName2 = "name 2";
// Holds the definition's third name field, name3.
inline constexpr std::string_view kComment = "comment";
inline constexpr std::string_view kGenericAlertData = "generic alert data";
inline constexpr std::string_view kProbableCauses = "probable causes";
inline constexpr std::string_view kUserCauses = "user causes";
inline constexpr std::string_view kInstallCauses = "install causes";
inline constexpr std::string_view kFailureCauses = "failure causes";
inline constexpr std::string_view kCauseUndetermined = "cause undetermined";
// Used at two levels: in a definition it names an object with an elements array, and beside a code
// point it names the array itself.
inline constexpr std::string_view kDetailedData = "detailed data";
inline constexpr std::string_view kSelfDefiningText = "self-defining text";
inline constexpr std::string_view kHierarchy = "hierarchy";
inline constexpr std::string_view kProductSet = "product set ID";
inline constexpr std::string_view kAdditionalSubvectors = "additional subvectors";
// Kept by a definition.
inline constexpr std::string_view kProductSetArea = "product set area";
// This and the subvector count appear only inside kept, when the stored count is not the derived
// one.
inline constexpr std::string_view kEmptyDataCount = "empty data count";
inline constexpr std::string_view kSubvectorCount = "subvector count";

// Generic alert data.
inline constexpr std::string_view kAlertType = "alert type";
inline constexpr std::string_view kDescriptionCode = "description code";
// Flags and ID number are only ever kept values. The visible members of this record are the type
// and the description code.
inline constexpr std::string_view kFlags = "flags";
inline constexpr std::string_view kAlertIdNumber = "alert ID number";

// Cause subvectors and code point lists.
inline constexpr std::string_view kCauses = "causes";
inline constexpr std::string_view kActions = "recommended actions";
inline constexpr std::string_view kCodePoint = "code point";
// Needed only when the probable causes are written as an object. In the usual case the list stands
// directly under its own name.
inline constexpr std::string_view kCodePoints = "code points";
inline constexpr std::string_view kProductIndexElement = "product set index";
inline constexpr std::string_view kReserved = "reserved";
inline constexpr std::string_view kSubfieldCount = "subfield count";
// The same string as kKey further down, but used with ListField, so it comes out as "causes key"
// or "recommended actions key".
inline constexpr std::string_view kListKey = "key";
inline constexpr std::string_view kCodePointBytes = "code point bytes";
// A structured value rather than one run of hexadecimal text, since unused places of a cause list
// may carry detail. The probable causes use the name alone, the other lists use it through
// ListField.
inline constexpr std::string_view kUnusedPlaces = "unused places";

// A kept value of one of a record's lists is named by the list and the field: "names list empty
// names". Built by appending, since g++ -O3 warns falsely (-Wrestrict) on a chain of string
// additions here.
inline std::string ListField(std::string_view list, std::string_view field) {
  // The result owns its characters, so it does not depend on the two views after the call. For
  // "causes" and "key" the space reserved is 6 + 1 + 3 = 10, exactly the length of "causes key".
  std::string name;
  name.reserve(list.size() + 1 + field.size());
  name.append(list).append(" ").append(field);
  return name;
}

// Detail elements.
inline constexpr std::string_view kDataId = "data ID";
inline constexpr std::string_view kDataEncoding = "data encoding";
inline constexpr std::string_view kData = "data";
inline constexpr std::string_view kProductCode = "product code";
inline constexpr std::string_view kProductFlag = "product flag";
inline constexpr std::string_view kProductIndex = "product index";
// A visible member of an additional subvector or subfield, but a kept value for data and product
// index elements, whose key is fixed.
inline constexpr std::string_view kKey = "key";
inline constexpr std::string_view kEmptyFlag = "empty flag";
inline constexpr std::string_view kLength = "length";
// Names the complete data area from its first byte, not only the bytes after the data.
inline constexpr std::string_view kDataArea = "data area";
inline constexpr std::string_view kElements = "elements";

// Self-defining text.
inline constexpr std::string_view kCharacterSet = "character set";
inline constexpr std::string_view kCodePage = "code page";
inline constexpr std::string_view kText = "text";
// Stands both in the record, for the readable text, and in kept, for the raw bytes when something
// follows that text.
inline constexpr std::string_view kLanguageId = "language ID";
inline constexpr std::string_view kSenderId = "sender ID";
inline constexpr std::string_view kCodeSetKey = "code set key";
inline constexpr std::string_view kCodeSetReserved = "code set reserved";
inline constexpr std::string_view kCodeSetLength = "code set length";
inline constexpr std::string_view kTextKey = "text key";
inline constexpr std::string_view kTextLength = "text length";
// The raw bytes of the whole text field, kept beside the readable text and not in place of it.
inline constexpr std::string_view kTextArea = "text area";
// The subfield's name is part of this name and the next three because both subfields share the
// kept member of the self-defining text.
inline constexpr std::string_view kLanguageIdReserved = "language ID reserved";
inline constexpr std::string_view kLanguageIdLength = "language ID length";
inline constexpr std::string_view kSenderIdReserved = "sender ID reserved";
inline constexpr std::string_view kSenderIdLength = "sender ID length";

// Hierarchy.
inline constexpr std::string_view kNamesList = "names list";
inline constexpr std::string_view kResourceList = "resource list";
inline constexpr std::string_view kEntries = "entries";
inline constexpr std::string_view kName = "name";
// In an entry this is a visible number. For a whole list it is a kept byte, named through
// ListField.
inline constexpr std::string_view kFlag = "flag";
inline constexpr std::string_view kType = "type";
inline constexpr std::string_view kSubListCount = "sub-list count";
// Used after a list's name, so the resource list's count is kept as "resource list empty names".
inline constexpr std::string_view kEmptyCount = "empty names";
inline constexpr std::string_view kContentLength = "content length";
inline constexpr std::string_view kNameLength = "name length";

// Product set.
inline constexpr std::string_view kIdentifiers = "product identifiers";
inline constexpr std::string_view kClassification = "classification";
// Hexadecimal text in a hardware identifier but a number in an additional subvector, so the two
// must not be read alike.
inline constexpr std::string_view kFormat = "format";
inline constexpr std::string_view kMachineType = "machine type";
inline constexpr std::string_view kModel = "model";
inline constexpr std::string_view kPlant = "plant";
inline constexpr std::string_view kSerialNumber = "serial number";
inline constexpr std::string_view kHardwareName = "hardware name";
inline constexpr std::string_view kAdditionalText = "additional text";
inline constexpr std::string_view kSoftwareName = "software name";
// The same string as the top object's version. They do not clash, as this one stands only in a
// software identifier.
inline constexpr std::string_view kVersionText = "version";
inline constexpr std::string_view kRelease = "release";
inline constexpr std::string_view kModification = "modification";
// An identifier has several length and key bytes in a single kept member, so this name and those
// below each say which part they belong to.
inline constexpr std::string_view kHardwareLength = "hardware identification length";
inline constexpr std::string_view kHardwareKey = "hardware identification key";
inline constexpr std::string_view kHardwareNameLength = "hardware name length";
inline constexpr std::string_view kAdditionalTextLength = "additional text length";
inline constexpr std::string_view kSoftwareNameLength = "software name length";
inline constexpr std::string_view kSoftwareNameKey = "software name key";
inline constexpr std::string_view kLevelLength = "level length";

// Additional subvectors.
inline constexpr std::string_view kSubfields = "subfields";

// ---------------------------------------------------------------------------------------------
// Fixed keys and lengths.

inline constexpr Byte kCauseListKey = 0x01;
// Expected in the actions list of a cause subvector and in that of the cause-undetermined
// subvector.
inline constexpr Byte kActionListKey = 0x81;
// The expected key of a data element, whether it belongs to the definition's detailed data or to a
// code point.
inline constexpr Byte kDataElementKey = 0x82;
inline constexpr Byte kProductIndexKey = 0x83;
inline constexpr Byte kHardwareIdKey = 0x00;
inline constexpr Byte kSoftwareIdKey = 0x06;
// Serves both as the expected level length and in place of a stored length of 0. A stored 0 or 8
// therefore keeps nothing, while a 6 is kept.
inline constexpr Byte kSoftwareLevelBytes = 8;

}  // namespace quentaro::textform::fields
