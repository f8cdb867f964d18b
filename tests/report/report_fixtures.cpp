/*
 * Builds in memory the alert definitions that the report tests print, and supplies message texts,
 * file access and a comparison with stored reports. BuildFixtureList runs four builders on the
 * caller's list; each takes the body that AddDefinition gives, fills it block by block and ends
 * with Finish. The message functions load two files and select the program's slot. That choice is
 * held by the messages library and not by a test, so it must be made before a report is written.
 * MatchesExpectedFile compares bytes first and turns to LinesOf and Visible when it has a
 * difference to describe.
 */
#include "report_fixtures.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "messages/message_files.h"
#include "messages/message_image.h"
#include "sample_builder.h"
#include "store/alert_file.h"

namespace quentaro::report::testing {

using store::Byte;
using store::CodePoint;
using store::DetailedDataElement;

namespace {

using namespace samples;

// A chain of detailed data elements in the order given.
store::Chain<DetailedDataElement> ChainOf(
    std::vector<std::unique_ptr<DetailedDataElement>> elements) {
  store::Chain<DetailedDataElement> chain;
  for (auto& element : elements)
    chain.Append(std::move(element));
  return chain;
}

// Puts the given elements as one chain into slot i. A slot goes with the code point of the same
// index, so slot 0 of user.actions below belongs to the action {0x10, 0xD0}.
template <class... Elements>
void SetSlot(store::CodePointList& list, int i, Elements... elements) {
  // A braced list would have to copy its members, and a unique_ptr cannot be copied, so the fold
  // pushes them one by one. The comma operator runs from left to right, which keeps the argument
  // order in the chain.
  std::vector<std::unique_ptr<DetailedDataElement>> chain;
  (chain.push_back(std::move(elements)), ...);
  list.detailSlots[static_cast<std::size_t>(i)].SetChain(ChainOf(std::move(chain)));
}

// The plain report packs these three values into one byte: the code in the upper four bits, the
// flag in the next bit, the index in the lower three. Code 3, flag 1 and index 5 give 0x30 + 0x08
// + 0x05 = X'3D'.
void SetProductIndex(store::CodePointList& list, int i, Byte code, Byte flag, Byte index) {
  store::ProductIndexElement& element =
      list.detailSlots[static_cast<std::size_t>(i)].SetProductIndex(
          std::make_unique<store::ProductIndexElement>());
  element.productCode = code;
  element.productFlag = flag;
  element.productIndex = index;
}

// An element whose encoding and product code the description tables do not list.
std::unique_ptr<DetailedDataElement> UnlistedElement(Byte dataId) {
  // NumberElement supplies a complete element first; the fields set below then replace its
  // encoding and product values, while the number 70000 stays. Code 3, flag 0 and index 6 pack to
  // X'36'.
  auto element = NumberElement(dataId, 70000);
  element->dataEncoding = 0x05;
  element->productCode = 3;
  element->productFlag = 0;
  element->productIndex = 6;
  return element;
}

// Gives count consecutive byte values from first on. The cast keeps the low eight bits, so a run
// that passes 0xFF goes on at 0x00. Counting(20, 0xE0) ends at 0xF3.
std::vector<Byte> Counting(int count, Byte first) {
  std::vector<Byte> bytes;
  for (int i = 0; i < count; ++i)
    bytes.push_back(static_cast<Byte>(first + i));
  return bytes;
}

void BuildEveryBlock(store::AlertList& list) {
  store::AlertBody& body =
      *AddDefinition(list, "NETWORK", "LINK001", "Line failure on the primary link").body;

  AddHardwareProduct(body, 3, "3745", "410", "51", "0012345", "NCP", "Front end");
  AddHardwareProduct(body, 9, "9999", "", "", "", "", "");
  AddSoftwareProduct(body, 0x0C, "VTAM", "04", "02", "00", "Main");
  AddSoftwareProduct(body, 0x0E, "OTHER", "", "", "", "");
  AddSoftwareProduct(body, 0x01, "ODD", "01", "", "", "");

  SetGenericAlert(body, 0x01, {0x12, 0x34});
  // Ten code points fill a line of the report, so the eleventh forces a second line.
  SetProbableCauses(body, {{0x10, 0x01},
                           {0x10, 0x02},
                           {0x10, 0x03},
                           {0x10, 0x04},
                           {0x10, 0x05},
                           {0x10, 0x06},
                           {0x10, 0x07},
                           {0x10, 0x08},
                           {0x10, 0x09},
                           {0x10, 0x0A},
                           {0x10, 0x0B}});

  // X'94': an empty cause list; a chain of three elements and a product index element.
  store::CauseSubvector& user = SetCauses(body, 0x94, {}, {{0x10, 0xD0}, {0x30, 0xE0}});
  SetSlot(user.actions, 0, TextElement(0x01, "FIRST", 2, 1), HexElement(0x02, {0xAB, 0xCD, 0x01}),
          NumberElement(0x03, 256));
  // This slot takes a product index element while slot 0 holds a chain, so one list shows both
  // kinds of slot.
  SetProductIndex(user.actions, 1, 3, 1, 5);

  // X'95': ten causes, one full line; no actions.
  SetCauses(body, 0x95,
            {{0x20, 0x01},
             {0x20, 0x02},
             {0x20, 0x03},
             {0x20, 0x04},
             {0x20, 0x05},
             {0x20, 0x06},
             {0x20, 0x07},
             {0x20, 0x08},
             {0x20, 0x09},
             {0x20, 0x0A}},
            {});

  // X'96': one element with the empty flag, a chain of two, product index elements.
  store::CauseSubvector& failure =
      SetCauses(body, 0x96, {{0x40, 0xA1}, {0x40, 0xC2}}, {{0x50, 0xE1}, {0x50, 0x01}});
  SetSlot(failure.causes, 0, EmptyElement(0x04, 0x11));
  // Two elements in one chain: a negative number, then one whose encoding and product code have no
  // text.
  SetSlot(failure.causes, 1, NumberElement(0x05, -1), UnlistedElement(0x06));
  SetProductIndex(failure.actions, 0, 1, 0, 7);

  // This subvector has an action list but no cause list, which is why it has its own type and
  // helper.
  store::CauseUndeterminedSubvector& undetermined = SetCauseUndetermined(body, {{0x60, 0xB0}});
  SetSlot(undetermined.actions, 0, HexElement(0x07, Counting(20, 0xE0)));

  AddDetailedData(body, TextElement(0x10, "Detailed text", 9, 3));
  AddDetailedData(body, NumberElement(0x11, 0x7FFFFFFF));
  AddDetailedData(body, EmptyElement(0x12, 0x00));

  SetSelfDefiningText(body, "Check the line adapter", "ENU", 0x01);

  // X'FE': 32 hexadecimal bytes with sub-entries (an odd decimal length whose last pair takes
  // the byte after the data, characters, no data); decimal numbers over two lines; characters
  // over two lines; an entry without data; an entry of odd decimal length.
  store::FeEntry& hex = AddFeEntry(body, 0x80, store::kFeHexadecimal, Counting(32, 0x00));
  // Byte 3 lies just past the three data bytes and is set on purpose. Decimal data is read in
  // pairs, high byte first, so the last pair is FF FE, which is -2; without a fixed value there
  // the expected report would rest on a leftover byte.
  store::FeSubEntry& oddSub = AddFeSubEntry(hex, 0x01, store::kFeDecimal, {0x00, 0x05, 0xFF});
  oddSub.data.Set(3, 0xFE);
  AddFeSubEntry(hex, 0x02, store::kFeCharacters, Characters("ABC"));
  AddFeSubEntry(hex, 0x03, store::kFeHexadecimal, {});
  // Twelve signed 16-bit numbers: -1, 5, -32768, 32767, 300, -300, 0, 99, 100, 1000, 10000 and
  // -10000. They cover both ends of the range and widths from one digit to five.
  AddFeEntry(body, 0x81, store::kFeDecimal,
             {0xFF, 0xFF, 0x00, 0x05, 0x80, 0x00, 0x7F, 0xFF, 0x01, 0x2C, 0xFE, 0xD4,
              0x00, 0x00, 0x00, 0x63, 0x00, 0x64, 0x03, 0xE8, 0x27, 0x10, 0xD8, 0xF0});
  AddFeEntry(body, 0x82, store::kFeCharacters,
             Characters("The quick brown fox jumps over the lazy dog; the dog sleeps on. 0123"));
  store::FeEntry& empty = AddFeEntry(body, 0x83, store::kFeHexadecimal, {});
  // Seventeen bytes, A0 to B0, are one more than the sixteen that a line of entry data holds.
  AddFeSubEntry(empty, 0x11, store::kFeHexadecimal, Counting(17, 0xA0));
  store::FeEntry& odd = AddFeEntry(body, 0x84, store::kFeDecimal, {0x00, 0x01, 0x00});
  // As with oddSub above, this fixes the byte after the data: the pairs are 00 01 and 00 02, so
  // the numbers are 1 and 2.
  odd.data.Set(3, 0x02);

  AddHierarchyName(body, "HOST01", 0, 0x01);
  AddHierarchyName(body, "", 1, 0x02);
  AddHierarchyName(body, "CONTROLLER", 1, 0x03);
  AddHierarchyResource(body, "LINE001", 0x10);
  AddHierarchyResource(body, "", 0x11);
  Finish(body);
}

// No product set, an alert type without a text, a self-defining text without either subfield,
// a hierarchy with the resource list only.
void BuildWithoutSubfields(store::AlertList& list) {
  store::AlertBody& body = *AddDefinition(list, "", "LINK002", "").body;
  SetGenericAlert(body, 0x20, {0xAB, 0x01});
  // Exactly ten causes here, so the list ends with a full line and no second one may follow.
  SetProbableCauses(body, {{0x30, 0x01},
                           {0x30, 0x02},
                           {0x30, 0x03},
                           {0x30, 0x04},
                           {0x30, 0x05},
                           {0x30, 0x06},
                           {0x30, 0x07},
                           {0x30, 0x08},
                           {0x30, 0x09},
                           {0x30, 0x0A}});
  SetCauses(body, 0x94, {{0x70, 0x00}}, {{0x71, 0x00}});
  // A null language leaves out the X'12' subfield and a zero sender value leaves out X'21'. The
  // two builders below pass one of the two each.
  SetSelfDefiningText(body, "No subfields", nullptr, 0);
  AddHierarchyResource(body, "ADAPTER", 0x20);
  Finish(body);
}

// A self-defining text with the X'21' subfield only, holding a value without a text.
void BuildSenderIdOnly(store::AlertList& list) {
  store::AlertBody& body = *AddDefinition(list, "NETWORK", "LINK003", "Sender ID only").body;
  SetGenericAlert(body, 0x12, {0x00, 0x00});
  SetProbableCauses(body, {{0x00, 0x01}});
  SetCauses(body, 0x96, {{0x01, 0x00}}, {});
  SetSelfDefiningText(body, "Sender", nullptr, 0x07);
  Finish(body);
}

// A self-defining text with the X'12' subfield only.
void BuildLanguageIdOnly(store::AlertList& list) {
  store::AlertBody& body = *AddDefinition(list, "NETWORK", "LINK004", "Language ID only").body;
  SetGenericAlert(body, 0x15, {0xFF, 0xFF});
  SetProbableCauses(body, {{0x00, 0x02}});
  SetCauses(body, 0x95, {}, {{0x02, 0x00}});
  SetSelfDefiningText(body, "Language", "DEU", 0);
  Finish(body);
}

}  // namespace

// The stored reports cover the whole list, so a change to any builder that shows in the report
// needs new expected files, both plain and with descriptions.
void BuildFixtureList(store::AlertList& list) {
  BuildEveryBlock(list);
  BuildWithoutSubfields(list);
  BuildSenderIdOnly(list);
  BuildLanguageIdOnly(list);
}

std::map<int, std::string> NumberedLabels() {
  std::map<int, std::string> texts;
  for (int n = 0; n < 250; ++n)
    texts[n] = std::string("M").append(std::to_string(n));
  // These two replace labels that the loop has set, so they must come after it. Message 212 is the
  // extension that ReportFileName puts on a report's name.
  texts[1] = std::string(" ");
  texts[212] = std::string(".rpt");
  return texts;
}

// Closing the open files first lets a test call this again with other texts. A failed ASSERT
// returns from this function only; when SetUp is the caller, GoogleTest then skips the test body.
void UseMessageTexts(const std::map<int, std::string>& texts) {
  static int serial = 0;
  messages::CloseMessageFiles();
  messages::ConfigureMessageFiles(messages::kWholeFileMode, nullptr, 2048);
  messages::SetLoadDirectory(QUENTARO_BIN_DIR "/quentaro");
  const std::vector<unsigned char> image = messages::EncodeMessageImage(texts);
  // The process number keeps test programs that run at the same time apart, and the counter does
  // the same for repeated calls within one of them.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("quentaro-report-msg-" + std::to_string(::getpid()) + "-" +
                             std::to_string(serial++) + ".msg"))
                               .string();
  WriteBytes(path, std::string(image.begin(), image.end()));
  std::string error;
  ASSERT_EQ(
      messages::OpenMessageFile(messages::kToolkitSlot, QUENTARO_DATA_DIR "/SYS$MSG.MSG", &error),
      messages::kToolkitSlot)
      << error;
  ASSERT_EQ(messages::OpenMessageFile(messages::kProgramSlot, path.c_str(), &error),
            messages::kProgramSlot)
      << error;
  std::filesystem::remove(path);  // loaded whole: the texts stay
  messages::SetMessageSlot(messages::kProgramSlot);
}

