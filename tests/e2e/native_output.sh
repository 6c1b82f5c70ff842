#!/usr/bin/env bash
# Output=out.txt: what a script writes to both streams lands, in order,
# after velmoran's header line, in a file beside the settings file that is
# the user's alone; a file past 1 MiB is moved aside first; the Ended text
# of a bad run follows its output, and velmoran-check shows its last lines.
#   native_output.sh VELMORAN VELMORAN_CHECK
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cp "$1" "$dir/velmoran"
cp "$2" "$dir/velmoran-check"
mkdir "$dir/jobs"
printf '#!/bin/sh\necho one\necho two >&2\necho three\nexit 3\n' > "$dir/jobs/both.sh"
chmod 755 "$dir/jobs/both.sh"
head -c $((1024 * 1024 + 1)) /dev/zero | tr '\0' x > "$dir/out.txt"
printf '[velmoran]\nCheckPeriod=1\n[1]\nOutput=out.txt\nProgram=%s/jobs/both.sh\n' "$dir" > "$dir/velmoran.ini"
log="$dir/velmoran.log"
cd /
start_velmoran "$dir/velmoran"
wait_for 70 has_count "$log" "Ended $dir/jobs/both.sh (exit code 3" 1 || { cat "$log" >&2; fail "no run"; }
stop_velmoran
cat "$log" "$dir/out.txt"
[[ $(stat -c %s "$dir/out.txt.1") -eq $((1024 * 1024 + 1)) ]] || fail "the full file was not moved aside"
[[ $(stat -c %a "$dir/out.txt") == 600 ]] || fail "out.txt is not the user's alone"
mapfile -t lines < "$dir/out.txt"
[[ ${lines[0]} == "--- "*" Started $dir/jobs/both.sh" ]] || fail "the header: ${lines[0]}"
[[ ${lines[1]} == one && ${lines[2]} == two && ${lines[3]} == three ]] || fail "both streams in order"
[[ ${lines[4]} == "--- "*" Ended $dir/jobs/both.sh (exit code 3 after "*")" ]] || fail "the Ended text: ${lines[4]}"
out="$("$dir/velmoran-check" "$dir" || :)"
grep -qF '    | three' <<<"$out" || fail "velmoran-check shows no output lines: $out"
echo "native output: ok"
