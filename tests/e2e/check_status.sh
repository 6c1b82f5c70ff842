#!/usr/bin/env bash
# velmoran-check tells whether a velmoran runs on the settings file, and
# never disturbs one: "running" is true while velmoran runs and false after,
# and 100 starts while probes run in a loop never end in "already running".
#   check_status.sh VELMORAN VELMORAN_CHECK
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cp "$1" "$dir/velmoran"
cp "$2" "$dir/velmoran-check"
printf '[velmoran]\nCheckPeriod=1\n[1]\nHour=3\nMinute=0\nProgram=/bin/true\n' > "$dir/velmoran.ini"
log="$dir/velmoran.log"
running() { { "$dir/velmoran-check" --json --next 0 "$dir" || :; } | grep -o '"running":[a-z]*'; }
# velmoran-check's exit status: 3 when no velmoran runs, as systemctl
# is-active says it.
status() { "$dir/velmoran-check" "$dir" >/dev/null && echo 0 || echo $?; }

[[ $(running) == '"running":false' ]] || fail "running before any start"
[[ $(status) == 3 ]] || fail "exit status before any start: $(status)"
start_velmoran "$dir/velmoran"
wait_started "$log" "$dir/velmoran"
[[ $(running) == '"running":true' ]] || fail "not running while it runs"
[[ $(status) == 0 ]] || fail "exit status while it runs: $(status)"
text="$("$dir/velmoran-check" "$dir")"
[[ ${text%%$'\n'*} == "velmoran: running (process $pid)" ]] || fail "the text's first line: $text"
"$dir/velmoran-check" --json "$dir" | grep -q "\"pid\":$pid," || fail "the JSON's pid"
stop_velmoran
[[ $(running) == '"running":false' ]] || fail "running after the stop"
[[ $(status) == 3 ]] || fail "exit status after the stop: $(status)"

# Probes in a loop while velmoran starts and stops, 100 times.
( while :; do "$dir/velmoran-check" --json --next 0 "$dir" >/dev/null 2>&1 || true; done ) &
prober=$!
trap 'kill "$prober" 2>/dev/null || :; [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
for (( i = 2; i <= 101; i++ )); do
  "$dir/velmoran" </dev/null >/dev/null 2>"$dir/err" &
  pid=$!
  wait_started "$log" "$dir/velmoran" "$i"
  stop_velmoran
  if grep -q "already running" "$dir/err"; then fail "start $i saw 'already running' while probed"; fi
done
echo "check status: ok"
