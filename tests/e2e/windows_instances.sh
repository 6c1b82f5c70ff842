#!/usr/bin/env bash
# velmoran.exe under Wine runs once per settings file: a second start on the
# same file leaves at once with exit code 0 and writes nothing; a copy with
# its own settings runs beside it; after the first is killed outright, the
# next start runs normally.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1"
wine="$2"
mkdir "$dir/one" "$dir/two"
cp "$exe" "$dir/one/velmoran.exe"
cp "$exe" "$dir/two/velmoran.exe"
one="$(win_path "$dir/one")"
two="$(win_path "$dir/two")"
other=""
trap '[[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null; [[ -n "$other" ]] && kill -KILL "$other" 2>/dev/null; rm -rf "$dir"' EXIT

wine_start "$wine" "$dir/one/velmoran.exe"
wait_for 60 has_count "$dir/one/velmoran.log" "Started $one\\velmoran.exe" 1 || fail "no first start"
ini_before="$(cat "$dir/one/velmoran.ini")"

rc=0; timeout 60 "$wine" "$dir/one/velmoran.exe" </dev/null >/dev/null 2>&1 || rc=$?
[[ $rc -eq 0 ]] || fail "the second instance ended with $rc"
[[ "$(cat "$dir/one/velmoran.ini")" == "$ini_before" ]] || fail "the second instance wrote settings"
[[ $(count_matching "$dir/one/velmoran.log" "Started") -eq 1 ]] || fail "the second instance logged"

first=$pid
wine_start "$wine" "$dir/two/velmoran.exe"
other=$pid pid=$first
wait_for 60 has_count "$dir/two/velmoran.log" "Started $two\\velmoran.exe" 1 ||
  fail "the copy in another folder did not start"

kill -KILL "$pid"; wait "$pid" 2>/dev/null || true; pid=""
wine_start "$wine" "$dir/one/velmoran.exe"
wait_for 60 has_count "$dir/one/velmoran.log" "Started $one\\velmoran.exe" 2 ||
  fail "no start after the first was killed"

wine_stop "$wine"
[[ $stop_rc -eq 0 ]] || fail "exit status $stop_rc"
wait "$other" || true; other=""
cat "$dir/one/velmoran.log"
echo "windows instances: ok"
