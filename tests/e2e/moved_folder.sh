#!/usr/bin/env bash
# A folder renamed after its first start keeps working: velmoran runs its
# entries from the new place, and no setting names the old folder, while a
# log path the user wrote into another folder stays as written.
#   moved_folder.sh EXE [WINE]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1"
wine="${2:-}"
name=velmoran
[[ -n $wine ]] && name=velmoran.exe
# p PATH: the path as velmoran sees it.
p() { if [[ -n $wine ]]; then win_path "$1"; else echo "$1"; fi; }
nl=$'\n'
[[ -n $wine ]] && nl=$'\r\n'

# run FOLDER: one start of the velmoran in FOLDER, until its first walk
# started the entry (a line in FOLDER/record), then a close request.
run() {
  rm -f "$1/record"
  start_either "$wine" "$1/$name"
  wait_for 60 test -s "$1/record" || { cat "$1"/*.log >&2 || :; fail "no walk in $1"; }
  stop_either "$wine"
}

# The entry: a script (a .cmd under Wine) beside velmoran, named by its
# full path in the new folder's terms, appends to record.
entry() {
  if [[ -n $wine ]]; then
    printf '@echo off\r\necho ran>> "%s"\r\n' "$(p "$1/record")" > "$1/job.cmd"
    printf '[1]%sProgram=%s%s' "$nl" "$(p "$1/job.cmd")" "$nl"
  else
    printf '#!/bin/sh\necho ran >> "%s"\n' "$1/record" > "$1/job.sh"
    chmod 755 "$1/job.sh"
    printf '[1]\nProgram=%s\n' "$1/job.sh"
  fi
}

# 1. The defaults velmoran wrote follow the folder.
mkdir "$dir/a"
cp "$exe" "$dir/a/$name"
{ printf '[velmoran]%sCheckPeriod=1%s' "$nl" "$nl"; entry "$dir/a"; } > "$dir/a/velmoran.ini"
run "$dir/a"
grep -qF "IniFile=$(p "$dir/a/velmoran.ini")" "$dir/a/velmoran.ini" || fail "no IniFile written"
mv "$dir/a" "$dir/b"
# The entry names a file at the new place, as a user would fix it.
{ grep -v '^\[1\]\|^Program=.*job' "$dir/b/velmoran.ini"; entry "$dir/b"; } > "$dir/b/new.ini"
mv "$dir/b/new.ini" "$dir/b/velmoran.ini"
chmod 600 "$dir/b/velmoran.ini"
run "$dir/b"
cat "$dir/b/velmoran.log"
! grep -qF "$(p "$dir/a")" "$dir/b/velmoran.ini" || { cat "$dir/b/velmoran.ini"; fail "a setting names the old folder"; }
grep -qF "IniFile=$(p "$dir/b/velmoran.ini")" "$dir/b/velmoran.ini" || fail "IniFile does not name the new file"
grep -qF "Moved $(p "$dir/a") (now in $(p "$dir/b"):" "$dir/b/velmoran.log" || fail "no Moved line"
[[ ! -e $dir/a ]] || fail "the old folder was made again"

# 2. A LogFile the user wrote, in another folder, stays as written.
mkdir "$dir/logs"
sed -i "s|^LogFile=.*|LogFile=$(p "$dir/logs/mine.log" | sed 's/\\/\\\\/g')${nl%$'\n'}|" "$dir/b/velmoran.ini"
run "$dir/b"
mv "$dir/b" "$dir/c"
{ grep -v '^\[1\]\|^Program=.*job' "$dir/c/velmoran.ini"; entry "$dir/c"; } > "$dir/c/new.ini"
mv "$dir/c/new.ini" "$dir/c/velmoran.ini"
chmod 600 "$dir/c/velmoran.ini"
run "$dir/c"
grep -qF "LogFile=$(p "$dir/logs/mine.log")" "$dir/c/velmoran.ini" || fail "the user's LogFile was changed"
grep -qF "Moved $(p "$dir/b") (now in $(p "$dir/c"):" "$dir/logs/mine.log" || fail "no Moved line in the user's log"
echo "moved folder: ok"
