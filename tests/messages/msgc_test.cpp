// The message compiler: the source format, its errors with file and line, and the files it
// writes.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "message_source.h"
#include "messages/message_files.h"
#include "messages/message_files_internal.h"
#include "test_support.h"

namespace quentaro::messages::testing {
namespace {

using msgc::MessageCatalog;
using msgc::SourceError;

// What one parse yields, in standard types that compare with == and print on failure. Both members
// can be filled by the same source: faulty lines give errors while the good entries beside them
// still give texts.
struct Parsed {
  std::map<int, std::string> texts;
  std::vector<std::string> errors;  // "file:line: what"
};

// Starts from an empty catalog on each call, so a duplicate can only clash with a line of the same
// source. Tests that span two sources call ParseMessageSource themselves and pass one catalog
// twice. The default name is the one the expected errors begin with, so changing it breaks the
// whole error table.
Parsed Parse(const std::string& source, const std::string& fileName = "src.msgsrc") {
  MessageCatalog catalog;
  std::vector<SourceError> errors;
  msgc::ParseMessageSource(source, fileName, catalog, errors);
  Parsed parsed{msgc::CatalogTexts(catalog), {}};
  for (const SourceError& error : errors)
    parsed.errors.push_back(error.ToString());
  return parsed;
}

// Ends each line with a line end, the last one too, so a single string comparison checks the
// count, order and wording of the errors, and a mismatch prints them in full. An empty vector
// gives "", which is how the good cases state that nothing was reported.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines)
    all += line + "\n";
  return all;
}

struct GoodCase {
  // Added to the failure output, because all cases share the same two expectations.
  const char* name;
  const char* source;
  // Compared as a whole map, so an entry too many fails the case just as a missing one does.
  std::map<int, std::string> texts;
};

// Pins the accepted forms by their results. Numbers may be decimal or hexadecimal with 0x or 0X,
// so 0x00E is read as 14 and 0X1f as 31. Continuation lines are joined with nothing between them:
// "one" and "two" give "onetwo", even with a comment and blank lines in between, since neither
// closes the entry.
TEST(MessageSourceTest, ReadsEveryFormOfEntry) {
  // The escape case uses a raw string so that the backslashes reach the parser as written; its
  // line end comes from the ordinary literal joined to it. The expected text is an ordinary
  // literal, where the C++ compiler resolves the escapes: \x41 must come out as the letter A and
  // \xB3 as one single byte.
  const GoodCase cases[] = {
      {"decimal and hex numbers",
       "18 \".adf\"\n0x00E \"Yes\"\n0X1f\t\"tab before\"\n",
       {{18, ".adf"}, {14, "Yes"}, {31, "tab before"}}},
      {"escapes",
       R"(1 "a\\b\"c\nd\re\tf\x41\xB3\xff")"
       "\n",
       {{1, "a\\b\"c\nd\re\tfA\xB3\xFF"}}},
      {"continuation lines",
       "5 \"first \"\n  \"second \"\n\t\"third\"\n6 \"next\"\n",
       {{5, "first second third"}, {6, "next"}}},
      {"comments and blank lines are ignored, inside an entry too",
       "# heading\n\n7 \"one\"\n# between\n\n   \n  \"two\"\n",
       {{7, "onetwo"}}},
      {"CR LF line ends",
       "1 \"dos\"\r\n  \" lines\"\r\n2 \"x\"  \r\n",
       {{1, "dos lines"}, {2, "x"}}},
      {"last line without line end", "3 \"end\"", {{3, "end"}}},
      {"empty text and highest number", "4 \"\"\n32767 \"top\"\n", {{4, ""}, {32767, "top"}}},
      {"blanks after the closing quote", "9 \"x\" \t \n", {{9, "x"}}},
      {"a hash inside quotes is text", "2 \"#1 item\"\n", {{2, "#1 item"}}},
  };
  // EXPECT rather than ASSERT, so one failing case does not hide the ones after it.
  for (const GoodCase& c : cases) {
    const Parsed parsed = Parse(c.source);
    EXPECT_EQ(Joined(parsed.errors), "") << c.name;
    EXPECT_EQ(parsed.texts, c.texts) << c.name;
  }
}

struct ErrorCase {
  const char* name;
  const char* source;
  // Spelled out in full, so a reworded message in the parser needs the same change here.
  const char* error;  // the whole "file:line: what"
};

