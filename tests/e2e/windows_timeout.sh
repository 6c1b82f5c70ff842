#!/usr/bin/env bash
# Under Wine, on libfaketime's clock: Timeout=1 stops a sleeping program and
# the child it started (both put in a job as it started) within the grace
# after the minute, and the log says the limit stopped it.
#   windows_timeout.sh EXE RECORD_LAUNCH WINE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1" helper="$2" wine="$3"
own_wine "$wine"
windows_program "$exe" "$helper"
win="$(win_path "$dir")"
printf '[velmoran]\r\nCheckPeriod=1\r\n[1]\r\nMinute=10\r\nTimeout=1\r\nProgram=%s\\tools\\record_launch.exe parent sleep\r\n' \
  "$win" > "$dir/velmoran.ini"
set_clock "2027-01-04 12:09:57"
wined cmd /c exit 0 </dev/null >/dev/null 2>&1 || true  # makes the prefix and starts the server
wine_start wined "$dir/velmoran.exe"
log="$dir/velmoran.log"
record="$dir/tools/record.out"
# Wine names each process after its program (the harness's own command
# lines name it too, so not -f).
jobs() { pgrep -c '^record_launch' || :; }
none_left() { [[ $(jobs) -eq 0 ]]; }
wait_for 60 has_count "$record" "child sleep" 1 || { cat "$log" >&2 || :; fail "the program and its child did not start"; }
[[ $(jobs) -ge 2 ]] || fail "not two programs running: $(jobs)"
set_clock "2027-01-04 12:11:02"
wait_for 20 has_count "$log" "Ended $win\\tools\\record_launch.exe parent sleep (stopped after the 1 min time limit)" 1 ||
  { cat "$log" >&2 || :; fail "no line of the time limit"; }
wait_for 20 none_left || { cat "$log" >&2; fail "$(jobs) programs outlived the grace"; }
wine_stop wined
[[ $stop_rc -eq 0 ]] || fail "exit status $stop_rc"
cat "$log"
[[ $(count_matching "$log" "Ended $win\\tools\\record_launch.exe") -eq 1 ]] || fail "not one Ended line"
echo "windows timeout: ok"
