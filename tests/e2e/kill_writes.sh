#!/usr/bin/env bash
# kill -9 at random moments of start-up's settings writes, on a settings file
# of 20,000 entries: every time, the file is either as it was or whole with
# the own section added; and the next ordinary start leaves no temporary file
# beside it.
#   kill_writes.sh EXE [WINE]   runs for VELMORAN_KILL_SECONDS (default 20),
#                               or VELMORAN_KILL_RUNS runs when that is set
set -euo pipefail
source "$(dirname "$0")/lib.sh"
exe="$1"
wine="${2:-}"
name=velmoran
[[ -n $wine ]] && name=velmoran.exe
cp "$exe" "$dir/$name"

pristine="$dir/pristine.ini"
awk 'BEGIN { for (i = 1; i <= 20000; i++)
  printf "[%d]\r\nHour=8\r\nMinute=30\r\nProgram=C:\\Tools\\task%d.exe /quiet\r\n", i, i }' > "$pristine"
size=$(stat -c %s "$pristine")

stray_files() {
  find "$dir" -maxdepth 1 \( -name '.velmoran.ini.*' -o -name 'velmoran.ini.*.velmoran-tmp' \) | wc -l
}

start_program() { start_either "$wine" "$dir/$name"; }

# How long a start takes to land its write here (Wine takes tenths of a
# second to start a program, a sanitizer slows one down): the kills fall at
# random within twice that, before, during and after the write.
cp "$pristine" "$dir/velmoran.ini"
touch -d '-10 seconds' "$dir/velmoran.ini"
started=$(date +%s%N)
start_program
for (( i = 0; i < 12000; i++ )); do
  grep -q '^\[velmoran\]' "$dir/velmoran.ini" && break
  sleep 0.005
done
grep -q '^\[velmoran\]' "$dir/velmoran.ini" || fail "no write to measure"
window_ms=$(( ($(date +%s%N) - started) / 500000 ))
kill -KILL "$pid" 2>/dev/null || :; wait "$pid" 2>/dev/null || :; pid=""
echo "a start writes within $(( window_ms / 2 )) ms here"

# start_and_kill: a start, killed at a random moment of that window.
start_and_kill() {
  start_program
  local ms=$(( (RANDOM * 32768 + RANDOM) % (window_ms + 1) ))
  sleep "$(printf '%d.%03d' $(( ms / 1000 )) $(( ms % 1000 )))"
  kill -KILL "$pid" 2>/dev/null || :
  wait "$pid" 2>/dev/null || :
  pid=""
}

runs=0 torn=0 left=0 landed=0
deadline=$((SECONDS + ${VELMORAN_KILL_SECONDS:-20}))
while :; do
  if [[ -n ${VELMORAN_KILL_RUNS:-} ]]; then (( runs < VELMORAN_KILL_RUNS )) || break
  else (( SECONDS < deadline )) || break; fi
  cp "$pristine" "$dir/velmoran.ini"
  # Saved a while ago: velmoran writes at once, not after a second's wait
  # for a save that may still be going on.
  touch -d '-10 seconds' "$dir/velmoran.ini"
  rm -f "$dir/velmoran.log"
  start_and_kill
  runs=$((runs + 1))
  # The entries come first and the own section is added after them: the
  # file must start with every byte it had and end in whole lines.
  if ! cmp -s -n "$size" "$pristine" "$dir/velmoran.ini" ||
     [[ $(tail -c 1 "$dir/velmoran.ini" | od -An -c | tr -d ' ') != '\n' ]]; then
    torn=$((torn + 1))
    cp "$dir/velmoran.ini" "$dir/torn-$runs.ini" 2>/dev/null || echo "run $runs: no settings file" >&2
  elif grep -q "^\[velmoran\]" "$dir/velmoran.ini"; then
    # The kill came after velmoran's write: it landed whole.
    landed=$((landed + 1))
  fi
  left=$(stray_files)
done

# The same kills on a settings file with a second name (a hard link). The
# native velmoran refuses such a file and leaves it as it was; Windows's
# writer replaces it whole like any other. Neither ever tears it.
linked_runs=0 linked_torn=0
# Wine takes most of a second a start; natively a start is a blink.
linked_limit=${VELMORAN_KILL_LINKED_RUNS:-40}
[[ -n $wine && -z ${VELMORAN_KILL_LINKED_RUNS:-} ]] && linked_limit=15
while (( linked_runs < linked_limit )); do
  cp "$pristine" "$dir/velmoran.ini"
  rm -f "$dir/other-name.ini"
  ln "$dir/velmoran.ini" "$dir/other-name.ini"
  touch -d '-10 seconds' "$dir/velmoran.ini"
  start_and_kill
  linked_runs=$((linked_runs + 1))
  if [[ -n $wine ]]; then
    whole=0
    cmp -s -n "$size" "$pristine" "$dir/velmoran.ini" &&
      [[ $(tail -c 1 "$dir/velmoran.ini" | od -An -c | tr -d ' ') == '\n' ]] && whole=1
  else
    whole=0
    cmp -s "$pristine" "$dir/velmoran.ini" && cmp -s "$pristine" "$dir/other-name.ini" && whole=1
  fi
  (( whole )) || { linked_torn=$((linked_torn + 1)); cp "$dir/velmoran.ini" "$dir/linked-torn-$linked_runs.ini"; }
done
rm -f "$dir/other-name.ini"
echo "$linked_runs kills on a hard-linked file: $linked_torn torn or changed"
(( linked_torn == 0 )) || fail "a hard-linked settings file was torn or changed"

# What the kills left is stale after a few seconds, and a start removes it.
sleep 6
rm -f "$dir/velmoran.log"  # the last killed one may have written its line
start_program
wait_for 60 test -s "$dir/velmoran.log" || fail "no start after the kills"
kill -KILL "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; pid=""
strays=$(stray_files)
echo "$runs kills: $torn torn files, $landed with velmoran's write landed; $left temporary files after the last kill, $strays after a start"
(( runs > 0 && torn == 0 && strays == 0 )) || fail "settings file torn or temporary files left"
# A test whose kills all came before velmoran wrote anything would prove
# nothing of its writes.
(( landed > 0 )) || fail "velmoran's write landed in none of $runs runs"
