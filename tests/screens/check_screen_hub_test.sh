#!/usr/bin/env bash
# scripts/check-screen-hub on small trees: a clean hub passes, and each kind of include that
# breaks the hub and spokes is named and fails the check.
set -u
check=$1
# shellcheck source=../scripts/check_on_trees.sh
source "$(dirname "$0")/../scripts/check_on_trees.sh"

# A tree of the hub, two editors and the kit; extra lines go into the file named first.
make_tree() {
  rm -rf "$work/src"
  mkdir -p "$work/src/screens/editors" "$work/src/screens/kit"
  printf '#include "screens/alert_editor_menu.h"\n#include "screens/editors/hierarchy.h"\n#include "screens/editors/probable_causes.h"\n' \
    >"$work/src/screens/alert_editor_menu.cpp"
  printf '#include "screens/alert_editor_menu.h"\n' >"$work/src/screens/alert_list.cpp"
  printf '#include "screens/editors/hierarchy.h"\n#include "screens/kit/menu_item_key.h"\n' \
    >"$work/src/screens/editors/hierarchy.cpp"
  printf '#include "store/alert_model.h"\n' >"$work/src/screens/editors/hierarchy.h"
  printf '#include "screens/editors/probable_causes.h"\n' >"$work/src/screens/editors/probable_causes.cpp"
  printf '#pragma once\n' >"$work/src/screens/editors/probable_causes.h"
  printf '#include "screens/kit/menu_item_key.h"\n' >"$work/src/screens/kit/menu_item_key.cpp"
  if [[ $# -gt 0 ]]; then printf '%s\n' "$2" >>"$work/src/screens/$1"; fi
}

make_tree
expect "clean hub" 0 ""
make_tree editors/hierarchy.cpp '#include "screens/editors/probable_causes.h"'
expect "editor includes editor" 1 "editors/hierarchy.cpp includes screens/editors/probable_causes.h"
make_tree editors/probable_causes.h '#include "screens/editors/hierarchy.h"'
expect "editor header includes editor" 1 "editors/probable_causes.h includes screens/editors/hierarchy.h"
make_tree editors/hierarchy.cpp '#include "screens/alert_editor_menu.h"'
expect "editor includes hub" 1 "editors/hierarchy.cpp includes screens/alert_editor_menu.h"
make_tree kit/menu_item_key.cpp '#include "screens/editors/hierarchy.h"'
expect "kit includes editor" 1 "kit/menu_item_key.cpp includes screens/editors/hierarchy.h"
make_tree kit/menu_item_key.cpp '#include "screens/alert_list.h"'
expect "kit includes hub" 1 "kit/menu_item_key.cpp includes screens/alert_list.h"
make_tree alert_list.cpp '  #include "screens/editors/hierarchy.h"'
expect "alert list includes editor" 1 "alert_list.cpp includes screens/editors/hierarchy.h"

exit $((failures > 0))
