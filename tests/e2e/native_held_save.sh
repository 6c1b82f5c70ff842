#!/usr/bin/env bash
# native_held_save.sh VELMORAN HOLD_RENAME_SO: an editor saves the settings
# file in place while velmoran's start-up write is renaming its new copy
# into place (the rename held back 200 ms by a stand-in), and a close
# request comes 50 ms after the rename. The save lands in the old file,
# which velmoran holds; it must be put back, not dropped for the close.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
velmoran="$1" stand_in="$2"
cp "$velmoran" "$dir/velmoran"
ini="$dir/velmoran.ini"

saved() {
  printf '[velmoran]\nProgram=/elsewhere/velmoran\nIniFile=%s\nLogFile=%s\nCheckPeriod=35\n' \
    "$ini" "$dir/velmoran.log"
  printf '[1]\nHour=25\nProgram=/no/such/program\n; edit %s\n' "$1"
}

for round in 1 2 3; do
  rm -f "$dir/held" "$dir/done" "$dir/velmoran.log"
  # An old file: at rest, so velmoran's start-up write (its own Program)
  # goes ahead at once.
  saved 0 > "$ini"
  touch -d '-10 seconds' "$ini"
  pid=""
  env LD_PRELOAD="$stand_in" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
    HOLD_RENAME_MS=200 HOLD_RENAME_HELD="$dir/held" HOLD_RENAME_DONE="$dir/done" \
    "$dir/velmoran" </dev/null >/dev/null 2>"$dir/stderr" &
  pid=$!
  wait_for 10 test -e "$dir/held" || fail "round $round: velmoran never renamed its new file"
  # The editor: cut short and written again through the same file.
  saved "$round" > "$ini"
  wait_for 5 test -e "$dir/done" || fail "round $round: the held rename never ended"
  sleep 0.05
  kill -TERM "$pid"
  rc=0
  wait "$pid" || rc=$?
  pid=""
  ((rc == 0)) || fail "round $round: exit status $rc"
  grep -qx "; edit $round" "$ini" || { cat "$ini" >&2; fail "round $round: the editor's save was lost"; }
  [[ $(grep -c '^\[' "$ini") -eq 2 ]] || { cat "$ini" >&2; fail "round $round: sections lost"; }
  if grep -q "not put back" "$dir/stderr"; then cat "$dir/stderr" >&2; fail "round $round: $(cat "$dir/stderr")"; fi
done
echo "held save: ok (3 rounds)"
