// --export, --import and --diff in process: what they write, print and return.

#include <gtest/gtest.h>

#include <sys/file.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "batch/text_commands.h"
#include "frame/file_lock.h"
#include "messages/message_files.h"
#include "sample_builder.h"
#include "store/file_bytes.h"
#include "textform/definition_form.h"

namespace quentaro::batch {
namespace {

namespace fs = std::filesystem;
using namespace store::fixtures;
using store::AlertList;

std::string Contents(std::FILE* stream) {
  std::rewind(stream);
  std::string text;
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream))
    text += static_cast<char>(c);
  return text;
}

std::string FileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

Bytes AsBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Two definitions whose values pass the editors' checks.
AlertList TwoDefinitions() {
  AlertList list;
  for (int i = 0; i < 2; ++i) {
    char name2[16];
    std::snprintf(name2, sizeof name2, "EVENT%d", i);
    store::AlertBody& body = *samples::AddDefinition(list, "NODE", name2, "A comment").body;
    samples::SetGenericAlert(body, 0x01, {0x12, 0x34});
    samples::SetProbableCauses(body, {{0x22, 0x00}});
    samples::SetCauses(body, 0x96, {{0x10, 0x00}}, {{0x30, 0x00}});
    samples::Finish(body);
  }
  return list;
}

class TextCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    messages::CloseMessageFiles();
    messages::ConfigureMessageFiles(messages::kWholeFileMode, nullptr, 2048);
    messages::SetLoadDirectory(self.c_str());
    ASSERT_EQ(messages::OpenMessageFile(messages::kProgramSlot, "dorakmsg.msg", nullptr),
              messages::kProgramSlot);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) / (std::string("text_") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    out_ = std::tmpfile();
    err_ = std::tmpfile();
  }
  void TearDown() override {
    std::fclose(out_);
    std::fclose(err_);
    fs::remove_all(dir_);
    messages::CloseMessageFiles();
  }

  std::string Path(const char* name) const { return (dir_ / name).string(); }
  std::string Err() { return Contents(err_); }
  std::string Out() { return Contents(out_); }

  std::string ExportOf(AlertList& list) {
    std::string json;
    textform::ExportDefinitions(list, json);
    return json;
  }

  fs::path dir_;
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

TEST_F(TextCommands, ExportWritesTheJsonFormToOutOrStandardOutput) {
  AlertList list = TwoDefinitions();
  const Bytes file = WriteBytes(list);
  WriteText(Path("a.adf"), AsText(file));
  ASSERT_EQ(RunExportCommand(Path("a.adf"), Path("a.json"), out_, err_), 0) << Err();
  EXPECT_EQ(FileText(Path("a.json")), ExportOf(list));
  EXPECT_EQ(Out(), "");
  ASSERT_EQ(RunExportCommand(Path("a.adf"), std::nullopt, out_, err_), 0) << Err();
  EXPECT_EQ(Out(), ExportOf(list));
  // Only the output file is left beside the definition file: the temporary one was renamed.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(TextCommands, ExportNeverWritesOverTheDefinitionFile) {
  AlertList list = TwoDefinitions();
  const Bytes file = WriteBytes(list);
  WriteText(Path("a.adf"), AsText(file));
  fs::create_symlink(Path("a.adf"), Path("a.json"));
  EXPECT_EQ(RunExportCommand(Path("a.adf"), Path("a.json"), out_, err_), 1);
  EXPECT_NE(Err().find("the definition file itself"), std::string::npos) << Err();
  EXPECT_EQ(AsBytes(FileText(Path("a.adf"))), file);
}

TEST_F(TextCommands, ExportOfAFileTheReaderRefusesWritesNothing) {
  WriteText(Path("bad.adf"), "not a definition file");
  EXPECT_EQ(RunExportCommand(Path("bad.adf"), Path("bad.json"), out_, err_), 1);
  EXPECT_NE(Err().find("bad.adf: "), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("bad.json")));
}

TEST_F(TextCommands, ImportWritesTheFileAndKeepsTheBackupsOfStartUp) {
  AlertList list = TwoDefinitions();
  const std::string json = ExportOf(list);
  const Bytes saved = WriteBytes(list);
  WriteText(Path("in.json"), json);
  WriteText(Path("d.adf"), "present");
  WriteText(Path("d.bak"), "earlier");
  ASSERT_EQ(RunImportCommand(Path("in.json"), Path("d.adf"), out_, err_), 0) << Err();
  EXPECT_EQ(AsBytes(FileText(Path("d.adf"))), saved);
  EXPECT_EQ(FileText(Path("d.bak")), "present");
  EXPECT_EQ(FileText(Path("d.bk2")), "earlier");
  EXPECT_FALSE(
      fs::exists(frame::DefinitionLock::LockFileName(frame::DiskOperations{}, Path("d.adf"))));
  EXPECT_EQ(Out(), Path("d.adf") + "\n");
}

