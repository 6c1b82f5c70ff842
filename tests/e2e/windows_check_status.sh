#!/usr/bin/env bash
# Under Wine: velmoran-check.exe says "running" while velmoran.exe runs on
# the file and not after, and 100 starts of velmoran.exe while probes run in a
# loop never end in "already running" (the probe never owns the claim).
#   windows_check_status.sh VELMORAN VELMORAN_CHECK WINE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1" check="$2" wine="$3"
cp "$exe" "$dir/velmoran.exe"
cp "$check" "$dir/velmoran-check.exe"
win="$(win_path "$dir")"
printf '[velmoran]\r\nCheckPeriod=1\r\n' > "$dir/velmoran.ini"
log="$dir/velmoran.log"
json() { "$wine" "$dir/velmoran-check.exe" --json --next 0 "$win" 2>/dev/null || :; }
running() { json | grep -o '"running":[a-z]*'; }
not_running() { [[ $(running) == '"running":false' ]]; }
# Wine's server learns of a program's end a moment after its process is
# gone, and only then lets go of the claim it held: a start in that moment
# rightly finds velmoran still running. So the next start waits until the
# claim is free by velmoran-check's own look.
stop() {
  wine_stop "$wine"
  wait_for 10 not_running || fail "velmoran-check still says running 10 s after the stop"
}

[[ $(running) == '"running":false' ]] || fail "running before any start"
wine_start "$wine" "$dir/velmoran.exe"
wait_for 60 has_count "$log" "Started $win\\velmoran.exe" 1 || fail "no start"
[[ $(running) == '"running":true' ]] || fail "not running while it runs"
# Its process id, found by the mark its hidden window bears.
json | grep -q '"pid":[1-9][0-9]*,' || fail "no process id while it runs: $(json)"
rc=0; "$wine" "$dir/velmoran-check.exe" "$win" >/dev/null 2>&1 || rc=$?
[[ $rc -eq 0 ]] || fail "exit status $rc while it runs"
stop
rc=0; "$wine" "$dir/velmoran-check.exe" "$win" >/dev/null 2>&1 || rc=$?
[[ $rc -eq 3 ]] || fail "exit status $rc, not 3, with none running"

( while :; do "$wine" "$dir/velmoran-check.exe" --json --next 0 "$win" >/dev/null 2>&1 || true; done ) &
prober=$!
trap 'kill "$prober" 2>/dev/null || :; [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
for (( i = 2; i <= 101; i++ )); do
  wine_start "$wine" "$dir/velmoran.exe"
  wait_for 60 has_count "$log" "Started $win\\velmoran.exe" "$i" || fail "start $i did not run while probed"
  stop
done
echo "windows check status: ok"
