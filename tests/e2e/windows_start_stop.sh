#!/usr/bin/env bash
# velmoran.exe under Wine: a first start in an empty folder leaves a complete
# settings file and a start line; Wine's taskkill (without /f) sends WM_CLOSE
# to the hidden window, which adds exactly one shutdown line, however many
# close requests arrive, and the program exits cleanly. The end of the user's
# session closes it the same way; a log-off that is called off does not.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1"
end_session="$2"
wine="$3"
cp "$exe" "$dir/velmoran.exe"
win="$(win_path "$dir")"  # how Windows programs under Wine see the folder

start() {
  wine_start "$wine" "$dir/velmoran.exe"
  wait_for 60 has_count "$dir/velmoran.log" "Started $win\\velmoran.exe" "$1" ||
    fail "no start line number $1"
}

close_and_wait() {
  local i
  for (( i = 1; i < $1; i++ )); do
    "$wine" taskkill /im velmoran.exe >/dev/null 2>&1 || :
  done
  wine_stop "$wine"
  [[ $stop_rc -eq 0 ]] || fail "exit status $stop_rc"
}

start 1
ini="$dir/velmoran.ini"
expect_line "$ini" $'[velmoran]\r'
expect_line "$ini" "Program=$win\\velmoran.exe"$'\r'
expect_line "$ini" "IniFile=$win\\velmoran.ini"$'\r'
expect_line "$ini" "LogFile=$win\\velmoran.log"$'\r'
expect_line "$ini" $'CheckPeriod=35\r'
log="$dir/velmoran.log"
[[ $(wc -l < "$log") -eq 1 ]] || fail "first start wrote more than one line"
grep -q $'\r$' "$log" || fail "log lines must end in CR LF"

close_and_wait 1
[[ $(count_matching "$log" "ShutDown $win\\velmoran.exe") -eq 1 ]] || fail "one shutdown line"

start 2
close_and_wait 3
[[ $(count_matching "$log" "ShutDown $win\\velmoran.exe") -eq 2 ]] ||
  fail "three close requests must write one shutdown line"
start 3
"$wine" "$end_session" cancel || fail "end_session cancel: $?"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "a cancelled log-off closed the program"
[[ $(count_matching "$log" "ShutDown") -eq 2 ]] || fail "a cancelled log-off wrote a shutdown line"
"$wine" "$end_session" end || fail "end_session end: $?"
rc=0; wait "$pid" || rc=$?; pid=""
[[ $rc -eq 0 ]] || fail "exit status $rc after the end of the session"
[[ $(count_matching "$log" "ShutDown $win\\velmoran.exe") -eq 3 ]] ||
  fail "the end of the session must write one shutdown line"
cat "$log"
echo "windows start and close: ok"
