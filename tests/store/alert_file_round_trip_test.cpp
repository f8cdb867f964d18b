// Files built through the model, written, read back and written again.

#include <gtest/gtest.h>

#include <set>

#include "file_bytes.h"
#include "model_dump.h"
#include "sample_builder.h"
#include "store/alert_file.h"

namespace quentaro::store {
namespace {

using namespace fixtures;

AlertList SampleList() {
  AlertList list;
  samples::BuildSampleList(list);
  return list;
}

AlertList EveryBlockList(int definitions) {
  AlertList list;
  for (int i = 0; i < definitions; ++i) {
    AppendDefinition(list, samples::BuildEveryBlockDefinition(i));
  }
  return list;
}

TEST(RoundTrip, SampleReadsBackAsBuiltAndWritesTheSameBytes) {
  AlertList built = SampleList();
  const std::string builtDump = Dump(built);
  int result = -1;
  WriteProblem problem;
  const Bytes first = WriteBytes(built, &result, &problem);
  ASSERT_EQ(result, 0) << problem.description;
  // The builder leaves the lengths as the editors compute them; the writer measured the same.
  EXPECT_EQ(Dump(built), builtDump);

  AlertList read;
  ReadError error;
  ASSERT_EQ(ReadBytes(first, read, &error), 0) << error.description << " at " << error.offset;
  EXPECT_EQ(Dump(read), builtDump);
  const Bytes second = WriteBytes(read, &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(FirstDifference(first, second), -1)
      << Hex(second, static_cast<std::size_t>(FirstDifference(first, second)));
}

TEST(RoundTrip, EveryBlockDefinitionsReadBackAsBuilt) {
  AlertList built = EveryBlockList(3);
  int result = -1;
  const Bytes first = WriteBytes(built, &result);
  ASSERT_EQ(result, 0);
  AlertList read;
  ReadError error;
  ASSERT_EQ(ReadBytes(first, read, &error), 0) << error.description << " at " << error.offset;
  EXPECT_EQ(Dump(read), Dump(built));
  EXPECT_EQ(FirstDifference(WriteBytes(read), first), -1);
}

// The reader takes the file in blocks of a megabyte and the writer sends it out in batches of
// one: a file of more than a megabyte has records that straddle both, and the cut in the middle of
// the last record is found where it is.
TEST(RoundTrip, RecordsThatStraddleTheReadersBlocksReadBackWhole) {
  AlertList built = EveryBlockList(800);
  const Bytes file = WriteBytes(built);
  ASSERT_GT(file.size(), 1u << 20);
  AlertList read;
  ReadError error;
  ASSERT_EQ(ReadBytes(file, read, &error), 0) << error.description << " at " << error.offset;
  EXPECT_EQ(read.entries.size(), 800u);
  EXPECT_EQ(Dump(read), Dump(built));
  EXPECT_EQ(FirstDifference(WriteBytes(read), file), -1);

  const Bytes cut(file.begin(), file.end() - 100);
  AlertList partial;
  EXPECT_EQ(ReadBytes(cut, partial, &error), 1);
  EXPECT_EQ(partial.entries.size(), 799u) << "the definitions before the cut record are kept";
  const std::size_t lastRecord = file.size() - 2 - (file.size() - 2 - 16) / 800;
  EXPECT_EQ(error.offset, lastRecord) << error.description;
}

// What the sample must carry so that the round trips above go through every encoding.
TEST(RoundTrip, SampleCarriesEveryBlockKindAndEveryDetailDigit) {
  const AlertList list = SampleList();
  std::set<std::string> blocks;
  std::set<int> digits;
  const auto note = [&digits](const CodePointList& codePoints) {
    for (int i = 0; i < codePoints.codePointCount(); ++i) {
      digits.insert(codePoints.codePoints[static_cast<std::size_t>(i)][1] >> 4);
    }
  };
  for (const AlertEntry* entry = list.head(); entry != nullptr; entry = entry->next) {
    const AlertBody& body = *entry->body;
    if (body.alertData.alertType != 0)
      blocks.insert("92");
    if (body.probableCauses)
      blocks.insert("93");
    for (const auto& [name, causes] :
         {std::pair{"94", body.userCauses.get()}, std::pair{"95", body.installCauses.get()},
          std::pair{"96", body.failureCauses.get()}}) {
      if (causes == nullptr)
        continue;
      blocks.insert(name);
      note(causes->causes);
      note(causes->actions);
    }
    if (body.causeUndetermined) {
      blocks.insert("97");
      note(body.causeUndetermined->actions);
    }
    if (body.detailedData)
      blocks.insert("98");
    if (body.selfDefiningText)
      blocks.insert("31");
    if (body.hierarchy && body.hierarchy->namesList)
      blocks.insert("05 names");
    if (body.hierarchy && body.hierarchy->resourcesList)
      blocks.insert("05 resources");
    if (body.productSet) {
      for (const ProductIdentifier* p = body.productSet->identifiers.first(); p != nullptr;
           p = p->next) {
        blocks.insert(p->isHardware() ? "10 hardware" : "10 software");
      }
    }
    if (body.feBlock)
      blocks.insert("FE");
  }
  const std::set<std::string> allBlocks = {
      "92", "93",       "94",           "95",          "96",          "97", "98",
      "31", "05 names", "05 resources", "10 hardware", "10 software", "FE"};
  EXPECT_EQ(blocks, allBlocks);
  for (int digit : {0xA, 0xB, 0xC, 0xD, 0xE})
    EXPECT_TRUE(digits.count(digit)) << std::hex << digit;
  EXPECT_TRUE(digits.count(0) || digits.count(1) || digits.count(2)) << "a digit without detail";
}

// The fixed part as the file lays it out, for one definition of the sample.
TEST(RoundTrip, FixedPartHasItsFieldsAtTheirOffsets) {
  AlertList list = SampleList();
  const Bytes file = WriteBytes(list);
  const AlertBody& body = *list.head()->body;  // LINK / LINEDROP
  const std::size_t r = kFirstRecord;
  EXPECT_EQ(file.at(r) | (file.at(r + 1) << 8), body.recordLength);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file.at(r + 2))), "LINK");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file.at(r + 34))), "LINEDROP");
  EXPECT_EQ(file.at(r + 130), 25);  // product set length: one hardware identifier of 22 bytes
  EXPECT_EQ(Hex(file, r + 132, 6), "19 10 00 16 11 03 ");
  EXPECT_EQ(Hex(file, r + 260, 9), "00 00 01 31 00 00 00 00 00 ");
  EXPECT_EQ(Hex(file, r + 269, 3), "00 00 00 ");
  EXPECT_EQ(file.at(r + 273), 2);                              // subvectors: X'93' and X'96'
  EXPECT_EQ(file.at(r + 274) | (file.at(r + 275) << 8), 189);  // X'96': 89 + 2 x 50
  EXPECT_EQ(Hex(file, r + 290, 5), "93 06 00 22 00 ");
  EXPECT_EQ(file.at(r + 333), 0x96);
  EXPECT_EQ(std::size_t{body.recordLength}, 333u + 189);
}