// Pins one refusal per source. The message quotes the number as the source spells it, so 0x0A is
// reported as 0x0A and not as 10, although it clashes with a decimal 10. The limit is 32767:
// 0x8000 is 32768, one too high, and gets the same message as a number too large for an int or one
// with stray letters.
TEST(MessageSourceTest, RefusesFaultyLinesWithFileAndLine) {
  // Some lines have two faults, and the expected text fixes which one is named. "1 x" lacks a text
  // as well, but the bad name is reported first. The two bytes C3 A9 are both outside printable
  // ASCII, yet just the first is reported. A comment must start in the first column: after a
  // closing quote it is unexpected text, and when indented it is a stray line.
  const ErrorCase cases[] = {
      {"duplicate number", "10 \"a\"\n0x0A \"b\"\n",
       "src.msgsrc:2: message 0x0A is given twice (first at src.msgsrc:1)"},
      {"unknown escape", "1 \"a\\qb\"\n",
       "src.msgsrc:1: bad escape \\q (known: \\\\ \\\" \\n \\r \\t \\xHH)"},
      {"hex escape with one digit", "1 \"\\x4\"\n",
       "src.msgsrc:1: bad escape \\x: two hexadecimal digits must follow"},
      {"hex escape without digits", "1 \"\\xg0\"\n",
       "src.msgsrc:1: bad escape \\x: two hexadecimal digits must follow"},
      {"zero byte", "1 \"a\\x00b\"\n",
       "src.msgsrc:1: bad escape \\x00: a zero byte would end the text"},
      {"tab inside quotes", "1 \"a\tb\"\n",
       "src.msgsrc:1: byte X'09' outside printable ASCII inside the quotes; write it as \\x09"},
      {"high byte inside quotes", "1 \"caf\xC3\xA9\"\n",
       "src.msgsrc:1: byte X'C3' outside printable ASCII inside the quotes; write it as \\xC3"},
      {"letters in a decimal number", "12a \"x\"\n",
       "src.msgsrc:1: malformed message number '12a' (decimal, or hexadecimal with 0x, from 0 to "
       "32767)"},
      {"hex prefix alone", "0x \"x\"\n",
       "src.msgsrc:1: malformed message number '0x' (decimal, or hexadecimal with 0x, from 0 to "
       "32767)"},
      {"bad hex digit", "0x1G \"x\"\n",
       "src.msgsrc:1: malformed message number '0x1G' (decimal, or hexadecimal with 0x, from 0 to "
       "32767)"},
      {"negative number", "-1 \"x\"\n",
       "src.msgsrc:1: malformed message number '-1' (decimal, or hexadecimal with 0x, from 0 to "
       "32767)"},
      {"number with the toolkit bit", "0x8000 \"x\"\n",
       "src.msgsrc:1: malformed message number '0x8000' (decimal, or hexadecimal with 0x, from 0 "
       "to 32767)"},
      {"number beyond any integer", "99999999999 \"x\"\n",
       "src.msgsrc:1: malformed message number '99999999999' (decimal, or hexadecimal with 0x, "
       "from 0 to 32767)"},
      {"unterminated quote", "1 \"open\n", "src.msgsrc:1: the quoted text has no closing quote"},
      {"backslash at the end", "1 \"open\\\n",
       "src.msgsrc:1: the quoted text ends in a lone backslash and has no closing quote"},
      {"number without text", "1\n",
       "src.msgsrc:1: message 1: blanks and a quoted text must follow the number or the name"},
      {"quote right after the number", "1\"x\"\n",
       "src.msgsrc:1: message 1: blanks and a quoted text must follow the number or the name"},
      {"text without number", "\"x\"\n",
       "src.msgsrc:1: a quoted text without a message number before it"},
      {"a name and no text", "1 Name\n",
       "src.msgsrc:1: message 1: blanks and a quoted text must follow the number or the name"},
      {"quote right after the name", "1 Name\"x\"\n",
       "src.msgsrc:1: message 1: blanks and a quoted text must follow the number or the name"},
      {"name in small letters", "1 x\n",
       "src.msgsrc:1: message 1: 'x' is not a name (a capital letter, then letters and digits)"},
      {"name with an underscore", "1 Backup_Name \"x\"\n",
       "src.msgsrc:1: message 1: 'Backup_Name' is not a name (a capital letter, then letters and "
       "digits)"},
      {"name starting with a digit", "1 2nd \"x\"\n",
       "src.msgsrc:1: message 1: '2nd' is not a name (a capital letter, then letters and digits)"},
      {"name with a sign", "1 Yes-No \"x\"\n",
       "src.msgsrc:1: message 1: 'Yes-No' is not a name (a capital letter, then letters and "
       "digits)"},
      {"two words before the text", "1 First Second \"x\"\n",
       "src.msgsrc:1: message 1: blanks and a quoted text must follow the number or the name"},
      {"duplicate name", "1 Same \"a\"\n2 Same \"b\"\n",
       "src.msgsrc:2: message 2: the name Same is given twice (first at src.msgsrc:1)"},
      {"text after the closing quote", "1 \"x\" # note\n",
       "src.msgsrc:1: unexpected text after the closing quote: # note"},
      {"indented stray line", "1 \"x\"\n  more\n",
       "src.msgsrc:2: stray line: neither an entry, a quoted continuation, a comment nor blank"},
      {"indented comment", "1 \"x\"\n  # note\n",
       "src.msgsrc:2: stray line: neither an entry, a quoted continuation, a comment nor blank"},
      {"continuation before any entry", "# top\n  \"x\"\n",
       "src.msgsrc:2: a continuation line without an entry above it"},
  };
  for (const ErrorCase& c : cases) {
    const Parsed parsed = Parse(c.source);
    // Exactly one line end is added to the expected error, so a second error from the same source
    // fails the case.
    EXPECT_EQ(Joined(parsed.errors), std::string(c.error) + "\n") << c.name;
  }
}

