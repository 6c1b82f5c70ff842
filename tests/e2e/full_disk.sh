#!/usr/bin/env bash
# A full disk during start-up's settings writes leaves the settings file byte
# for byte as it was, and no temporary file beside it; the program still
# runs. The folder is a small tmpfs that the settings file nearly fills.
#   full_disk.sh EXE [WINE]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1"
wine="${2:-}"
small="$dir/small"
mkdir "$small"
if ! mount -t tmpfs -o size=64k tmpfs "$small" 2>/dev/null; then
  skip "no tmpfs can be mounted here"
fi
trap '[[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null; umount "$small" 2>/dev/null; rm -rf "$dir"' EXIT
name=velmoran
[[ -n $wine ]] && name=velmoran.exe
cp "$exe" "$dir/$name"
# The program lives outside the small folder and keeps its settings in it.
settings="$small/velmoran.ini"
win_settings="Z:${settings//\//\\}"
target="$settings"
[[ -n $wine ]] && target="$win_settings"
# The log lies outside: its start line says start-up's writes are over.
log="$dir/velmoran.log"
log_target="$log"
[[ -n $wine ]] && log_target="Z:${log//\//\\}"
{
  printf '[velmoran]\r\nIniFile=%s\r\nLogFile=%s\r\n' "$target" "$log_target"
  for (( n = 1; n <= 900; n++ )); do printf '[%d]\r\nHour=1\r\nProgram=none\r\n' "$n"; done
} > "$dir/pristine.ini"
cp "$dir/pristine.ini" "$settings"
printf '[velmoran]\r\nIniFile=%s\r\n' "$target" > "$dir/velmoran.ini"
# Fill what room is left, so that no second copy of the file fits.
dd if=/dev/zero of="$small/filler" bs=1k count=64 2>/dev/null || true

if [[ -n $wine ]]; then "$wine" "$dir/$name" </dev/null >/dev/null 2>&1 &
else "$dir/$name" </dev/null >/dev/null 2>&1 & fi
pid=$!
wait_for 60 has_count "$log" "Started" 1 || fail "no start line on a full disk"
kill -0 "$pid" 2>/dev/null || fail "the program ended on a full disk"
if [[ -n $wine ]]; then "$wine" taskkill /im velmoran.exe >/dev/null 2>&1 || true; else kill -TERM "$pid"; fi
wait "$pid" || true; pid=""
cmp -s "$dir/pristine.ini" "$settings" || fail "the settings file changed on a full disk"
leftovers=$(find "$small" -maxdepth 1 -name '*velmoran.ini.*' | wc -l)
[[ $leftovers -eq 0 ]] || fail "$leftovers temporary files left on the full disk"

# With room again, the same start writes what it could not before.
rm -f "$small/filler"
if [[ -n $wine ]]; then "$wine" "$dir/$name" </dev/null >/dev/null 2>&1 &
else "$dir/$name" </dev/null >/dev/null 2>&1 & fi
pid=$!
wait_for 60 has_count "$log" "Started" 2 || fail "no second start"
grep -q "CheckPeriod=35" "$settings" || fail "no write once there was room"
if [[ -n $wine ]]; then "$wine" taskkill /im velmoran.exe >/dev/null 2>&1 || true; else kill -TERM "$pid"; fi
wait "$pid" || true; pid=""
echo "full disk: ok"
