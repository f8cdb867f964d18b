// The writer: lengths computed from the records, the decided open points, the definitions it
// refuses, and failed writes.

#include <gtest/gtest.h>

#include <functional>

#include "file_bytes.h"
#include "model_dump.h"
#include "sample_builder.h"
#include "store/alert_file.h"

namespace quentaro::store {
namespace {

using namespace fixtures;

// Words lie in the file low byte first, so 4D 01 reads as 0x014D = 333. The `at` calls throw past
// the end, which turns a file that came out too short into a failed test instead of a stray read.
Word WordAt(const Bytes& file, std::size_t offset) {
  return static_cast<Word>(file.at(offset) | (file.at(offset + 1) << 8));
}

// A definition with causes, detailed data and a product set, built consistent.
AlertList OneDefinition() {
  AlertList list;
  AlertBody& body = *samples::AddDefinition(list, "NET", "LINK", "").body;
  samples::SetGenericAlert(body, 1, {0x31, 0x00});
  samples::SetProbableCauses(body, {{0x22, 0x00}});
  // The third digit of a code point sets the detail it carries: C4 takes two elements of 50 bytes,
  // E4 a product index of 4. With the 89 bytes the subvector has without details, the block comes
  // to 89 + 100 + 4 = 193, the figure the offsets in later tests rest on.
  samples::SetCauses(body, 0x94, {{0x12, 0xC4}}, {{0x12, 0xE4}});
  samples::AddDetailedData(body, samples::TextElement(1, "PORT 2"));
  samples::AddSoftwareProduct(body, 14, "CONTROL PROGRAM", "01", "", "", "");
  samples::Finish(body);
  return list;
}

// The record length and block lengths the body holds do not decide what is written: the writer
// measures them from the records, writes those and stores them back.
TEST(WriteAlertFile, LengthsWrittenAreTheLengthsOfTheBytesWritten) {
  AlertList consistent = OneDefinition();
  const Bytes expected = WriteBytes(consistent);
  // Dumped after the write, because the writer stores its measured lengths in the body; the stale
  // list must end up equal to this settled state.
  const std::string expectedDump = Dump(consistent);

  AlertList stale = OneDefinition();
  AlertBody& body = *stale.head()->body;
  body.recordLength = 1;
  body.blockLengths[kUserCausesBlock] = 7;
  body.blockLengths[kFeBlockBlock] = 300;
  body.productSetLength = 99;
  body.productSet->length = 1;
  body.productSet->identifiers.first()->length = 0;
  int result = -1;
  const Bytes written = WriteBytes(stale, &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(FirstDifference(written, expected), -1);
  EXPECT_EQ(Dump(stale), expectedDump);

  // The 333 bytes are the fixed part of 290 and the X'93' block of 43; with the causes and the
  // detailed data the record takes 333 + 193 + 53 = 579.
  EXPECT_EQ(WordAt(written, kFirstRecord), 333 + 89 + 100 + 4 + 53);
  EXPECT_EQ(WordAt(written, kFirstRecord + 274 + 2 * kUserCausesBlock), 89 + 100 + 4);
  EXPECT_EQ(WordAt(written, kFirstRecord + 274 + 2 * kDetailedDataBlock), 53);
  AlertList read;
  ASSERT_EQ(ReadBytes(written, read), 0);
}

TEST(WriteAlertFile, EncodedBlockLengthsAgreeWithTheWriter) {
  AlertList list;
  samples::BuildSampleList(list);
  AppendDefinition(list, samples::BuildEveryBlockDefinition(1));
  // Collected before the write, since WriteBytes overwrites blockLengths with what it measured.
  // Both loops walk the list from head to tail, so n pairs a definition with its own row.
  std::vector<std::array<int, kBlockCount>> computed;
  for (const AlertEntry* entry = list.head(); entry != nullptr; entry = entry->next) {
    std::array<int, kBlockCount> lengths{};
    for (int i = 0; i < kBlockCount; ++i) {
      lengths[static_cast<std::size_t>(i)] =
          EncodedBlockLength(*entry->body, static_cast<BlockIndex>(i));
    }
    computed.push_back(lengths);
  }
  WriteBytes(list);
  std::size_t n = 0;
  for (const AlertEntry* entry = list.head(); entry != nullptr; entry = entry->next, ++n) {
    SCOPED_TRACE(entry->name2.data());
    for (std::size_t i = 0; i < kBlockCount; ++i) {
      EXPECT_EQ(computed[n][i], entry->body->blockLengths[i]) << "block " << i;
    }
    if (entry->body->productSet) {
      EXPECT_EQ(EncodedProductSetLength(*entry->body->productSet), entry->body->productSetLength);
    }
  }
}

// An X'FE' entry without data and with two sub-entries of 3 and 0 bytes: 4 + (4 + 3) + (4 + 0)
// after the block's two header bytes.
TEST(WriteAlertFile, FeEntryWithTwoSubEntries) {
  AlertList list = OneDefinition();
  AlertBody& body = *list.head()->body;
  FeEntry& entry = samples::AddFeEntry(body, 0x48, 1, {});
  samples::AddFeSubEntry(entry, 0x01, 1, {0xAA, 0xBB, 0xCC});
  samples::AddFeSubEntry(entry, 0x02, 1, {});
  const Bytes file = WriteBytes(list);
  EXPECT_EQ(body.blockLengths[kFeBlockBlock], 2 + 4 + 7 + 4);
  // The X'94' block of 193 bytes and the detailed data of 53 are the other blocks behind the first
  // 333 bytes, so X'FE' starts at 579 in the record.
  const std::size_t fe = kFirstRecord + 333 + 193 + 53 + 0;
  // Of a sub-entry's four leading bytes, the second is 0 where data follows and 1 where none does,
  // and the third is the data length: 00 03 for the first, 01 00 for the second.
  EXPECT_EQ(Hex(file, fe, 17), "FE 01 48 00 02 01 01 00 03 01 AA BB CC 02 01 00 01 ");
}

TEST(WriteAlertFile, HierarchyWithNeitherListIsNotWritten) {
  AlertList list = OneDefinition();
  AlertBody& body = *list.head()->body;
  body.hierarchy = std::make_unique<HierarchySubvector>();
  // A leftover length that the writer must bring back to 0, as a hierarchy without lists yields no
  // bytes.
  body.blockLengths[kHierarchyBlock] = 3;
  const Bytes withEmpty = WriteBytes(list);
  EXPECT_EQ(body.blockLengths[kHierarchyBlock], 0);
  body.hierarchy.reset();
  EXPECT_EQ(FirstDifference(WriteBytes(list), withEmpty), -1);
}

// Decided: a definition without probable causes is written with an empty X'93' list.
TEST(WriteAlertFile, DefinitionWithoutProbableCausesGetsAnEmptyList) {
  AlertList list;
  samples::AddDefinition(list, "", "NOCAUSES", "");
  const Bytes file = WriteBytes(list);
  EXPECT_EQ(WordAt(file, kFirstRecord), 333);
  EXPECT_EQ(Bytes(file.begin() + kFirstBlock, file.begin() + kFirstBlock + 43),
            Concat({{0x93}, Repeat(0, 42)}));
  AlertList read;
  ASSERT_EQ(ReadBytes(file, read), 0);
  // After a round trip an empty list, not a null pointer, stands for "no probable causes".
  ASSERT_TRUE(read.head()->body->probableCauses);
  EXPECT_EQ(read.head()->body->probableCauses->codePointBytes, 0);
}

// A software identifier whose identity subfield takes `length` bytes adds 3 + length.
void AddSoftware(AlertBody& body, int identityLength) {
  // Two bytes of the identity are its length and key, so 33 asks for a name of 31 characters. The
  // other texts stay empty and add no subfields. identityLength must be at least 2, or the cast
  // makes a huge count.
  samples::AddSoftwareProduct(
      body, 14, std::string(static_cast<std::size_t>(identityLength - 2), 'S').c_str(), "", "", "",
      "");
}

// Decided: a product set that would leave no zero byte in its 128-byte area makes the writer
// fail; one that leaves exactly one is written.
TEST(WriteAlertFile, ProductSetMustLeaveAZeroByteInItsArea) {
  struct Case {
    int lastIdentity;  // after the header and three identifiers of 36 bytes
    int result;
  };
  // The set takes 3 + 3 x 36 + 3 = 114 bytes before the last identity. An identity of 13 makes 127
  // and leaves one zero byte of the 128; 14 fills the area and is refused.
  for (const Case c : {Case{13, 0}, Case{14, 1}}) {
    SCOPED_TRACE(3 + 3 * 36 + 3 + c.lastIdentity);
    AlertList list = OneDefinition();
    AlertBody& body = *list.head()->body;
    body.productSet.reset();
    for (int i = 0; i < 3; ++i)
      AddSoftware(body, 33);
    AddSoftware(body, c.lastIdentity);
    int result = -1;
    WriteProblem problem;
    const Bytes file = WriteBytes(list, &result, &problem);
    EXPECT_EQ(result, c.result);
    if (c.result == 0) {
      EXPECT_EQ(file[kFirstRecord + 130], 127);
      EXPECT_EQ(file[kFirstArea + 127], 0);
      AlertList read;
      EXPECT_EQ(ReadBytes(file, read), 0);
    } else {
      EXPECT_EQ(problem.entry, list.head());
      EXPECT_NE(problem.description.find("no zero byte"), std::string::npos) << problem.description;
      // The 16 bytes are those ahead of the first record; the two that close a complete file are
      // absent as well.
      EXPECT_EQ(file.size(), 16u) << "nothing of the refused definition is written";
    }
  }
}

TEST(WriteAlertFile, ProductSetWithoutIdentifiersIsWrittenAsNone) {
  AlertList list = OneDefinition();
  AlertBody& body = *list.head()->body;
  // The set object stays and loses only its chain. It is written as length 0 with a zeroed area,
  // so the reader builds no set at all.
  body.productSet->identifiers.Clear();
  const Bytes file = WriteBytes(list);
  EXPECT_EQ(WordAt(file, kFirstRecord + 130), 0);
  EXPECT_EQ(Bytes(file.begin() + kFirstArea, file.begin() + kFirstArea + 128), Repeat(0, 128));
  AlertList read;
  ASSERT_EQ(ReadBytes(file, read), 0);
  EXPECT_FALSE(read.head()->body->productSet);
}

// Definitions the writer refuses because their file would not read back as they are.
TEST(WriteAlertFile, RefusesDefinitionsThatWouldNotReadBack) {
  struct Case {
    const char* name;
    std::function<void(AlertBody&)> spoil;
    const char* says;
  };
  // The return type is spelled out because a plain lambda would return a copy, and the cases below
  // would then spoil that copy instead of the body.
  const auto causes = [](AlertBody& body) -> CodePointList& { return body.userCauses->causes; };
  const Case cases[] = {
      {"X'C4' holds one element",
       [&](AlertBody& body) {
         Chain<DetailedDataElement>* chain = causes(body).detailSlots[0].chain();
         if (chain != nullptr)
           chain->Unlink(chain->last());
       },
       "wrong kind or number"},
      {"X'C4' holds a product index",
       [&](AlertBody& body) { causes(body).detailSlots[0].SetProductIndex(nullptr); },
       "wrong kind or number"},
      {"X'34' holds an element",
       [&](AlertBody& body) {
         // Four code point bytes make place 1 a listed code point. Its third digit 3 asks for no
         // detail, so the single element in its slot contradicts it.
         causes(body).codePoints[1] = {0x12, 0x34};
         causes(body).codePointBytes = 4;
         Chain<DetailedDataElement> one;
         one.Append(samples::EmptyElement(1, 0));
         causes(body).detailSlots[1].SetChain(std::move(one));
       },
       "wrong kind or number"},
      {"X'E4' of the actions holds nothing",
       [](AlertBody& body) { body.userCauses->actions.detailSlots[0].Clear(); },
       "wrong kind or number"},
      {"21 probable causes", [](AlertBody& body) { body.probableCauses->codePointBytes = 42; },
       "byte count"},
      {"element length 48",
       [](AlertBody& body) { body.detailedData->elements.first()->length = 48; }, "length 48"},
      {"256 detailed data elements",
       [](AlertBody& body) {
         for (int i = 0; i < 255; ++i)
           samples::AddDetailedData(body, samples::EmptyElement(1, 0));
       },
       "holds 256"},
      {"text length 255",
       [](AlertBody& body) {
         samples::SetSelfDefiningText(body, "T", "ENG", 1);
         body.selfDefiningText->textLength = 255;
       },
       "text length 255"},
      {"X'FE' data length 255",
       [](AlertBody& body) { samples::AddFeEntry(body, 1, 1, {}).dataLength = 255; },
       "data length 255"},
      {"record longer than 65534 bytes",
       [](AlertBody& body) {
         // Each entry stays within its own limits, and only the sum is too long: 254 x (4 + 254) =
         // 65532, plus the block's 2 header bytes and the 579 bytes of the definition.
         for (int i = 0; i < 254; ++i)
           samples::AddFeEntry(body, 1, 1, Bytes(254, 0x41));
       },
       "longer than 65534"},
      {"software identity without a length",
       [](AlertBody& body) { body.productSet->identifiers.first()->softwareId.length = 0; },
       "length byte 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AlertList list = OneDefinition();
    // A second, sound definition follows, so the problem has to name the spoilt entry and not just
    // the last or the only one.
    samples::AddDefinition(list, "NET", "SECOND", "");
    c.spoil(*list.head()->body);
    int result = -1;
    WriteProblem problem;
    WriteBytes(list, &result, &problem);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(problem.entry, list.head());
    EXPECT_NE(problem.description.find(c.says), std::string::npos) << problem.description;
  }
}

// /dev/full refuses every write; unbuffered, the writer sees it at its first write.
TEST(WriteAlertFile, ShortWriteFailsAndFinishingReportsIt) {
  AlertList list = OneDefinition();
  std::FILE* unbuffered = std::fopen("/dev/full", "wb");
  ASSERT_NE(unbuffered, nullptr);
  std::setvbuf(unbuffered, nullptr, _IONBF, 0);
  EXPECT_EQ(WriteAlertFile(unbuffered, list), 1);
  std::fclose(unbuffered);

  // Buffered, the writes land in the buffer and the failure shows when the file is finished.
  std::FILE* buffered = std::fopen("/dev/full", "wb");
  ASSERT_NE(buffered, nullptr);
  // The result is not checked here: whether a write already fails depends on how much the buffer
  // takes. The failure has to be reported by the finishing step in either case.
  WriteAlertFile(buffered, list);
  EXPECT_EQ(FinishWrittenFile(buffered), 1);

  std::FILE* scratch = std::tmpfile();
  ASSERT_NE(scratch, nullptr);
  EXPECT_EQ(WriteAlertFile(scratch, list), 0);
  EXPECT_EQ(FinishWrittenFile(scratch), 0);
}

}  // namespace
}  // namespace quentaro::store