void UseNumberedMessages() { UseMessageTexts(NumberedLabels()); }

// Takes the same steps as UseMessageTexts, but opens an existing program file, so there is no
// temporary image to write and remove.
void UseBuiltMessages() {
  messages::CloseMessageFiles();
  messages::ConfigureMessageFiles(messages::kWholeFileMode, nullptr, 2048);
  messages::SetLoadDirectory(QUENTARO_BIN_DIR "/quentaro");
  std::string error;
  ASSERT_EQ(
      messages::OpenMessageFile(messages::kToolkitSlot, QUENTARO_DATA_DIR "/SYS$MSG.MSG", &error),
      messages::kToolkitSlot)
      << error;
  ASSERT_EQ(
      messages::OpenMessageFile(messages::kProgramSlot, QUENTARO_DATA_DIR "/dorakmsg.msg", &error),
      messages::kProgramSlot)
      << error;
  messages::SetMessageSlot(messages::kProgramSlot);
}

ScratchDirectory::ScratchDirectory() {
  // mkdtemp replaces the six X characters in place, so it needs a writable string, and path_ can
  // take the name only after the call.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "quentaro-report-XXXXXX").string();
  // ASSERT macros return from the function, which a constructor does not allow, so the failure is
  // recorded with ADD_FAILURE.
  if (::mkdtemp(pattern.data()) == nullptr)
    ADD_FAILURE() << "no scratch directory";
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // With an error code the removal reports trouble without a filesystem exception; one that left a
  // destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened gives an empty string, the same as an empty file. Binary mode keeps
// the line ends as they are stored.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  if (in)
    content << in.rdbuf();
  return content.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    ADD_FAILURE() << "cannot write " << path;
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

void WriteDefinitionFile(const std::string& path, store::AlertList& list) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr) << path;
  store::WriteProblem problem;
  const int written = store::WriteAlertFile(out, list, &problem);
  // The stream is finished before the write's result is checked. ASSERT returns at once, so the
  // other order would leave the stream unfinished after a failed write.
  ASSERT_EQ(store::FinishWrittenFile(out), 0) << path;
  ASSERT_EQ(written, 0) << problem.description;
}

