#pragma once
// The toolkit in a test, on a memory screen: the environment the tests start it with, and the
// exception that stands for the end of the process.
//
// The toolkit ends the process through the environment's exit function (toolkit.h); the tests'
// function throws Exited instead, so a test survives the quit key's Yes, the end of its key
// script and a start-up failure, and may start the toolkit again afterwards.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <utility>

#include "messages/message_files.h"
#include "toolkit/backends/memory_display.h"
#include "toolkit/toolkit.h"

namespace quentaro::test_support {

// Thrown by the tests' exit function: the program would have ended here with code.
struct Exited {
  int code;
};

// The environment of a test's toolkit: the display given (not owned, it must outlive the run),
// the message lookup given (null: the toolkit opens its message file through the message
// library, as the program does), no run-time, help or error file, the clock stopped at 0, and
// an exit function that throws Exited. A test changes what it needs before starting the toolkit.
inline toolkit::ToolkitEnvironment MemoryScreenEnvironment(
    toolkit::Display& display, toolkit::MessageLookup lookup = nullptr) {
  toolkit::ToolkitEnvironment environment;
  environment.display = &display;
  environment.lookupMessage = lookup;
  environment.runFile = "";
  environment.helpFile = "";
  environment.errorFile = "";
  environment.clock = [] { return std::time_t{0}; };
  environment.exitProcess = [](int code) { throw Exited{code}; };
  return environment;
}

// Starts the toolkit as the tests do: message 28 as the title, 31 as the subtitle, 32 as the
// program's identifier, a title line of one row. A start-up failure throws Exited (code 1).
inline void StartToolkit(toolkit::ToolkitEnvironment environment,
                         toolkit::ExitHook hook = nullptr) {
  toolkit::ToolkitInit(28, 31, 32, 0, hook, std::move(environment));
}

// The toolkit started the program's way on a memory screen: its message, help and error files
// found beside this test executable through the message library (build/share/quentaro next to
// build/bin), and the system clock.
class BuiltFilesToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    messages::SetLoadDirectory(self.c_str());
    messages::ConfigureMessageFiles(1, nullptr, 256);
    toolkit::ToolkitEnvironment environment = MemoryScreenEnvironment(display_);
    environment.helpFile.reset();
    environment.errorFile.reset();
    environment.clock = nullptr;
    StartToolkit(std::move(environment));
  }
  void TearDown() override { toolkit::ToolkitEnd(); }

  toolkit::MemoryDisplay display_;
};

}  // namespace quentaro::test_support
