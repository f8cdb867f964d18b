#pragma once
// The name rules of alert definition files, and the names of their backups and of their report.
//
// A name is scanned character by character (a character is one or two bytes as the country's
// double-byte table says), so a trail byte is never taken for a dot or a slash.

#include <optional>
#include <string>
#include <vector>

namespace quentaro::frame {

// The extension text of message msg as names get it: at most maxBytes bytes, never half a
// double-byte character.
std::string ExtensionText(int msg, int maxBytes = 5);

// Where the name's extension begins, or nothing when the name is refused:
//   - an empty name, and one that ends in "\" or "/" (its last component empty), is refused;
//   - a name that begins with "." must hold "\" or "/" somewhere (a relative path);
//   - scanning back from the end for the first ".", "\" or "/": when there is none, or a slash
//     comes first, the name has no extension and the position is the end of the name; when a "."
//     comes first, the character before it must not be ".", "\" or "/" (nor missing), and the
//     position is that ".".
std::optional<std::size_t> FindExtensionPosition(const std::string& name);

// Whether the text from position on equals the extension of message msg, compared through the
// country's collating table (so without regard to letter case).
bool ExtensionEquals(const std::string& name, std::size_t position, int msg);

// The name up to position followed by the extension of message msg (at most five bytes of it,
// never half a double-byte character).
std::string WithExtension(const std::string& name, std::size_t position, int msg);

// The name the screen works on for a name given on its command line: the name with its extension
// replaced by that of message 18; nothing when the screen refuses the name (above, or an
// extension equal to the backup extension of message 0).
std::optional<std::string> ScreenFileName(const std::string& name);

// The name with everything from the last "." of its last path component replaced by the
// extension of message msg (appended when that component has no "."): the backup names of a
// loaded file. A dot in a folder's name is never taken for the extension.
std::string WithLastExtensionReplaced(const std::string& name, int msg);

// The files of name's family, whatever extension name has: the definition file (message 18), its
// backup (message 0) and its older backup (message 181).
std::vector<std::string> FamilyNames(const std::string& name);

// The report's file name, shared by the main menu's report command and the batch command:
// fileName with the extension of its last path component (from its last ".") replaced by the
// text of msg::kReportExtension, of which at most four bytes are taken, never half a double-byte
// character; a last component without "." gets the extension appended.
std::string ReportFileName(const std::string& fileName);

}  // namespace quentaro::frame
