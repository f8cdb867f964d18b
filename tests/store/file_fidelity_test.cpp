// What a save would not keep of a file the reader accepts: each kind of such bytes in a small
// file, named at its offset; a file the writer wrote is named nothing; and a file that reads but
// cannot be written back says which definition and why.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "file_bytes.h"
#include "sample_builder.h"
#include "store/file_fidelity.h"

namespace quentaro::store {
namespace {

using namespace fixtures;

// Cases count their offsets from the first record, its first block or its product set area, so an
// expected offset is a sum over the record's layout.
constexpr std::size_t kRecord = kFirstRecord;
// The block takes 43 bytes whether its list is empty or holds a code point; cases of both kinds
// expect what follows at this one offset.
constexpr std::size_t kAfterProbableCauses = kFirstBlock + 43;

// The cause block of key with empty lists: 89 bytes.
Bytes EmptyCauses(Byte key) {
  // The three header bytes leave 86 for the two lists; the third header byte, 2, is the number of
  // lists that follow.
  return Concat({{key, 0, 2}, CodePointListBytes(0x01, {}), CodePointListBytes(0x81, {})});
}

// One hardware identifier with its X'0E' level, one software identifier with its level and
// X'0F' subfield, in the encoding the writer gives them.
Bytes ProductSetArea() {
  // Each length byte counts itself: the hardware identifier is 3 + 19 + 5 = 27 bytes, the software
  // identifier 3 + 5 + 8 + 5 = 21. With the 3 header bytes of the set the area comes to 51.
  Bytes area = {0,    0x10, 0,   27,  0x11, 3,    19,   0x00, 0x11, '3', '7', '4', '5',
                '4',  '1',  '0', '5', '1',  '0',  '0',  '1',  '2',  '3', '4', '5', 5,
                0x0E, 'E',  'C', '1', 21,   0x11, 0x0E, 5,    0x06, 'N', 'C', 'P', 8,
                0x04, '0',  '1', '0', '2',  '0',  '3',  5,    0x0F, 'P', 'T', 'F'};
  // Only the set's own length is computed; the lengths inside the identifiers must be changed by
  // hand with their contents.
  area[0] = static_cast<Byte>(area.size());
  return area;
}

Bytes WithByte(Bytes bytes, std::size_t at, Byte value) {
  // An offset outside the file throws here instead of writing past the bytes.
  bytes.at(at) = value;
  return bytes;
}

// One kind of bytes that a save loses. The name becomes part of the test's name, so it must be
// unique and made of letters, digits and underscores.
struct UnkeptCase {
  const char* name;
  // A function, so the bytes are built when the test body asks for them.
  std::function<Bytes()> file;
  std::size_t offset;  // where the note must stand
  const char* phrase;  // what it must say
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name instead of
// dumping the struct's bytes.
void PrintTo(const UnkeptCase& c, std::ostream* out) { *out << c.name; }

class UnkeptBytesTest : public ::testing::TestWithParam<UnkeptCase> {};

// Checks the premise first, that the file reads and that writing it back changes it, and then
// looks for the expected note in the report.
TEST_P(UnkeptBytesTest, AreNamedAtTheirOffset) {
  const Bytes file = GetParam().file();
  AlertList list;
  ReadError error;
  ASSERT_EQ(ReadBytes(file, list, &error), 0) << "the reader accepts it: " << error.description;
  // FirstDifference gives -1 for equal bytes. A case whose bytes survive the save would test
  // nothing, so it stops here.
  ASSERT_NE(FirstDifference(WriteBytes(list), file), -1) << "a save changes it";

  const FidelityReport report = CheckFidelity(file);
  ASSERT_TRUE(report.readable);
  ASSERT_TRUE(report.writable) << report.problem.description;
  std::string notes;
  bool found = false;
  // Other notes may stand beside the expected one. Offset and phrase must match in the same note,
  // and all notes are gathered for the failure message.
  for (const UnkeptBytes& unkept : report.unkept) {
    notes += "  " + std::to_string(unkept.offset) + ": " + unkept.description + "\n";
    found = found || (unkept.offset == GetParam().offset &&
                      unkept.description.find(GetParam().phrase) != std::string::npos);
  }
  EXPECT_TRUE(found) << "expected at " << GetParam().offset << " \"" << GetParam().phrase
                     << "\", got:\n"
                     << notes;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnkeptBytesTest,
    ::testing::Values(
        UnkeptCase{"data_after_the_end_marker",
                   [] {
                     // The appended bytes begin after the 333 bytes of the record and the two of
                     // the end marker, and the note gives their number.
                     return Concat({File({Record(FixedPart(), {ProbableCauses({{0x12, 0x34}})})}),
                                    {'x', 'y', 'z'}});
                   },
                   kRecord + 333 + 2, "3 bytes after the end marker"},
        UnkeptCase{"bytes_after_the_last_block",
                   [] {
                     // The X'FF' and the two bytes behind it are to be reported as leftovers, not
                     // as a block of their own.
                     return File({Record(FixedPart(), {ProbableCauses({}), {0xFF, 1, 2}})});
                   },
                   kAfterProbableCauses, "3 bytes after the last block"},
        UnkeptCase{"a_block_given_twice",
                   [] {
                     // The second block is the one reported, though it is empty and the first
                     // holds a code point.
                     return File({Record(FixedPart(),
                                         {ProbableCauses({{0x10, 0x01}}), ProbableCauses({})})});
                   },
                   kAfterProbableCauses, "a second X'93' block"},
        UnkeptCase{"blocks_out_of_their_order",
                   [] {
                     // The X'96' block may follow X'93' directly; it is X'94' coming after it that
                     // breaks the order. Its offset is therefore 43 + 89 = 132 bytes past the
                     // first block.
                     return File({Record(
                         FixedPart(), {ProbableCauses({}), EmptyCauses(0x96), EmptyCauses(0x94)})});
                   },
                   kAfterProbableCauses + 89, "the X'94' block out of its order"},
        UnkeptCase{"a_length_word_that_disagrees",
                   [] {
                     const Bytes file = File({Record(FixedPart(), {ProbableCauses({})})});
                     // Length words are two bytes each, so 2 * 7 passes seven of them to reach the
                     // one for X'FE'. The low byte comes first, which makes the word read 9, while
                     // the record has no such block.
                     return WithByte(file, kRecord + 274 + 2 * 7, 9);
                   },
                   kRecord + 274 + 2 * 7, "the length word of the X'FE' block says 9"},
        UnkeptCase{"a_reserved_byte_that_is_not_zero",
                   [] {
                     const Bytes file = File({Record(FixedPart(), {ProbableCauses({})})});
                     return WithByte(file, kRecord + 270, 0x5A);
                   },
                   kRecord + 270, "a reserved byte X'5A'"},
        UnkeptCase{"product_set_bytes_after_the_set",
                   [] {
                     const Bytes area = ProductSetArea();
                     const Bytes file = File({Record(FixedPart(area), {ProbableCauses({})})});
                     // Four bytes past the end of the 51-byte set, still inside the record's
                     // product set area, so the set itself decodes as before.
                     return WithByte(file, kFirstArea + area.size() + 4, 0x77);
                   },
                   kFirstArea + ProductSetArea().size() + 4, "after the encoded product set"},
        UnkeptCase{"a_product_subfield_whose_data_begins_with_zero",
                   [] {
                     const Bytes area = ProductSetArea();
                     const Bytes file = File({Record(FixedPart(area), {ProbableCauses({})})});
                     // Three bytes from the end is the 'P' of "PTF", the first data byte of the
                     // last subfield.
                     return WithByte(file, kFirstArea + area.size() - 3, 0);  // the X'0F' data
                   },
                   // The set is written without the subfield: it is shorter from its first byte.
                   kFirstArea, "the encoding does not give"},
        UnkeptCase{"a_hierarchy_block_without_lists",
                   [] {
                     // The third byte counts the lists, as in the cause blocks; with 0 the block
                     // ends after its three bytes.
                     return File({Record(FixedPart(), {ProbableCauses({}), {0x05, 0, 0}})});
                   },
                   kAfterProbableCauses, "an X'05' block without lists"},
        UnkeptCase{"no_probable_causes_block", [] { return File({Record(FixedPart(), {})}); },
                   kFirstBlock, "no X'93' block"}),
    [](const ::testing::TestParamInfo<UnkeptCase>& c) { return std::string(c.param.name); });

// Guards against false alarms, using the sample builder's list so that many kinds of block pass
// through the check.
TEST(CheckFidelity, NamesNothingInAFileTheWriterWrote) {
  AlertList list;
  samples::BuildSampleList(list);
  const Bytes file = WriteBytes(list);
  const FidelityReport report = CheckFidelity(file);
  ASSERT_TRUE(report.readable);
  EXPECT_TRUE(report.writable);
  // Each unexpected note is a failure of its own, so one run shows them all with their offsets.
  for (const UnkeptBytes& unkept : report.unkept) {
    ADD_FAILURE() << unkept.offset << ": " << unkept.description;
  }
}

// Readable and writable are separate answers: here the first holds and the second does not, and
// the report carries the names of the definition at fault.
TEST(CheckFidelity, SaysWhichDefinitionCannotBeWrittenBackAndWhy) {
  const Bytes file = RecordTooLongToSave();
  AlertList list;
  ASSERT_EQ(ReadBytes(file, list), 0) << "the reader accepts it";
  const FidelityReport report = CheckFidelity(file);
  ASSERT_TRUE(report.readable);
  EXPECT_FALSE(report.writable);
  EXPECT_EQ(report.problemName1, "BIG");
  EXPECT_EQ(report.problemName2, "N2");
  // Only a fragment of the reason is compared, which leaves the rest of the wording free to
  // change.
  EXPECT_NE(report.problem.description.find("longer than"), std::string::npos)
      << report.problem.description;
}

}  // namespace
}  // namespace quentaro::store
