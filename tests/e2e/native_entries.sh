#!/usr/bin/env bash
# The whole job natively: velmoran's clock is put just before 08:30 on a
# Monday (libfaketime), it ticks every second, and the entries it starts
# record what they were given. Checks the minute, the gap, the skipped
# entries, the literal arguments, the working folder (and Folder=), the
# child's own session,
# the descriptors it inherits, the document opener, and that no child is left
# a zombie.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
find_faketime
cp "$1" "$dir/velmoran"
mkdir -p "$dir/tools" "$dir/bin"
record="$dir/record.out"

cat > "$dir/tools/record.sh" <<HELPER
#!/bin/sh
ls -l /proc/\$\$/fd/ > "$dir/fds-\$\$.txt"
read -r _pid _comm _state _ppid _pgrp sid _rest < /proc/\$\$/stat
line="start"
for a in "\$@"; do line="\$line [\$a]"; done
printf '%s cwd=%s sid=%s\n' "\$line" "\$(pwd -P)" "\$sid" >> "$record"
HELPER
cat > "$dir/bin/xdg-open" <<HELPER
#!/bin/sh
printf 'open [%s] cwd=%s\n' "\$*" "\$(pwd -P)" >> "$record"
HELPER
# An executable script without a "#!" line: the shell's by old convention.
cat > "$dir/tools/plain.sh" <<HELPER
printf 'plain [%s]\n' "\$*" >> "$record"
HELPER
chmod +x "$dir/tools/record.sh" "$dir/bin/xdg-open" "$dir/tools/plain.sh"
echo "a document" > "$dir/notes.txt"

cat > "$dir/velmoran.ini" <<INI
[velmoran]
CheckPeriod=1

[1]
Program=$dir/tools/record.sh every "two words" \$HOME;id \`id\` *
[2]
Day=Monday,Tuesday,Wednesday,Thursday,Friday
Hour=8
Minute=30
Program="$dir/tools/record.sh" at-0830
[3]
Program=$dir/tools/missing.sh x
[4]
Program=
[5]
Minute=0,15,45
Program=$dir/tools/record.sh wrong-minute
[6]
Hour=08
Program=$dir/tools/record.sh leading-zero
[7]
Program=$dir/notes.txt
[8]
Program=$dir/tools/plain.sh no hash-bang
[9]
Folder=work
Program=/bin/sh -c 'pwd -P >> folder.out'
[11]
Program=$dir/tools/record.sh after-gap
INI

mkdir "$dir/work"
cd /
# The preload, not the faketime wrapper, so the signal reaches velmoran itself.
PATH="$dir/bin:$PATH" LD_PRELOAD="$faketime_lib" FAKETIME="@2026-12-14 08:29:57" \
  "$dir/velmoran" </dev/null >/dev/null 2>&1 7>"$dir/marker" &
pid=$!
wait_for 20 has_count "$record" "at-0830" 1 || { cat "$record" >&2; fail "entry 2 did not start at 08:30"; }
wait_for 5 has_count "$record" "[every]" 2 || fail "entry 1 did not start in both minutes"
sleep 2  # two more ticks in the same minute must start nothing

for (( i = 0; i < 20; i++ )); do
  zombies=$(zombies_of "$pid")
  [[ $zombies -eq 0 ]] && break
  sleep 0.1
done
[[ $zombies -eq 0 ]] || fail "$zombies zombie children"

kill -TERM "$pid"
rc=0; wait "$pid" || rc=$?; pid=""
[[ $rc -eq 0 ]] || fail "exit status $rc"

cat "$record"
[[ $(count_matching "$record" "[every]") -eq 2 ]] || fail "entry 1 should start once a minute"
[[ $(count_matching "$record" "at-0830") -eq 1 ]] || fail "entry 2 should start once"
[[ $(count_matching "$record" "open [") -eq 2 ]] || fail "the document should be opened once a minute"
[[ $(count_matching "$record" "plain [no hash-bang]") -eq 2 ]] || fail "the script without #! should run once a minute"
for never in wrong-minute leading-zero after-gap; do
  [[ $(count_matching "$record" "$never") -eq 0 ]] || fail "$never must not start"
done
# Folder=work, relative: the settings file's folder's work, whatever
# velmoran's own working folder (/).
[[ "$(head -n1 "$dir/work/folder.out")" == "$dir/work" ]] || fail "Folder=work is not the working folder"
# Literal words (no shell), the file's own folder, no inherited descriptor:
# neither one velmoran was given (the marker) nor its own (a pipe).
every="$(grep -m1 -F '[every]' "$record")"
[[ $every == "start [every] [two words] [\$HOME;id] [\`id\`] [*] cwd=$dir/tools sid="* ]] ||
  fail "entry 1 got: $every"
read -r _p _c _s _pp _pg velmoran_sid _rest < /proc/$$/stat
[[ $every != *" sid=$velmoran_sid" ]] || fail "the started program shares velmoran's session"
if grep -H -e 'pipe:' -e marker "$dir"/fds-*.txt; then fail "descriptors leaked into a started program"; fi
expect_line "$record" "open [$dir/notes.txt] cwd=$dir"

log="$dir/velmoran.log"
cat "$log"
[[ $(count_matching "$log" "Started $dir/tools/record.sh every") -eq 2 ]] || fail "log of entry 1"
[[ $(count_matching "$log" "Started \"$dir/tools/record.sh\" at-0830") -eq 1 ]] || fail "log of entry 2"
grep "at-0830" "$log" | grep -q "08:30" || fail "entry 2 logged outside 08:30"
[[ $(count_matching "$log" "Started $dir/notes.txt") -eq 2 ]] || fail "log of the document"
# A missing file starts nothing, and is said once, however many turns.
[[ $(count_matching "$log" "missing.sh") -eq 1 ]] || fail "a missing file: not one line"
[[ $(count_matching "$log" "Unstartable $dir/tools/missing.sh x (no file $dir/tools/missing.sh; velmoran-check says more)") -eq 1 ]] ||
  fail "a missing file: not its Unstartable line"
[[ $(count_matching "$log" "Started $dir/tools/plain.sh no hash-bang") -eq 2 ]] || fail "log of the script without #!"
[[ $(count_matching "$log" "Started /bin/sh -c") -eq 2 ]] || fail "log of the Folder entry"
[[ $(count_matching "$log" "Started") -eq 10 ]] || fail "unexpected start lines"
[[ $(count_matching "$log" "Failed") -eq 0 ]] || fail "unexpected failure lines"
# Its own section is written at start, on the fake clock too.
[[ $(count_matching "$log" "Unwritten") -eq 0 ]] || fail "the start-up writes failed"
[[ $(count_matching "$log" "ShutDown") -eq 1 ]] || fail "one shutdown line"
echo "native entries: ok"
