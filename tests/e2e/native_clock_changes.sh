#!/usr/bin/env bash
# native_clock_changes.sh VELMORAN VELMORAN_CHECK: velmoran's clock driven by
# libfaketime in Berlin's real zone, through 2027's two daylight-saving
# nights, a sleep of seven minutes and one of exactly an hour, CatchUp, and a
# clock corrected back by seconds.
# velmoran-check lists the same starts for both nights.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_faketime
[[ -f /usr/share/zoneinfo/Europe/Berlin ]] || fail "zone files missing (Debian package tzdata)"
velmoran="$1" check="$2"
clock="$dir/clock"
record="$dir/record.sh"
make_recorder "$record"

# set_utc "YYYY-MM-DD HH:MM:SS": velmoran's clock reads that true time now,
# and runs on from there. Each run starts half a minute before the moment
# that matters, so even a slow build has walked a minute before it, and is
# then moved on to just before it.
set_utc() { echo "+$(( $(date -u -d "$1" +%s) - $(date +%s) ))" > "$clock"; }

# run NAME SETTINGS: velmoran in a folder of its own, on the fake clock.
run() {
  local f="$dir/$1"
  mkdir -p "$f"
  cp "$velmoran" "$f/velmoran"
  printf '[velmoran]\nCheckPeriod=1\n%s' "$2" > "$f/velmoran.ini"
  start_velmoran env TZ=Europe/Berlin LD_PRELOAD="$faketime_lib" FAKETIME_TIMESTAMP_FILE="$clock" \
    FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 "$f/velmoran"
  wait_started "$f/velmoran.log" "$f/velmoran"
}
stop() { stop_velmoran; }
# until SECONDS FILE TEXT N: waits for N lines holding TEXT.
until_count() { wait_for "$1" has_count "$2" "$3" "$4" || { cat "$2" >&2 || true; fail "want $4 '$3' in $2"; }; }

# night_entries FOLDER: an entry at 02:30 and one at every half past.
night_entries() {
  printf '[1]\nHour=2\nMinute=30\nProgram=%s fixed %s\n' "$record" "$1/record"
  printf '[2]\nMinute=30\nProgram=%s open %s/record\n' "$record" "$1"
}

# Autumn: 02:00 to 02:59 comes twice. Hour=2 Minute=30 starts once, Minute=30
# at both real 02:30s.
f="$dir/autumn"
set_utc "2027-10-31 00:29:30"  # 02:29:30 CEST
run autumn "$(night_entries "$f")
"
sleep 1.5  # walked 02:29, then on to just before 02:30
set_utc "2027-10-31 00:29:57"
until_count 10 "$f/record" "open 02:30CEST" 1
set_utc "2027-10-31 01:29:57"  # 02:29:57 CET
until_count 10 "$f/record" "open 02:30CET" 1
sleep 1.5
stop
cat "$f/record"
[[ $(count_matching "$f/record" "fixed") -eq 1 ]] || fail "autumn: the 02:30 entry did not start once"

# Spring: 02:00 to 02:59 never comes. Hour=2 Minute=30 starts once, at
# 03:00; Minute=30 is not made up for.
f="$dir/spring"
set_utc "2027-03-28 00:59:30"  # 01:59:30 CET
run spring "$(night_entries "$f")
"
sleep 1.5  # walked 01:59, then on to just before the jump
set_utc "2027-03-28 00:59:57"
until_count 10 "$f/record" "fixed 03:00CEST" 1
sleep 1.5
stop
cat "$f/record"
[[ $(count_matching "$f/record" "open") -eq 0 ]] || fail "spring: an open entry was made up for"

# A sleep of seven minutes: one Missed line per entry; then CatchUp.
for catch_up in 0 1; do
  f="$dir/sleep-$catch_up"
  set_utc "2027-06-01 06:59:30"  # 08:59:30 CEST
  run "sleep-$catch_up" "CatchUp=$catch_up
[1]
Hour=9
Minute=0
Program=$record nine $f/record
[2]
Hour=9
Minute=3
Program=$record three $f/record
[3]
Hour=9
Minute=6
Program=$record six $f/record
"
  until_count 10 "$f/velmoran.log" "Started" 1
  sleep 1
  set_utc "2027-06-01 07:06:05"  # 09:06:05: the machine slept from 08:59
  until_count 10 "$f/record" "six 09:06" 1
  sleep 1.5
  stop
  cat "$f/velmoran.log"
  if [[ $catch_up -eq 0 ]]; then
    expect_line_part() { grep -qF -- "$2" "$1" || fail "no '$2' in $1"; }
    expect_line_part "$f/velmoran.log" "Missed $record nine $f/record (2027-06-01 09:00:00, 1 time)"
    expect_line_part "$f/velmoran.log" "Missed $record three $f/record (2027-06-01 09:03:00, 1 time)"
    [[ $(count_matching "$f/record" "nine") -eq 0 ]] || fail "a missed entry started without CatchUp"
  else
    [[ $(count_matching "$f/record" "nine 09:06") -eq 1 && $(count_matching "$f/record" "three 09:06") -eq 1 ]] ||
      fail "CatchUp=1: the missed entries did not start once each"
    [[ $(count_matching "$f/velmoran.log" "Missed") -eq 0 ]] || fail "CatchUp=1 still logs Missed"
  fi
