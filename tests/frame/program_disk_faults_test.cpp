// Every disk operation fails in turn. Each way through the program that touches the disk
// (start-up and leaving without saving, a save, a save under a chosen name over an existing file,
// the main menu's report) is run once on the real disk to count the operations it makes (opens,
// streams, reads, writes, renames, removals; of the report only the open of its file goes
// through the disk operations), then once more for each of them with that one failing: with an
// error, and each write also once written short. After every run no file of the definition's
// family has lost a byte it held before, a failure that changed the outcome was reported in an
// error box, and a later run starts.
#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <memory>

#include "support/program_test.h"
#include "sample_builder.h"
#include "screens/report_command.h"

namespace quentaro::frame {
namespace {

namespace fs = std::filesystem;
using test_support::Describe;
using test_support::DiskState;
using test_support::ProgramTest;
using test_support::Script;
using test_support::Shows;
using test_support::keys::kDown;
using test_support::keys::kEnter;
using test_support::keys::kEsc;

enum class Fault { kError, kShortWrite };

// The operations of one run, counted; the one numbered failAt fails (0: none).
struct FaultPlan {
  int count = 0;
  int failAt = 0;
  Fault fault = Fault::kError;
  std::vector<bool> isWrite;  // by operation number - 1: whether it was a write

  bool FailsNow(bool write) {
    ++count;
    isWrite.push_back(write);
    return count == failAt;
  }
};

struct StreamCookie {
  int fd;
  std::shared_ptr<FaultPlan> plan;
};

ssize_t CookieRead(void* cookie, char* buffer, std::size_t size) {
  auto* c = static_cast<StreamCookie*>(cookie);
  if (c->plan->FailsNow(false)) {
    errno = EIO;
    return -1;
  }
  return ::read(c->fd, buffer, size);
}

ssize_t CookieWrite(void* cookie, const char* buffer, std::size_t size) {
  auto* c = static_cast<StreamCookie*>(cookie);
  if (c->plan->FailsNow(true)) {
    if (c->plan->fault == Fault::kShortWrite && size > 1)
      return ::write(c->fd, buffer, size / 2);
    errno = ENOSPC;
    return -1;
  }
  return ::write(c->fd, buffer, size);
}

int CookieSeek(void* cookie, off64_t* offset, int whence) {
  auto* c = static_cast<StreamCookie*>(cookie);
  const off_t at = ::lseek(c->fd, static_cast<off_t>(*offset), whence);
  if (at < 0)
    return -1;
  *offset = at;
  return 0;
}

int CookieClose(void* cookie) {
  auto* c = static_cast<StreamCookie*>(cookie);
  const int result = ::close(c->fd);
  delete c;
  return result;
}

// The real disk, every operation counted and the planned one failing.
DiskOperations FaultyDisk(const std::shared_ptr<FaultPlan>& plan) {
  DiskOperations disk;
  disk.openFile = [plan](const char* name, int flags, mode_t mode) {
    if (plan->FailsNow(false)) {
      errno = EIO;
      return -1;
    }
    return DiskOperations::DefaultOpen(name, flags, mode);
  };
  disk.renameFile = [plan](const char* from, const char* to) {
    if (plan->FailsNow(false)) {
      errno = EIO;
      return -1;
    }
    return std::rename(from, to);
  };
  disk.removeFile = [plan](const char* name) {
    if (plan->FailsNow(false)) {
      errno = EIO;
      return -1;
    }
    return std::remove(name);
  };
  disk.streamOf = [plan](int fd, const char* mode) -> std::FILE* {
    if (plan->FailsNow(false)) {
      errno = ENOMEM;
      return nullptr;
    }
    cookie_io_functions_t io{};
    io.read = CookieRead;
    io.write = CookieWrite;
    io.seek = CookieSeek;
    io.close = CookieClose;
    return fopencookie(new StreamCookie{fd, plan}, mode, io);
  };
  return disk;
}

std::function<void(Session&)> addOne;
void AddOne(Session& session) {
  if (addOne)
    addOne(session);
}

const std::string kEarlierBackup = "the earlier backup";
const std::string kOlderBackup = "the older backup";
const std::string kChosenBefore = "the chosen file as it was";

struct Way {
  const char* name;
  std::optional<std::string> fileName;  // none: a run without a name
  Script keys;                          // after Enter on the alert list, which adds a definition
};

class DiskFaultTest : public ProgramTest, public ::testing::WithParamInterface<Way> {
 protected:
  void TearDown() override {
    addOne = nullptr;
    ProgramTest::TearDown();
  }

  void Prepare() {
    for (const auto& entry : fs::directory_iterator(work_))
      fs::remove_all(entry.path());
    test_support::WriteFileBytes(Work("alerts.adf"), test_support::SampleFileBytes());
    test_support::WriteFileBytes(Work("alerts.bak"), kEarlierBackup);
    test_support::WriteFileBytes(Work("alerts.bk2"), kOlderBackup);
    test_support::WriteFileBytes(Work("chosen.adf"), kChosenBefore);
  }

