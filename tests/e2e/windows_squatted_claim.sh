#!/usr/bin/env bash
# Under Wine: an event holding the claim's first name makes velmoran.exe
# take the next name and say so once; a second start still finds the claim
# held and leaves, so one velmoran runs, and velmoran-check says running.
#   windows_squatted_claim.sh EXE CHECK SQUAT WINE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1" check="$2" squat="$3" wine="$4"
cp "$exe" "$dir/velmoran.exe"
cp "$check" "$dir/velmoran-check.exe"
cp "$squat" "$dir/squat_claim.exe"
win="$(win_path "$dir")"
printf '[velmoran]\r\nCheckPeriod=1\r\n' > "$dir/velmoran.ini"
log="$dir/velmoran.log"
"$wine" "$dir/squat_claim.exe" "$win\\velmoran.ini" </dev/null >"$dir/squat.out" 2>&1 &
squatter=$!
trap '[[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null; kill -KILL "$squatter" 2>/dev/null; rm -rf "$dir"' EXIT
wait_for 60 test -s "$dir/squat.out" || fail "the event was not made"
wine_start "$wine" "$dir/velmoran.exe"
wait_for 60 has_count "$log" "Started $win\\velmoran.exe" 1 || { cat "$log" >&2 || :; fail "no start"; }
wait_for 10 has_count "$log" "Claimed $win\\velmoran.ini (" 1 || { cat "$log" >&2; fail "the squatted name is not said"; }
rc=0; timeout 60 "$wine" "$dir/velmoran.exe" </dev/null >/dev/null 2>&1 || rc=$?
[[ $rc -eq 0 ]] || fail "the second start ended with $rc"
[[ $(count_matching "$log" "Started $win\\velmoran.exe") -eq 1 ]] || fail "two velmorans ran"
"$wine" "$dir/velmoran-check.exe" --json --next 0 "$win" 2>/dev/null | grep -q '"running":true' ||
  fail "velmoran-check does not see it running"
wine_stop "$wine"
cat "$log"
[[ $(count_matching "$log" "Claimed ") -eq 1 ]] || fail "the squatted name is said more than once"
echo "windows squatted claim: ok"
