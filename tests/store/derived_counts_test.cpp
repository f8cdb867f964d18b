// The counts and lengths the store derives for a definition: tables of records and what they
// must store, checked where they can be against the bytes the writer emits and the counts the
// reader makes of them.
#include "store/derived_counts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "sample_builder.h"
#include "store/alert_file.h"
#include "store/alert_model.h"

namespace quentaro::store {
namespace {

// ---------------------------------------------------------------------------------------------
// Code point lists.

TEST(DetailSize, FollowsTheThirdDigit) {
  struct Case {
    Byte secondByte;
    int elements;
    int bytes;
  };
  // The values sit at both ends of each digit's range. A data element takes 50 bytes, so D gives 3
  // x 50 = 150. E counts as one element of 4 bytes here, although DetailRuleOf reports no data
  // elements for it.
  const Case cases[] = {{0x9F, 0, 0},   {0xA0, 1, 50},  {0xBF, 1, 50},  {0xC0, 2, 100},
                        {0xCF, 2, 100}, {0xD0, 3, 150}, {0xDF, 3, 150}, {0xE0, 1, 4},
                        {0xEF, 1, 4},   {0xF0, 0, 0},   {0x10, 0, 0},   {0x00, 0, 0}};
  for (const Case& c : cases) {
    const DetailSize size = DetailSizeOf(CodePoint{0x12, c.secondByte});
    EXPECT_EQ(size.elements, c.elements) << std::hex << int{c.secondByte};
    EXPECT_EQ(size.bytes, c.bytes) << std::hex << int{c.secondByte};
  }
}

// Places 0.. of the list get code points with these second bytes, each slot holding what the
// rule asks.
void Fill(CodePointList& list, const std::vector<Byte>& secondBytes, std::size_t from = 0) {
  for (std::size_t i = 0; i < secondBytes.size(); ++i) {
    const std::size_t p = from + i;
    const CodePoint codePoint{0x01, secondBytes[i]};
    list.codePoints[p] = codePoint;
    const DetailRule rule = DetailRuleOf(codePoint);
    if (rule.kind == DetailKind::kProductIndex) {
      // The slot is marked as a product index without an element behind it. That is enough for the
      // length tests, which still count 4 bytes for it.
      list.detailSlots[p].SetProductIndex(nullptr);
    } else if (rule.kind == DetailKind::kDataElements) {
      Chain<DetailedDataElement> chain;
      for (int k = 0; k < rule.dataElements; ++k)
        chain.Append(std::make_unique<DetailedDataElement>());
      list.detailSlots[p].SetChain(std::move(chain));
    }
  }
  // With a start place other than 0 the count stays as it was. Code points put there lie beyond
  // the listed ones, which is how the test on details after the list sets up its case.
  if (from == 0)
    SetCodePointCount(list, static_cast<int>(secondBytes.size()));
}

TEST(SettleCauses, CountsTheDetailsAndGivesTheLengthTheWriterEmits) {
  struct Case {
    std::vector<Byte> causes;
    std::vector<Byte> actions;
    int subfieldCount;
    int length;
  };
  const std::vector<Byte> twentyTriples(kMaxCodePoints, 0xD0);
  // The base is 2 subfields and 89 bytes, and each detail adds to both. For C5 with 01 and E7 that
  // is 2 + 2 + 1 = 5 subfields and 89 + 100 + 4 = 193 bytes. The full case has 2 + 2 x 20 x 3 =
  // 122 subfields, which still fits the byte, and 89 + 6000 = 6089 bytes.
  const Case cases[] = {
      {{}, {}, 2, 89},
      {{0x34}, {0x01}, 2, 89},
      {{0xC5}, {0x01, 0xE7}, 2 + 2 + 1, 89 + 100 + 4},
      {{0xA0, 0xB1, 0xE2}, {0xE0}, 2 + 3 + 1, 89 + 50 + 50 + 4 + 4},
      {twentyTriples, twentyTriples, 2 + 120, 89 + 2 * 20 * 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.causes.size());
    AlertBody body;
    body.failureCauses = std::make_unique<CauseSubvector>();
    CauseSubvector& causes = *body.failureCauses;
    Fill(causes.causes, c.causes);
    Fill(causes.actions, c.actions);
    EXPECT_EQ(SettleCauses(causes), c.length);
    EXPECT_EQ(causes.subfieldCount, static_cast<Byte>(c.subfieldCount));
    // The table's number is also held against the length the encoder reports, so an error shared
    // by the table and SettleCauses would still show.
    EXPECT_EQ(c.length, EncodedBlockLength(body, kFailureCausesBlock));
    EXPECT_EQ(CauseSubfieldCount(causes), causes.subfieldCount);

    // The same code points go through the subvector that has actions but no causes. No numbers are
    // listed for it; the settled length and count are compared with the ones computed
    // independently of them.
    body.causeUndetermined = std::make_unique<CauseUndeterminedSubvector>();
    Fill(body.causeUndetermined->actions, c.causes);
    const Word undetermined = SettleCauseUndetermined(*body.causeUndetermined);
    EXPECT_EQ(undetermined, EncodedBlockLength(body, kCauseUndeterminedBlock));
    EXPECT_EQ(body.causeUndetermined->subfieldCount,
              UndeterminedSubfieldCount(*body.causeUndetermined));
  }
}

// A list read from a file may hold a code point with its details after its count: the writer
// writes them and the file's rule counts them, but the cause editor's count and length are those
// of the listed code points only.
TEST(SettleCauses, LeavesOutDetailsAfterTheListedCodePoints) {
  AlertBody body;
  body.userCauses = std::make_unique<CauseSubvector>();
  CauseSubvector& causes = *body.userCauses;
  Fill(causes.causes, {0xA0});
  Fill(causes.causes, {0xC0}, 5);  // place 5, beyond the count of 1
  Fill(causes.actions, {0x01});
  // Only A0 at place 0 is listed, which gives 89 + 50 = 139 bytes and 2 + 1 = 3 subfields. The
  // encoder also takes the two elements at place 5 and reaches 239 bytes, and the file's count
  // rises to 5.
  EXPECT_EQ(SettleCauses(causes), 89 + 50);
  EXPECT_EQ(causes.subfieldCount, 2 + 1);
  EXPECT_EQ(EncodedBlockLength(body, kUserCausesBlock), 89 + 50 + 100);
  EXPECT_EQ(CauseSubfieldCount(causes), 2 + 3);
}

TEST(CodePointCount, IsTwiceTheCodePointsWithinTheList) {
  // The count is held between 0 and 20 before it is doubled: 21 gives 40 and -1 gives 0, so the
  // byte count never points past the 20 places.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 2}, {20, 40}, {21, 40}, {-1, 0}};
  for (const auto& [count, bytes] : cases) {
    CodePointList list;
    SetCodePointCount(list, count);
    EXPECT_EQ(list.codePointBytes, bytes) << count;
    ProbableCauseList probable;
    SetCodePointCount(probable, count);
    EXPECT_EQ(probable.codePointBytes, bytes) << count;
  }
  CodePointList list;
  DropOneCodePoint(list);
  EXPECT_EQ(list.codePointBytes, 0);  // an empty list stays empty
  SetCodePointCount(list, 2);
  DropOneCodePoint(list);
  EXPECT_EQ(list.codePointBytes, 2);
}

// ---------------------------------------------------------------------------------------------
// Detail elements.

TEST(ElementDataLength, IsTheDataBytesPlusThreeAndFlagsAnEmptyElement) {
  struct Case {
    int dataBytes;
    int length;
    int emptyFlag;
  };
  // The length includes a header of 3 bytes, so 4 data bytes give 7. More than 44 is cut to 44,
  // which makes 47 the longest length; a negative count is taken as 0 and gives 3 with the empty
  // flag set.
  const Case cases[] = {{0, 3, 1}, {1, 4, 0}, {4, 7, 0}, {44, 47, 0}, {60, 47, 0}, {-2, 3, 1}};
  for (const Case& c : cases) {
    DetailedDataElement element;
    // A value that is neither 0 nor 1, so that the flag has to be written in both directions.
    element.emptyFlag = 7;
    SetElementDataLength(element, c.dataBytes);
    EXPECT_EQ(element.length, c.length) << c.dataBytes;
    EXPECT_EQ(element.emptyFlag, c.emptyFlag) << c.dataBytes;
    EXPECT_EQ(DataBytesOf(element), c.length - 3) << c.dataBytes;
  }
  // A length byte read from a file may claim more than the area holds, or less than the header.
  DetailedDataElement read;
  // 200 - 3 would be 197 data bytes, more than the element has room for, and 1 - 3 would be
  // negative. Both are brought into range when read, while the length byte itself stays as it
  // came.
  read.length = 200;
  EXPECT_EQ(DataBytesOf(read), kDetailDataBytes);
  read.length = 1;
  EXPECT_EQ(DataBytesOf(read), 0);

  ProductIndexElement index;
  // A wrong length and an unset key, so that settling has to supply both.
  index.length = 9;
  SettleProductIndexElement(index);
  EXPECT_EQ(index.key, 0x83);
  EXPECT_EQ(index.length, 1);
}

// ---------------------------------------------------------------------------------------------
// Self-defining text.

TEST(SelfDefiningText, TextLengthEmptyFlagAndSubfieldCount) {
  // The longest text kept is 254 characters; 300 given characters are cut to that and not refused.
  const std::pair<std::size_t, std::size_t> lengths[] = {{0, 0}, {1, 1}, {254, 254}, {300, 254}};
  for (const auto& [given, kept] : lengths) {
    SelfDefiningText text;
    const std::string characters(given, 'T');
    // Without a new terminator strlen would run on into these characters and report more than was
    // kept, even for the empty text.
    std::memset(text.text.data(), 'x', kTextBytes);  // an earlier, longer text
    SetText(text, characters.data(), given);
    EXPECT_EQ(text.textLength, kept) << given;
    EXPECT_EQ(text.emptyFlag, kept == 0 ? 1 : 0) << given;
    EXPECT_EQ(std::strlen(text.text.data()), kept) << given;
  }
  struct Case {
    bool x12;
    bool x21;
    int subfieldCount;
  };
  // Two subfields are there in every text, and X'12' and X'21' add one each. The block grows from
  // 267 bytes by 6 and 4, so both together give 277.
  for (const Case& c :
       {Case{false, false, 2}, Case{true, false, 3}, Case{false, true, 3}, Case{true, true, 4}}) {
    AlertBody body;
    body.selfDefiningText = std::make_unique<SelfDefiningText>();
    SelfDefiningText& text = *body.selfDefiningText;
    // The lengths start at 0 so that SettleSelfDefiningText must put in the fixed values: 4 for
    // the code set, 3 for X'12' and 1 for X'21'. An absent subfield passes the checks below
    // through the fallback value.
    text.codeSetLength = 0;
    if (c.x12)
      text.subfieldX12.emplace().length = 0;
    if (c.x21)
      text.subfieldX21.emplace().length = 0;
    SettleSelfDefiningText(text);
    EXPECT_EQ(text.subfieldCount, c.subfieldCount);
    EXPECT_EQ(TextSubfieldCount(text), c.subfieldCount);
    EXPECT_EQ(text.codeSetLength, 4);
    EXPECT_EQ(text.subfieldX12 ? text.subfieldX12->length : 3, 3);
    EXPECT_EQ(text.subfieldX21 ? text.subfieldX21->length : 1, 1);
    EXPECT_EQ(EncodedBlockLength(body, kSelfDefiningTextBlock),
              267 + (c.x12 ? 6 : 0) + (c.x21 ? 4 : 0));
  }
}

// ---------------------------------------------------------------------------------------------
// Hierarchy.

TEST(HierarchyName, LengthIsTheNamePlusOneAndZeroWhenEmpty) {
  // The stored length counts itself, so a name of 8 gives 9, but an empty name gives 0 and not 1.
  // Names end at 56 characters: 60 given characters are cut and give 57.
  const std::pair<std::size_t, int> cases[] = {{0, 0}, {1, 2}, {8, 9}, {56, 57}, {60, 57}};
  for (const auto& [given, nameLength] : cases) {
    HierarchyEntry entry;
    const std::string name(given, 'N');
    SetHierarchyName(entry, name.data(), given);
    EXPECT_EQ(entry.nameLength, nameLength) << given;
    EXPECT_EQ(HierarchyNameLength(entry), nameLength) << given;
    // A wrong length is planted to show that settling works from the name in the entry and does
    // not trust the stored value.
    entry.nameLength = 99;
    SettleHierarchyName(entry);
    EXPECT_EQ(entry.nameLength, nameLength) << given;
  }
}

TEST(HierarchyList, EmptyCountAndContentLengthFollowTheNameLengths) {
  struct Case {
    std::vector<int> nameLengths;  // as the entries hold them
    int emptyCount;
    int contentLength;
  };
  // A named entry adds its name length plus 2, an unnamed one 3, and the list itself 1. For 0, 3,
  // 0 that is 1 + 3 + 5 + 3 = 12 with two empty names. Five entries of 57 make 1 + 5 x 59 = 296,
  // of which the byte keeps 296 - 256 = 40.
  const Case cases[] = {
      {{}, 0, 1},
      {{0}, 1, 1 + 3},
      {{0, 3, 0}, 2, 1 + 3 + 5 + 3},
      {{57, 57, 57, 57}, 0, 1 + 4 * 59},
      {{57, 57, 57, 57, 57}, 0, (1 + 5 * 59) % 256},  // the byte keeps the low byte
  };
  for (const Case& c : cases) {
    HierarchyList list;
    for (const int nameLength : c.nameLengths) {
      auto entry = std::make_unique<HierarchyEntry>();
      // A name length read from a file counts as it stands, whatever the name holds.
      entry->nameLength = static_cast<Byte>(nameLength);
      list.entries.Append(std::move(entry));
    }
    // Both start from a value none of the cases expects, so a field that is added to instead of
    // set, or left alone, is noticed.
    list.emptyCount = list.contentLength = 77;
    SettleHierarchyList(list);
    EXPECT_EQ(list.emptyCount, c.emptyCount) << c.nameLengths.size();
    EXPECT_EQ(list.contentLength, c.contentLength) << c.nameLengths.size();
  }
}

TEST(SettleHierarchy, CountsTheSubListsAndGivesTheLengthTheWriterEmits) {
  struct Case {
    int names;      // entries of the X'10' list, -1 absent
    int resources;  // entries of the X'11' list, -1 absent
    int subListCount;
    int length;
  };
  // The block has 3 bytes, each list present 5 and each entry 59 whatever its name holds; the
  // entries here are unnamed. Lists of 4 and 2 entries give 3 + 5 + 236 + 5 + 118 = 367. With
  // neither list the length is 0, not 3.
  const Case cases[] = {{-1, -1, 0, 0},
                        {1, -1, 1, 3 + 5 + 59},
                        {-1, 3, 1, 3 + 5 + 3 * 59},
                        {4, 2, 2, 3 + 5 + 4 * 59 + 5 + 2 * 59}};
  for (const Case& c : cases) {
    AlertBody body;
    body.hierarchy = std::make_unique<HierarchySubvector>();
    HierarchySubvector& hierarchy = *body.hierarchy;
    for (const auto& [count, list] : {std::pair{c.names, &hierarchy.namesList},
                                      std::pair{c.resources, &hierarchy.resourcesList}}) {
      if (count < 0)
        continue;
      // An absent list is an empty optional, so the list has to be created before entries can go
      // in. A count below 0 leaves it absent, and it is then not counted as a sub-list.
      list->emplace();
      for (int i = 0; i < count; ++i)
        (*list)->entries.Append(std::make_unique<HierarchyEntry>());
    }
    EXPECT_EQ(SettleHierarchy(hierarchy), c.length);
    EXPECT_EQ(hierarchy.subListCount, c.subListCount);
    EXPECT_EQ(EncodedBlockLength(body, kHierarchyBlock), c.length);
  }
}

// ---------------------------------------------------------------------------------------------
// Product set identification.

template <std::size_t N>
void Put(std::array<char, N>& field, const char* text) {
  field.fill('\0');
  // The terminator is not copied; the fill supplies the zeros behind the text. There is no length
  // check, so the text must not be longer than the field.
  std::memcpy(field.data(), text, std::strlen(text));
}

ProductIdentifier& AddHardware(ProductSetId& set, const char* machineType, const char* model,
                               const char* level, const char* extra) {
  // Plant and sequence number are fixed at 2 and 7 characters, and the keys are set by hand
  // because the settling calls are only relied on for lengths and counts. The identifier is
  // settled before it is appended, but the set's own length and counts are not touched; the tests
  // bring those up to date themselves.
  auto identifier = std::make_unique<ProductIdentifier>();
  identifier->classification = 3;
  Put(identifier->hardware.machineType, machineType);
  Put(identifier->hardware.modelNumber, model);
  Put(identifier->hardware.plantOfManufacture, "PL");
  Put(identifier->hardware.sequenceNumber, "1234567");
  Put(identifier->hardwareLevel.data, level);
  identifier->hardwareLevel.key = 0x0E;
  Put(identifier->extra.data, extra);
  identifier->extra.key = 0x0F;
  SettleHardwareIdentifier(*identifier);
  return *set.identifiers.Append(std::move(identifier));
}

ProductIdentifier& AddSoftware(ProductSetId& set, const char* name, const char* version,
                               const char* extra) {
  auto identifier = std::make_unique<ProductIdentifier>();
  // CountProducts takes classification 12 as software, where the 3 used above counts as hardware.
  identifier->classification = 12;
  Put(identifier->softwareId.data, name);
  identifier->softwareId.key = 0x06;
  Put(identifier->softwareLevel.version, version);
  Put(identifier->extra.data, extra);
  identifier->extra.key = 0x0F;
  SettleSoftwareIdentifier(*identifier);
  return *set.identifiers.Append(std::move(identifier));
}

TEST(ProductIdentifier, LengthsAndSubfieldCountsFromTheTexts) {
  ProductSetId set;
  const ProductIdentifier& full = AddHardware(set, "1234", "ABC", "LEVEL", "");
  // The identity is the length of its four texts plus 3, here 16 + 3 = 19. A level text of 5 adds
  // a subfield of 7, while the empty extra text gets length 0 and is not counted. With the
  // identifier's own 3 bytes the total is 29.
  EXPECT_EQ(full.hardware.length, 4 + 3 + 2 + 7 + 3);
  EXPECT_EQ(full.hardwareLevel.length, 5 + 2);
  EXPECT_EQ(full.extra.length, 0);
  EXPECT_EQ(full.subfieldCount, 2);
  EXPECT_EQ(full.length, 3 + 19 + 7);
  // Shorter texts make a shorter identity length byte, as the hardware form has always stored.
  const ProductIdentifier& shorter = AddHardware(set, "12", "A", "", "X");
  EXPECT_EQ(shorter.hardware.length, 2 + 1 + 2 + 7 + 3);
  EXPECT_EQ(shorter.subfieldCount, 2);
  const ProductIdentifier& levelled = AddSoftware(set, "NAME", "01", "XY");
  EXPECT_EQ(levelled.softwareId.length, 4 + 2);
  // The level subfield is 8 bytes long although the version has only 2 characters; identity and
  // extra text follow their texts with 2 bytes on top. Together that is 3 + 6 + 8 + 4 = 21.
  EXPECT_EQ(levelled.softwareLevel.length, 8);
  EXPECT_EQ(levelled.extra.length, 2 + 2);
  EXPECT_EQ(levelled.subfieldCount, 3);
  EXPECT_EQ(levelled.length, 3 + 6 + 8 + 4);
  const ProductIdentifier& bare = AddSoftware(set, "", "", "");
  EXPECT_EQ(bare.softwareId.length, 2);  // written also when empty
  EXPECT_EQ(bare.softwareLevel.length, 0);
  EXPECT_EQ(bare.subfieldCount, 1);
  EXPECT_EQ(bare.length, 3 + 2);
  CountProducts(set);
  EXPECT_EQ(set.productCount, 4);
  EXPECT_EQ(set.hardwareCount, 2);
  EXPECT_EQ(set.softwareCount, 2);
}

// Identifiers of full-length texts: the set's length is what the writer encodes, and a file
// written and read back carries the same counts.
TEST(SettleProductSet, GivesTheEncodedLengthAndTheReadersCounts) {
  AlertEntry entry;
  entry.body = std::make_unique<AlertBody>();
  AlertBody& body = *entry.body;
  samples::SetGenericAlert(body, 1, {0x10, 0x01});
  samples::SetProbableCauses(body, {{0x10, 0x01}});
  body.productSet = NewProductSet();
  // A new set already counts its header of 3 bytes, before it has identifiers.
  EXPECT_EQ(body.productSet->length, 3);
  AddHardware(*body.productSet, "1234", "ABC", "LEVEL", "MORE");
  AddSoftware(*body.productSet, "NAME", "02", "");
  CountProducts(*body.productSet);
  const Word length = SettleProductSet(body);
  // Checked against the encoder and not a written number, so the settled length must be what would
  // go into the file.
  EXPECT_EQ(length, EncodedProductSetLength(*body.productSet));
  EXPECT_EQ(body.productSetLength, length);
  std::unique_ptr<AlertEntry> copy = CopyDefinition(entry);
  ASSERT_NE(copy, nullptr);
  const ProductSetId& read = *copy->body->productSet;
  EXPECT_EQ(read.length, length);
  EXPECT_EQ(read.productCount, body.productSet->productCount);
  EXPECT_EQ(read.hardwareCount, body.productSet->hardwareCount);
  EXPECT_EQ(read.softwareCount, body.productSet->softwareCount);
  const ProductIdentifier* settled = body.productSet->identifiers.first();
  for (const ProductIdentifier* back = read.identifiers.first(); back != nullptr;
       back = back->next, settled = settled->next) {
    // The two chains are walked side by side. A copy with more identifiers stops the test here
    // before a null pointer is followed; one with fewer has already failed on productCount.
    ASSERT_NE(settled, nullptr);
    EXPECT_EQ(back->length, settled->length);
    EXPECT_EQ(back->subfieldCount, settled->subfieldCount);
  }
}

TEST(ProductSet, RemovingIdentifiersFollowsTheLengthAndTheCounts) {
  AlertBody body;
  body.productSet = NewProductSet();
  ProductSetId& set = *body.productSet;
  ProductIdentifier& hardware = AddHardware(set, "1234", "ABC", "", "");
  ProductIdentifier& software = AddSoftware(set, "NAME", "", "");
  // The 0 stands for the length the identifier had before, none as it was just added. The set's
  // length moves by the difference: 3 + 22 = 25, then 25 + 9 = 34.
  FollowIdentifierLength(set, 0, hardware);
  FollowIdentifierLength(set, 0, software);
  CountProducts(set);
  EXPECT_EQ(set.length, 3 + 22 + 9);
  FollowProductSetLength(body);
  EXPECT_EQ(body.productSetLength, set.length);
  RemoveProductIdentifier(set, &hardware);
  // Removal takes the identifier's 22 bytes off again, 34 - 22 = 12, and renews the counts without
  // a separate CountProducts.
  EXPECT_EQ(set.length, 3 + 9);
  EXPECT_EQ(set.productCount, 1);
  EXPECT_EQ(set.hardwareCount, 0);
  EXPECT_EQ(set.softwareCount, 1);
  // The last one leaves a set of length 0, which the editors release.
  RemoveProductIdentifier(set, &software);
  EXPECT_EQ(set.length, 0);
  EXPECT_EQ(set.productCount, 0);
  EXPECT_EQ(set.softwareCount, 0);
  EXPECT_EQ(SettleProductSet(body), 3);  // a set still there holds its header
  ReleaseProductSet(body);
  EXPECT_EQ(body.productSet, nullptr);
  EXPECT_EQ(body.productSetLength, 0);
  // Without a set the same call gives 0, where an empty set gave 3: the header counts as long as
  // the object exists.
  EXPECT_EQ(SettleProductSet(body), 0);
}

// ---------------------------------------------------------------------------------------------
// X'FE' entries and the block length words.

TEST(FeData, DataLengthEmptyFlagAndTheBlockLength) {
  AlertBody body;
  body.feBlock = std::make_unique<FeBlock>();
  FeEntry& entry = *body.feBlock->entries.Append(std::make_unique<FeEntry>());
  const std::vector<Byte> bytes(300, 0xAB);
  // The long data goes in first and is cut to kMaxDataLength. The shorter data after it must clear
  // the rest, or old bytes would stay behind the 5 that count.
  SetFeData(entry, bytes.data(), 300);
  EXPECT_EQ(entry.dataLength, kMaxDataLength);
  SetFeData(entry, bytes.data(), 5);
  EXPECT_EQ(entry.dataLength, 5);
  EXPECT_EQ(entry.data[5], 0);  // nothing of the longer data is left after the shorter
  FeSubEntry& sub = *entry.subEntries.Append(std::make_unique<FeSubEntry>());
  // The order matters: the sub-entry is left with 3 bytes, and the block length below counts on
  // them. Going from 0 to 3 also makes the empty flag change back from 1 to 0.
  for (const std::size_t count : {std::size_t{0}, std::size_t{3}}) {
    SetFeData(sub, bytes.data(), count);
    SettleFeSubEntry(sub);
    EXPECT_EQ(sub.dataLength, count);
    EXPECT_EQ(sub.emptyFlag, count == 0 ? 1 : 0);
  }
  // The block has 2 bytes, and the entry and the sub-entry have 4 each besides their data: 2 + 9 +
  // 7 = 18. The length is both returned and stored in the body.
  EXPECT_EQ(StoreBlockLength(body, kFeBlockBlock), 2 + (4 + 5) + (4 + 3));
  EXPECT_EQ(body.blockLengths[kFeBlockBlock], 2 + (4 + 5) + (4 + 3));
  body.feBlock.reset();
  EXPECT_EQ(StoreBlockLength(body, kFeBlockBlock), 0);
  // Given a length, the call stores it without measuring: this body has no user causes, yet 123 is
  // kept. Callers that pass a settled length are responsible for it.
  EXPECT_EQ(StoreBlockLength(body, kUserCausesBlock, 123), 123);
  EXPECT_EQ(body.blockLengths[kUserCausesBlock], 123);
}

// ---------------------------------------------------------------------------------------------
// Against the sample builder, which counts on its own: settling every record of the bundled
// sample and of a definition with every block changes no byte of the file and no count.

std::string FileOf(AlertList& list) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  EXPECT_NE(out, nullptr);
  EXPECT_EQ(WriteAlertFile(out, list), 0);
  // The stream has to be closed before buffer and size are used, since they are only brought up to
  // date by a flush or close. The memory then belongs to the caller and is released with free.
  std::fclose(out);
  // Built with the explicit size because the file contains zero bytes, at which a string made from
  // the pointer alone would end.
  std::string bytes(buffer, size);
  std::free(buffer);
  return bytes;
}

void SettleEveryRecord(AlertBody& body) {
  // The three cause subvectors are reached through the table's member pointers, so each settled
  // length goes to the block listed beside its subvector.
  for (const CauseKind& kind : kCauseKinds) {
    if (CauseSubvector* causes = (body.*(kind.subvector)).get())
      StoreBlockLength(body, kind.block, SettleCauses(*causes));
  }
  if (body.causeUndetermined) {
    StoreBlockLength(body, kCauseUndeterminedBlock,
                     SettleCauseUndetermined(*body.causeUndetermined));
  }
  if (body.detailedData) {
    for (DetailedDataElement* element = body.detailedData->elements.first(); element != nullptr;
         element = element->next) {
      // The element gets back the number of data bytes it already has. For a consistent element
      // this changes nothing, which is what the comparison with the builder needs.
      SetElementDataLength(*element, DataBytesOf(*element));
    }
  }
  if (SelfDefiningText* text = body.selfDefiningText.get()) {
    // Copied out first, because SetText writes into the very area the characters come from.
    const std::string characters(text->text.data());
    SetText(*text, characters.data(), characters.size());
    SettleSelfDefiningText(*text);
  }
  if (HierarchySubvector* hierarchy = body.hierarchy.get()) {
    for (std::optional<HierarchyList>* list : {&hierarchy->namesList, &hierarchy->resourcesList}) {
      if (!*list)
        continue;
      for (HierarchyEntry* entry = (*list)->entries.first(); entry != nullptr;
           entry = entry->next) {
        // Names come before their list and lists before the block: SettleHierarchyList counts the
        // name lengths as they are stored, so a stale one would end up in emptyCount and
        // contentLength.
        SettleHierarchyName(*entry);
      }
      SettleHierarchyList(**list);
    }
    StoreBlockLength(body, kHierarchyBlock, SettleHierarchy(*hierarchy));
  }
  if (ProductSetId* set = body.productSet.get()) {
    for (ProductIdentifier* identifier = set->identifiers.first(); identifier != nullptr;
         identifier = identifier->next) {
      // Hardware and software identifiers keep their texts in different members, so each kind has
      // its own settling call. This runs before the set is counted and measured, so that the set
      // is settled from finished identifiers.
      if (identifier->isHardware())
        SettleHardwareIdentifier(*identifier);
      else
        SettleSoftwareIdentifier(*identifier);
    }
    CountProducts(*set);
    SettleProductSet(body);
  }
  if (body.feBlock) {
    for (FeEntry* entry = body.feBlock->entries.first(); entry != nullptr; entry = entry->next) {
      for (FeSubEntry* sub = entry->subEntries.first(); sub != nullptr; sub = sub->next)
        SettleFeSubEntry(*sub);
    }
  }
  // Called outside the condition on purpose of the value it stores: a body without an X'FE' block
  // gets 0 in that length word.
  StoreBlockLength(body, kFeBlockBlock);
  // Last, when the records and block lengths above are settled.
  StoreLeavingCounts(body);
}

TEST(DerivedCounts, AgreeWithTheSampleBuilderByteForByte) {
  AlertList built;
  samples::BuildSampleList(built);
  AppendDefinition(built, samples::BuildEveryBlockDefinition(1));
  // Settling changes records in place, so the second list is built from scratch with the same
  // calls and shares no record with the first.
  AlertList settled;
  samples::BuildSampleList(settled);
  AppendDefinition(settled, samples::BuildEveryBlockDefinition(1));
  for (AlertEntry* entry = settled.head(); entry != nullptr; entry = entry->next)
    SettleEveryRecord(*entry->body);
  EXPECT_EQ(FileOf(settled), FileOf(built));
  // Counts that differ in memory are compared one by one as well, so a mismatch is reported with
  // the name of its definition and not just as two unequal files.
  for (const AlertEntry *a = built.head(), *b = settled.head(); a != nullptr && b != nullptr;
       a = a->next, b = b->next) {
    SCOPED_TRACE(a->name1.data());
    EXPECT_EQ(a->body->emptyDataCount, b->body->emptyDataCount);
    EXPECT_EQ(a->body->subvectorCount, b->body->subvectorCount);
    if (!a->body->productSet)
      continue;
    EXPECT_EQ(a->body->productSet->productCount, b->body->productSet->productCount);
    EXPECT_EQ(a->body->productSet->hardwareCount, b->body->productSet->hardwareCount);
    EXPECT_EQ(a->body->productSet->softwareCount, b->body->productSet->softwareCount);
    for (const ProductIdentifier *p = a->body->productSet->identifiers.first(),
                                 *q = b->body->productSet->identifiers.first();
         p != nullptr && q != nullptr; p = p->next, q = q->next) {
      EXPECT_EQ(p->subfieldCount, q->subfieldCount);
      EXPECT_EQ(p->length, q->length);
    }
  }
}

}  // namespace
}  // namespace quentaro::store