  test_support::RunResult RunWay(DiskOperations disk) {
    addOne = [](Session& session) {
      samples::AddDefinition(session.alerts, "NEW", "ONE", "added");
    };
    Script keys = {kEnter};
    keys.insert(keys.end(), GetParam().keys.begin(), GetParam().keys.end());
    // Whatever the failure made of the run, these keys lead out of it without saving.
    for (int i = 0; i < 3; ++i)
      keys.insert(keys.end(), {kEnter, kEsc, kEsc, kEsc, kDown, kEnter});
    const test_support::RunResult result =
        Run(GetParam().fileName, keys, MainMenuCommands{AddOne, screens::WriteSessionReport},
            std::move(disk));
    addOne = nullptr;
    return result;
  }
};

// Whether some file of the work directory holds bytes.
bool Kept(const DiskState& state, const std::string& bytes) {
  for (const auto& [name, held] : state) {
    if (held == bytes)
      return true;
  }
  return false;
}

TEST_P(DiskFaultTest, NoFileLosesAByteAndEveryFailureThatMattersIsShown) {
  Prepare();
  const DiskState before = Disk();
  auto counting = std::make_shared<FaultPlan>();
  RunWay(FaultyDisk(counting));
  const DiskState faultless = Disk();
  const int operations = counting->count;
  ASSERT_GT(operations, 0);
  // The way did what it is there for.
  if (std::string(GetParam().name) == "report") {
    ASSERT_EQ(faultless.count("work/alerts.rpt"), 1u) << Describe(faultless);
  }
  const std::string boxEnd = test_support::BuiltText(msg::kPressAnyKey);

  int runs = 0;
  for (int failAt = 1; failAt <= operations; ++failAt) {
    for (const Fault fault : {Fault::kError, Fault::kShortWrite}) {
      if (fault == Fault::kShortWrite && !counting->isWrite[static_cast<std::size_t>(failAt - 1)])
        continue;
      Prepare();
      auto plan = std::make_shared<FaultPlan>();
      plan->failAt = failAt;
      plan->fault = fault;
      const test_support::RunResult result = RunWay(FaultyDisk(plan));
      ++runs;
      const DiskState after = Disk();
      const std::string where = std::string(GetParam().name) + ", operation " +
                                std::to_string(failAt) +
                                (fault == Fault::kShortWrite ? " written short" : " failing") +
                                "\n" + "on disk:\n" + Describe(after);
      // A save that went through replaces the file saved and drops the older backups; every
      // other file keeps its bytes, and the loaded file's are kept in any case.
      const std::string savedName = GetParam().fileName ? "work/alerts.adf" : "work/chosen.adf";
      const bool saved =
          after.count(savedName) != 0 && after.at(savedName) == faultless.at(savedName);
      for (const auto& [name, bytes] : before) {
        if (name.ends_with("/"))
          continue;
        const bool mayGo =
            saved && (name == savedName || name == "work/alerts.bak" || name == "work/alerts.bk2");
        if (mayGo && name != "work/alerts.adf")
          continue;
        EXPECT_TRUE(Kept(after, bytes)) << name << " lost, " << where;
      }
      if (after != faultless) {
        EXPECT_GE(test_support::FirstShowing(result.seen, boxEnd), 0)
            << "no error box, " << where << result.Screens();
      }
      // A later run starts: on the file, or asking about its lone backup.
      const test_support::RunResult later = Run(std::string("alerts"), {kEsc, kDown, kEnter});
      const bool started = test_support::FirstShowing(later.seen, "Main menu") >= 0 ||
                           test_support::FirstShowing(later.seen, "its backup is there") >= 0 ||
                           test_support::FirstShowing(later.seen, "to go on") >= 0;
      EXPECT_TRUE(started) << "the later run, " << where << later.Screens();
    }
  }
  std::cout << GetParam().name << ": " << operations << " disk operations, " << runs
            << " runs with one failing\n";
  RecordProperty("runs", runs);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DiskFaultTest,
    ::testing::Values(
        Way{"start_up_and_leaving_without_saving", std::string("alerts"), {kEsc, kDown, kEnter}},
        Way{"save", std::string("alerts"), {kEsc, kEnter}},
        Way{"save_under_a_chosen_name",
            std::nullopt,
            {kEsc, kEnter, "chosen", kEnter, "y", kEnter}},
        // The report's item is the third of the main menu; Enter answers its question.
        Way{"report", std::string("alerts"), {kDown, kDown, kEnter, kEnter, kEsc, kDown, kEnter}}),
    test_support::CaseName());

}  // namespace
}  // namespace quentaro::frame
