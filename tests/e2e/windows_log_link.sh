#!/usr/bin/env bash
# Under Wine: a Unix symbolic link at the log's name looks like a plain file
# to velmoran.exe, but the file it opened is not the one named; nothing is
# written through it, and the lines go beside the program.
#   windows_log_link.sh EXE WINE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1" wine="$2"
cp "$exe" "$dir/velmoran.exe"
mkdir "$dir/logs"
echo "mine" > "$dir/private.txt"
ln -s "$dir/private.txt" "$dir/logs/velmoran.log"
win="$(win_path "$dir")"
printf '[velmoran]\r\nCheckPeriod=1\r\nLogFile=%s\\logs\\velmoran.log\r\n' "$win" > "$dir/velmoran.ini"
wine_start "$wine" "$dir/velmoran.exe"
wait_for 60 has_count "$dir/velmoran.log" "Started $win\\velmoran.exe" 1 ||
  { cat "$dir/velmoran.log" >&2 || :; fail "no start line beside the program"; }
wine_stop "$wine"
[[ $stop_rc -eq 0 ]] || fail "exit status $stop_rc"
cat "$dir/velmoran.log"
[[ "$(cat "$dir/private.txt")" == mine ]] || fail "a line went through the link"
grep -qF "Unwritable $win\\logs\\velmoran.log (its lines go here)" "$dir/velmoran.log" || fail "no Unwritable line"
echo "windows log link: ok"
