// The program itself on large files, side by side with the plain tools that only move the same
// bytes: --check against cat, the full screen's start (exec to the main menu's first frame on a
// pseudo-terminal) against cat, with the least that start can take beside it (the file read into
// the buffer the screen loads it into), its peak resident memory at the main menu against the
// file's size, the save from the leave menu against cp of the file, and --report against cp of the
// report it wrote. Every figure is the median of paired runs (the program, then its limit) and
// is printed as a ratio against its limit. Asserts nothing.
//
//   bench_program                 both sizes (50,000 and 500,000 definitions)
//   bench_program COUNT...        the given sizes
//
// The files are made by the store's own writer from the sample builder's definitions.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/file_handle.h"
#include "messages/message_files.h"
#include "messages/program_messages.h"
#include "sample_builder.h"
#include "store/alert_file.h"
#include "store/loaded_bytes.h"

namespace {

namespace store = quentaro::store;
namespace messages = quentaro::messages;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "bench_program: %s\n", what.c_str());
  std::exit(1);
}

// A scratch folder, removed with what it holds.
struct ScratchFolder {
  ScratchFolder() {
    char name[] = "/tmp/quentaro-bench-program-XXXXXX";
    if (mkdtemp(name) == nullptr)
      Die("no scratch folder");
    path = name;
  }
  ~ScratchFolder() {
    const std::string command = "rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0)
      std::fprintf(stderr, "cannot remove %s\n", path.c_str());
  }
  std::string path;
};

long long FileSize(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}

bool SameBytes(const std::string& a, const std::string& b) {
  std::ifstream first(a, std::ios::binary);
  std::ifstream second(b, std::ios::binary);
  std::vector<char> x(1 << 20);
  std::vector<char> y(1 << 20);
  for (;;) {
    first.read(x.data(), static_cast<std::streamsize>(x.size()));
    second.read(y.data(), static_cast<std::streamsize>(y.size()));
    if (first.gcount() != second.gcount())
      return false;
    if (std::memcmp(x.data(), y.data(), static_cast<std::size_t>(first.gcount())) != 0)
      return false;
    if (first.gcount() == 0)
      return true;
  }
}

// Writes a file of count definitions, a batch of them at a time, so that making the large file
// does not hold all of it in memory.
void WriteDefinitionFile(const std::string& path, int count) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr)
    Die("cannot create " + path);
  constexpr int kBatch = 10000;
  bool first = true;
  for (int from = 0; from < count; from += kBatch) {
    store::AlertList list;
    for (int i = from; i < std::min(count, from + kBatch); ++i) {
      store::AppendDefinition(list, quentaro::samples::BuildEveryBlockDefinition(i));
    }
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&bytes, &size);
    if (memory == nullptr || store::WriteAlertFile(memory, list) != 0)
      Die("the writer failed");
    std::fclose(memory);
    // Each batch is a whole file: its signature goes out once, its end marker only at the end.
    const std::size_t skip = first ? 0 : 16;
    if (std::fwrite(bytes + skip, 1, size - skip - 2, file) != size - skip - 2)
      Die("short write");
    std::free(bytes);
    first = false;
    while (!list.empty())
      store::ReleaseDefinition(store::UnlinkDefinition(list, list.head()));
  }
  const unsigned char end[2] = {0xFF, 0xFF};
  if (std::fwrite(end, 1, 2, file) != 2 || std::fclose(file) != 0)
    Die("short write");
}

struct Run {
  double seconds = 0;
  long peakKilobytes = 0;  // the child's peak resident size
};

