#!/usr/bin/env bash
# One velmoran per settings file: a second start on the same file leaves at
# once with exit code 0 and writes nothing; a copy with its own settings runs
# beside the first; after kill -9 of the first, the next start runs normally.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
mkdir "$dir/one" "$dir/two"
cp "$1" "$dir/one/velmoran"
cp "$1" "$dir/two/velmoran"
record="$dir/record.out"
make_recorder "$dir/record.sh"
for copy in one two; do
  printf '[velmoran]\nCheckPeriod=1\n[1]\nProgram=%s %s %s\n' "$dir/record.sh" "$copy" "$record" \
    > "$dir/$copy/velmoran.ini"
done
cd /

"$dir/one/velmoran" </dev/null >/dev/null 2>&1 &
pid=$!
wait_for 10 has_count "$dir/one/velmoran.log" "Started $dir/one/velmoran" 1 || fail "no first start"
ini_before="$(cat "$dir/one/velmoran.ini")"

# The second on the same file.
rc=0; timeout 10 "$dir/one/velmoran" </dev/null >/dev/null 2>&1 || rc=$?
[[ $rc -eq 0 ]] || fail "the second instance ended with $rc"
[[ "$(cat "$dir/one/velmoran.ini")" == "$ini_before" ]] || fail "the second instance wrote settings"

# A copy in another folder runs beside it.
"$dir/two/velmoran" </dev/null >/dev/null 2>&1 &
other=$!
wait_for 10 has_count "$dir/two/velmoran.log" "Started $dir/two/velmoran" 1 || fail "the copy did not start"
wait_for 10 has_count "$record" "two" 1 || fail "the copy's entry did not run"
kill -TERM "$other"; wait "$other" || fail "the copy's exit"

sleep 1.5  # a minute of entries may pass: each minute once
kill -KILL "$pid"; wait "$pid" 2>/dev/null || true; pid=""
cat "$dir/one/velmoran.log"
[[ $(count_matching "$dir/one/velmoran.log" "Started $dir/one/velmoran") -eq 1 ]] ||
  fail "more than one start line"
minutes=$(count_matching "$dir/one/velmoran.log" "Started $dir/record.sh one")
runs=$(count_matching "$record" "one")
[[ $runs -eq $minutes && $runs -ge 1 ]] || fail "$runs launches in $minutes minutes"

# kill -9 leaves no claim behind.
"$dir/one/velmoran" </dev/null >/dev/null 2>&1 &
pid=$!
wait_for 10 has_count "$dir/one/velmoran.log" "Started $dir/one/velmoran" 2 ||
  fail "no start after kill -9"
stop_velmoran
echo "native instances: ok"