// Writing, reading and writing again reaches a fixed point even from a list that the writer
// normalises: a definition without X'93', a hierarchy with neither list.
TEST(RoundTrip, WriterOutputIsAFixedPoint) {
  AlertList list;
  AlertBody& bare = *samples::AddDefinition(list, "A", "BARE", "").body;
  bare.hierarchy = std::make_unique<HierarchySubvector>();
  samples::AddDefinition(list, "B", "PLAIN", "");
  const Bytes first = WriteBytes(list);
  AlertList read;
  ASSERT_EQ(ReadBytes(first, read), 0);
  EXPECT_EQ(FirstDifference(WriteBytes(read), first), -1);
}

// A record without a product set (length 0) whose area holds bytes all the same: with no set to
// encode, the area is written back as it was read, byte for byte, not zeroed.
TEST(RoundTrip, AreaOfARecordWithoutAProductSetIsWrittenAsItWasRead) {
  const Bytes record = Record(FixedPart(), {ProbableCauses({{0x12, 0x34}})});
  Bytes file = File({record});
  for (std::size_t i = 0; i < 128; ++i)
    file[kFirstArea + i] = static_cast<Byte>(i * 7 + 1);
  AlertList read;
  ReadError error;
  ASSERT_EQ(ReadBytes(file, read, &error), 0) << error.description;
  ASSERT_EQ(read.head()->body->productSet, nullptr);
  EXPECT_EQ(FirstDifference(WriteBytes(read), file), -1) << Hex(WriteBytes(read), kFirstArea, 8);
}

// Once the definition has a product set, the area holds its encoding alone.
TEST(RoundTrip, AreaGetsOnlyTheEncodedSetOnceTheDefinitionHasOne) {
  const Bytes record = Record(FixedPart(), {ProbableCauses({{0x12, 0x34}})});
  Bytes file = File({record});
  for (std::size_t i = 0; i < 128; ++i)
    file[kFirstArea + i] = 0xAB;
  AlertList read;
  ASSERT_EQ(ReadBytes(file, read), 0);
  AlertList built = SampleList();
  ASSERT_NE(built.head()->body->productSet, nullptr) << "the sample's first definition has one";
  read.head()->body->productSet = std::move(built.head()->body->productSet);
  built.head()->body->productSetLength = 0;
  const Bytes written = WriteBytes(read);
  const std::size_t length = written[kFirstRecord + 130];
  ASSERT_GT(length, 0u);
  EXPECT_EQ(written.at(kFirstArea + length), 0) << "zero after the encoded set";
  EXPECT_EQ(written.at(kFirstArea + 127), 0) << Hex(written, kFirstArea, 128);
}

}  // namespace
}  // namespace quentaro::store
