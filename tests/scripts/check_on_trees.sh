# Sourced by the tests of the source checks (scripts/check-*): a scratch folder for small trees
# and `expect`, which runs the check on the tree and counts a failure when its exit code or its
# words are not the ones expected. The test sets `check` before sourcing and ends with
# `exit $((failures > 0))`.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME EXIT_CODE WORDS: the check on $work/src exits with EXIT_CODE and says WORDS.
expect() {
  local name=$1 code=$2 says=$3
  local out rc
  out=$("$check" "$work/src" 2>&1)
  rc=$?
  if [[ $rc -ne $code || "$out" != *"$says"* ]]; then
    echo "FAILED $name: exit $rc, said: $out"
    failures=$((failures + 1))
  fi
}
