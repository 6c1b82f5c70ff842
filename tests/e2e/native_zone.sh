#!/usr/bin/env bash
# velmoran follows a change of the system's time zone while it runs. In a
# mount namespace of its own, /etc/localtime shows a file that the test
# rewrites from UTC to India (UTC+5:30) while velmoran runs: an entry for
# the present hour in India, which cannot be the present hour in UTC, starts
# at the first new minute after the change and not before.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
if ! unshare -m true 2>/dev/null; then
  skip "no mount namespaces here"
fi
utc=/usr/share/zoneinfo/Etc/UTC
india=/usr/share/zoneinfo/Asia/Kolkata
[[ -f $utc && -f $india ]] || fail "zone files missing (Debian package tzdata)"
find_faketime
cp "$1" "$dir/velmoran"
cp "$utc" "$dir/localtime"
record="$dir/record.out"
make_recorder "$dir/record.sh"
hour=$((10#$(TZ=Asia/Kolkata date +%H)))
cat > "$dir/velmoran.ini" <<INI
[velmoran]
CheckPeriod=1
[1]
Hour=$hour,$(( (hour + 1) % 24 ))
Program=$dir/record.sh ran $record
INI

# Without TZ, and with TZ naming the file, as some services set it.
for tz in "" ":/etc/localtime"; do
  cp "$utc" "$dir/localtime"
  rm -f "$record"
  # velmoran's clock (libfaketime, loaded in velmoran alone) starts a few
  # seconds before a minute turns, so the first new minute after the change
  # comes at once, not up to a minute later.
  offset=$(( (50 - 10#$(date +%S) + 60) % 60 ))
  unshare -m sh -c 'mount --bind "$1" /etc/localtime && if [ -n "$3" ]; then export TZ="$3"; else unset TZ; fi &&
      exec env LD_PRELOAD="$4" FAKETIME="+${5}s" FAKETIME_DONT_FAKE_MONOTONIC=1 "$2"' _ \
    "$dir/localtime" "$dir/velmoran" "$tz" "$faketime_lib" "$offset" </dev/null >/dev/null 2>&1 &
  pid=$!
  wait_started "$dir/velmoran.log" "$dir/velmoran"
  sleep 2
  [[ ! -e $record ]] || fail "TZ=$tz: the entry started on UTC"
  cat "$india" > "$dir/localtime"  # in place: the bound file is this one
  wait_for 70 test -e "$record" || fail "TZ=$tz: the entry did not start after the zone change"
  stop_velmoran
  cat "$dir/velmoran.log"
  rm "$dir/velmoran.log"
done
echo "native zone: ok"
