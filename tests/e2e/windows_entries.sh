#!/usr/bin/env bash
# velmoran.exe under Wine does its job: with a check period of 1 second the
# due entries start through ShellExecuteA in their own folder with their
# arguments, and the entries that must not start (a blank program, a wrong
# minute, one after a gap) leave no trace; a missing file is said once.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1"
helper="$2"
wine="$3"
windows_program "$exe" "$helper"
win="$(win_path "$dir")"

# Every minute but the present one, so entry 5 never starts.
now_minute=$((10#$(date +%M)))
others=""
for (( m = 0; m < 60; m++ )); do
  (( m == now_minute || m == (now_minute + 1) % 60 )) || others="${others:+$others,}$m"
done

cat > "$dir/velmoran.ini" <<INI
[velmoran]
CheckPeriod=1
[1]
Program=$win\\tools\\record_launch.exe every "two words"
[2]
Program="$win\\tools\\record_launch.exe"/quoted
[3]
Program=$win\\tools\\missing.exe x
[4]
Program=
[5]
Minute=$others
Program=$win\\tools\\record_launch.exe wrong-minute
[7]
Program=$win\\tools\\record_launch.exe after-gap
INI

wine_start "$wine" "$dir/velmoran.exe"
record="$dir/tools/record.out"
wait_for 60 has_count "$record" "/quoted" 1 || fail "no launch recorded in the file's folder"
wait_for 10 has_count "$record" "every" 1 || fail "entry 1 did not start"
wine_stop "$wine"
[[ $stop_rc -eq 0 ]] || fail "exit status $stop_rc"

cat "$record"
grep -qF 'every "two words"' "$record" || fail "entry 1's arguments"
for never in wrong-minute after-gap; do
  [[ $(count_matching "$record" "$never") -eq 0 ]] || fail "$never must not start"
done
log="$dir/velmoran.log"
cat "$log"
grep -qF "Started $win\\tools\\record_launch.exe every \"two words\"" "$log" || fail "log of entry 1"
grep -qF "Started \"$win\\tools\\record_launch.exe\"/quoted" "$log" || fail "log of entry 2"
# A missing file starts nothing and is said once.
[[ $(count_matching "$log" "missing.exe") -eq 1 ]] || fail "a missing file: not one line"
grep -qF "Unstartable $win\tools\missing.exe x (no file $win\tools\missing.exe; velmoran-check says more)" "$log" ||
  fail "a missing file's line"
[[ $(count_matching "$log" "ShutDown") -eq 1 ]] || fail "one shutdown line"
echo "windows entries: ok"
