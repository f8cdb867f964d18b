#!/usr/bin/env bash
# scripts/run-sample on the memory screen: a run that leaves without saving takes its scratch
# folder away, a run that saves keeps it and says where; both say where the copy was.
# Usage: run_sample_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/quentaro-run-sample-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# run KEYS: runs the script with the keys, leaves its messages in $work/said and the scratch
# folders it left in $work/tmp.
run() {
  rm -rf "$work/tmp" && mkdir "$work/tmp"
  printf 'keys %s\n' "$1" > "$work/keys"
  QUENTARO_TEST_SCREEN="$work/keys" TMPDIR="$work/tmp" \
    "$source_dir/scripts/run-sample" "$build_dir" 2> "$work/said" || fail "exit code $? after $1"
}

run "Esc Down Enter"  # leave without saving
[ -z "$(ls -A "$work/tmp")" ] || fail "not saved, but the scratch folder is left: $(ls -A "$work/tmp")"
grep -q "nothing was saved; the copy in $work/tmp/quentaro-sample\..* is removed" "$work/said" ||
  fail "not saved: $(cat "$work/said")"

run "Esc Enter"  # save and leave
kept=$(ls -d "$work"/tmp/quentaro-sample.* 2>/dev/null || true)
[ -n "$kept" ] && [ -e "$kept/sample.bak" ] || fail "saved, but the scratch folder is gone"
grep -q "kept $kept, which holds sample.adf sample.bak$" "$work/said" || fail "saved: $(cat "$work/said")"

[ "$failures" -eq 0 ] && echo "run-sample: both runs as expected"
exit "$failures"
