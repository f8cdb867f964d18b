// The JSON form: export then import gives back the bytes a save writes, and import refuses what
// the editors refuse, naming the definition, the field and the reason.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "messages/message_files.h"
#include "messages/program_messages.h"
#include "sample_builder.h"
#include "store/file_bytes.h"
#include "textform/definition_form.h"

namespace quentaro::textform {
namespace {

using namespace store::fixtures;
using store::AlertList;
namespace samples = quentaro::samples;

// The checks read their allowed characters from the program's message file.
class DefinitionForm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    messages::CloseMessageFiles();
    messages::ConfigureMessageFiles(messages::kWholeFileMode, nullptr, 2048);
    messages::SetLoadDirectory(self.c_str());
    std::string error;
    ASSERT_EQ(messages::OpenMessageFile(messages::kProgramSlot, "dorakmsg.msg", &error),
              messages::kProgramSlot)
        << error;
  }
  static void TearDownTestSuite() { messages::CloseMessageFiles(); }
};

std::string Export(const AlertList& list) {
  std::string json;
  ExportDefinitions(list, json);
  return json;
}

std::string Describe(const std::vector<ImportProblem>& problems) {
  std::string text;
  for (const ImportProblem& problem : problems) {
    text += std::to_string(problem.definition) + " " + problem.pointer + " " +
            std::to_string(problem.message) + " " + problem.detail + "\n";
  }
  return text;
}

// The file a save writes for the bytes, and the file written from their export imported again.
void ExpectRoundTrip(const Bytes& file, bool checked = true) {
  AlertList read;
  ASSERT_EQ(ReadBytes(file, read), 0);
  const Bytes saved = WriteBytes(read);
  const std::string json = Export(read);
  AlertList imported;
  ImportOptions options;
  options.checkValues = checked;
  const std::vector<ImportProblem> problems = ImportDefinitions(json, imported, options);
  ASSERT_TRUE(problems.empty()) << Describe(problems) << json.substr(0, 4000);
  const Bytes again = WriteBytes(imported);
  ASSERT_EQ(again.size(), saved.size());
  EXPECT_EQ(FirstDifference(again, saved), -1) << json.substr(0, 4000);
  // And the export of what was imported is the same text.
  EXPECT_EQ(Export(imported), json);
}

// A product code goes with an index from 1 to 7 on the editors' forms.
template <class Element>
void GiveIndex(Element& element) {
  if (element.productCode != 0 && element.productIndex == 0)
    element.productIndex = 1;
}

void GiveIndexes(store::CodePointList& list) {
  for (store::DetailSlot& slot : list.detailSlots) {
    if (auto* index = slot.productIndex())
      GiveIndex(*index);
    if (auto* chain = slot.chain()) {
      for (auto* element = chain->first(); element != nullptr; element = element->next) {
        GiveIndex(*element);
      }
    }
  }
}

// A definition with every block whose values all pass the editors' checks.
std::unique_ptr<store::AlertEntry> CheckedEveryBlock(int serial) {
  auto entry = samples::BuildEveryBlockDefinition(serial);
  store::AlertBody& body = *entry->body;
  for (auto* causes : {body.userCauses.get(), body.installCauses.get(), body.failureCauses.get()}) {
    GiveIndexes(causes->causes);
    GiveIndexes(causes->actions);
  }
  GiveIndexes(body.causeUndetermined->actions);
  for (auto* element = body.detailedData->elements.first(); element != nullptr;
       element = element->next) {
    GiveIndex(*element);
  }
  auto& resource = *entry->body->hierarchy->resourcesList->entries.first();
  resource.name.fill('\0');
  std::memcpy(resource.name.data(), "LINE0031", 8);
  resource.nameLength = 9;
  auto& resources = *entry->body->hierarchy->resourcesList;
  resources.contentLength = static_cast<store::Byte>(resources.contentLength - 1);
  samples::Finish(*entry->body);
  return entry;
}

Bytes FileOf(AlertList& list) { return WriteBytes(list); }

TEST_F(DefinitionForm, RoundTripsTheKindsOfFile) {
  {
    AlertList empty;
    ExpectRoundTrip(FileOf(empty));
  }
  {
    AlertList one;
    store::AppendDefinition(one, CheckedEveryBlock(1));
    one.head()->body->feBlock.reset();
    samples::Finish(*one.head()->body);
    ExpectRoundTrip(FileOf(one));
  }
  {
    AlertList every;
    store::AppendDefinition(every, CheckedEveryBlock(2));
    ExpectRoundTrip(FileOf(every));
  }
  {
    // An X'FE' block without entries, which the reader gives and a save keeps.
    AlertList emptyBlock;
    store::AppendDefinition(emptyBlock, CheckedEveryBlock(4));
    emptyBlock.head()->body->feBlock->entries.Clear();
    samples::Finish(*emptyBlock.head()->body);
    ExpectRoundTrip(FileOf(emptyBlock));
  }
  {
    // Names of code page 437 letters and pictures: each byte comes back as it was.
    AlertList named;
    store::AppendDefinition(named, CheckedEveryBlock(3));
    store::AlertEntry& entry = *named.head();
    std::strcpy(entry.name1.data(), "\x82t\x82 \x9B\x01");
    std::strcpy(entry.name2.data(), "\xE1\xC9\xCD\xBB");
    std::strcpy(entry.name3.data(), "Z\xFE\x7F\x80");
    store::StoreNamesInBody(entry);
    ExpectRoundTrip(FileOf(named));
  }
}

