#!/usr/bin/env bash
# scripts/check-derived-counts on small trees: the store may set counts and lengths, reading and
# comparing them is allowed everywhere, and each way of setting one outside the store is named and
# fails the check.
set -u
check=$1
# shellcheck source=../scripts/check_on_trees.sh
source "$(dirname "$0")/../scripts/check_on_trees.sh"

# A store that sets a length and an editor that only reads and compares; the extra line goes into
# the file named first.
make_tree() {
  rm -rf "$work/src"
  mkdir -p "$work/src/store" "$work/src/screens/editors"
  printf 'void SetLength(Element& e) { e.length = 3; ++set.productCount; }\n' \
    >"$work/src/store/derived_counts.cpp"
  printf 'int Shown(const Element& e) {\n  if (e.length == 3 && list.codePointBytes != 0)\n    return e.length;\n  Form f{.length = 4};\n  return 0;\n}\n' \
    >"$work/src/screens/editors/hierarchy.cpp"
  if [[ $# -gt 0 ]]; then
    mkdir -p "$(dirname "$work/src/$1")"
    printf "%s\n" "$2" >>"$work/src/$1"
  fi
}

make_tree
expect "reads and compares only" 0 ""
make_tree store/alert_file_writer.cpp 'body.recordLength = 333;'
expect "the store sets a length" 0 ""
make_tree screens/editors/hierarchy.cpp '  entry.nameLength = 0;'
expect "assignment" 1 "screens/editors/hierarchy.cpp:7 sets a stored count or length"
make_tree screens/editors/hierarchy.cpp '  list->codePointBytes -= 2;'
expect "compound assignment" 1 "list->codePointBytes -= 2;"
make_tree frame/leaving.cpp '  ++set_.productCount;'
expect "increment in front" 1 "frame/leaving.cpp:1 sets"
make_tree textform/import.cpp '  sub->emptyCount++;'
expect "increment after" 1 "textform/import.cpp:1 sets"
make_tree screens/alert_editor_menu.cpp '  body.blockLengths[Block] = 0;'
expect "indexed word" 1 "body.blockLengths[Block] = 0;"
make_tree screens/editors/hierarchy.cpp '  hierarchy->subListCount ='
expect "assignment continued on the next line" 1 "hierarchy->subListCount ="
make_tree batch/text_commands.cpp '  Of(x).dataLength = n;'
expect "member of a call" 1 "batch/text_commands.cpp:1 sets"

exit $((failures > 0))
