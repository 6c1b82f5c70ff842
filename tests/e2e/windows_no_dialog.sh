#!/usr/bin/env bash
# Under Wine: a document with no program for its type is a Failed line at
# once, each minute's repeat folded, and never a window (the shell's error
# box would run a loop of its own and hold the log back); after a close
# request the last line is ShutDown and the process is gone.
#   windows_no_dialog.sh EXE WINE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1" wine="$2"
command -v xwininfo >/dev/null || fail "xwininfo is not installed (Debian package x11-utils)"
[[ -n ${DISPLAY:-} ]] || skip "no display: run under cmake/wine-run.sh --session"
cp "$exe" "$dir/velmoran.exe"
echo "no program opens this" > "$dir/notes.xyzq"
win="$(win_path "$dir")"
printf '[velmoran]\r\nCheckPeriod=1\r\n[1]\r\nProgram=%s\\notes.xyzq\r\n' "$win" > "$dir/velmoran.ini"
log="$dir/velmoran.log"
# shown: the named windows on the display that are shown (velmoran's own
# window exists, never shown).
shown() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) ".*/\1/p'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && xwininfo -id "$id" | sed -n 2p
  done
  :
}
windows() { shown | grep -c . || :; }
before=$(windows)
wine_start "$wine" "$dir/velmoran.exe"
wait_for 60 has_count "$log" "Failed $win\\notes.xyzq (" 1 || { cat "$log" >&2 || :; fail "no Failed line"; }
sleep 3
named="$(shown)"
after=$(windows)
wine_stop "$wine"
[[ $stop_rc -eq 0 ]] || fail "exit status $stop_rc"
cat "$log"
((after <= before)) || fail "a window appeared: $named"
[[ "$(tail -n1 "$log" | tr -d '\r')" == *" ShutDown $win\\velmoran.exe" ]] || fail "the last line is no ShutDown line"
! pgrep -f "$dir/velmoran.exe" >/dev/null || fail "velmoran.exe still runs"
echo "windows no dialog: ok"
