#!/usr/bin/env bash
# Timeout=1 on libfaketime's clock: a script that ignores SIGTERM, and the
# child it started (which ignores it too), are both gone within the grace
# after the minute, and the log says the limit stopped it.
#   native_timeout.sh VELMORAN
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_faketime
cp "$1" "$dir/velmoran"
cat > "$dir/stubborn.sh" <<SCRIPT
#!/bin/sh
trap '' TERM
sleep 600 &
echo \$! > "$dir/child.pid"
echo \$\$ > "$dir/leader.pid"
while :; do sleep 1; done
SCRIPT
chmod 755 "$dir/stubborn.sh"
printf '[velmoran]\nCheckPeriod=1\n[1]\nMinute=0\nTimeout=1\nProgram=%s/stubborn.sh\n' "$dir" > "$dir/velmoran.ini"
log="$dir/velmoran.log"
set_clock "2027-01-04 09:59:58"
start_velmoran "${faked[@]}" TZ=UTC "$dir/velmoran"
wait_for 20 test -s "$dir/leader.pid" || { cat "$log" >&2; fail "the script did not start"; }
wait_for 5 test -s "$dir/child.pid" || fail "the script's child did not start"
leader=$(cat "$dir/leader.pid") child=$(cat "$dir/child.pid")
set_clock "2027-01-04 10:01:00"
wait_for 10 has_count "$log" "Ended $dir/stubborn.sh (stopped after the 1 min time limit)" 1 ||
  { cat "$log" >&2; fail "no line of the time limit"; }
# SIGTERM changed nothing; the grace (10 s) and a tick later both are gone.
sleep 2
ended "$leader" && fail "the leader ended on SIGTERM, which it ignores"
wait_for 15 ended "$leader" || fail "the script outlived the grace"
wait_for 5 ended "$child" || fail "the script's child outlived the grace"
stop_velmoran
cat "$log"
[[ $(count_matching "$log" "Ended $dir/stubborn.sh") -eq 1 ]] || fail "not one Ended line"
echo "native timeout: ok"
