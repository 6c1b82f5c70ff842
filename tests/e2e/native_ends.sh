#!/usr/bin/env bash
# What became of each start, natively, over the first tick and two minute
# turns (libfaketime's clock, moved to just before each turn): a script that
# exits 3, one a SIGSEGV ends, one that exits 0, a document whose opener
# exits 3, and two sleepers, one with IfRunning=skip. Each bad end gets its
# Ended line, a good one none; the skip sleeper starts once and is skipped
# at both turns, the other starts at each walk; sleepers outlive velmoran.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_faketime
trap 'kill $(cat "$dir"/sleeper-* 2>/dev/null) 2>/dev/null || :; [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
cp "$1" "$dir/velmoran"
mkdir -p "$dir/tools" "$dir/bin"
printf '#!/bin/sh\nexit 3\n' > "$dir/tools/exit3.sh"
printf '#!/bin/sh\nulimit -c 0\nkill -SEGV $$\n' > "$dir/tools/segv.sh"
printf '#!/bin/sh\nexit 0\n' > "$dir/tools/fine.sh"
printf '#!/bin/sh\necho $$ > "%s/sleeper-$1-$$"\nexec sleep 600\n' "$dir" > "$dir/tools/sleeper.sh"
printf '#!/bin/sh\nexit 3\n' > "$dir/bin/xdg-open"
chmod +x "$dir"/tools/*.sh "$dir/bin/xdg-open"
echo "a document" > "$dir/notes.txt"

cat > "$dir/velmoran.ini" <<INI
[velmoran]
CheckPeriod=1
[1]
Program=$dir/tools/exit3.sh
[2]
Program=$dir/tools/segv.sh
[3]
Program=$dir/tools/fine.sh
[4]
Program=$dir/notes.txt
[5]
Program=$dir/tools/sleeper.sh skip
IfRunning=skip
[6]
Program=$dir/tools/sleeper.sh start
INI

log="$dir/velmoran.log"
set_clock "2026-12-14 08:29:00"
start_velmoran "${faked[@]}" PATH="$dir/bin:$PATH" TZ=UTC "$dir/velmoran"
# The first tick's walk, then 08:30 and 08:31, each two seconds ahead.
turn_minutes "$log" "Ended $dir/notes.txt" "2026-12-14 08:29:58" "2026-12-14 08:30:58"
stop_velmoran
cat "$log"

for e in "exit3.sh (exit code 3 after" "segv.sh (killed by SIGSEGV after"; do
  [[ $(count_matching "$log" "Ended $dir/tools/$e") -eq 3 ]] || fail "three lines 'Ended ... $e'"
done
[[ $(count_matching "$log" "Ended $dir/notes.txt (exit code 3 after") -eq 3 ]] ||
  fail "the opener's end for the document"
[[ $(count_matching "$log" "Started $dir/tools/fine.sh") -eq 3 ]] || fail "fine.sh starts"
[[ $(count_matching "$log" "Ended $dir/tools/fine.sh") -eq 0 ]] || fail "a good end has no line"
[[ $(count_matching "$log" "Started $dir/tools/sleeper.sh skip") -eq 1 ]] || fail "skip: one start"
# The second turn's Skipped line is a repeat: counted, and said at the stop.
[[ $(count_matching "$log" "Skipped $dir/tools/sleeper.sh skip (still running since 08:29:") -eq 2 ]] ||
  fail "skip: the Skipped line and its count"
[[ $(count_matching "$log" "; again 1 time since 08:31:") -eq 1 ]] || fail "skip: the repeat's count"
[[ $(count_matching "$log" "Ended $dir/tools/sleeper.sh") -eq 0 ]] || fail "a sleeper ended"
# An Ended line is dated when it is written, and the date is the log's own.
grep -E "^2026-12-14 08:(29|30|31):[0-9]{2} Ended $dir/tools/exit3.sh \(exit code 3 after [0-9]+ s\)$" "$log" >/dev/null ||
  fail "the Ended line's shape"
# Left running at the close.
sleepers=("$dir"/sleeper-*)
[[ ${#sleepers[@]} -eq 4 ]] || fail "${#sleepers[@]} sleepers, not 4"
for s in "${sleepers[@]}"; do kill -0 "$(cat "$s")" || fail "a sleeper did not outlive velmoran"; done
echo "native ends: ok"