TEST(MessageSourceTest, ReportsEveryFaultyLineOfOneSource) {
  const Parsed parsed = Parse(
      "1 \"good\"\n"
      "2 \"bad \\q\"\n"
      "  \"continuation of a refused entry, no second error\"\n"
      "3 \"good\"\n"
      "1 \"again\"\n"
      "x \"no number\"\n");
  EXPECT_EQ(Joined(parsed.errors),
            "src.msgsrc:2: bad escape \\q (known: \\\\ \\\" \\n \\r \\t \\xHH)\n"
            "src.msgsrc:5: message 1 is given twice (first at src.msgsrc:1)\n"
            "src.msgsrc:6: malformed message number 'x' (decimal, or hexadecimal with 0x, from 0 "
            "to 32767)\n");
  // Entry 1 keeps its first text, not "again", and the refused entry 2 leaves no trace.
  EXPECT_EQ(parsed.texts, (std::map<int, std::string>{{1, "good"}, {3, "good"}}));
}

// The catalog carries the numbers and the place of their first use from one call to the next, so
// the second source can be refused with a pointer into the first. Entry 8 stands before the clash
// in that source and is kept.
TEST(MessageSourceTest, NumbersAreOnceAcrossSources) {
  MessageCatalog catalog;
  std::vector<SourceError> errors;
  msgc::ParseMessageSource("7 \"from a\"\n", "a.msgsrc", catalog, errors);
  msgc::ParseMessageSource("8 \"from b\"\n7 \"again\"\n", "b.msgsrc", catalog, errors);
  // ASSERT, because the next line reads errors[0], which must exist.
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_EQ(errors[0].ToString(), "b.msgsrc:2: message 7 is given twice (first at a.msgsrc:1)");
  EXPECT_EQ(msgc::CatalogTexts(catalog),
            (std::map<int, std::string>{{7, "from a"}, {8, "from b"}}));
}

