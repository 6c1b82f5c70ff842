#!/usr/bin/env bash
# velmoran.exe under Wine, its clock driven by libfaketime: a time service
# corrects the clock back 4 seconds just after 12:10 began, and the 12:09 and
# 12:10 entries, at fixed times, do not start a second time. libfaketime
# must be loaded in the Wine server too, so this run has a Wine prefix, and
# with it a server, of its own.
#   windows_clock_correction.sh EXE RECORD_LAUNCH WINE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1" helper="$2" wine="$3"
own_wine "$wine"

windows_program "$exe" "$helper"
win="$(win_path "$dir")"
printf '[velmoran]\r\nCheckPeriod=1\r\n[1]\r\nHour=12\r\nMinute=9\r\nProgram=%s\\tools\\record_launch.exe nine\r\n[2]\r\nHour=12\r\nMinute=10\r\nProgram=%s\\tools\\record_launch.exe ten\r\n' \
  "$win" "$win" > "$dir/velmoran.ini"
set_clock "2027-01-15 12:09:30"
wined cmd /c exit 0 </dev/null >/dev/null 2>&1 || true  # makes the prefix and starts the server
set_clock "2027-01-15 12:09:45"
wine_start wined "$dir/velmoran.exe"
record="$dir/tools/record.out"
wait_for 60 has_count "$record" " ten" 1 || { cat "$dir/velmoran.log" 2>/dev/null; fail "the 12:10 entry did not start"; }
sleep 1
offset=$(tr -d '+' < "$dir/clock")
echo "+$(( offset - 4 ))" > "$dir/clock"  # four seconds back from where the clock is
sleep 6
wine_stop wined
cat "$dir/velmoran.log"
cat "$record"
[[ $(count_matching "$record" " nine") -eq 1 && $(count_matching "$record" " ten") -eq 1 ]] ||
  fail "a 4-second correction started an entry twice"
echo "windows clock correction: ok"