TEST_F(TextCommands, ImportThroughALinkReplacesItsTargetAndKeepsTheMode) {
  AlertList list = TwoDefinitions();
  WriteText(Path("in.json"), ExportOf(list));
  WriteText(Path("real.adf"), "old");
  fs::permissions(Path("real.adf"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(Path("real.adf"), Path("link.adf"));
  ASSERT_EQ(RunImportCommand(Path("in.json"), Path("link.adf"), out_, err_), 0) << Err();
  EXPECT_TRUE(fs::is_symlink(Path("link.adf")));
  EXPECT_EQ(AsBytes(FileText(Path("real.adf"))), WriteBytes(list));
  EXPECT_EQ(fs::status(Path("real.adf")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(TextCommands, ARefusedValueWritesNothing) {
  AlertList list = TwoDefinitions();
  std::string json = ExportOf(list);
  const std::size_t at = json.find("\"EVENT1\"");
  json.replace(at, 8, "\"EVENT0\"");
  WriteText(Path("in.json"), json);
  WriteText(Path("d.adf"), "present");
  EXPECT_EQ(RunImportCommand(Path("in.json"), Path("d.adf"), out_, err_), 1);
  const std::string err = Err();
  EXPECT_NE(err.find("in.json: definition 2 (NODE / EVENT0): /definitions/1/name 1: These names "
                     "are already used by another definition."),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("d.adf: Nothing was written"), std::string::npos) << err;
  EXPECT_EQ(FileText(Path("d.adf")), "present");
  EXPECT_FALSE(fs::exists(Path("d.bak")));
}

TEST_F(TextCommands, ImportWaitsForNoOtherRun) {
  AlertList list = TwoDefinitions();
  WriteText(Path("in.json"), ExportOf(list));
  frame::DiskOperations disk;
  frame::DefinitionLock other;
  ASSERT_EQ(other.Take(disk, Path("d.adf")), frame::DefinitionLock::Result::kTaken);
  // flock locks belong to the open file: a second open in this process is refused like another
  // run.
  EXPECT_EQ(RunImportCommand(Path("in.json"), Path("d.adf"), out_, err_), 1);
  EXPECT_NE(Err().find("in use by another run"), std::string::npos) << Err();
  EXPECT_FALSE(fs::exists(Path("d.adf")));
}

struct DiffCase {
  const char* name;
  void (*change)(AlertList&);
  int code;
  const char* text;
};

void Unchanged(AlertList&) {}
void NewCode(AlertList& list) {
  list.head()->body->alertData.alertDescriptionCode = {0x43, 0x21};
  auto& causes = *list.head()->body->probableCauses;
  causes.codePoints[1] = {0x23, 0x00};
  causes.codePointBytes = 4;
}
void Reordered(AlertList& list) {
  auto first = list.entries.Unlink(list.head());
  store::AppendDefinition(list, std::move(first));
}
void AddedAndRemoved(AlertList& list) {
  std::strcpy(list.tail()->name2.data(), "OTHER");
  store::StoreNamesInBody(*list.tail());
}

class Diff : public TextCommands, public ::testing::WithParamInterface<DiffCase> {};

TEST_P(Diff, PrintsWhatDiffersAndSaysSoInItsExitCode) {
  const DiffCase& c = GetParam();
  AlertList before = TwoDefinitions();
  AlertList after = TwoDefinitions();
  c.change(after);
  WriteText(Path("a.adf"), AsText(WriteBytes(before)));
  WriteText(Path("b.adf"), AsText(WriteBytes(after)));
  EXPECT_EQ(RunDiffCommand(Path("a.adf"), Path("b.adf"), out_, err_), c.code) << Err();
  EXPECT_EQ(Out(), c.text);
  // Either side may be the JSON text.
  std::freopen(nullptr, "w+", out_);
  WriteText(Path("b.json"), ExportOf(after));
  EXPECT_EQ(RunDiffCommand(Path("a.adf"), Path("b.json"), out_, err_), c.code) << Err();
  EXPECT_EQ(Out(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Diff,
    ::testing::Values(DiffCase{"Same", Unchanged, 0, ""},
                      DiffCase{"Changed", NewCode, 1,
                               "~ NODE / EVENT0\n"
                               "    generic alert data / description code: 1234 -> 4321\n"
                               "    probable causes: + 2300\n"},
                      DiffCase{"OrderOnly", Reordered, 1, "> NODE / EVENT0: position 1 -> 2\n"},
                      DiffCase{"AddedAndRemoved", AddedAndRemoved, 1,
                               "+ NODE / OTHER\n- NODE / EVENT1\n"}),
    [](const auto& each) { return std::string(each.param.name); });

TEST_F(TextCommands, DiffOfAMissingFileIsAnError) {
  AlertList list = TwoDefinitions();
  WriteText(Path("a.adf"), AsText(WriteBytes(list)));
  EXPECT_EQ(RunDiffCommand(Path("a.adf"), Path("missing.adf"), out_, err_), 2);
  EXPECT_NE(Err().find("missing.adf: "), std::string::npos);
  WriteText(Path("broken.json"), "{\"form\": ");
  EXPECT_EQ(RunDiffCommand(Path("broken.json"), Path("a.adf"), out_, err_), 2);
  EXPECT_NE(Err().find("broken.json: The JSON text cannot be read"), std::string::npos) << Err();
}

}  // namespace
}  // namespace quentaro::batch