// A name is optional for each entry and is stored apart from the text; an entry without one has an
// empty name. The continuation in entry 0x20, which is 32, extends the text and not the name,
// giving "Name 2". Tabs separate the parts as well as spaces do.
TEST(MessageSourceTest, NamesStandBesideTheNumbers) {
  MessageCatalog catalog;
  std::vector<SourceError> errors;
  msgc::ParseMessageSource(
      "0 BackupExtension \".bak\"\n18\tDefinitionExtension\t\".adf\"\n"
      "0x20 Name2Label \"Name \"\n  \"2\"\n7 \"no name\"\n",
      "src.msgsrc", catalog, errors);
  // The streamed part is evaluated just when the assertion fails, so errors[0] is not read from an
  // empty vector.
  ASSERT_TRUE(errors.empty()) << errors[0].ToString();
  const std::map<int, std::pair<std::string, std::string>> expected = {
      {0, {"BackupExtension", ".bak"}},
      {7, {"", "no name"}},
      {18, {"DefinitionExtension", ".adf"}},
      {32, {"Name2Label", "Name 2"}},
  };
  // Name and text are copied into pairs, which gtest can compare and print without help.
  std::map<int, std::pair<std::string, std::string>> read;
  for (const auto& [number, entry] : catalog)
    read[number] = {entry.name, entry.text};
  EXPECT_EQ(read, expected);
}

// A clash of names removes the whole entry, not just its name: number 2 was still free, yet it is
// missing from the catalog afterwards. Entry 3, after the clash, is read as usual.
TEST(MessageSourceTest, NamesAreOnceAcrossSources) {
  MessageCatalog catalog;
  std::vector<SourceError> errors;
  msgc::ParseMessageSource("1 Title \"a\"\n", "a.msgsrc", catalog, errors);
  msgc::ParseMessageSource("2 Title \"b\"\n3 Other \"c\"\n", "b.msgsrc", catalog, errors);
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_EQ(errors[0].ToString(),
            "b.msgsrc:1: message 2: the name Title is given twice (first at a.msgsrc:1)");
  EXPECT_EQ(msgc::CatalogTexts(catalog), (std::map<int, std::string>{{1, "a"}, {3, "c"}}))
      << "the entry with the second name is left out";
}

// The source gives 18 before 0, and the header lists 0 first. The parser gets
// "dir/program.msgsrc", but the header quotes the file name passed as the last argument, so no
// directory appears in it. Each constant is the entry's name with a k in front.
TEST(MessageSourceTest, HeaderNamesEveryNumberInOrder) {
  MessageCatalog catalog;
  std::vector<SourceError> errors;
  msgc::ParseMessageSource("18 DefinitionExtension \".adf\"\n0 BackupExtension \".bak\"\n",
                           "dir/program.msgsrc", catalog, errors);
  ASSERT_TRUE(errors.empty());
  EXPECT_TRUE(msgc::UnnamedEntries(catalog).empty());
  EXPECT_EQ(msgc::MessageNamesHeader(catalog, "quentaro::msg", "program.msgsrc"),
            "#pragma once\n"
            "// The message numbers by name. Written by quentaro-msgc from program.msgsrc;\n"
            "// change the names there, not here.\n"
            "\n"
            "namespace quentaro::msg {\n"
            "\n"
            "inline constexpr int kBackupExtension = 0;\n"
            "inline constexpr int kDefinitionExtension = 18;\n"
            "\n"
            "}  // namespace quentaro::msg\n");
}

TEST(MessageSourceTest, HeaderNeedsANameForEveryEntry) {
  MessageCatalog catalog;
  std::vector<SourceError> errors;
  msgc::ParseMessageSource("1 Named \"a\"\n2 \"b\"\n\n3 \"c\"\n", "src.msgsrc", catalog, errors);
  ASSERT_TRUE(errors.empty());
  EXPECT_EQ(Joined(msgc::UnnamedEntries(catalog)),
            "src.msgsrc:2: message 2 has no name, and the header names every entry\n"
            "src.msgsrc:4: message 3 has no name, and the header names every entry\n");
}

