#!/usr/bin/env bash
# velmoran answers its command line without starting: --help and --version
# on standard output with status 0, anything else a reason and the usage on
# standard error with status 2, and in every case no file is made. Started
# on a terminal, it says once what it runs on and how to stop it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cp "$1" "$dir/velmoran"
cd "$dir"

# check ARGS STATUS STDOUT_WORDS STDERR_WORDS ("" for no look)
check() {
  local rc=0
  ./velmoran $1 >out.txt 2>err.txt || rc=$?
  [[ $rc -eq $2 ]] || fail "velmoran $1: status $rc, not $2"
  [[ -z $3 ]] || grep -qF -- "$3" out.txt || { cat out.txt; fail "velmoran $1: no '$3' on stdout"; }
  [[ -z $4 ]] || grep -qF -- "$4" err.txt || { cat err.txt; fail "velmoran $1: no '$4' on stderr"; }
  [[ $(ls) == $'err.txt\nout.txt\nvelmoran' ]] || fail "velmoran $1 made a file: $(ls)"
  rm out.txt err.txt
}
check "--help" 0 "usage: velmoran" ""
check "--version" 0 "velmoran 1." ""
check "--bogus" 2 "" "velmoran: --bogus: not an argument velmoran takes"
check "--help --bogus" 2 "" "velmoran: --bogus: not an argument"
check "settings.ini" 2 "" "usage: velmoran"
[[ -z $(./velmoran --help 2>&1 >/dev/null) ]] || fail "--help wrote to stderr"

# On a terminal (script gives it one), the greeting, once.
command -v script >/dev/null || skip "no script(1) for a terminal (Debian package bsdutils)"
printf '[velmoran]\nCheckPeriod=1\nLogFile=%s/velmoran.log\n' "$dir" > velmoran.ini
timeout -s TERM 3 script -qfc "$dir/velmoran" "$dir/typescript" </dev/null >/dev/null 2>&1 || true
grep -qF "velmoran: running on $dir/velmoran.ini, logging to $dir/velmoran.log; Ctrl-C stops it" \
  typescript || { cat typescript; fail "no greeting on a terminal"; }
[[ $(grep -c "running on" typescript) -eq 1 ]] || fail "the greeting came more than once"
echo "native command line: ok"
