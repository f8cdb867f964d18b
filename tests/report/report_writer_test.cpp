// The report's bytes: the whole report of the fixtures against expected files checked by hand,
// the sections on their edge cases, the report's file name, and writes that fail.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frame/file_names.h"
#include "report/report_file.h"
#include "report/report_writer.h"
#include "report_fixtures.h"
#include "sample_builder.h"
#include "store/alert_model.h"
#include "toolkit/core/string_steps.h"

namespace quentaro::report {
namespace {

using store::Byte;
using testing::Visible;

// What the writer writes when fn drives it, as bytes.
std::string Written(bool descriptions, const std::function<void(AlertReportWriter&)>& fn) {
  // open_memstream keeps the addresses of these two variables and updates them when the stream is
  // flushed or closed, so they must live as long as the stream.
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* memory = ::open_memstream(&buffer, &size);
  if (memory == nullptr) {
    ADD_FAILURE() << "no memory stream";
    return {};
  }
  AlertReportWriter writer(memory, descriptions);
  fn(writer);
  // Flushing before the check lets an error that would come up only when buffered output is passed
  // on count as well.
  writer.Flush();
  EXPECT_FALSE(writer.failed());
  // The buffer and its size are final once the stream is closed, so the copy comes after this
  // line. The buffer belongs to the caller and is released with free. The size is passed to the
  // string so that a zero byte would not cut the text short.
  std::fclose(memory);
  std::string bytes(buffer, size);
  std::free(buffer);
  return bytes;
}

// The name goes into the report's heading, so it is part of the compared bytes. A test that
// compares another report with this one has to use the same name.
std::string WholeReport(const store::AlertList& list, bool descriptions) {
  return Written(descriptions,
                 [&](AlertReportWriter& writer) { writer.WriteReport(list, "FIXTURE.rpt"); });
}

class ReportWriterTest : public ::testing::Test {
 protected:
  // The loaded message files outlast a single test, so the labels are installed anew before each
  // one, whatever an earlier test has left selected.
  void SetUp() override { testing::UseNumberedMessages(); }
};

// ---------------------------------------------------------------------------------------------
// The whole report.

TEST_F(ReportWriterTest, FixturesGiveTheExpectedPlainReport) {
  store::AlertList list;
  testing::BuildFixtureList(list);
  EXPECT_TRUE(testing::MatchesExpectedFile(WholeReport(list, false), "fixtures.plain.rpt"));
}

TEST_F(ReportWriterTest, FixturesGiveTheExpectedReportWithDescriptions) {
  store::AlertList list;
  testing::BuildFixtureList(list);
  EXPECT_TRUE(testing::MatchesExpectedFile(WholeReport(list, true), "fixtures.descriptions.rpt"));
}

TEST_F(ReportWriterTest, EveryLineEndsInCarriageReturnAndLineFeed) {
  store::AlertList list;
  testing::BuildFixtureList(list);
  for (const bool descriptions : {false, true}) {
    const std::string report = WholeReport(list, descriptions);
    // Needed for the next line: on an empty report, size() - 2 would wrap to a huge position and
    // substr would throw.
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
    for (std::size_t i = 0; i < report.size(); ++i) {
      // Both directions are checked. Looking only at line feeds would miss a lone carriage return,
      // and looking only at carriage returns would miss a lone line feed.
      if (report[i] == '\n') {
        ASSERT_TRUE(i > 0 && report[i - 1] == '\r') << "a bare line feed at byte " << i;
      } else if (report[i] == '\r') {
        ASSERT_TRUE(i + 1 < report.size() && report[i + 1] == '\n')
            << "a bare carriage return at byte " << i;
      }
    }
  }
}

// Writes the same list five times. If a run altered a record in a way that shows in the report, a
// later run in the same mode would differ. The last comparison also covers the plain runs in
// between.
TEST_F(ReportWriterTest, WritingChangesNoRecord) {
  store::AlertList list;
  testing::BuildFixtureList(list);
  const std::string first = WholeReport(list, true);
  EXPECT_EQ(WholeReport(list, false), WholeReport(list, false));
  EXPECT_EQ(WholeReport(list, true), first);
}

// ---------------------------------------------------------------------------------------------
// Sections on their edge cases, plain and with descriptions.

struct SectionCase {
  // Also becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits.
  const char* name;
  // Runs twice in a test, once for each mode, so it has to build its records afresh and leave
  // nothing behind for the second run.
  std::function<void(AlertReportWriter&)> write;
  std::string plain;
  std::string described;  // empty: the same as plain
};

// GoogleTest finds this function through the type's namespace and then shows a case by its name
// instead of as raw bytes.
void PrintTo(const SectionCase& c, std::ostream* out) { *out << c.name; }

// Sets the four data bytes directly, so that the cases fix the byte order themselves: the high
// byte comes first, and 0, 0, 1, 0 is 256.
std::unique_ptr<store::DetailedDataElement> NumberBytes(Byte b0, Byte b1, Byte b2, Byte b3) {
  auto element = samples::NumberElement(0x01, 0);
  element->data[0] = b0;
  element->data[1] = b1;
  element->data[2] = b2;
  element->data[3] = b3;
  return element;
}

// The chain owns the element and the writer gets a pointer to the first one, so the chain must
// stay alive until the call is over.
void WriteElement(AlertReportWriter& writer, std::unique_ptr<store::DetailedDataElement> element) {
  store::Chain<store::DetailedDataElement> chain;
  chain.Append(std::move(element));
  writer.WriteDetailedDataChain(chain.first());
}

// Writes the code points 0001, 0002 and so on.
void WriteProbable(AlertReportWriter& writer, int count) {
  store::ProbableCauseList causes;
  for (int i = 0; i < count; ++i) {
    causes.codePoints[static_cast<std::size_t>(i)] = {0x00, static_cast<Byte>(i + 1)};
  }
  // The length counts bytes, two for each code point: 11 causes give 22. It marks how much of the
  // codePoints array is in use, so it has to agree with the loop.
  causes.codePointBytes = static_cast<Byte>(2 * count);
  writer.WriteProbableCauses(&causes);
}

// The entry identifier is fixed at X'42', which is why the cases below expect "M186 42". The body
// owns the block and outlives the call.
void WriteFe(AlertReportWriter& writer, Byte format, std::vector<Byte> data) {
  store::AlertBody body;
  samples::AddFeEntry(body, 0x42, format, std::move(data));
  writer.WriteFeBlock(*body.feBlock);
}

std::vector<Byte> Bytes(int count) {
  std::vector<Byte> bytes;
  for (int i = 0; i < count; ++i)
    bytes.push_back(static_cast<Byte>(i));
  return bytes;
}

// In the expected bytes, M<n> stands where the report uses message n, so a wrong message number
// shows up as well as a wrong layout. The first string is the plain report, the second the one
// with descriptions. Neighbouring string literals join into one, so the breaks in the source have
// no meaning; the line ends are those written as \r\n.
const SectionCase kSectionCases[] = {
    {"TenProbableCausesFillOneLine", [](AlertReportWriter& w) { WriteProbable(w, 10); },
     "\r\nM35 93\r\n  0001 0002 0003 0004 0005 0006 0007 0008 0009 000A\r\n", ""},
    {"TheEleventhProbableCauseStartsASecondLine",
     [](AlertReportWriter& w) { WriteProbable(w, 11); },
     "\r\nM35 93\r\n  0001 0002 0003 0004 0005 0006 0007 0008 0009 000A\r\n  000B\r\n", ""},
    {"AnEmptyCauseListClosesItsRunAtOnce",
     [](AlertReportWriter& w) {
       store::AlertBody body;
       // The empty braces are the causes and the last argument the actions. The line "M60 01" must
       // be followed directly by "M61 81", without a blank line for the missing code points.
       samples::SetCauses(body, 0x94, {}, {{0x12, 0x00}});
       w.WriteCauseSubvector(body, 0x94);
     },
     "\r\nM37 94\r\n  M60 01\r\n  M61 81\r\n    1200\r\n", ""},
    {"CauseUndeterminedHasNoCauseList",
     [](AlertReportWriter& w) {
       store::AlertBody body;
       // Even with no actions, the heading of the action list is expected; a cause list heading
       // must not appear.
       samples::SetCauseUndetermined(body, {});
       w.WriteCauseSubvector(body, 0x97);
     },
     "\r\nM40 97\r\n  M61 81\r\n", ""},
    {"AnEmptyElementWritesThePlaceholderWhateverItsEncoding",
     [](AlertReportWriter& w) { WriteElement(w, samples::EmptyElement(0x09, 0x01)); },
     "      M81 82\r\n        M216  00\r\n        M79  01\r\n        M76  09\r\n"
     "        M42    M59\r\n",
     "      M81 82\r\n        M216  00\r\n          M65  00 M68\r\n          M66  00 M74\r\n"
     "          M67  00\r\n        M79  01 M83\r\n        M76  09\r\n        M42    M59\r\n"},
    {"BinaryNumber256", [](AlertReportWriter& w) { WriteElement(w, NumberBytes(0, 0, 1, 0)); },
     "      M81 82\r\n        M216  92\r\n        M79  01\r\n        M76  01\r\n"
     "        M42  256\r\n",
     "      M81 82\r\n        M216  92\r\n          M65  09 M72\r\n          M66  00 M74\r\n"
     "          M67  02\r\n        M79  01 M83\r\n        M76  01\r\n        M42  256\r\n"},
    {"BinaryNumberMinusOne",
     [](AlertReportWriter& w) { WriteElement(w, NumberBytes(0xFF, 0xFF, 0xFF, 0xFF)); },
     "      M81 82\r\n        M216  92\r\n        M79  01\r\n        M76  01\r\n"
     "        M42  -1\r\n",
     "      M81 82\r\n        M216  92\r\n          M65  09 M72\r\n          M66  00 M74\r\n"
     "          M67  02\r\n        M79  01 M83\r\n        M76  01\r\n        M42  -1\r\n"},
    {"UnlistedEncodingAndProductCodeAreWrittenPlainly",
     [](AlertReportWriter& w) {
       // 0x2A is 42. The number is still expected in decimal although encoding X'07' has no text.
       // The product values are the largest that fit the packed byte: 0xF0 + 0x08 + 0x07 = X'FF'.
       // With descriptions the flag gets its text, while the code and the encoding stand alone.
       auto element = NumberBytes(0x00, 0x00, 0x00, 0x2A);
       element->dataEncoding = 0x07;
       element->productCode = 0x0F;
       element->productFlag = 1;
       element->productIndex = 7;
       WriteElement(w, std::move(element));
     },
     "      M81 82\r\n        M216  FF\r\n        M79  07\r\n        M76  01\r\n"
     "        M42  42\r\n",
     "      M81 82\r\n        M216  FF\r\n          M65  0F\r\n          M66  01 M75\r\n"
     "          M67  07\r\n        M79  07\r\n        M76  01\r\n        M42  42\r\n"},
    {"AnElementProductCodeOfThreeHasNoText",
     [](AlertReportWriter& w) {
       auto element = samples::HexElement(0x0A, {0x01, 0xFE});
       // Code 3 packs to X'30'. It has no text in a detailed data element, yet the next case
       // expects the text M70 for the same code in a product index element, so the two kinds
       // cannot share one table of texts.
       element->productCode = 3;
       WriteElement(w, std::move(element));
     },
     "      M81 82\r\n        M216  30\r\n        M79  00\r\n        M76  0A\r\n"
     "        M42  01FE\r\n",
     "      M81 82\r\n        M216  30\r\n          M65  03\r\n          M66  00 M74\r\n"
     "          M67  00\r\n        M79  00 M82\r\n        M76  0A\r\n        M42  01FE\r\n"},
    {"AProductIndexElementIsOnePackedLineOrThree",
     [](AlertReportWriter& w) {
       store::CodePointList list(0x81);
       list.codePoints[0] = {0x12, 0xE0};
       // Two bytes make one code point, so the writer has one slot to look at, slot 0.
       list.codePointBytes = 2;
       store::ProductIndexElement& element =
           list.detailSlots[0].SetProductIndex(std::make_unique<store::ProductIndexElement>());
       // The packed value is 0x30 + 0x08 + 0x04 = X'3C'. With descriptions the three product lines
       // take the place of the packed line, whereas a detailed data element keeps its packed line
       // and has them added below.
       element.productCode = 3;
       element.productFlag = 1;
       element.productIndex = 4;
       w.WriteCodePointList(list);
     },
     "\r\n    12E0\r\n      M64  83\r\n        M216  3C\r\n",
     "\r\n    12E0\r\n      M64  83\r\n        M65  03 M70\r\n        M66  01 M75\r\n"
     "        M67  04\r\n"},
    {"AnUnlistedAlertTypeIsWrittenPlainly",
     [](AlertReportWriter& w) {
       store::GenericAlertData data;
       data.alertType = 0x13;
       data.alertDescriptionCode = {0x40, 0x01};
       w.WriteGenericAlertData(data);
     },
     "\r\nM34 92\r\n  M46   13\r\n  M47   4001\r\n", ""},
    {"ThirtyTwoHexadecimalBytesTakeTwoLinesAndOneLineEnd",
     [](AlertReportWriter& w) { WriteFe(w, store::kFeHexadecimal, Bytes(32)); },
     "\r\nM186 42\r\n  M241  M82\r\n  M193"
     "\r\n    00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F "
     "\r\n    10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F \r\n",
     ""},
    {"DecimalPairsAreSignedSixteenBitNumbers",
     [](AlertReportWriter& w) {
       // FF FF is -1 and 00 05 is 5, which is padded to two digits as "05". A blank follows each
       // number, including the last on the line.
       WriteFe(w, store::kFeDecimal, {0xFF, 0xFF, 0x00, 0x05});
     },
     "\r\nM186 42\r\n  M241  M244\r\n  M193\r\n    -1 05 \r\n", ""},
    {"AnEntryWithoutDataWritesThePlaceholder",
     [](AlertReportWriter& w) { WriteFe(w, store::kFeCharacters, {}); },
     "\r\nM186 42\r\n  M193  M59\r\n", ""},
    {"SelfDefiningTextWithoutSubfieldsLeavesTheirLinesOut",
     [](AlertReportWriter& w) {
       store::AlertBody body;
       // Without a language and a sender value, the report must end after the text, with no
       // headings for the two subfields.
       w.WriteSelfDefiningText(samples::SetSelfDefiningText(body, "Hi", nullptr, 0));
     },
     "\r\nM43 31\r\n  M226 02\r\n    0297 0025\r\n  M227 30\r\n    Hi\r\n", ""},
    {"SelfDefiningTextWithBothSubfields",
     [](AlertReportWriter& w) {
       store::AlertBody body;
       // The sender value is expected before the language, although the arguments come in the
       // other order. Only the sender value gains a text with descriptions.
       w.WriteSelfDefiningText(samples::SetSelfDefiningText(body, "Hi", "FRA", 0x11));
     },
     "\r\nM43 31\r\n  M226 02\r\n    0297 0025\r\n  M227 30\r\n    Hi\r\n"
     "  M229 21\r\n    11\r\n  M228 12\r\n    FRA\r\n",
     "\r\nM43 31\r\n  M226 02\r\n    0297 0025\r\n  M227 30\r\n    Hi\r\n"
     "  M229 21\r\n    11 M120\r\n  M228 12\r\n    FRA\r\n"},
};

// Deriving from ReportWriterTest brings in its SetUp, without which the M<n> labels in the table
// would not match.
class SectionTest : public ReportWriterTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(SectionTest, WritesItsBytes) {
  const SectionCase& c = GetParam();
  const std::string plain = Written(false, c.write);
  EXPECT_EQ(plain, c.plain) << "plain:\n" << Visible(plain) << "expected:\n" << Visible(c.plain);
  // An empty second string means that descriptions must change nothing, so the plain bytes are
  // expected again. The described run is still made and compared.
  const std::string& wanted = c.described.empty() ? c.plain : c.described;
  const std::string described = Written(true, c.write);
  EXPECT_EQ(described, wanted) << "with descriptions:\n"
                               << Visible(described) << "expected:\n"
                               << Visible(wanted);
}

// Test names may not hold arbitrary characters, so the case's own name is used; it also lets a
// single section be picked out by a filter.
INSTANTIATE_TEST_SUITE_P(Sections, SectionTest, ::testing::ValuesIn(kSectionCases),
                         [](const ::testing::TestParamInfo<SectionCase>& param) {
                           return std::string(param.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// The report file's name.

struct NameCase {
  const char* fileName;
  const char* reportName;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.fileName; }

// The base class is needed here too: its SetUp installs message 212 as ".rpt", the extension these
// cases expect.
class ReportFileNameTest : public ReportWriterTest,
                           public ::testing::WithParamInterface<NameCase> {};

TEST_P(ReportFileNameTest, ReplacesOrAppendsTheExtension) {
  EXPECT_EQ(frame::ReportFileName(GetParam().fileName), GetParam().reportName);
}

// Only the last dot of the last path part counts: "a.b.adf" keeps "a.b", and the dot in
// "dir.d/alerts" belongs to the directory. A final dot is an empty extension and is replaced, so
// "alerts." does not become "alerts..rpt". File names hold dots and slashes, so the cases keep
// GoogleTest's numbers as names.
INSTANTIATE_TEST_SUITE_P(Names, ReportFileNameTest,
                         ::testing::Values(NameCase{"ALERTS.ADF", "ALERTS.rpt"},
                                           NameCase{"alerts.adf", "alerts.rpt"},
                                           NameCase{"/data/net/alerts.adf", "/data/net/alerts.rpt"},
                                           NameCase{"alerts", "alerts.rpt"},
                                           NameCase{"a.b.adf", "a.b.rpt"},
                                           NameCase{"dir.d/alerts", "dir.d/alerts.rpt"},
                                           NameCase{"alerts.", "alerts.rpt"}));

TEST_F(ReportWriterTest, ADotThatIsTheTrailByteOfACharacterIsNoExtension) {
  // With this range, 0x81 and the byte after it form one character, so the dot in "\x81." is its
  // second half. The first name then has no extension and gets one appended; in the second, only
  // ".adf" is replaced.
  const toolkit::LeadByteRange ranges[] = {{0x81, 0x9F}};
  toolkit::SetLeadByteRanges(ranges);
  EXPECT_EQ(frame::ReportFileName("AB\x81.C"), "AB\x81.C.rpt");
  EXPECT_EQ(frame::ReportFileName("AB\x81.C.adf"), "AB\x81.C.rpt");
  // The ranges are shared by the whole program, so they are cleared for later tests. The checks
  // above are EXPECT and not ASSERT, so a failed one still reaches this line.
  toolkit::SetLeadByteRanges({});
}

TEST(ReportExtensionTest, AtMostFourBytesOfTheExtensionAreTaken) {
  std::map<int, std::string> texts = testing::NumberedLabels();
  // Seven bytes, of which ".rep" is to be used. The label map is changed before it is installed,
  // since the messages are read from the file made out of it.
  texts[212] = ".report";
  testing::UseMessageTexts(texts);
  EXPECT_EQ(frame::ReportFileName("alerts.adf"), "alerts.rep");
  // Puts the usual labels back, because the long extension would otherwise stay loaded after this
  // test.
  testing::UseNumberedMessages();
}

// ---------------------------------------------------------------------------------------------
// Writes that fail.

// A long report fails in a write, when the stream's buffer is first passed on; a report of the
// heading only stays in the buffer and fails when the file is flushed and closed.
TEST_F(ReportWriterTest, AFullDeviceFailsTheReportInAWriteOrAtTheClose) {
  store::AlertList fixtures;
  testing::BuildFixtureList(fixtures);
  store::AlertList none;
  // The loop goes over pointers, so the lists are not copied and the message below can tell which
  // of the two failed.
  for (const store::AlertList* list : {&fixtures, &none}) {
    ReportRefusal refusal = ReportRefusal::kNone;
    common::FileHandle file = OpenReportFile("/dev/full", {}, &refusal);
    ASSERT_TRUE(file) << "no /dev/full on this machine";
    EXPECT_EQ(WriteReportFile(std::move(file), *list, "/dev/full", false), 1)
        << (list == &none ? "heading only" : "fixtures");
  }
}

TEST_F(ReportWriterTest, AStreamThatRefusesWritesIsNoticedAtTheFirstLine) {
  testing::ScratchDirectory scratch;
  // Opening for reading needs an existing file. Its content plays no part; what matters is that a
  // stream opened with "rb" accepts no output.
  testing::WriteBytes(scratch / "in", "x");
  std::FILE* readOnly = std::fopen((scratch / "in").c_str(), "rb");
  ASSERT_NE(readOnly, nullptr);
  AlertReportWriter writer(readOnly, false);
  writer.WriteHeading("X.rpt");
  // No Flush comes before this check, unlike in Written: the refused write must already show after
  // the heading.
  EXPECT_TRUE(writer.failed());
  std::fclose(readOnly);
}

TEST_F(ReportWriterTest, AReportThatIsWrittenWholeSucceeds) {
  testing::ScratchDirectory scratch;
  store::AlertList list;
  testing::BuildFixtureList(list);
  ReportRefusal refusal = ReportRefusal::kNone;
  common::FileHandle file = OpenReportFile(scratch / "ok.rpt", {}, &refusal);
  ASSERT_TRUE(file);
  EXPECT_EQ(WriteReportFile(std::move(file), list, "FIXTURE.rpt", true), 0);
  // Reads the file as soon as WriteReportFile returns, so everything must have been written out by
  // then. Name and mode match the call above; otherwise the headings or the texts would differ.
  EXPECT_EQ(testing::ReadBytes(scratch / "ok.rpt"), WholeReport(list, true));
}

}  // namespace
}  // namespace quentaro::report

namespace quentaro::report {
namespace {

// ---------------------------------------------------------------------------------------------
// The two kinds of report side by side.

std::vector<std::string> LinesOf(const std::string& report) {
  // Unlike the fixtures' function of the same name, this one drops the line ends, so that
  // ExtendsLine can look for text added at the end of a line. "a\r\n\r\nb" gives "a", an empty
  // line and "b".
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(report.substr(start, end - start));
  }
  if (start < report.size())
    lines.push_back(report.substr(start));
  return lines;
}

// A line of the product code, flag or index (messages 65, 66, 67): the lines the descriptions
// add to a detailed data element, and the three a product index element is written as.
bool IsProductLine(const std::string& line) {
  const std::size_t text = line.find_first_not_of(' ');
  // A blank or empty line has no label, and compare would throw if it were given npos as its
  // position.
  if (text == std::string::npos)
    return false;
  for (const char* label : {"M65 ", "M66 ", "M67 "}) {
    if (line.compare(text, std::strlen(label), label) == 0)
      return true;
  }
  return false;
}

// True when described is plain itself, or plain followed by a blank and more: "M79  01 M83"
// extends "M79  01", but "M79  012" does not.
bool ExtendsLine(const std::string& described, const std::string& plain) {
  if (described == plain)
    return true;
  // An empty plain line may match only an empty one. It is a prefix of every line, and any
  // indented line would then pass, as its first character is a blank.
  return !plain.empty() && described.size() > plain.size() &&
         described.compare(0, plain.size(), plain) == 0 && described[plain.size()] == ' ';
}

// With descriptions, a line of the plain report stays as it is or gains its value's text at
// its end; the only lines added are the product lines of detailed data elements; and the one
// packed line of a product index element (under "M64  83") becomes its three product lines.
TEST_F(ReportWriterTest, DescriptionsOnlyAddLinesOrExtendThePlainReportsLines) {
  store::AlertList list;
  testing::BuildFixtureList(list);
  const std::vector<std::string> plain = LinesOf(WholeReport(list, false));
  const std::vector<std::string> described = LinesOf(WholeReport(list, true));
  std::size_t p = 0;
  std::size_t d = 0;
  int packed = 0;
  int added = 0;
  while (p < plain.size() && d < described.size()) {
    // The M216 label also starts the packed line of a detailed data element, which stays in the
    // described report. The line before tells them apart: only below "M64  83" is the packed line
    // replaced.
    const bool packedLine =
        p > 0 && plain[p - 1].ends_with("M64  83") && plain[p].find("M216  ") != std::string::npos;
    // This must be tried first. Otherwise the three product lines would be counted as added, and
    // the packed plain line would then find no partner.
    if (packedLine) {
      ASSERT_LE(d + 3, described.size()) << "plain line " << p + 1 << ": " << plain[p];
      for (std::size_t i = d; i < d + 3; ++i) {
        ASSERT_TRUE(IsProductLine(described[i]))
            << "plain line " << p + 1 << " \"" << plain[p] << "\" against described line " << i + 1
            << " \"" << described[i] << "\"";
      }
      ++packed;
      ++p;
      d += 3;
    } else if (ExtendsLine(described[d], plain[p])) {
      ++p;
      ++d;
    } else {
      // Only the described side moves on here, and the plain line waits. After "M216  92" the
      // plain report goes on with "M79  01" while the described one has M65, M66 and M67; these
      // are passed one by one until "M79  01 M83" extends the waiting line.
      ASSERT_TRUE(IsProductLine(described[d]))
          << "plain line " << p + 1 << " \"" << plain[p] << "\" against described line " << d + 1
          << " \"" << described[d] << "\"";
      ++added;
      ++d;
    }
  }
  // The loop stops when either report runs out, so a tail on the other side would go unnoticed
  // without these two checks.
  EXPECT_EQ(p, plain.size()) << "plain lines left over";
  EXPECT_EQ(d, described.size()) << "described lines left over";
  // The fixtures hold both kinds of element, so both rules were used.
  EXPECT_GT(packed, 0);
  EXPECT_GT(added, 0);
}

}  // namespace
}  // namespace quentaro::report
