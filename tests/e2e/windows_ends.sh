#!/usr/bin/env bash
# What became of each start, under Wine: a .cmd that ends with exit /b 3
# gets its Ended line at each of its starts, and a sleeping program with
# IfRunning=skip starts once over the first tick and two minute turns, with
# a Skipped line at the first turn and its repeat counted. velmoran.exe's clock is libfaketime's, moved
# to just before each turn, so this run has a Wine prefix, and a server
# (which must have the same clock), of its own.
#   windows_ends.sh EXE RECORD_LAUNCH WINE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1" helper="$2" wine="$3"
own_wine "$wine"

windows_program "$exe" "$helper"
printf '@echo off\r\nexit /b 3\r\n' > "$dir/tools/job.cmd"
win="$(win_path "$dir")"
printf '[velmoran]\r\nCheckPeriod=1\r\n[1]\r\nProgram=%s\\tools\\job.cmd\r\n[2]\r\nIfRunning=skip\r\nProgram=%s\\tools\\record_launch.exe sleep\r\n' \
  "$win" "$win" > "$dir/velmoran.ini"
set_clock "2027-01-04 12:09:00"
wined cmd /c exit 0 </dev/null >/dev/null 2>&1 || true  # makes the prefix and starts the server
wine_start wined "$dir/velmoran.exe"
log="$dir/velmoran.log"
# The first tick's walk, then two minute turns, each put two seconds ahead.
turn_minutes "$log" "Ended $win\\tools\\job.cmd" "2027-01-04 12:09:58" "2027-01-04 12:10:58"
wine_stop wined
[[ $stop_rc -eq 0 ]] || fail "exit status $stop_rc"
cat "$log"
[[ $(count_matching "$log" "Started $win\\tools\\job.cmd") -eq 3 ]] || fail "job.cmd starts at each walk"
[[ $(count_matching "$log" "Ended $win\\tools\\job.cmd (exit code 3 after ") -eq 3 ]] ||
  fail "job.cmd's Ended lines"
[[ $(count_matching "$log" "Started $win\\tools\\record_launch.exe sleep") -eq 1 ]] ||
  fail "the sleeper starts once"
# The second turn's line is a repeat, counted and said at the stop.
[[ $(count_matching "$log" "Skipped $win\\tools\\record_launch.exe sleep (still running since ") -eq 2 ]] ||
  fail "the sleeper's Skipped lines"
[[ $(count_matching "$log" "; again 1 time since ") -eq 1 ]] || fail "the sleeper's repeat count"
[[ $(count_matching "$dir/tools/record.out" "sleep") -eq 1 ]] || fail "the sleeper ran more than once"
echo "windows ends: ok"
