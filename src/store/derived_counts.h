#pragma once
// Every count and length a definition stores, derived from what it holds.
//
// A record keeps beside its contents the bytes that describe them: the byte count of a code point
// list, the subfield counts, the length and empty flag of a data element or a text, the name and
// content lengths of a hierarchy list, the lengths of a product identifier and its subfields, the
// data length of an X'FE' entry, the product counts and the definition's two summary bytes. The
// writer writes these as they stand, so a record read from a file keeps them byte for byte; only
// the routines here set them, when an editor or the import has changed what they describe. No
// code outside the store assigns one.
//
// Where a value is kept rather than derived (a text or a name the operator left alone keeps the
// length it was read with), the setter of that content is the only place that sets its length,
// and the settling routines derive the rest from the lengths as they stand.

#include <cstddef>
#include <cstdint>

#include "store/alert_model.h"

namespace quentaro::store {

// ---------------------------------------------------------------------------------------------
// The number of bytes the writer emits for one block of the body (0 for an absent block, and for
// a hierarchy with neither sub-list).
int EncodedBlockLength(const AlertBody& body, BlockIndex block);

// ---------------------------------------------------------------------------------------------
// Code point lists and their details.

// What detail adds to a cause or cause-undetermined subvector: elements (counted in its
// subfieldCount) and bytes in the file.
struct DetailSize {
  int elements = 0;
  int bytes = 0;
};

// What the detail rule gives one code point: A or B one detailed data element of 50 bytes, C two,
// D three, E one product index element of 4 bytes, any other digit nothing.
DetailSize DetailSizeOf(CodePoint codePoint);

// The sum of DetailSizeOf over the code points the list holds (the places below its count). A
// list read from a file may hold details after its count as well: the writer writes them, but
// they are not the list's, and the editors leave them out of its size.
DetailSize ListedDetailSize(const CodePointList& list);

// The detail elements held in all twenty slots of the list.
int HeldDetailElements(const CodePointList& list);

// The list holds count code points (0 to 20) at its front.
void SetCodePointCount(CodePointList& list, int count);
void SetCodePointCount(ProbableCauseList& list, int count);

// One code point fewer, when a place is emptied before the list is packed; an empty list stays
// empty.
void DropOneCodePoint(CodePointList& list);

// The subfield counts the file's rule gives: 2 + every detail element the lists hold.
Byte CauseSubfieldCount(const CauseSubvector& causes);
Byte UndeterminedSubfieldCount(const CauseUndeterminedSubvector& undetermined);

// The subfield count by that rule.
void SettleSubfieldCount(CauseSubvector& causes);
void SettleSubfieldCount(CauseUndeterminedSubvector& undetermined);

// After the cause editor: subfieldCount = 2 + the detail elements of the listed code points.
// Returns the block's length as the editor menu keeps it: 89 bytes + the listed details.
Word SettleCauses(CauseSubvector& causes);
// Likewise for cause undetermined: 46 bytes + the listed details.
Word SettleCauseUndetermined(CauseUndeterminedSubvector& undetermined);

// ---------------------------------------------------------------------------------------------
// Detail elements.

// The element carries dataBytes bytes of data (0 to 44): its length byte and its empty flag.
void SetElementDataLength(DetailedDataElement& element, int dataBytes);

// The data bytes the element's length byte gives (at most the 44 of its area).
int DataBytesOf(const DetailedDataElement& element);

// A product index element's fixed key and length.
void SettleProductIndexElement(ProductIndexElement& element);

// ---------------------------------------------------------------------------------------------
// Self-defining text.

// The text of the record: its bytes (the rest of the area zero), its length and its empty flag.
void SetText(SelfDefiningText& text, const char* characters, std::size_t length);

// 2 + one per optional subfield present.
Byte TextSubfieldCount(const SelfDefiningText& text);

// The fixed lengths of the code set part and of the subfields present, and the subfield count.
void SettleSelfDefiningText(SelfDefiningText& text);

// ---------------------------------------------------------------------------------------------
// Hierarchy.

// The entry's name (its bytes, zero after them) and its name length: the length + 1, 0 for an
// empty name.
void SetHierarchyName(HierarchyEntry& entry, const char* name, std::size_t length);

// The name length the entry's name gives, and the entry's name length set to it.
Byte HierarchyNameLength(const HierarchyEntry& entry);
void SettleHierarchyName(HierarchyEntry& entry);

// What one entry adds to its list's content length: its name length + 2, or 3 for an entry
// without a name (both from the name length as it stands).
int HierarchyEntryContent(const HierarchyEntry& entry);

// 1 + the content of each entry, not cut to a byte.
int HierarchyContentLength(const HierarchyList& list);

// Entries whose name length is 0.
Byte HierarchyEmptyCount(const HierarchyList& list);

// The list's emptyCount and contentLength from its entries' name lengths.
void SettleHierarchyList(HierarchyList& list);

// The number of sub-lists present.
Byte SubListCount(const HierarchySubvector& hierarchy);

// After the hierarchy editor: subListCount from the sub-lists present. Returns the block's
// length.
Word SettleHierarchy(HierarchySubvector& hierarchy);

// ---------------------------------------------------------------------------------------------
// Product set identification.

// The counts of the set from its identifiers: all of them, the hardware ones, the software ones.
void CountProducts(ProductSetId& set);

// The optional subfield (X'0E' or X'0F'): its length from its data, 0 when the data is empty.
void SettleOptionalSubfield(ProductSubfield& subfield);
// A subfield that is written also when empty (a software identity): its data + 2.
void SettleRequiredSubfield(ProductSubfield& subfield);
// The hardware identity: its four texts + 3.
void SettleHardwareId(HardwareProductId& id);
// The software level: its key and its length of 8.
void SettleSoftwareLevel(SoftwareLevel& level);

// A hardware identifier after its texts were stored: the identity's length from its four texts
// (+ 3), the optional subfields' lengths, the subfield count (1 + each optional subfield with
// data) and the identifier's length (3 + the identity's length + the optional subfields').
void SettleHardwareIdentifier(ProductIdentifier& identifier);

// A software identifier likewise: the identity's length (its data + 2), the level's length (8)
// when any of its three parts holds a text, the extra subfield's length, the subfield count and
// the identifier's length.
void SettleSoftwareIdentifier(ProductIdentifier& identifier);

// An identifier's length changed from oldLength to its own: the set's length follows it, within
// 0 to 255.
void FollowIdentifierLength(ProductSetId& set, int oldLength, const ProductIdentifier& identifier);

// Takes the identifier out of the set (releasing it): the set's length and counts lose it, and a
// set left without identifiers has length and counts 0.
void RemoveProductIdentifier(ProductSetId& set, ProductIdentifier* identifier);

// A new set, holding its three header bytes before any identifier is stored.
std::unique_ptr<ProductSetId> NewProductSet();

// The body's product set length as the set's own length says (0 without a set).
void FollowProductSetLength(AlertBody& body);

// Releases the body's product set; its length becomes 0.
void ReleaseProductSet(AlertBody& body);

// The body's product set length as the writer will encode the set (EncodedProductSetLength).
void StoreEncodedProductSetLength(AlertBody& body);

// After the product set editor: the set's length = 3 + its identifiers' lengths (at most 255), and
// the body's product set length with it. Returns that length (0 without a set).
Word SettleProductSet(AlertBody& body);

// ---------------------------------------------------------------------------------------------
// X'FE' entries.

// The record's data: count bytes (at most 254) from bytes, zero after them, and its data length.
void SetFeData(FeEntry& entry, const Byte* bytes, std::size_t count);
void SetFeData(FeSubEntry& sub, const Byte* bytes, std::size_t count);

// The sub-entry's empty flag from its data length.
void SettleFeSubEntry(FeSubEntry& sub);

// ---------------------------------------------------------------------------------------------
// The definition.

// The block's length word: the length an editor returned for it (its Settle routine's), or
// without one the block's encoded length. Returns the length stored.
Word StoreBlockLength(AlertBody& body, BlockIndex block, Word length);
Word StoreBlockLength(AlertBody& body, BlockIndex block);

// The two summary bytes of a definition as leaving its editor menu recounts them. Both are bytes:
// counts above 255 keep their low byte.
struct LeavingCounts {
  Byte emptyDataCount = 0;
  Byte subvectorCount = 0;
};
LeavingCounts CountForLeaving(const AlertBody& body);
void StoreLeavingCounts(AlertBody& body);

// The number of detailed data elements marked empty in both lists of the cause subvector (slots
// that hold a product index element count nothing), as a byte.
Byte CountEmptyDetails(const CauseSubvector& cause);

}  // namespace quentaro::store
