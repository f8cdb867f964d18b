#pragma once
// The readable source of a message file.
//
//   - A line that starts with '#' is a comment; blank lines are ignored.
//   - An entry is a message number (decimal, or hexadecimal with 0x), optionally blanks and a
//     name, then blanks and a text in double quotes:   18 DefinitionExtension ".adf"
//     A name is a capital letter followed by letters and digits; each name is given once.
//   - A line that starts with blanks and then a quoted text continues the text of the entry
//     above.
//   - Inside the quotes: \\ \" \n \r \t \xHH (any byte but zero, two hexadecimal digits). Any
//     other escape, or a byte outside printable ASCII, is an error.
//   - Each number appears once, across all the sources of one file.
//
// A line may end in CR LF. Numbers run from 0 to 0x7FFF.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quentaro::msgc {

struct CatalogEntry {
  std::string text;
  std::string name;  // empty for an entry without a name
  std::string file;  // where the entry was given, for the error on a second one
  int line = 0;
};

// The texts of one message file by number, gathered from one or more sources.
using MessageCatalog = std::map<int, CatalogEntry>;

struct SourceError {
  std::string file;
  int line = 0;
  std::string what;

  // "file:line: what", the form compilers and editors understand.
  std::string ToString() const;
};

// Parses the content of the source named fileName into catalog. Each faulty line adds one error
// and is otherwise left out; the lines after it are still read, so one run reports them all.
void ParseMessageSource(std::string_view content, const std::string& fileName,
                        MessageCatalog& catalog, std::vector<SourceError>& errors);

// One "file:line: what" for each entry without a name: a header of names needs them all.
std::vector<std::string> UnnamedEntries(const MessageCatalog& catalog);

// A C++ header with one constant k<Name> = <number> for each entry, in nameSpace ("a::b").
// sources is what the header's comment names as its origin. Every entry must have a name.
std::string MessageNamesHeader(const MessageCatalog& catalog, std::string_view nameSpace,
                               std::string_view sources);

// The texts alone, as the file layout takes them.
std::map<int, std::string> CatalogTexts(const MessageCatalog& catalog);

}  // namespace quentaro::msgc