done

# A sleep of exactly one hour: the minute it wakes in is walked.
f="$dir/hour"
set_utc "2027-06-01 06:59:35"  # 08:59:35: time to start, however slow the build
run hour "[1]
Minute=59
Program=$record fiftynine $f/record
"
until_count 10 "$f/record" "fiftynine 08:59" 1
set_utc "2027-06-01 07:59:50"  # 09:59:50
until_count 10 "$f/record" "fiftynine 09:59" 1
stop

# A time service corrects the clock back 4 seconds just after 12:10 began:
# the 12:09 and 12:10 entries, at fixed times, do not start a second time.
f="$dir/correction"
set_utc "2027-01-15 11:09:45"  # 12:09:45 CET
run correction "[1]
Hour=12
Minute=9
Program=$record nine $f/record
[2]
Hour=12
Minute=10
Program=$record ten $f/record
"
until_count 20 "$f/record" "ten 12:10" 1
sleep 1
# Four seconds back from where the fake clock is now.
offset=$(tr -d '+' < "$clock")
echo "+$(( offset - 4 ))" > "$clock"
sleep 6  # 12:09:5x again, then 12:10 again
stop
cat "$f/record"
[[ $(count_matching "$f/record" "nine") -eq 1 && $(count_matching "$f/record" "ten") -eq 1 ]] ||
  fail "a 4-second correction started an entry twice"

# velmoran-check lists the starts of both nights as velmoran made them.
f="$dir/check"
mkdir -p "$f"
cp "$check" "$f/velmoran-check"
printf '[velmoran]\n[1]\nHour=2\nMinute=30\nProgram=%s\n' "$record" > "$f/velmoran.ini"
# check UTC_TIME: velmoran-check's report, its clock at that true time.
# Its exit status goes to $status.
check() {
  set_utc "$1"
  status=0
  TZ=Europe/Berlin LD_PRELOAD="$faketime_lib" FAKETIME_TIMESTAMP_FILE="$clock" FAKETIME_NO_CACHE=1 \
    "$f/velmoran-check" --next "${2:-3}" "$f" || status=$?
}
check "2027-03-27 12:00:00" > "$dir/out"
out="$(cat "$dir/out")"
echo "$out"
# A clock change is no mistake: a note, and a clean exit.
[[ $status -eq 3 ]] || fail "velmoran-check exits $status (not 3: clean, not running) for a clean file on spring's night"
grep -qF "next starts: 2027-03-28 03:00 Sunday (for 02:30, which the clock skips); 2027-03-29 02:30 Monday" <<<"$out" ||
  fail "velmoran-check: spring's start is not at 03:00"
grep -qF "on 2027-03-28 the clock skips 02:00 to 02:59: velmoran starts it once, at 03:00" <<<"$out" ||
  fail "velmoran-check: no note of spring's night"
check "2027-10-30 12:00:00" > "$dir/out"
out="$(cat "$dir/out")"
echo "$out"
grep -qF "next starts: 2027-10-31 02:30 +02:00 Sunday; 2027-11-01 02:30 Monday" <<<"$out" ||
  fail "velmoran-check: autumn's 02:30 is not listed once"
grep -qF "note: on 2027-10-31 the clock repeats 02:00 to 02:59: velmoran starts it once" <<<"$out" ||
  fail "velmoran-check: no note of autumn's night"
# An open hour starts at both real 02:30s, and says so.
printf '[velmoran]\n[1]\nMinute=30\nProgram=%s\n' "$record" > "$f/velmoran.ini"
check "2027-10-30 23:00:00" 4 > "$dir/out"
out="$(cat "$dir/out")"
echo "$out"
grep -qF "next starts: 2027-10-31 01:30 Sunday; 2027-10-31 02:30 +02:00 Sunday; 2027-10-31 02:30 +01:00 Sunday; 2027-10-31 03:30 Sunday" <<<"$out" ||
  fail "velmoran-check: autumn's two 02:30s are not both listed"
grep -qF "it starts in both" <<<"$out" || fail "velmoran-check: no note that it starts in both"
[[ $status -eq 3 ]] || fail "velmoran-check exits $status (not 3: clean, not running) for a clean file on autumn's night"
echo "native clock changes: ok"
