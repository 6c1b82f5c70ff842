#!/usr/bin/env bash
# IfRunning=skip across a restart: a program velmoran started still runs
# when velmoran is stopped and started again, and the new velmoran takes it
# back from the file beside its claim, so the next due minute skips it
# instead of starting a second copy. On libfaketime's clock (under Wine, a
# server of this run's own).
#   restart_skip.sh EXE [RECORD_LAUNCH WINE]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1" helper="${2:-}" wine="${3:-}"
log="$dir/velmoran.log"
if [[ -n $wine ]]; then
  own_wine "$wine"
  windows_program "$exe" "$helper"
  win="$(win_path "$dir")"
  job="$win\\tools\\record_launch.exe sleep"
  printf '[velmoran]\r\nCheckPeriod=1\r\n[1]\r\nIfRunning=skip\r\nProgram=%s\r\n' "$job" > "$dir/velmoran.ini"
  start() { wine_start wined "$dir/velmoran.exe"; }
  stop() { wine_stop wined; }
  self="$win\\velmoran.exe"
else
  find_faketime
  cp "$exe" "$dir/velmoran"
  printf '#!/bin/sh\nexec sleep 600\n' > "$dir/job.sh"
  chmod 755 "$dir/job.sh"
  job="$dir/job.sh"
  printf '[velmoran]\nCheckPeriod=1\n[1]\nIfRunning=skip\nProgram=%s\n' "$job" > "$dir/velmoran.ini"
  trap '[[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null; pkill -f "sleep 600" 2>/dev/null; rm -rf "$dir"' EXIT
  start() { start_velmoran "${faked[@]}" TZ=UTC "$dir/velmoran"; }
  stop() { stop_velmoran; }
  self="$dir/velmoran"
fi
set_clock "2027-01-04 10:00:57"
[[ -n $wine ]] && { wined cmd /c exit 0 </dev/null >/dev/null 2>&1 || :; }
start
wait_for 60 has_count "$log" "Started $job" 1 || { cat "$log" >&2 || :; fail "the job did not start"; }
stop
set_clock "2027-01-04 10:01:57"
start
wait_for 60 has_count "$log" "Started $self" 2 || fail "no second start"
wait_for 20 has_count "$log" "Skipped $job (still running since " 1 ||
  { cat "$log" >&2 || :; fail "the restarted velmoran did not hold the job back"; }
stop
cat "$log"
[[ $(count_matching "$log" "Started $job") -eq 1 ]] || fail "a second copy started"
echo "restart skip: ok"
