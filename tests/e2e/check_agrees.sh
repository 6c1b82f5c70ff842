#!/usr/bin/env bash
# velmoran and velmoran-check read one settings file alike: every entry that
# velmoran starts in a minute is listed by velmoran-check --at for that
# minute, and no other entry is.
#   check_agrees.sh VELMORAN VELMORAN-CHECK PROGRAM [WINE]
# PROGRAM is a harmless program for the entries to start.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
velmoran="$1"
check="$2"
program="$3"
wine="${4:-}"
ext=""
[[ -n $wine ]] && ext=".exe"
cp "$velmoran" "$dir/velmoran$ext"
cp "$check" "$dir/velmoran-check$ext"
cp "$program" "$dir/tool$ext"
tool="$dir/tool$ext"
[[ -n $wine ]] && tool="$(win_path "$dir/tool.exe")"

year=$(date +%Y)
month=$(date +%B)
other_day=$(date -d tomorrow +%A)
other_month=$(date -d "$(date +%Y-%m-15) +1 month" +%B)
cat > "$dir/velmoran.ini" <<INI
[velmoran]
CheckPeriod=1
[1]
Program=$tool 1
[2]
Year=$year
Month=$month
Program=$tool 2
[3]
Year=1999
Program=$tool 3
[4]
Hour=08,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,0,1,2,3,4,5,6,7
Day=$other_day
Program=$tool 4
[5]
Program=$tool.missing 5
[6]
Program=
[7]
Month=$other_month, $month
Program=$tool 7
[8]
Minute=all
Program=$tool 8
[10]
Program=$tool 10
INI

minute="$(date '+%Y-%m-%d %H:%M')"
start_either "$wine" "$dir/velmoran$ext"
wait_for 60 has_count "$dir/velmoran.log" "Started $tool 8" 1 || fail "velmoran did not walk"
stop_either "$wine"
[[ "$(date '+%Y-%m-%d %H:%M')" == "$minute" ]] || echo "(the minute turned; both walks start the same entries)"

started="$(grep -oE "Started .* [0-9]+"$'\r'"?$" "$dir/velmoran.log" | grep -vE "Started .*velmoran(\.exe)?"$'\r'"?$" |
  grep -oE "[0-9]+"$'\r'"?$" | tr -d '\r' | sort -n | uniq | tr '\n' ' ')"
if [[ -n $wine ]]; then
  out="$("$wine" "$dir/velmoran-check.exe" "$(win_path "$dir")" --at "$minute" 2>/dev/null | tr -d '\r' || true)"
else
  out="$("$dir/velmoran-check" "$dir" --at "$minute" || true)"
fi
listed="$(grep -E "^At " <<<"$out" | grep -oE "\[[0-9]+\]" | tr -d '[]' | tr '\n' ' ')"
echo "velmoran started: $started"
echo "velmoran-check --at lists: $listed"
[[ -n $started && "$started" == "$listed" ]] || { echo "$out" >&2; fail "they disagree"; }
[[ "$started" == "1 2 8 " ]] || fail "expected entries 1, 2 and 8 to start"
