#!/usr/bin/env bash
# A first start in an empty folder leaves a complete settings file and a
# start line; each close request (SIGTERM, SIGINT, SIGHUP, or several at once)
# adds exactly one shutdown line and a clean exit.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cp "$1" "$dir/velmoran"
cd /  # the files belong beside the executable, not in the current folder

start() {
  start_velmoran "$dir/velmoran"
  wait_started "$dir/velmoran.log" "$dir/velmoran" "$1"
}

stop() {
  local rc=0
  kill "$@" "$pid"
  wait "$pid" || rc=$?
  pid=""
  [[ $rc -eq 0 ]] || fail "exit status $rc after kill $*"
}

# A user's day-old backup beside the settings file is no temporary file of
# velmoran's: the start-up sweep leaves it.
echo "mine" > "$dir/.velmoran.ini.backup"
touch -d "1 day ago" "$dir/.velmoran.ini.backup"
start 1
[[ -f $dir/.velmoran.ini.backup ]] || fail "the sweep deleted the user's .velmoran.ini.backup"
ini="$dir/velmoran.ini"
expect_line "$ini" "[velmoran]"
expect_line "$ini" "Program=$dir/velmoran"
expect_line "$ini" "IniFile=$dir/velmoran.ini"
expect_line "$ini" "LogFile=$dir/velmoran.log"
expect_line "$ini" "CheckPeriod=35"
[[ $(wc -l < "$ini") -eq 5 ]] || fail "settings file has more than its own section"
[[ $(wc -l < "$dir/velmoran.log") -eq 1 ]] || fail "first start wrote more than one line"
stop -TERM
[[ $(count_matching "$dir/velmoran.log" "ShutDown $dir/velmoran") -eq 1 ]] || fail "SIGTERM"

start 2
stop -INT
start 3
stop -HUP
[[ $(count_matching "$dir/velmoran.log" "ShutDown $dir/velmoran") -eq 3 ]] || fail "SIGINT/SIGHUP"

# A burst of close requests still says goodbye once.
start 4
# The later signals may find it gone already.
for signal in TERM INT HUP TERM; do kill -s "$signal" "$pid" 2>/dev/null || true; done
rc=0; wait "$pid" || rc=$?; pid=""
[[ $rc -eq 0 ]] || fail "exit status $rc after a burst of signals"
[[ $(count_matching "$dir/velmoran.log" "ShutDown $dir/velmoran") -eq 4 ]] ||
  fail "a burst of close requests wrote $(count_matching "$dir/velmoran.log" ShutDown) lines in all"

# Lines are "<date> <time> Started|ShutDown <path>", LF-terminated; in the C
# locale the date is ISO 8601.
grep -qv $'\r' "$dir/velmoran.log" || fail "CR in a native log"
[[ $(wc -l < "$dir/velmoran.log") -eq 8 ]] || fail "expected 8 log lines"
LC_ALL=C start 5
stop -TERM
tail -n 2 "$dir/velmoran.log" | grep -qvE '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} (Started|ShutDown) ' &&
  fail "the C locale must give ISO dates: $(tail -n 2 "$dir/velmoran.log")"

# A close request during start-up is held until the program runs: each burst
# gives one start line and one shutdown line, never neither.
bursts=0
deadline=$((SECONDS + ${VELMORAN_BURST_SECONDS:-20}))
while (( SECONDS < deadline )); do
  : > "$dir/velmoran.log"
  "$dir/velmoran" </dev/null >/dev/null 2>&1 &
  pid=$!
  # The signal goes as soon as the program is the program (the shell that
  # forks it would otherwise take it).
  until [[ "$(readlink "/proc/$pid/exe" 2>/dev/null)" == "$dir/velmoran" ]]; do
    kill -0 "$pid" 2>/dev/null || break
  done
  kill -TERM "$pid" 2>/dev/null || true
  rc=0; wait "$pid" || rc=$?; pid=""
  bursts=$((bursts + 1))
  started=$(count_matching "$dir/velmoran.log" "Started")
  shut=$(count_matching "$dir/velmoran.log" "ShutDown")
  # A signal that lands before the program's first instruction ends it
  # before it has begun: nothing at all is written then, and the exit says
  # SIGTERM. Anything else must be one start and one shutdown.
  if [[ $rc -eq 143 && $started -eq 0 && $shut -eq 0 ]]; then continue; fi
  [[ $rc -eq 0 && $started -eq 1 && $shut -eq 1 ]] ||
    fail "burst $bursts: exit $rc, $started start and $shut shutdown lines"
done
echo "$bursts close bursts during start-up"

# A settings file saved with a UTF-8 byte-order mark keeps its first section:
# the user's CheckPeriod stands and no second [velmoran] is added.
printf '\xEF\xBB\xBF[velmoran]\nCheckPeriod=7\n' > "$dir/velmoran.ini"
: > "$dir/velmoran.log"
start 1
stop -TERM
[[ $(grep -c 'velmoran\]' "$dir/velmoran.ini") -eq 1 ]] || fail "a second [velmoran] after a BOM"
expect_line "$dir/velmoran.ini" "CheckPeriod=7"
[[ $(head -c 3 "$dir/velmoran.ini" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "the mark was lost"

# A settings file of 100 GB (sparse) is unreadable, not a crash: the program
# runs (with no log, since it cannot read one) and closes cleanly.
rm -f "$dir/velmoran.ini" "$dir/velmoran.log"
truncate -s 100G "$dir/velmoran.ini"
"$dir/velmoran" </dev/null >/dev/null 2>&1 &
pid=$!
sleep 1
kill -0 "$pid" 2>/dev/null || fail "a huge settings file stopped the start"
stop -TERM
[[ $(stat -c %s "$dir/velmoran.ini") -eq $((100 << 30)) ]] || fail "the huge file was changed"
# A settings file stamped 45 seconds ahead (a clock that was ahead, a file
# server's) is no save in progress: start-up does not wait for it, and a
# close three seconds after the start is answered at once.
rm -f "$dir/velmoran.ini" "$dir/velmoran.log"
printf '[velmoran]\nCheckPeriod=\n' > "$dir/velmoran.ini"
touch -d "@$(( $(date +%s) + 45 ))" "$dir/velmoran.ini"
start_velmoran "$dir/velmoran"
sleep 3
kill -TERM "$pid"
wait_for 3 bash -c "! kill -0 $pid" || fail "a close 3 s after start took longer with a future stamp"
wait "$pid" || fail "exit status after the close"
pid=""
[[ $(count_matching "$dir/velmoran.log" "ShutDown") -eq 1 ]] || fail "no ShutDown line"
expect_line "$dir/velmoran.ini" "CheckPeriod=35"
echo "native start and close: ok"