std::string Visible(const std::string& bytes) {
  std::string shown;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Where char is signed, bytes from 0x80 up would be negative; as unsigned values they compare
    // correctly and print as two hexadecimal digits.
    const auto ch = static_cast<unsigned char>(bytes[i]);
    // A pair is taken as one line end and the extra step skips its line feed. A carriage return or
    // line feed on its own falls to the next branch and shows as \x0D or \x0A.
    if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      shown += "\\r\\n\n";
      ++i;
    } else if (ch < 0x20 || ch >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", ch);
      shown += hex;
    } else {
      shown.push_back(static_cast<char>(ch));
    }
  }
  return shown;
}

namespace {

// Splits after each line feed and keeps the line end in the piece, so a missing carriage return
// still counts as a difference. "a\r\nb" gives "a\r\n" and "b"; joined again, the pieces are the
// input.
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end + 1 - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

::testing::AssertionResult MatchesExpectedFile(const std::string& actual,
                                               const std::string& expectedName) {
  const std::string expectedPath = QUENTARO_REPORT_EXPECTED_DIR "/" + expectedName;
  const std::string actualPath = QUENTARO_REPORT_ACTUAL_DIR "/" + expectedName;
  // A missing expected file is a failure and not a skip. The report is still written out, so it
  // can be checked and taken as the new expected file.
  if (!FileExists(expectedPath)) {
    WriteBytes(actualPath, actual);
    return ::testing::AssertionFailure()
           << "no expected file " << expectedPath << "; the report is in " << actualPath;
  }
  const std::string expected = ReadBytes(expectedPath);
  if (actual == expected)
    return ::testing::AssertionSuccess();

  WriteBytes(actualPath, actual);
  const std::vector<std::string> want = LinesOf(expected);
  const std::vector<std::string> got = LinesOf(actual);
  std::size_t line = 0;
  // Stops at the first unequal line or at the end of the shorter report. As the texts differ, at
  // least one side still has a line here; the other may show "(end of file)".
  while (line < want.size() && line < got.size() && want[line] == got[line])
    ++line;
  auto result = ::testing::AssertionFailure();
  result << "the report differs from " << expectedPath << " at line " << line + 1 << "\n"
         << "  expected: " << (line < want.size() ? Visible(want[line]) : "(end of file)\n")
         << "  actual:   " << (line < got.size() ? Visible(got[line]) : "(end of file)\n")
         << "the whole report is in " << actualPath;
  return result;
}

}  // namespace quentaro::report::testing
