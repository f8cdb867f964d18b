#pragma once
// Small definitions that together carry every section of the report, and what the report tests
// share: scratch directories, files as bytes, the message files, readable report texts.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/alert_model.h"

namespace quentaro::report::testing {

// Four definitions: the first holds every block (a product set with hardware and software
// identifiers, 11 probable causes, every cause subvector with an empty list, chains of one, two
// and three elements, product index elements, every data encoding and the empty flag, X'98',
// the self-defining text with both subfields, the X'FE' block in its three data formats with
// sub-entries and odd decimal lengths, the hierarchy with both lists); the others hold values
// that the description tables do not list and self-defining texts without one or both
// subfields. Built in memory as the editors leave them, so they also go through the store's
// writer and reader.
void BuildFixtureList(store::AlertList& list);

// Labels "M<n>" for every message the report writes, so that the expected files show which
// message each line uses. Installed as the program's message file (slot 1) by
// UseNumberedMessages.
std::map<int, std::string> NumberedLabels();

// Installs a message file holding texts as the program's (slot 1), and the built toolkit
// file in slot 0, in whole-file mode. Fails the test when a file cannot be loaded.
void UseMessageTexts(const std::map<int, std::string>& texts);
void UseNumberedMessages();
// The program's and the toolkit's built message files.
void UseBuiltMessages();

// A fresh directory for one test, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// Writes the list through the store's writer; fails the test when it cannot.
void WriteDefinitionFile(const std::string& path, store::AlertList& list);

// A report text with its line ends shown, for failure messages: "\r\n" becomes "\\r\\n" and a
// line break, other control bytes "\\xHH".
std::string Visible(const std::string& bytes);

// Compares a report with an expected file of the source tree (tests/report/expected/...). On a
// difference, names the first line that differs and writes the actual report into the build
// directory for review.
::testing::AssertionResult MatchesExpectedFile(const std::string& actual,
                                               const std::string& expectedName);

}  // namespace quentaro::report::testing