TEST_F(DefinitionForm, RoundTripsTheLongestTextsAndLists) {
  AlertList list;
  store::AlertEntry& entry = *store::AppendDefinition(list, CheckedEveryBlock(4));
  std::memset(entry.name1.data(), 'A', 32);
  std::memset(entry.name2.data(), 'B', 32);
  std::memset(entry.name3.data(), 'C', 64);
  store::StoreNamesInBody(entry);
  store::AlertBody& body = *entry.body;
  std::vector<store::CodePoint> twenty;
  for (int i = 0; i < 20; ++i)
    twenty.push_back({0x22, static_cast<store::Byte>(i)});
  for (int i = 0; i < 20; ++i)
    body.probableCauses->codePoints[static_cast<std::size_t>(i)] =
        twenty[static_cast<std::size_t>(i)];
  body.probableCauses->codePointBytes = 40;
  store::SelfDefiningText& text = *body.selfDefiningText;
  std::memset(text.text.data(), 'T', store::kTextBytes);
  text.textLength = store::kTextBytes;
  store::FeEntry& fe = *body.feBlock->entries.first();
  std::vector<store::Byte> data(store::kMaxDataLength, 0x5A);
  fe.data.Assign(data.data(), data.size());
  fe.dataLength = store::kMaxDataLength;
  samples::Finish(body);
  ExpectRoundTrip(FileOf(list));
}

TEST_F(DefinitionForm, RoundTripsFiftyThousandDefinitions) {
  AlertList list;
  for (int i = 0; i < 50000; ++i)
    store::AppendDefinition(list, CheckedEveryBlock(i));
  ExpectRoundTrip(FileOf(list));
}

// Bytes a save writes that the contents do not give come back through "kept".
TEST_F(DefinitionForm, KeepsWhatTheContentsDoNotGive) {
  AlertList list;
  store::AlertEntry& entry = *store::AppendDefinition(list, CheckedEveryBlock(5));
  store::AlertBody& body = *entry.body;
  body.name3[10] = 'x';  // after the comment's end
  body.subvectorCount = 77;
  body.alertData.alertIdNumber = {1, 2, 3, 4};
  body.probableCauses->codePoints[5] = {0x12, 0x34};  // a place after the last code point
  body.probableCauses->reserved = 9;
  body.userCauses->subfieldCount = 40;
  body.selfDefiningText->textLength = 3;  // the text area holds more than the text
  body.hierarchy->namesList->listFlag = 1;
  body.detailedData->elements.first()->data[40] = 0xEE;
  body.productSet.reset();
  body.productSetLength = 0;
  body.unusedProductSetArea[0] = 0x42;
  body.unusedProductSetArea[100] = 0x43;
  const Bytes file = WriteBytes(list);
  ExpectRoundTrip(file, false);
  const std::string json = Export(list);
  EXPECT_NE(json.find("\"product set area\": \"42"), std::string::npos) << json;
}

TEST_F(DefinitionForm, LeavesOutTheDerivedCountsAndLengths) {
  AlertList list;
  store::AppendDefinition(list, CheckedEveryBlock(6));
  WriteBytes(list);  // the writer stores the lengths back
  const std::string json = Export(list);
  for (const char* derived : {"record length", "block length", "\"kept\"", "count\"", "length\""}) {
    EXPECT_EQ(json.find(derived), std::string::npos) << derived << "\n" << json;
  }
  EXPECT_NE(json.find("\"version\": 1"), std::string::npos);
  EXPECT_NE(json.find("\"probable causes\": [\"2200\", \"2210\"]"), std::string::npos) << json;
}

struct RefusedCase {
  const char* name;
  const char* from;  // a piece of the exported text...
  const char* to;    // ...replaced by this
  long definition;
  const char* pointer;
  int message;
};