// The file read into the buffer the full screen loads it into, by a process of its own (so that
// its memory is fresh, as the program's is), timed by that process from the open to the end of
// the read and handed back through a pipe. The program cannot draw its main menu sooner than
// this; the rest of its time is its start, the check, the list and the screen.
double ReadIntoBuffer(const std::string& file) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0)
    Die("no pipe");
  const pid_t child = fork();
  if (child < 0)
    Die("fork failed");
  if (child == 0) {
    const auto start = Clock::now();
    const quentaro::common::FileHandle in = quentaro::common::OpenFile(file, "rb");
    const bool read = in && !store::ReadWholeFile(in.get()).readFailed;
    const double seconds = Seconds(start, Clock::now());
    const bool told = ::write(pipeEnds[1], &seconds, sizeof seconds) == sizeof seconds;
    ::_exit(read && told ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  double seconds = 0;
  const bool heard = ::read(pipeEnds[0], &seconds, sizeof seconds) == sizeof seconds;
  ::close(pipeEnds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      !heard) {
    Die("the file could not be read into a buffer");
  }
  return seconds;
}

// Runs a command to its end with its output sent where given (or nowhere).
Run RunCommand(const std::vector<std::string>& arguments, const char* output = "/dev/null") {
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child < 0)
    Die("fork failed");
  if (child == 0) {
    const int out = ::open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_WRONLY);
    if (out >= 0)
      ::dup2(out, 1);
    if (null >= 0)
      ::dup2(null, 2);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) < 0)
    Die("wait failed");
  Run run;
  run.seconds = Seconds(start, Clock::now());
  run.peakKilobytes = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Die("a command failed: " + arguments[0]);
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Reads the pseudo-terminal until its output holds the text (or the child ends).
bool WaitForText(int terminal, const std::string& text, std::string& seen) {
  char buffer[1 << 16];
  for (;;) {
    if (seen.find(text) != std::string::npos)
      return true;
    pollfd wait{terminal, POLLIN, 0};
    if (::poll(&wait, 1, 120000) <= 0)
      return false;
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got <= 0)
      return false;
    seen.append(buffer, static_cast<std::size_t>(got));
    // Only the tail can still hold the beginning of the text.
    if (seen.size() > (1 << 20))
      seen.erase(0, seen.size() - (1 << 16));
  }
}

long PeakResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0)
      return std::atol(line.c_str() + 6);
  }
  return 0;
}

struct ScreenRun {
  double toMainMenu = 0;
  long peakAtMainMenu = 0;  // kilobytes
  double save = 0;
};

