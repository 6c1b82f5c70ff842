#!/usr/bin/env bash
# 1,000 entries due in the same minute under a limit of 200 processes: each
# one starts (its children are reaped as the walk goes, so finished ones
# never pile up against the limit), the log says so of each, and velmoran
# never holds more than a handful of zombies.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
chmod 755 "$dir"
cp "$1" "$dir/velmoran"
record="$dir/record.out"
make_recorder "$dir/record.sh" --bare
{
  printf '[velmoran]\nCheckPeriod=1\n'
  for (( n = 1; n <= 1000; n++ )); do printf '[%d]\nProgram=%s %d %s\n' "$n" "$dir/record.sh" "$n" "$record"; done
} > "$dir/velmoran.ini"
touch "$record"
chmod 666 "$record"
# The settings are the running user's own, as velmoran requires.
[[ $(id -u) -eq 0 ]] && chown nobody:nogroup "$dir" "$dir/velmoran.ini"

cd /
# The process limit binds only a user without privileges.
start_unprivileged bash -c 'ulimit -u 200 && exec "$1"' _ "$dir/velmoran"

most=0
for (( i = 0; i < 600; i++ )); do
  zombies=$(zombies_of "$pid")
  (( zombies > most )) && most=$zombies
  [[ -f $dir/velmoran.log ]] && (( $(count_matching "$dir/velmoran.log" "Started $dir/record.sh") >= 1000 )) && break
  sleep 0.05
done
sleep 1
kill -TERM "$pid"; wait "$pid" || true; pid=""

started=$(count_matching "$dir/velmoran.log" "Started $dir/record.sh")
failed=$(count_matching "$dir/velmoran.log" "Failed")
ran=$(wc -l < "$record")
echo "$started started, $failed failed, $ran ran; at most $most zombies at once"
(( started >= 1000 )) || fail "only $started of 1000 entries started"
(( failed == 0 )) || { grep -m3 Failed "$dir/velmoran.log" >&2; fail "$failed launches failed"; }
(( ran == started )) || fail "$started logged as started but $ran ran"
(( most < 10 )) || fail "$most zombies at once"
