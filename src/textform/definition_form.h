#pragma once
// The definitions as JSON text: the form that --export writes and --import reads (described for
// operators in docs/json-form.md).
//
// One object per definition in list order, each field named in the words of the screens. Code
// points and byte strings are hexadecimal text, texts are Unicode (each code page 437 byte as the
// character the screen shows), and the counts and lengths that the file derives from the contents
// are left out and derived again on import. What a save writes that the contents do not give
// (bytes after a name's end, the product set area a definition without a product set carries,
// reserved bytes, a stored count that differs from the one derived) is kept in a "kept" member of
// the record it belongs to, so that export then import gives back the bytes a save writes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/alert_model.h"

namespace quentaro::textform {

// The form's name and version, in the members "form" and "version" of the top object.
inline constexpr std::string_view kFormName = "quentaro alert definitions";
inline constexpr int kFormVersion = 1;

// Appends the JSON form of every definition of the list to out.
void ExportDefinitions(const store::AlertList& list, std::string& out);

// One value that the import refused.
struct ImportProblem {
  long definition = -1;      // index in "definitions", -1 for the text as a whole
  std::string name1, name2;  // the definition's names as far as they were read (UTF-8)
  std::string pointer;       // the field, as a JSON pointer ("" for the whole text)
  int message = -1;          // the program message that says why
  std::string detail;        // more about it in a short English phrase, or empty
};

struct ImportOptions {
  // Every value through the editors' checks (frame/value_checks.h and the identification's
  // names rules). Off, only what the form itself needs is checked: a value that fits its field
  // and reads back as it was written.
  bool checkValues = true;
  // At most this many problems are collected.
  std::size_t problemLimit = 100;
};

// Reads the JSON form into list, which must be empty. Returns the problems found, in text order;
// when there is any, list is left empty. The block lengths, the record length and the product
// set length are left for the writer, which derives them.
std::vector<ImportProblem> ImportDefinitions(std::string_view json, store::AlertList& list,
                                             const ImportOptions& options = {});

}  // namespace quentaro::textform