// Runs the compiler; returns its exit code and puts what it wrote on stderr into errorOutput.
int RunCompiler(const std::string& arguments, std::string& errorOutput,
                const ScratchDirectory& scratch) {
  // The shell empties this file on each run, so a test that runs the compiler several times sees
  // just the messages of the latest run.
  const std::string errorFile = scratch / "stderr.txt";
  // QUENTARO_MSGC must expand to a string literal, as it is joined to its neighbours at compile
  // time. The arguments go to the shell as they stand, so callers put their own paths in single
  // quotes.
  const std::string command = "'" QUENTARO_MSGC "' " + arguments + " 2>'" + errorFile + "'";
  const int status = std::system(command.c_str());
  errorOutput = ReadText(errorFile);
  // std::system returns a wait status, not the exit code, so the code has to be taken out of it.
  // -1 stands for an end without a normal exit and matches no code that a test expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Goes the whole way round: two sources are compiled into one file, and the library opens it and
// returns the texts. The sources have no names, which is accepted because no header is asked for.
TEST_F(MessageFilesTest, CompilerWritesAFileTheLibraryReads) {
  WriteText(scratch_ / "a.msgsrc", "# program\n0 \".bak\"\n5 \"untitled\"\n  \".adf\"\n");
  WriteText(scratch_ / "b.msgsrc", "9 \"from the second source\\r\\n\"\n");
  // The dollar sign in the name is why the single quotes around the path matter: without them the
  // shell would replace $TEST by the value of a variable.
  const std::string output = scratch_ / "share/SYS$TEST.MSG";
  std::filesystem::create_directories(scratch_ / "share");
  std::string errors;
  ASSERT_EQ(RunCompiler("-o '" + output + "' '" + (scratch_ / "a.msgsrc") + "' '" +
                            (scratch_ / "b.msgsrc") + "'",
                        errors, scratch_),
            0)
      << errors;
  EXPECT_EQ(errors, "");
  // No temporary file may stay behind beside the finished output.
  EXPECT_FALSE(std::filesystem::exists(output + ".tmp"));

  // The same file must give the same texts in both reading modes. The reset at the top of each
  // round keeps the state of the first mode from answering for the second.
  for (const int mode : {kWholeFileMode, kDiskMode}) {
    ResetMessageFiles();
    ConfigureMessageFiles(mode, nullptr, 256);
    // The load directory is the directory part of this path, here share, where the message file
    // lies. No program of that name needs to exist there.
    SetLoadDirectory((scratch_ / "share/quentaro").c_str());
    ASSERT_EQ(OpenMessageFile(1, "SYS$TEST.MSG", nullptr), 1) << "mode " << mode;
    EXPECT_STREQ(GetMessage(0), ".bak");
    EXPECT_STREQ(GetMessage(5), "untitled.adf");
    EXPECT_STREQ(GetMessage(9), "from the second source\r\n");
    // Number 1 lies inside the index but has no entry. It reads as an empty text, just like number
    // 10 beyond the end.
    EXPECT_STREQ(GetMessage(1), "");
    EXPECT_STREQ(GetMessage(10), "") << "beyond the index";
    // The index runs from 0 to the highest number, so it has 9 + 1 = 10 places although the
    // sources give three messages.
    EXPECT_EQ(SlotTextStorage(1).entryCount, 10U);
  }
}

TEST_F(MessageFilesTest, CompilerRefusesAFaultySourceAndWritesNothing) {
  WriteText(scratch_ / "bad.msgsrc", "1 \"ok\"\n1 \"twice\"\n2 \"\\z\"\n");
  const std::string output = scratch_ / "out.msg";
  std::string errors;
  EXPECT_EQ(
      RunCompiler("-o '" + output + "' '" + (scratch_ / "bad.msgsrc") + "'", errors, scratch_), 1);
  // The errors name the source by the path from the command line, not by its bare file name.
  const std::string source = scratch_ / "bad.msgsrc";
  EXPECT_EQ(errors, source + ":2: message 1 is given twice (first at " + source + ":1)\n" + source +
                        ":3: bad escape \\z (known: \\\\ \\\" \\n \\r \\t \\xHH)\n");
  EXPECT_FALSE(std::filesystem::exists(output));
}

// Runs the compiler three times with the same arguments and changes the source in between. The
// header's time stamp tells whether the second run wrote to it.
TEST_F(MessageFilesTest, CompilerWritesTheHeaderOnlyWhenItChanges) {
  const std::string source = scratch_ / "names.msgsrc";
  const std::string header = scratch_ / "names.h";
  const std::string arguments = "-o '" + (scratch_ / "names.msg") + "' --header '" + header +
                                "' --namespace demo::msg '" + source + "'";
  WriteText(source, "3 Third \"three\"\n");
  std::string errors;
  ASSERT_EQ(RunCompiler(arguments, errors, scratch_), 0) << errors;
  EXPECT_NE(ReadText(header).find("namespace demo::msg {\n\ninline constexpr int kThird = 3;\n"),
            std::string::npos)
      << ReadText(header);
  const auto written = std::filesystem::last_write_time(header);
  const std::string before = ReadText(header);

  // A changed text leaves the header alone, so no code is rebuilt for it.
  WriteText(header, before);  // same content, known time
  // Sets the time back by an hour, so that a rewrite shows even where the file system keeps coarse
  // times. Without this, two writes in quick succession could carry the same stamp.
  std::filesystem::last_write_time(header, written - std::chrono::hours(1));
  WriteText(source, "3 Third \"another text\"\n");
  // The message file from the first run is already there; the exit code 0 shows that it does not
  // stop the second.
  ASSERT_EQ(RunCompiler(arguments, errors, scratch_), 0) << errors;
  EXPECT_EQ(std::filesystem::last_write_time(header), written - std::chrono::hours(1));

  // A new name rewrites it.
  WriteText(source, "3 Third \"three\"\n4 Fourth \"four\"\n");
  ASSERT_EQ(RunCompiler(arguments, errors, scratch_), 0) << errors;
  EXPECT_NE(ReadText(header).find("inline constexpr int kFourth = 4;"), std::string::npos);
}

// Without --header this source would be accepted. With it, the missing name must be found before
// either file is written, so that no message file appears without its header.
TEST_F(MessageFilesTest, CompilerWithAHeaderRefusesUnnamedEntriesAndWritesNothing) {
  const std::string source = scratch_ / "half.msgsrc";
  WriteText(source, "1 Named \"a\"\n2 \"b\"\n");
  const std::string output = scratch_ / "half.msg";
  const std::string header = scratch_ / "half.h";
  std::string errors;
  EXPECT_EQ(
      RunCompiler("-o '" + output + "' --header '" + header + "' --namespace n '" + source + "'",
                  errors, scratch_),
      1);
  EXPECT_EQ(errors, source + ":2: message 2 has no name, and the header names every entry\n");
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_FALSE(std::filesystem::exists(header));
}

TEST_F(MessageFilesTest, CompilerRefusesAFileTheReaderCouldNotHoldWhole) {
  std::string source;
  // 70 texts of 1000 characters make 70000 bytes, above the limit of 65535 even before anything
  // else is stored. Each entry is valid on its own, so it is the total that is refused.
  for (int n = 0; n < 70; ++n)
    source += std::to_string(n) + " \"" + std::string(1000, 'x') + "\"\n";
  WriteText(scratch_ / "big.msgsrc", source);
  std::string errors;
  EXPECT_EQ(RunCompiler("-o '" + (scratch_ / "big.msg") + "' '" + (scratch_ / "big.msgsrc") + "'",
                        errors, scratch_),
            1);
  EXPECT_NE(errors.find("a message file holds at most 65535"), std::string::npos) << errors;
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "big.msg"));
}