class RefusedValue : public DefinitionForm, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedValue, NamesTheDefinitionTheFieldAndTheReason) {
  const RefusedCase& c = GetParam();
  AlertList list;
  store::AppendDefinition(list, CheckedEveryBlock(1));
  store::AppendDefinition(list, CheckedEveryBlock(2));
  WriteBytes(list);
  std::string json = Export(list);
  const std::size_t at = json.rfind(c.from);
  ASSERT_NE(at, std::string::npos) << c.from;
  json.replace(at, std::strlen(c.from), c.to);
  AlertList imported;
  const std::vector<ImportProblem> problems = ImportDefinitions(json, imported);
  ASSERT_FALSE(problems.empty()) << json;
  EXPECT_EQ(problems[0].definition, c.definition) << Describe(problems);
  EXPECT_EQ(problems[0].pointer, c.pointer) << Describe(problems);
  EXPECT_EQ(problems[0].message, c.message) << Describe(problems);
  EXPECT_TRUE(imported.empty()) << "nothing is kept when any value fails";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedValue,
    ::testing::Values(
        RefusedCase{"NotJson", "\"definitions\": [", "\"definitions\": [[", -1, "",
                    msg::kJsonNotReadable},
        RefusedCase{"WrongVersion", "\"version\": 1", "\"version\": 2", -1, "",
                    msg::kJsonNotDefinitionForm},
        RefusedCase{"NoSecondName", "\"name 2\": \"EVENT00002\"", "\"name 2\": \"\"", 1,
                    "/definitions/1/name 2", msg::kValueRequired},
        RefusedCase{"NamesUsedTwice", "\"name 2\": \"EVENT00002\"", "\"name 2\": \"EVENT00001\"", 1,
                    "/definitions/1/name 1", msg::kNamesAlreadyUsed},
        RefusedCase{"NameTooLong", "\"name 1\": \"BENCH\"",
                    "\"name 1\": \"BENCHBENCHBENCHBENCHBENCHBENCHBEN\"", 1, "/definitions/1/name 1",
                    msg::kJsonTooLong},
        RefusedCase{"NotCodePage437", "\"comment\": \"A", "\"comment\": \"\u20AC", 1,
                    "/definitions/1/comment", msg::kJsonNotCodePage437},
        RefusedCase{"CodePointNotHex", "\"2210\"", "\"22G0\"", 1,
                    "/definitions/1/probable causes/1", msg::kOnlyHexDigits},
        RefusedCase{"CodePointShort", "\"2210\"", "\"221\"", 1, "/definitions/1/probable causes/1",
                    msg::kTooFewCharacters},
        RefusedCase{"AlertTypeNotOffered", "\"alert type\": \"01\"", "\"alert type\": \"07\"", 1,
                    "/definitions/1/generic alert data/alert type", msg::kJsonValueNotOffered},
        RefusedCase{"DescriptionCodeZero", "\"description code\": \"0201\"",
                    "\"description code\": \"0000\"", 1,
                    "/definitions/1/generic alert data/description code", msg::kValueNotZero},
        RefusedCase{"UnknownField", "\"comment\":", "\"coment\": \"\", \"comment\":", 1,
                    "/definitions/1/coment", msg::kJsonUnknownField},
        RefusedCase{"DetailsOfAnotherDigit", "\"code point\": \"01A1\"", "\"code point\": \"0101\"",
                    1, "/definitions/1/user causes/causes/0", msg::kJsonDetailMismatch},
        RefusedCase{"ProductCodeNotOffered", "\"product code\": 2", "\"product code\": 3", 1,
                    "/definitions/1/detailed data/elements/0/product code",
                    msg::kJsonValueNotOffered},
        RefusedCase{"ProductCodeWithoutIndex",
                    "\"product flag\": 0,\n              \"product index\": 1",
                    "\"product flag\": 0,\n              \"product index\": 0", 1,
                    "/definitions/1/cause undetermined/recommended actions/0/product set "
                    "index/product index",
                    msg::kProductCodeNeedsIndex},
        RefusedCase{"ResourceNameCharacter", "\"LINE0031\"", "\"LINE 0031\"", 1,
                    "/definitions/1/hierarchy/resource list/0/name", msg::kNameCharacterNotAllowed},
        RefusedCase{"SelfDefiningTextCharacter", "\"Check the unit", "\"Check \u00E9 unit", 1,
                    "/definitions/1/self-defining text/text", msg::kTextCharacterNotAllowed},
        RefusedCase{"SubfieldKeyZero", "\"key\": \"01\"", "\"key\": \"00\"", 1,
                    "/definitions/1/additional subvectors/0/subfields/0/key",
                    msg::kSubfieldKeyNotZero},
        RefusedCase{"NoProbableCause", "\"probable causes\": [\"2200\", \"2210\"]",
                    "\"probable causes\": []", 1, "/definitions/1/probable causes",
                    msg::kProbableCauseMissing}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace quentaro::textform

namespace quentaro::textform {
namespace {

// The full screen loads definitions with their records only; their export is that of their
// bodies all the same.
TEST_F(DefinitionForm, ExportsDefinitionsLoadedWithoutTheirBodies) {
  AlertList list;
  store::AppendDefinition(list, CheckedEveryBlock(7));
  store::AppendDefinition(list, CheckedEveryBlock(8));
  Bytes file = WriteBytes(list);
  std::FILE* in = fmemopen(file.data(), file.size(), "rb");
  ASSERT_NE(in, nullptr);
  AlertList loaded;
  ASSERT_EQ(store::LoadAlertFile(in, loaded, nullptr, nullptr), 0);
  std::fclose(in);
  ASSERT_EQ(loaded.head()->body, nullptr);
  EXPECT_EQ(Export(loaded), Export(list));
}

}  // namespace
}  // namespace quentaro::textform
