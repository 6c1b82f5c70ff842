#!/usr/bin/env bash
# A day unattended, on libfaketime's clock in UTC:
# 1. With CheckPeriod=35 and a start at :50, the next minutes' starts come
#    within a second of their minute, and a missing program gets one line
#    over three minute turns.
# 2. A hung job under IfRunning=skip over an hour of minute turns gives at
#    most three Skipped lines: the first, one an hour, and one at the stop.
# 3. A log over LogLimit=1 is moved aside to .1, and the new one begins
#    with the start line.
#   native_day.sh VELMORAN
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_faketime
cp "$1" "$dir/velmoran"
make_recorder "$dir/record.sh" --bare
log="$dir/velmoran.log"

# 1. On the minute.
set_clock "2027-01-04 08:29:50"
printf '[velmoran]\nCheckPeriod=35\n[1]\nProgram=%s/record.sh tick %s/ticks\n[2]\nProgram=%s/jobs/missing.sh\n' \
  "$dir" "$dir" "$dir" > "$dir/velmoran.ini"
start_velmoran "${faked[@]}" TZ=UTC "$dir/velmoran"
wait_for 200 has_count "$log" "Started $dir/record.sh" 3 || { cat "$log" >&2; fail "no three walks"; }
stop_velmoran
cat "$log"
for minute in 08:30 08:31 08:32; do
  grep -q "^2027-01-04 $minute:0[01] Started $dir/record.sh" "$log" ||
    fail "the $minute start is not within a second of its minute"
done
[[ $(count_matching "$log" "missing.sh") -eq 1 ]] || fail "the missing program: not one line"
grep -qF "Unstartable $dir/jobs/missing.sh (no file $dir/jobs/missing.sh; velmoran-check says more)" "$log" ||
  fail "the missing program's line"

# 2. A hung job, an hour of minute turns. An every-minute recorder tells
# when each minute's walk has been.
rm -f "$log" "$dir/ticks"
printf '#!/bin/sh\nexec sleep 3600\n' > "$dir/hang.sh"
chmod 755 "$dir/hang.sh"
printf '[velmoran]\nCheckPeriod=1\n[1]\nProgram=%s/record.sh tick %s/ticks\n[2]\nIfRunning=skip\nProgram=%s/hang.sh\n' \
  "$dir" "$dir" "$dir" > "$dir/velmoran.ini"
set_clock "2027-01-04 09:00:00"
start_velmoran "${faked[@]}" TZ=UTC "$dir/velmoran"
# The clock moves only after start-up's writes: a file's stamps move with
# libfaketime's clock, and a write that sees them move starts over.
wait_for 10 has_count "$dir/ticks" tick 1 || { cat "$log" >&2; fail "no first walk"; }
for (( m = 1; m <= 61; m++ )); do
  set_clock "$(date -u -d "2027-01-04 09:00:00 $m minutes" '+%Y-%m-%d %H:%M:%S')"
  wait_for 10 has_count "$dir/ticks" tick $((m + 1)) || { cat "$log" >&2; fail "no walk at minute $m"; }
done
stop_velmoran
pkill -f "$dir/hang.sh" || :
cat "$log"
skipped=$(count_matching "$log" "Skipped $dir/hang.sh")
((skipped >= 2 && skipped <= 3)) || fail "$skipped Skipped lines over an hour"
grep -qF "; again 60 times since 09:02:" "$log" || fail "no count of an hour's repeats"

# 3. LogLimit.
rm -f "$log"
head -c $((1024 * 1024 - 20)) /dev/zero | tr '\0' x > "$log"
printf '[velmoran]\nCheckPeriod=1\nLogLimit=1\n' > "$dir/velmoran.ini"
start_velmoran "$dir/velmoran"
wait_started "$log" "$dir/velmoran"
stop_velmoran
[[ $(stat -c %s "$log.1") -eq $((1024 * 1024 - 20)) ]] || fail "the full log was not moved aside whole"
head -n1 "$log" | grep -q "Started $dir/velmoran$" || fail "the new log does not begin with the start"
[[ $(stat -c %a "$log") == 600 ]] || fail "the new log is not the user's alone"
echo "native day: ok"
