#!/usr/bin/env bash
# A full disk during start-up's settings writes: whatever room is left, the
# settings file is either as it was or whole with the writes made, no
# temporary file is left beside it, CheckPeriod is never saved as 1, and the
# start line goes to a log. The settings file lies in a small tmpfs; the
# program, and its default log, outside it.
#   full_disk.sh EXE [WINE]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1"
wine="${2:-}"
small="$dir/small"
mkdir "$small"
# Mode 755: a folder others may write would be refused on Windows.
if ! mount -t tmpfs -o size=256k,mode=755 tmpfs "$small" 2>/dev/null; then
  skip "no tmpfs can be mounted here"
fi
trap '[[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null; umount "$small" 2>/dev/null; rm -rf "$dir"' EXIT
name=velmoran
[[ -n $wine ]] && name=velmoran.exe
cp "$exe" "$dir/$name"
settings="$small/velmoran.ini"
target="$settings"
[[ -n $wine ]] && target="$(win_path "$settings")"
log="$dir/velmoran.log"  # the default log, beside the program: LogFile is never written
page=4096

# pristine OWN GAP: a settings file whose own section is OWN, with entries,
# padded by a comment so that it ends GAP bytes before a page boundary.
pristine() {
  local body
  body="$(printf '[velmoran]\r\n%s' "$1"
          for (( n = 1; n <= 300; n++ )); do printf '[%d]\r\nHour=1\r\nProgram=C:\\Tools\\backup.exe --full --verify\r\n' "$n"; done)"
  local size=$(( ${#body} + 3 ))  # "; " and the line end of the padding
  local pad=$(( (page - (size + $2) % page) % page ))
  # Not blanks: kernel32 drops a comment's trailing blanks when it writes.
  printf '%s\r\n;%s\r\n' "$body" "$(head -c "$pad" /dev/zero | tr '\0' x)"
}

# start_and_stop: one start, until its start line is logged.
start_and_stop() {
  local before
  before=$(count_matching "$log" "Started")
  start_either "$wine" "$dir/$name"
  wait_for 60 has_count "$log" "Started" $((before + 1)) || fail "$case: no start line"
  kill -0 "$pid" 2>/dev/null || fail "$case: the program ended"
  stop_either "$wine"
}

# fill FREE: leaves FREE pages free in the small folder ("all": no filler).
fill() {
  rm -f "$small/filler"
  [[ $1 == all ]] && return
  local total used
  total=$(( $(stat -f -c %b "$small") ))
  used=$(( total - $(stat -f -c %a "$small") ))
  (( total - used - $1 > 0 )) &&
    dd if=/dev/zero of="$small/filler" bs=$page count=$(( total - used - $1 )) 2>/dev/null || true
}

touch "$log"
# case|own section, "~" for each line end|gap|free pages
cases=(
  "none|Program=old~|10|0"
  "room for the file but not the grown copy|Program=old~|10|copy"
  "one byte short of CheckPeriod=35|Program=$target~IniFile=$target~CheckPeriod=~|1|copy"
  "plenty|Program=old~|10|all"
)
for row in "${cases[@]}"; do
  IFS='|' read -r case own gap free <<<"$row"
  rm -f "$settings" "$small/filler"
  printf '[velmoran]\r\nIniFile=%s\r\n' "$target" > "$dir/velmoran.ini"
  pristine "${own//\~/$'\r\n'}" "$gap" > "$dir/pristine.ini"
  cp "$dir/pristine.ini" "$settings"
  if [[ $free == copy ]]; then free=$(( ($(stat -c %s "$settings") + page - 1) / page )); fi
  fill "$free"
  start_and_stop
  rm -f "$small/filler"
  if ! cmp -s "$dir/pristine.ini" "$settings"; then
    # Not the old file: then a whole new one, every entry and line end kept.
    [[ $(grep -c '^\[' "$settings") -eq 301 ]] || fail "$case: sections lost"
    [[ $(grep -c 'backup.exe --full --verify' "$settings") -eq 300 ]] || fail "$case: entries changed"
    [[ $(tail -c 1 "$settings" | od -An -c | tr -d ' ') == '\n' ]] || fail "$case: the file ends mid-line"
  fi
  grep -q '^CheckPeriod=1\r\?$' "$settings" && fail "$case: CheckPeriod saved as 1"
  leftovers=$(find "$small" -maxdepth 1 -name '*velmoran.ini.*' | wc -l)
  [[ $leftovers -eq 0 ]] || fail "$case: $leftovers temporary files left"
  echo "$case: ok"
done
grep -q "CheckPeriod=35" "$settings" || fail "plenty: no write with room"
echo "full disk: ok"