// Tells the two failing exit codes apart: 2 with the usage text for a wrong command line, 1 for a
// source that cannot be read. --header and --namespace are accepted only together.
TEST_F(MessageFilesTest, CompilerCommandLineFaults) {
  struct Case {
    const char* name;
    // A std::string, since some cases build it from the scratch path at run time.
    std::string arguments;
    int exitCode;
    const char* errorStart;
  };
  // No source is created for these cases, so the usage faults must be found before the compiler
  // tries to read one.
  const Case cases[] = {
      {"no arguments", "", 2, "Usage: quentaro-msgc"},
      {"no output", "'" + (scratch_ / "a.msgsrc") + "'", 2, "Usage: quentaro-msgc"},
      {"no source", "-o out.msg", 2, "Usage: quentaro-msgc"},
      {"unknown option", "-x -o out.msg a.msgsrc", 2, "Usage: quentaro-msgc"},
      {"header without namespace", "-o out.msg --header out.h a.msgsrc", 2, "Usage: quentaro-msgc"},
      {"namespace without header", "-o out.msg --namespace n a.msgsrc", 2, "Usage: quentaro-msgc"},
      {"missing source", "-o out.msg '" + (scratch_ / "none.msgsrc") + "'", 1,
       "quentaro-msgc: cannot read "},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(RunCompiler(c.arguments, errors, scratch_), c.exitCode) << c.name;
    // rfind with position 0 can match only at the start, so this tests a prefix; what follows it
    // in the message is left open.
    EXPECT_EQ(errors.rfind(c.errorStart, 0), 0U) << c.name << ": " << errors;
  }
}

}  // namespace
}  // namespace quentaro::messages::testing
