#!/usr/bin/env bash
# Under Wine: Output=out.txt keeps what a .cmd writes to both streams, in
# order, after velmoran's header line, with the Ended text of its bad end.
#   windows_output.sh EXE WINE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1" wine="$2"
cp "$exe" "$dir/velmoran.exe"
mkdir "$dir/jobs"
printf '@echo off\r\necho one\r\necho two 1>&2\r\necho three\r\nexit /b 3\r\n' > "$dir/jobs/both.cmd"
win="$(win_path "$dir")"
printf '[velmoran]\r\nCheckPeriod=1\r\n[1]\r\nOutput=out.txt\r\nProgram=%s\\jobs\\both.cmd\r\n' "$win" > "$dir/velmoran.ini"
log="$dir/velmoran.log"
wine_start "$wine" "$dir/velmoran.exe"
wait_for 70 has_count "$log" "Ended $win\\jobs\\both.cmd (exit code 3" 1 || { cat "$log" >&2 || :; fail "no run"; }
wine_stop "$wine"
[[ $stop_rc -eq 0 ]] || fail "exit status $stop_rc"
cat "$log" "$dir/out.txt"
mapfile -t lines < <(tr -d '\r' < "$dir/out.txt")
[[ ${lines[0]} == "--- "*" Started $win\\jobs\\both.cmd" ]] || fail "the header: ${lines[0]}"
[[ ${lines[1]} == "one" && ${lines[2]} == "two " && ${lines[3]} == "three" ]] ||
  fail "both streams in order: ${lines[*]:1:3}"
[[ ${lines[4]} == "--- "*" Ended $win\\jobs\\both.cmd (exit code 3 after "*")" ]] || fail "the Ended text: ${lines[4]}"
echo "windows output: ok"
