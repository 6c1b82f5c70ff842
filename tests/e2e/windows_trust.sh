#!/usr/bin/env bash
# velmoran.exe under Wine runs only what its user wrote. Wine shows a file's
# or folder's Unix write bits for others as an Everyone entry in its access
# list: a settings file anyone may write (666), or one in a folder anyone may
# write (777), is refused with one Refused line and runs nothing; the user's
# own 644 file runs. A log file another account owns is not written into:
# its lines go to the log beside the program.
#   windows_trust.sh EXE RECORD_LAUNCH WINE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1" helper="$2" wine="$3"

# folder NAME: a folder with velmoran.exe and the recording program.
folder() {
  local f="$dir/$1"
  windows_program "$exe" "$helper" "$f"
  chmod 755 "$f"
  echo "$f"
}
win() { win_path "$1"; }
settings() {
  printf '[velmoran]\r\nCheckPeriod=1\r\n%s[1]\r\nProgram=%s\\tools\\record_launch.exe ran\r\n' \
    "${2:-}" "$(win "$1")" > "$1/velmoran.ini"
}
# run FOLDER SECONDS: velmoran.exe for that long, then closed.
run() {
  wine_start "$wine" "$1/velmoran.exe"
  wait_for 60 test -s "$1/velmoran.log" || fail "$1: no log at all"
  sleep "$2"
  wine_stop "$wine"
}
refused() {
  local name="$1" f="$2"
  run "$f" 4
  cat "$f/velmoran.log"
  [[ $(count_matching "$f/velmoran.log" "Refused ") -eq 1 ]] || fail "$name: not one Refused line"
  [[ ! -e $f/tools/record.out ]] || fail "$name: an entry ran"
  grep -q "^\[velmoran\]" <(tr -d '\r' < "$f/velmoran.ini") || fail "$name: the file lost its section"
  ! grep -qF "IniFile=" "$f/velmoran.ini" || fail "$name: velmoran wrote into a refused file"
  echo "refused, as it should be: $name"
}

f=$(folder anyone)
settings "$f"
chmod 666 "$f/velmoran.ini"
refused "a settings file anyone may write" "$f"

# The log beside it is in that folder too, and refused as well: nothing is
# written there, and nothing runs.
f=$(folder open-folder)
settings "$f"
chmod 777 "$f"
wine_start "$wine" "$f/velmoran.exe"
sleep 6
wine_stop "$wine"
[[ ! -e $f/velmoran.log ]] || fail "a log was written in a folder anyone may write: $(cat "$f/velmoran.log")"
[[ ! -e $f/tools/record.out ]] || fail "a settings file in a folder anyone may write: an entry ran"
! grep -qF "IniFile=" "$f/velmoran.ini" || fail "velmoran wrote into a refused file"
echo "refused, as it should be: a settings file in a folder anyone may write, and its log"

f=$(folder own)
settings "$f"
chmod 644 "$f/velmoran.ini"
run "$f" 3
wait_for 20 test -s "$f/tools/record.out" || { cat "$f/velmoran.log"; fail "the user's own 644 file did not run"; }
! grep -qF "Refused" "$f/velmoran.log" || fail "the user's own file was refused"
echo "runs, as it should: the user's own 644 file"

# The log: a file another account owns.
f=$(folder log)
: > "$dir/theirs.log"
chown nobody:nogroup "$dir/theirs.log"
settings "$f" "LogFile=$(win "$dir/theirs.log")"$'\r\n'
run "$f" 3
[[ ! -s $dir/theirs.log ]] || fail "the log another account owns was written into"
grep -qF "Unwritable $(win "$dir/theirs.log")" "$f/velmoran.log" || fail "the fallback log does not say why"
grep -qF "Started " "$f/velmoran.log" || fail "the start line was lost"

# A refused IniFile target is never read: the ShutDown line names
# velmoran.exe's own path, not the Program the target holds.
t=$(folder refused-target)
printf '[velmoran]\r\nProgram=C:\\refused\\marker\r\nCheckPeriod=1\r\n[1]\r\nProgram=%s\\tools\\record_launch.exe ran\r\n' \
  "$(win "$t")" > "$t/target.ini"
chmod 666 "$t/target.ini"
f=$(folder redirected)
settings "$f" "IniFile=$(win "$t/target.ini")"$'\r\n'
run "$f" 3
cat "$f/velmoran.log"
grep -qF "Refused $(win "$t/target.ini")" "$f/velmoran.log" || fail "no Refused line for the target"
grep -qF "ShutDown $(win "$f")\\velmoran.exe" "$f/velmoran.log" || fail "the ShutDown line names another path"
! grep -qF 'marker' "$f/velmoran.log" || fail "the refused target was read"
[[ ! -e $t/tools/record.out ]] || fail "the refused target's entry ran"
echo "windows trust: ok"