// The full-screen program on the file: started on a pseudo-terminal of 25 x 80, timed to its
// main menu's title; then Escape to the leave menu and Enter on its first item (save), timed from
// that Enter to the program's end.
ScreenRun RunScreen(const std::string& program, const std::string& file) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int terminal = -1;
  const auto start = Clock::now();
  const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
  if (child < 0)
    Die("forkpty failed");
  if (child == 0) {
    ::setenv("TERM", "xterm", 1);
    ::execl(program.c_str(), program.c_str(), file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string seen;
  ScreenRun run;
  if (!WaitForText(terminal, messages::GetMessage(quentaro::msg::kMainMenuTitle), seen)) {
    Die("the main menu did not come: " + seen.substr(seen.size() > 400 ? seen.size() - 400 : 0));
  }
  run.toMainMenu = Seconds(start, Clock::now());
  run.peakAtMainMenu = PeakResidentKilobytes(child);
  seen.clear();
  if (::write(terminal, "\x1b", 1) != 1)
    Die("cannot type");
  if (!WaitForText(terminal, messages::GetMessage(quentaro::msg::kLeaveTitle), seen)) {
    Die("the leave menu did not come");
  }
  const auto enter = Clock::now();
  if (::write(terminal, "\r", 1) != 1)
    Die("cannot type");
  // The end: the terminal closes and the child is reaped.
  char buffer[4096];
  while (::read(terminal, buffer, sizeof buffer) > 0) {
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  run.save = Seconds(enter, Clock::now());
  ::close(terminal);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Die("the program did not end cleanly");
  return run;
}

// The program's files beside the definition file, as a run leaves them.
void RemoveBackups(const std::string& stem) {
  for (const int extension :
       {quentaro::msg::kBackupExtension, quentaro::msg::kOlderBackupExtension}) {
    std::remove((stem + messages::GetMessage(extension)).c_str());
  }
}

void PrintRatio(const char* what, double program, double limit, const char* unit, double aim) {
  std::printf("  %-34s %9.3f %s against %9.3f %s: %6.2fx (aim <= %.1fx)\n", what, program, unit,
              limit, unit, program / limit, aim);
}

void BenchSize(const std::string& program, int count, int rounds, const std::string& folder) {
  const std::string stem = folder + "/bench" + std::to_string(count);
  const std::string file = stem + messages::GetMessage(quentaro::msg::kDefinitionExtension);
  const std::string original = stem + ".original";
  const std::string copy = folder + "/copy";
  const std::string report = stem + messages::GetMessage(quentaro::msg::kReportExtension);
  const std::string reportCopy = folder + "/report.copy";
  // Made by a process of its own, so that the pools the writer's definitions took stay out of this
  // one: a child started from here counts this process's size in its own peak.
  const pid_t writer = fork();
  if (writer < 0)
    Die("fork failed");
  if (writer == 0) {
    WriteDefinitionFile(original, count);
    std::fflush(nullptr);
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(writer, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Die("the definition file was not written");
  }
  const long long size = FileSize(original);
  const double megabytes = static_cast<double>(size) / 1e6;
  RunCommand({"cp", original, file});
  std::printf("%d definitions, %.1f MB, %d paired runs, medians:\n", count, megabytes, rounds);
  std::fflush(stdout);

  std::vector<double> check, cat, checkPeak;
  std::vector<double> menu, menuCat, peak, save, cp, buffer, bufferCat;
  std::vector<double> reportTime[2], reportCp[2];
  long long reportBytes[2] = {0, 0};
  for (int round = 0; round < rounds; ++round) {
    const Run checked = RunCommand({program, "--check", file});
    check.push_back(checked.seconds);
    checkPeak.push_back(static_cast<double>(checked.peakKilobytes));
    cat.push_back(RunCommand({"cat", file}).seconds);

    const ScreenRun screen = RunScreen(program, file);
    menu.push_back(screen.toMainMenu);
    peak.push_back(static_cast<double>(screen.peakAtMainMenu));
    save.push_back(screen.save);
    RemoveBackups(stem);
    menuCat.push_back(RunCommand({"cat", file}).seconds);
    buffer.push_back(ReadIntoBuffer(file));
    bufferCat.push_back(RunCommand({"cat", file}).seconds);
    cp.push_back(RunCommand({"cp", file, copy}).seconds);
    if (round == 0 && !SameBytes(file, original))
      Die("the saved file differs from the loaded one");

    for (int descriptions = 0; descriptions < 2; ++descriptions) {
      std::vector<std::string> command = {program, "--report"};
      if (descriptions != 0)
        command.push_back("--descriptions");
      command.push_back(file);
      // Each side starts with nothing of the other's waiting for the disk, so neither pays for
      // the other's writing back.
      ::sync();
      reportTime[descriptions].push_back(RunCommand(command).seconds);
      reportBytes[descriptions] = FileSize(report);
      ::sync();
      reportCp[descriptions].push_back(RunCommand({"cp", report, reportCopy}).seconds);
      std::remove(report.c_str());
    }
  }
  PrintRatio("--check against cat", Median(check), Median(cat), "s", 3);
  std::printf("  %-34s %9.1f MB\n", "--check peak resident", Median(checkPeak) / 1024.0);
  PrintRatio("main menu drawn against cat", Median(menu), Median(menuCat), "s", 3);
  std::printf("  %-34s %9.3f s against %9.3f s: %6.2fx (the least the main menu can take)\n",
              "file read into the screen's buffer", Median(buffer), Median(bufferCat),
              Median(buffer) / Median(bufferCat));
  const double peakMegabytes = Median(peak) * 1024.0 / 1e6;
  std::printf("  %-34s %9.1f MB against %9.1f MB: %6.2fx (aim <= 1.3x + a few MB)\n",
              "peak resident at the main menu", peakMegabytes, megabytes,
              peakMegabytes / megabytes);
  PrintRatio("save against cp", Median(save), Median(cp), "s", 2);
  for (int descriptions = 0; descriptions < 2; ++descriptions) {
    const double reportMegabytes = static_cast<double>(reportBytes[descriptions]) / 1e6;
    const char* name =
        descriptions != 0 ? "--report --descriptions against cp" : "--report against cp";
    PrintRatio(name, Median(reportTime[descriptions]), Median(reportCp[descriptions]), "s", 2);
    std::printf("  %-34s %9.1f MB of text, %7.1f MB/s (aim >= 500 MB/s)\n", "", reportMegabytes,
                reportMegabytes / Median(reportTime[descriptions]));
  }
  std::fflush(stdout);
  std::remove(file.c_str());
  std::remove(original.c_str());
  std::remove(copy.c_str());
  std::remove(reportCopy.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = QUENTARO_PROGRAM;
  messages::SetLoadDirectory(program.c_str());
  messages::ConfigureMessageFiles(messages::kWholeFileMode, nullptr, 256);
  if (messages::OpenMessageFile(messages::kProgramSlot, "dorakmsg.msg", nullptr) !=
      messages::kProgramSlot) {
    Die("the program's message file is not beside the program");
  }
  std::vector<int> counts = {50000, 500000};
  if (argc > 1) {
    counts.clear();
    for (int i = 1; i < argc; ++i)
      counts.push_back(std::atoi(argv[i]));
  }
  ScratchFolder folder;
  for (const int count : counts)
    BenchSize(program, count, count > 100000 ? 3 : 5, folder.path);
  return 0;
}
