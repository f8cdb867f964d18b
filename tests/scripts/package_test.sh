#!/usr/bin/env bash
# make package's Debian package: built from the build tree with CPack, unpacked into a scratch
# root with dpkg-deb -x, its files where the Filesystem Hierarchy Standard puts them, and the
# program run from there (its version, a check and a report of the sample) with nothing of the
# build tree in reach, so it finds its files in its installed place.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build_dir=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/quentaro-package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$build_dir" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  exit 1
}
package=$(ls "$work"/out/quentaro_*.deb)
dpkg-deb -x "$package" "$work/root"

depends=$(dpkg-deb -f "$package" Depends)
for library in libc6 libncursesw6 libstdc++6; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
for file in usr/bin/quentaro usr/share/quentaro/dorakmsg.msg 'usr/share/quentaro/SYS$MSG.MSG' \
  'usr/share/quentaro/$RUN.OVL' 'usr/share/quentaro/SYS$HELP.HEP' 'usr/share/quentaro/SYS$ERR.IDX' \
  usr/share/quentaro/samples/sample.adf usr/share/man/man1/quentaro.1.gz \
  usr/share/bash-completion/completions/quentaro usr/share/doc/quentaro/README.md; do
  [ -f "$work/root/$file" ] || fail "the package lacks /$file"
done
gzip -t "$work/root/usr/share/man/man1/quentaro.1.gz" || fail "the manual page is no gzip file"
zcat "$work/root/usr/share/man/man1/quentaro.1.gz" | grep -q '^\.SH EXIT STATUS' ||
  fail "the manual page has no EXIT STATUS"

# The program from the unpacked root, in a folder of its own, with a PATH that holds no data.
mkdir "$work/run"
cp "$work/root/usr/share/quentaro/samples/sample.adf" "$work/run/alerts.adf"
program=$work/root/usr/bin/quentaro
in_run() { (cd "$work/run" && env -u LANGUAGE -u DPATH PATH=/usr/bin:/bin "$@"); }

version=$(in_run "$program" --version) || fail "--version failed"
[[ $version == "quentaro "* ]] || fail "--version said: $version"
count=$(in_run "$program" --check alerts.adf) || fail "--check failed: $count"
[ "$count" = "6" ] || fail "--check said: $count"
report=$(in_run "$program" --report --descriptions alerts.adf) || fail "--report failed: $report"
[ "$report" = "alerts.rpt" ] && [ -s "$work/run/alerts.rpt" ] || fail "--report said: $report"
help=$(in_run "$program" --help) || fail "--help failed"
[[ $help == *"$work/root/usr/share/quentaro"* ]] || fail "--help does not name the installed folder"

[ "$failures" -eq 0 ] && echo "package: $(basename "$package") unpacks and runs; Depends: $depends"
exit "$failures"
