// The reader against files put together byte by byte: the layouts it must take, and every kind
// of malformed file, refused with its fault and the offset where it was found.

#include <gtest/gtest.h>

#include <cstring>

#include "file_bytes.h"
#include "store/alert_file.h"

namespace quentaro::store {
namespace {

using namespace fixtures;

// ---------------------------------------------------------------------------------------------
// Layouts the reader takes.

TEST(ReadAlertFile, SignatureAndEndMarkerAloneIsAnEmptyList) {
  AlertList list;
  ReadError error;
  // ReadBytes gives 0 for a file that was taken and 1 for a refused one. ASSERT ends the test on a
  // refusal, so the checks below never run on the list of a failed read.
  ASSERT_EQ(ReadBytes(File({}), list, &error), 0) << error.description;
  EXPECT_TRUE(list.empty());
}

TEST(ReadAlertFile, RecordOfFixedPartAndProbableCausesHasNoOptionalBlock) {
  const Bytes record = Record(FixedPart(), {ProbableCauses({{0x22, 0x00}, {0x10, 0x05}})});
  // 290 bytes of fixed part plus 43 of the X'93' block. The malformed files build on the same
  // sizes: kAfterX93 adds the 43, and the record without an end marker expects its fault 333 bytes
  // after the record's start.
  ASSERT_EQ(record.size(), 333u);
  AlertList list;
  ReadError error;
  ASSERT_EQ(ReadBytes(File({record}), list, &error), 0) << error.description;
  ASSERT_EQ(list.entries.size(), 1u);
  const AlertEntry& entry = *list.head();
  const AlertBody& body = *entry.body;
  EXPECT_STREQ(entry.name2.data(), "N2");
  EXPECT_EQ(body.recordLength, 333);
  ASSERT_TRUE(body.probableCauses);
  // The count is in bytes, not in code points: two code points of two bytes each give 4. The block
  // takes its 43 bytes however few code points are in use.
  EXPECT_EQ(body.probableCauses->codePointBytes, 4);
  EXPECT_EQ(body.probableCauses->codePoints[1], (CodePoint{0x10, 0x05}));
  EXPECT_FALSE(body.userCauses || body.installCauses || body.failureCauses ||
               body.causeUndetermined || body.detailedData || body.selfDefiningText ||
               body.hierarchy || body.feBlock);
  // With a product set length of 0 the area is not decoded, so productSet stays empty. WithArea
  // depends on this rule when it raises a zero length to 1.
  EXPECT_FALSE(body.productSet);
  EXPECT_EQ(body.productSetLength, 0);
}

// X'12C4' (third digit C) is followed by two 50-byte elements, X'12E4' by one 4-byte element,
// X'1234' by none; the next list starts right after them.
TEST(ReadAlertFile, CodePointsAreFollowedByTheElementsTheirThirdDigitAsksFor) {
  const Bytes causes = Concat({{0x94, 0, 5},
                               CodePointListBytes(0x01, {{0x12, 0xC4}, {0x12, 0xE4}, {0x12, 0x34}}),
                               DataElement("FIRST", 0x2B),
                               DataElement("SECOND", 0x91),
                               ProductIndex(0x3D),
                               CodePointListBytes(0x81, {{0x12, 0x34}})});
  // The 89 bytes are the 3-byte block header and two code point lists of 43 bytes each; the 100
  // are the two data elements and the 4 is the product index element.
  ASSERT_EQ(causes.size(), 89u + 100 + 4);
  AlertList list;
  ReadError error;
  ASSERT_EQ(ReadBytes(File({Record(FixedPart(), {ProbableCauses({}), causes})}), list, &error), 0)
      << error.description << " at " << error.offset;
  const CauseSubvector& user = *list.head()->body->userCauses;
  // Slots run parallel to the code points: slot i holds what followed code point i. X'12C4'
  // therefore has its chain in slot 0, X'12E4' its product index in slot 1, and X'1234' leaves
  // slot 2 empty.
  const Chain<DetailedDataElement>* chain = user.causes.detailSlots[0].chain();
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(chain->size(), 2u);
  EXPECT_STREQ(reinterpret_cast<const char*>(chain->first()->data.data()), "FIRST");
  EXPECT_STREQ(reinterpret_cast<const char*>(chain->last()->data.data()), "SECOND");
  // X'2B' = product code 2, flag 1, index 3.
  EXPECT_EQ(chain->first()->productCode, 2);
  // The byte splits into four bits of product code, one bit of flag and three bits of index: X'2B'
  // is 0010 1 011, and X'3D' below is 0011 1 101.
  EXPECT_EQ(chain->first()->productFlag, 1);
  EXPECT_EQ(chain->first()->productIndex, 3);
  const ProductIndexElement* index = user.causes.detailSlots[1].productIndex();
  ASSERT_NE(index, nullptr);
  // X'3D' = product code 3, flag 1, index 5.
  EXPECT_EQ(index->productCode, 3);
  EXPECT_EQ(index->productFlag, 1);
  EXPECT_EQ(index->productIndex, 5);
  EXPECT_TRUE(user.causes.detailSlots[2].empty());
  // The action list starts 150 bytes into the block, after 3 of header, 43 of cause list, 100 of
  // data elements and 4 of product index. Had the reader taken a wrong number of elements for a
  // code point, it would look for the key X'81' in the wrong place.
  EXPECT_EQ(user.actions.key, 0x81);
  EXPECT_EQ(user.actions.codePoints[0], (CodePoint{0x12, 0x34}));
}

TEST(ReadAlertFile, FeEntryWithoutDataCarriesItsSubEntries) {
  // After the key and the entry count comes a 4-byte entry header, with the data length in its
  // second byte (0) and the sub-entry count in its third (2). Each sub-entry has a 4-byte header
  // too, with the empty flag second and the data length third: the first carries three bytes of
  // data, the second none and the flag set.
  const Bytes fe = {0xFE, 1, 0x48, 0, 2, 1, 0x01, 0, 3, 1, 0xAA, 0xBB, 0xCC, 0x02, 1, 0, 0};
  AlertList list;
  ReadError error;
  ASSERT_EQ(ReadBytes(File({Record(FixedPart(), {ProbableCauses({}), fe})}), list, &error), 0)
      << error.description;
  const FeBlock& block = *list.head()->body->feBlock;
  ASSERT_EQ(block.count(), 1u);
  const FeEntry& entry = *block.entries.first();
  EXPECT_EQ(entry.dataLength, 0);
  ASSERT_EQ(entry.subEntryCount(), 2u);
  EXPECT_EQ(entry.subEntries.first()->data[2], 0xCC);
  EXPECT_EQ(entry.subEntries.last()->emptyFlag, 1);
}

TEST(ReadAlertFile, HierarchyWithNeitherListIsRead) {
  AlertList list;
  ReadError error;
  ASSERT_EQ(
      ReadBytes(File({Record(FixedPart(), {ProbableCauses({}), {0x05, 0, 0}})}), list, &error), 0)
      << error.description;
  // A block made of its three header bytes alone still gives an object. Callers must tell a
  // hierarchy without lists from a record without a hierarchy, where this pointer is null.
  const HierarchySubvector* hierarchy = list.head()->body->hierarchy.get();
  ASSERT_NE(hierarchy, nullptr);
  EXPECT_FALSE(hierarchy->namesList);
  EXPECT_FALSE(hierarchy->resourcesList);
}

TEST(ReadAlertFile, StopByteEndsTheBlocksOfItsRecord) {
  // X'7A' as a block key would be refused as unknown, so the two bytes after X'FF' show that the
  // rest of the record is skipped and not parsed. The X'05' block behind them is valid and would
  // be stored if reading went on.
  const Bytes record = Record(FixedPart(), {ProbableCauses({}), {0xFF, 0x7A, 0x7A}, {0x05, 0, 0}});
  AlertList list;
  ReadError error;
  // The record is given twice to show that the reader goes on at the end given by the record
  // length, not at the byte after the stop byte.
  ASSERT_EQ(ReadBytes(File({record, record}), list, &error), 0) << error.description;
  ASSERT_EQ(list.entries.size(), 2u);
  EXPECT_FALSE(list.tail()->body->hierarchy);
}

TEST(ReadAlertFile, FullLengthTextsStayTerminatedInMemory) {
  // Thirteen header bytes, the last of them the text length, and 254 characters make up the 267
  // bytes of the block. 254 is the longest text the reader accepts; 255 is among the malformed
  // files.
  Bytes text = {0x31, 0, 2, 0x02, 0, 4, 0x02, 0x97, 0x00, 0x25, 0x30, 0, 254};
  text.resize(267, 'T');
  // Three bytes of block header and five of list header, whose last byte is the entry count, come
  // before the entry. The entry takes 59 bytes: a length byte of 57, one more than the 56
  // characters of the name, then the name and two more bytes.
  Bytes hierarchy = {0x05, 0, 1, 0x11, 0, 59, 0, 1, 57};
  hierarchy.resize(hierarchy.size() + 56, 'N');
  hierarchy.push_back(0);
  hierarchy.push_back(0x35);
  AlertList list;
  ReadError error;
  ASSERT_EQ(
      ReadBytes(File({Record(FixedPart(), {ProbableCauses({}), text, hierarchy})}), list, &error),
      0)
      << error.description;
  const AlertBody& body = *list.head()->body;
  // Neither the text nor the name has a terminator of its own in the file, so strlen finds the
  // right length only if the record in memory keeps room for a zero byte after the longest value.
  EXPECT_EQ(std::strlen(body.selfDefiningText->text.data()), 254u);
  EXPECT_EQ(std::strlen(body.hierarchy->resourcesList->entries.first()->name.data()), 56u);
}

TEST(ReadAlertFile, ProductSetAreaIsDecoded) {
  // One hardware identifier with its X'0E' level, one software identifier with level and X'0F'.
  Bytes area = {0, 0x10, 0,
                // hardware: length, X'11', class 3, the 19-byte subfield, X'0E' "EC1"
                27, 0x11, 3, 19, 0x00, 0x11, '3', '7', '4', '5', '4', '1', '0', '5', '1', '0', '0',
                '1', '2', '3', '4', '5', 5, 0x0E, 'E', 'C', '1',
                // software: length, X'11', class X'0E', X'06' "NCP", level 010203, X'0F' "PTF"
                21, 0x11, 0x0E, 5, 0x06, 'N', 'C', 'P', 8, 0x04, '0', '1', '0', '2', '0', '3', 5,
                0x0F, 'P', 'T', 'F'};
  // The first byte is the length of the whole area with its 3-byte header: 3 + 27 + 21 = 51.
  // Identifier and subfield lengths count themselves in the same way, as in 27 = 3 + 19 + 5 for
  // the hardware.
  area[0] = static_cast<Byte>(area.size());
  AlertList list;
  ReadError error;
  ASSERT_EQ(ReadBytes(File({Record(FixedPart(area), {ProbableCauses({})})}), list, &error), 0)
      << error.description << " at " << error.offset;
  const ProductSetId& set = *list.head()->body->productSet;
  EXPECT_EQ(set.length, area.size());
  EXPECT_EQ(set.productCount, 2);
  EXPECT_EQ(set.hardwareCount, 1);
  EXPECT_EQ(set.softwareCount, 1);
  const ProductIdentifier& hardware = *set.identifiers.first();
  // The 16 characters of the hardware subfield are cut by position into 4, 3, 2 and 7: 3745, 410,
  // 51 and 0012345. No separators stand between them in the file.
  EXPECT_STREQ(hardware.hardware.machineType.data(), "3745");
  EXPECT_STREQ(hardware.hardware.modelNumber.data(), "410");
  EXPECT_STREQ(hardware.hardware.plantOfManufacture.data(), "51");
  EXPECT_STREQ(hardware.hardware.sequenceNumber.data(), "0012345");
  EXPECT_STREQ(hardware.hardwareLevel.data.data(), "EC1");
  EXPECT_EQ(hardware.subfieldCount, 2);
  const ProductIdentifier& software = *set.identifiers.last();
  EXPECT_STREQ(software.softwareId.data.data(), "NCP");
  // The six digits of the X'04' subfield are cut into pairs, so 010203 gives 01 as the version and
  // 03 as the modification.
  EXPECT_STREQ(software.softwareLevel.version.data(), "01");
  EXPECT_STREQ(software.softwareLevel.modification.data(), "03");
  EXPECT_STREQ(software.extra.data.data(), "PTF");
}

// Joins the callbacks into one string, so that a single comparison checks which events came, how
// often and in what order.
class RecordingProgress : public ReadProgress {
 public:
  void Started() override { events += "started;"; }
  void DefinitionRead(const AlertEntry& entry) override {
    events += std::string("definition ") + entry.name2.data() + ";";
  }
  void Finished(int result) override { events += "finished " + std::to_string(result) + ";"; }
  std::string events;
};

TEST(ReadAlertFile, ReportsProgressAndKeepsWhatWasReadBeforeAFault) {
  const Bytes good = Record(FixedPart(), {ProbableCauses({})});
  // The fixed part and the X'93' block are good and the fault comes only with the unknown key
  // after them, late enough for the definition to have been reported.
  const Bytes bad = Record(FixedPart(), {ProbableCauses({}), {0x7A}});
  struct Case {
    const char* name;
    Bytes file;
    int result;
    std::size_t definitions;
    const char* events;
  };
  const Case cases[] = {
      {"empty list", File({}), 0, 0, "started;finished 0;"},
      {"two records", File({good, good}), 0, 2, "started;definition N2;definition N2;finished 0;"},
      {"fault in the second record", File({good, bad}), 1, 1,
       "started;definition N2;definition N2;finished 1;"},
      {"wrong signature", Concat({{0x7F}, Repeat(0, 17)}), 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AlertList list;
    RecordingProgress progress;
    // The error pointer may be null; a caller that needs only the result can leave it out.
    EXPECT_EQ(ReadBytes(c.file, list, nullptr, &progress), c.result);
    // In the faulty case two definitions were reported but one is kept: DefinitionRead comes
    // before the record's blocks have all been read, so a report does not promise that the entry
    // ends up in the list. A wrong signature is refused before Started, and then Finished does not
    // come either.
    EXPECT_EQ(list.entries.size(), c.definitions);
    EXPECT_EQ(progress.events, c.events);
  }
}

// ---------------------------------------------------------------------------------------------
// Malformed files.

using enum ReadFault;

// One file and the refusal expected for it. The offset counts from the start of the file and names
// the byte or structure at fault, not the place where reading stopped.
struct Malformed {
  const char* name;
  Bytes file;
  ReadFault fault;
  std::size_t offset;
  const char* says;      // part of the description
  std::size_t kept = 0;  // definitions read completely before the fault
};

// A file of one record with the X'93' block and then the given block.
Bytes WithBlock(const Bytes& block) {
  return File({Record(FixedPart(), {ProbableCauses({}), block})});
}
constexpr std::size_t kAfterX93 = kFirstBlock + 43;  // file offset of the block after X'93'

// A file of one record whose product set area holds the given bytes.
Bytes WithArea(Bytes area) {
  // The area must not be empty, since its first byte is read here. That byte is also the product
  // set length.
  if (area[0] == 0)
    area[0] = 1;  // productSetLength must not be 0 for the area to be decoded
  return File({Record(FixedPart(area), {ProbableCauses({})})});
}

// A 36-byte software identifier whose identity subfield takes 33 bytes: filler for the area.
Bytes LongSoftware() { return Padded({36, 0x11, 0x0E, 33, 0x06}, 36, 'A'); }
// The identifier has 3 bytes of header, so its own length is 3 more than that of its subfield.
// Choosing the subfield length places whatever follows at an exact offset near the end of the
// 128-byte area.
Bytes SoftwareWithIdentity(Byte subfieldLength) {
  return Padded({static_cast<Byte>(3 + subfieldLength), 0x11, 0x0E, subfieldLength, 0x06},
                3u + subfieldLength, 'B');
}
// The 3-byte header and three LongSoftware identifiers fill 3 + 3 * 36 = 111 bytes, so the next
// identifier starts at 111 and its first subfield at 114. With SoftwareWithIdentity(12) after
// them, 15 bytes more, the following header starts at 126 and its third byte would lie outside the
// area.
const Bytes kAreaHeader = {1, 0x10, 0};

// The default size is that of a whole block, 13 header bytes and room for 254 characters, even
// though the text has only four. A size of 266 gives a block cut short by one byte.
Bytes TextBlock(std::size_t size = 267) {
  return Padded({0x31, 0, 2, 0x02, 0, 4, 0x02, 0x97, 0x00, 0x25, 0x30, 0, 4, 'T', 'E', 'X', 'T'},
                size, 0);
}

std::vector<Malformed> MalformedFiles() {
  Bytes signature = Signature();
  Bytes wrongSignature = signature;
  // Only the sixth byte differs, so the expected offset of 5 shows that the reader reports the
  // first byte that differs and not the start of the signature.
  wrongSignature[5] = 0x07;
  const Bytes emptyCauses = ProbableCauses({});
  Bytes manyCodePoints = ProbableCauses({});
  // 21 code points of two bytes each: 42 is just above the 40 bytes that the block has room for.
  manyCodePoints[1] = 42;
  Bytes longElement = DataElement("X");
  // The third byte of a data element is its data length. An element has 50 bytes, 3 of them
  // header, so 47 is the most it can hold and 48 the first length to be refused.
  longElement[2] = 48;
  Bytes longText = TextBlock();
  longText[12] = 255;
  Bytes actions41 = CodePointListBytes(0x81, {});
  // In this list the byte count is the third byte, while in the X'93' block it is the second;
  // hence + 2 and + 1 in the expected offsets.
  actions41[2] = 41;
  const Bytes record = Record(FixedPart(), {ProbableCauses({})});
  // Offsets are built up from the parts before the fault. For X'12C4' with one element, kAfterX93
  // + 3 + 43 + 50 passes the block header, the cause list and the element that is there, and ends
  // where the second should start. A bad length or count is reported at its own byte, a structure
  // that runs past its end at its start.
  return {
      {"empty file", {}, kDamaged, 0, "shorter than its 16-byte signature"},
      {"part of the signature", Bytes(signature.begin(), signature.begin() + 10), kDamaged, 0,
       "shorter than its 16-byte signature"},
      {"signature differs", Concat({wrongSignature, EndMarker()}), kNotAnAlertFile, 5, "signature"},
      {"signature without end marker", signature, kDamaged, kFirstRecord, "end marker"},
      {"half an end marker", Concat({signature, {0xFF}}), kDamaged, kFirstRecord, "end marker"},
      {"record length 289", File({Record(FixedPart(), {}, 289)}), kDamaged, kFirstRecord,
       "length of 289 is below 290"},
      {"record length 0", File({Record(FixedPart(), {}, 0)}), kDamaged, kFirstRecord,
       "length of 0 is below 290"},
      {"record past the end of the file",
       Concat({signature, Record(FixedPart(), {ProbableCauses({})}, 400)}), kDamaged, kFirstRecord,
       "record of 400 bytes runs past the end of the file"},
      {"record without end marker", Concat({signature, record}), kDamaged, kFirstRecord + 333,
       "end marker", 1},
      {"unknown block key", WithBlock({0x7A, 0, 0}), kDamaged, kAfterX93,
       "unknown block key X'7A'"},
      {"X'93' block cut short",
       File({Record(FixedPart(), {Bytes(emptyCauses.begin(), emptyCauses.begin() + 20)})}),
       kDamaged, kFirstBlock, "X'93' block runs past its record"},
      {"X'93' with 21 code points", File({Record(FixedPart(), {manyCodePoints})}), kDamaged,
       kFirstBlock + 1, "byte count of 42 does not fit"},
      {"X'12C4' with one element",
       WithBlock(
           Concat({{0x94, 0, 4}, CodePointListBytes(0x01, {{0x12, 0xC4}}), DataElement("A")})),
       kDamaged, kAfterX93 + 3 + 43 + 50, "detail of code point X'12C4' runs past its record"},
      {"X'12E4' without room for its element",
       WithBlock(Concat({{0x94, 0, 3}, CodePointListBytes(0x01, {{0x12, 0xE4}}), {0x83, 0, 1}})),
       kDamaged, kAfterX93 + 3 + 43, "detail of code point X'12E4' runs past"},
      {"X'94' header cut short", WithBlock({0x94, 0}), kDamaged, kAfterX93,
       "X'94' block runs past"},
      {"cause list cut short", WithBlock(Concat({{0x96, 0, 2}, Bytes(30, 0)})), kDamaged,
       kAfterX93 + 3, "code point list of the X'96' block runs past"},
      {"action list with 41 code point bytes",
       WithBlock(Concat({{0x95, 0, 2}, CodePointListBytes(0x01, {}), actions41})), kDamaged,
       kAfterX93 + 3 + 43 + 2, "byte count of 41"},
      {"X'97' detail runs past",
       WithBlock(Concat({{0x97, 0, 3}, CodePointListBytes(0x81, {{0x11, 0xA0}})})), kDamaged,
       kAfterX93 + 3 + 43, "detail of code point X'11A0'"},
      {"X'98' count beyond its record",
       WithBlock(Concat({{0x98, 0, 3}, DataElement("A"), DataElement("B")})), kDamaged,
       kAfterX93 + 2, "X'98' count of 3 elements runs past"},
      {"detailed data element length 48", WithBlock(Concat({{0x98, 0, 1}, longElement})), kDamaged,
       kAfterX93 + 3 + 2, "length of 48 is above 47"},
      {"X'31' block cut short", WithBlock(TextBlock(266)), kDamaged, kAfterX93,
       "X'31' block runs past"},
      {"X'31' text length 255", WithBlock(longText), kDamaged, kAfterX93 + 12,
       "text length of 255 is above 254"},
      {"X'12' subfield cut short", WithBlock(Concat({TextBlock(), {0x12, 0, 3, 'E', 'N'}})),
       kDamaged, kAfterX93 + 267, "X'12' subfield runs past"},
      {"X'21' subfield cut short", WithBlock(Concat({TextBlock(), {0x21, 0, 1}})), kDamaged,
       kAfterX93 + 267, "X'21' subfield runs past"},
      {"X'FE' entry data length 255",
       WithBlock(Concat({{0xFE, 1, 0x48, 255, 0, 1}, Bytes(255, 0x41)})), kDamaged, kAfterX93 + 3,
       "data length of 255 is above 254"},
      {"X'FE' entry data past its record",
       WithBlock(Concat({{0xFE, 1, 0x48, 10, 0, 1}, Bytes(5, 0x41)})), kDamaged, kAfterX93 + 6,
       "data of an X'FE' entry runs past"},
      {"X'FE' sub-entry data length 255",
       WithBlock(Concat({{0xFE, 1, 0x48, 0, 1, 1, 0x01, 0, 255, 1}, Bytes(255, 0x41)})), kDamaged,
       kAfterX93 + 8, "data length of 255 is above 254"},
      {"X'FE' sub-entry header cut short", WithBlock({0xFE, 1, 0x48, 0, 1, 1, 0x01, 0}), kDamaged,
       kAfterX93 + 6, "X'FE' sub-entry runs past"},
      {"X'FE' count beyond its entries", WithBlock({0xFE, 2, 0x48, 0, 0, 1}), kDamaged,
       kAfterX93 + 6, "X'FE' entry runs past"},
      {"X'05' list count beyond its record",
       WithBlock(Concat({{0x05, 0, 1, 0x10, 0, 7, 0, 2}, Bytes(59, 0)})), kDamaged, kAfterX93 + 7,
       "X'10' list of the X'05' block: a count of 2 entries runs past"},
      {"X'05' header cut short", WithBlock({0x05, 0}), kDamaged, kAfterX93,
       "X'05' block runs past"},
      {"X'05' list header cut short", WithBlock({0x05, 0, 1, 0x11, 0, 1}), kDamaged, kAfterX93 + 3,
       "X'11' list of the X'05' block runs past"},
      {"product set without identifier", WithArea({3, 0x10, 0}), kDamaged, kFirstArea + 3,
       "holds no product identifier"},
      {"product set without a zero byte inside its area",
       WithArea(Concat({kAreaHeader, LongSoftware(), LongSoftware(), LongSoftware(),
                        SoftwareWithIdentity(14)})),
       kDamaged, kFirstArea + 127, "no zero byte inside its 128 bytes"},
      {"product identifier header past the area",
       WithArea(Concat({kAreaHeader,
                        LongSoftware(),
                        LongSoftware(),
                        LongSoftware(),
                        SoftwareWithIdentity(12),
                        {5, 0x11}})),
       kDamaged, kFirstArea + 126, "product identifier runs past the product set area"},
      {"hardware subfield past the area",
       WithArea(Concat({kAreaHeader,
                        LongSoftware(),
                        LongSoftware(),
                        LongSoftware(),
                        {22, 0x11, 3, 19, 0, 0x11}})),
       kDamaged, kFirstArea + 114, "hardware product identifier runs past"},
      {"software subfield past the area",
       WithArea(Concat({kAreaHeader,
                        LongSoftware(),
                        LongSoftware(),
                        LongSoftware(),
                        {20, 0x11, 0x0E, 20, 0x06}})),
       kDamaged, kFirstArea + 114, "product subfield runs past the area"},
      {"subfield length 34", WithArea(Concat({kAreaHeader, {37, 0x11, 0x0E, 34, 0x06}})), kDamaged,
       kFirstArea + 6, "length 34 is above 33"},
      {"subfield length 1", WithArea(Concat({kAreaHeader, {4, 0x11, 0x0E, 1, 0x06}})), kDamaged,
       kFirstArea + 6, "shorter than its header"},
      {"software level past the area",
       WithArea(Concat({kAreaHeader,
                        LongSoftware(),
                        LongSoftware(),
                        LongSoftware(),
                        SoftwareWithIdentity(9),
                        {8, 0x04, '0', '1'}})),
       kDamaged, kFirstArea + 123, "software level subfield runs past"},
      {"hardware level past the area",
       WithArea(Concat({kAreaHeader,
                        LongSoftware(),
                        LongSoftware(),
                        {55, 0x11, 3, 19, 0, 0x11},
                        Bytes(16, '0'),
                        {33, 0x0E, 'E'}})),
       kDamaged, kFirstArea + 97, "product subfield runs past the area"},
  };
}

TEST(ReadAlertFile, RefusesEveryMalformedFileWithItsFaultAndOffset) {
  for (const Malformed& c : MalformedFiles()) {
    SCOPED_TRACE(c.name);
    AlertList list;
    ReadError error;
    // A file that is wrongly taken ends the test here, as there would be no fault to compare; the
    // trace names the case.
    ASSERT_EQ(ReadBytes(c.file, list, &error), 1);
    EXPECT_EQ(error.fault, c.fault);
    EXPECT_EQ(error.offset, c.offset) << error.description;
    EXPECT_NE(error.description.find(c.says), std::string::npos)
        << "description: " << error.description;
    // Nonzero only for the record without an end marker: that record was complete before the
    // fault, so it stays in the list.
    EXPECT_EQ(list.entries.size(), c.kept);
  }
}

// Every cut of a valid file is refused as damaged: a file that ends early is never read
// past its end nor taken for a shorter valid one.
// A stream whose reads fail (a directory opens as one here) is not taken for a short file.
TEST(ReadAlertFile, AStreamThatCannotBeReadIsToldApartFromAShortFile) {
  // On Linux fopen opens a directory for reading, and the first read then fails with an error
  // instead of reporting the end of the file.
  std::FILE* in = std::fopen(::testing::TempDir().c_str(), "rb");
  ASSERT_NE(in, nullptr);
  AlertList list;
  ReadError error;
  EXPECT_EQ(ReadAlertFile(in, list, nullptr, &error), 1);
  // The stream still belongs to the caller after ReadAlertFile, whether the read succeeded or
  // failed.
  std::fclose(in);
  EXPECT_EQ(error.fault, ReadFault::kDamaged);
  // The description is what tells the two apart: an empty file also gives kDamaged at offset 0,
  // but is called shorter than its signature.
  EXPECT_EQ(error.description, "the file cannot be read to its end");
  EXPECT_EQ(error.offset, 0u);
}

TEST(ReadAlertFile, EveryCutOfAValidFileIsRefused) {
  // A record with details, a text, an X'FE' entry, a hierarchy list and a product set, so that
  // the cuts go through each of those structures.
  const Bytes causes = Concat({{0x94, 0, 4},
                               CodePointListBytes(0x01, {{0x12, 0xC4}, {0x12, 0xE4}}),
                               DataElement("A"),
                               DataElement("B"),
                               ProductIndex(0x31),
                               CodePointListBytes(0x81, {})});
  const Bytes fe = {0xFE, 1, 0x48, 2, 1, 1, 0xAB, 0xCD, 0x01, 0, 1, 1, 0xEE};
  // The area is 9 bytes long, 3 of header and an identifier of 6. The X'05' block is given in two
  // pieces, its headers and one 59-byte entry of zeros, which the record holds one after the
  // other.
  const Bytes file = File({Record(FixedPart(Concat({{9, 0x10, 0}, {6, 0x11, 0x0E, 3, 0x06, 'S'}})),
                                  {ProbableCauses({{0x01, 0x02}}),
                                   causes,
                                   TextBlock(),
                                   fe,
                                   {0x05, 0, 1, 0x10, 1, 3, 0, 1},
                                   Bytes(59, 0)})});
  AlertList whole;
  ReadError error;
  // The whole file must be accepted first; otherwise the refusals below could come from a mistake
  // in the file and not from the cut.
  ASSERT_EQ(ReadBytes(file, whole, &error), 0) << error.description << " at " << error.offset;
  // Runs from the empty file to the file without its last byte, which leaves half an end marker.
  // The full size is left out because that file is valid.
  for (std::size_t size = 0; size < file.size(); ++size) {
    AlertList list;
    EXPECT_EQ(ReadBytes(Bytes(file.begin(), file.begin() + static_cast<long>(size)), list, &error),
              1)
        << "cut at " << size;
    EXPECT_EQ(error.fault, ReadFault::kDamaged) << "cut at " << size;
  }
}

// A batch is decoded as the reader checked it; one whose bytes no longer hold its records whole is
// refused at the record, never read past its end.
TEST(DecodeRecordBatch, ABatchWhoseRecordPassesItsEndIsDamaged) {
  struct Case {
    const char* name;
    std::vector<Byte> bytes;
  };
  const Case cases[] = {{"length past the end", {0xFF, 0x00, 0x01}},
                        {"length below its own word", {0x01, 0x00}},
                        {"one byte of a length", {0x05}},
                        {"no bytes", {}}};
  for (const Case& c : cases) {
    // The count promises one record, so even a batch without bytes is damaged. The offset is the
    // batch's place in the file; as the fault is in its first record, the error must give 40 and
    // not 0.
    RecordBatch batch{.bytes = c.bytes, .offset = 40, .count = 1};
    ReadError error;
    int used = 0;
    // The callback takes each decoded entry. It must not run for a record that fails, which the
    // count of 0 below checks.
    EXPECT_EQ(DecodeRecordBatch(batch, &error, [&](const AlertEntry&) { ++used; }), 1) << c.name;
    EXPECT_EQ(error.fault, ReadFault::kDamaged) << c.name;
    EXPECT_EQ(error.offset, 40u) << c.name;
    EXPECT_EQ(used, 0) << c.name;
  }
}

}  // namespace
}  // namespace quentaro::store
