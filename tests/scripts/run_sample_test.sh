#!/usr/bin/env bash
# scripts/run-sample on a real terminal (tmux): a run that leaves without saving takes its
# scratch folder away, a run that saves keeps it and says where; both say where the copy was.
# Usage: run_sample_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
command -v tmux >/dev/null || { echo "tmux is missing"; exit 0; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quentaro-run-sample-test.XXXXXX")
socket=$work/tmux.socket
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Polls until the test succeeds, for at most 30 seconds.
wait_until() {
  local tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ "$tries" -lt 1500 ] || return 1
    sleep 0.02
  done
}
pane_shows() { tmux -S "$socket" capture-pane -p -t run 2>/dev/null | grep -q "$1"; }
ended() { [ -e "$work/ended" ]; }

# run KEYS...: runs the script in a pane of 80 x 25, sends the keys once the main menu shows,
# and leaves its messages in $work/said and the scratch folders it left in $work/tmp.
run() {
  rm -rf "$work/tmp" "$work/ended" && mkdir "$work/tmp"
  tmux -S "$socket" new-session -d -s run -x 80 -y 25 \
    "cd '$source_dir' && TMPDIR='$work/tmp' scripts/run-sample '$build_dir' 2>'$work/said'; echo \$? >'$work/ended'"
  wait_until pane_shows "Main menu" || fail "no main menu: $(tmux -S "$socket" capture-pane -p -t run)"
  local key
  for key in "$@"; do
    tmux -S "$socket" send-keys -t run "$key"
    sleep 0.2
  done
  wait_until ended || fail "the run did not end after $*"
  [ "$(cat "$work/ended" 2>/dev/null)" = 0 ] || fail "exit code $(cat "$work/ended") after $*"
}

run Escape Down Enter  # leave without saving
[ -z "$(ls -A "$work/tmp")" ] || fail "not saved, but the scratch folder is left: $(ls -A "$work/tmp")"
grep -q "nothing was saved; the copy in $work/tmp/quentaro-sample\..* is removed" "$work/said" ||
  fail "not saved: $(cat "$work/said")"

run Escape Enter  # save and leave
kept=$(ls -d "$work"/tmp/quentaro-sample.* 2>/dev/null || true)
[ -n "$kept" ] && [ -e "$kept/sample.bak" ] || fail "saved, but the scratch folder is gone"
grep -q "kept $kept, which holds sample.adf sample.bak$" "$work/said" || fail "saved: $(cat "$work/said")"

[ "$failures" -eq 0 ] && echo "run-sample: both runs as expected"
exit "$failures"
