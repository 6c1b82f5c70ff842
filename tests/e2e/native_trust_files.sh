#!/usr/bin/env bash
# native_trust_files.sh VELMORAN: what velmoran makes and writes stays the
# user's. Two throwaway accounts: ann runs velmoran, bob is another local
# user. A long ACL is read whole; a new log is ann's alone; a log that is a
# second link to another of her files is not written; a relative IniFile is
# taken from the settings file's folder, not from a shared current folder;
# and a rewrite keeps the file's own permissions, not its folder's default
# ACL; an Output through bob's link starts nothing. Needs root to make the
# accounts.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
velmoran="$1"
source "$(dirname "$0")/accounts.sh"
command -v setfacl >/dev/null || fail "setfacl is needed (Debian package acl)"
shared="$dir/shared"
install -d -m 1777 "$shared"

# bob_writes FILE: whether bob may append to the file.
bob_writes() { as "$bob" sh -c ': >> "$1"' sh "$1" 2>/dev/null; }

# 1. An ACL of 128 entries, read whole: 128 that only let others read are
# no reason to refuse; one more that lets bob write is.
f=$(folder long-acl)
{ own; entry longacl "$f/record"; } | settings "$f/velmoran.ini" "$ann" 640
entries=""
for (( n = 0; n < 128; n++ )); do entries+="u:$((60000 + n)):r,"; done
setfacl -m "${entries%,}" "$f/velmoran.ini"
[[ $(getfacl -c "$f/velmoran.ini" 2>/dev/null | grep -c '^user:[0-9]') -eq 128 ]] || fail "the ACL has no 128 entries"
runs "128 ACL entries that let others read" "$f"
rm -f "$f/record" "$f/velmoran.log"
setfacl -m "u:$bob:rw" "$f/velmoran.ini"
refused "a 129th ACL entry lets bob write" "$f" "$f/velmoran.log"
grep -qF "an ACL entry lets another account write it" "$f/velmoran.log" || fail "the long ACL's reason"

# 2. A log velmoran makes is ann's alone: bob cannot read it.
f=$(folder new-log)
{ own; entry newlog "$f/record"; } | settings "$f/velmoran.ini" "$ann" 644
runs "a first start that makes its log" "$f"
[[ $(stat -c %a "$f/velmoran.log") == 600 ]] || fail "the new log is $(stat -c %a "$f/velmoran.log"), not 600"
! as "$bob" cat "$f/velmoran.log" >/dev/null 2>&1 || fail "bob read ann's new log"

# 3. The log's path is a second hard link to another of ann's files (made
# where hard links are not protected): nothing is appended to that file,
# and the lines go beside ann's velmoran.
p=$(folder private)
printf %s "ann's own words" | settings "$p/secret" "$ann" 600
ln "$p/secret" "$shared/ann.log"
f=$(folder hard-link-log)
{ own "LogFile=$shared/ann.log"; entry hardlink "$f/record"; } | settings "$f/velmoran.ini" "$ann" 644
start "$f"
wait_for 10 test -s "$f/record" || fail "the entry with a hard-linked log did not run"
stop
[[ "$(cat "$p/secret")" == "ann's own words" ]] || fail "the log was written through a second hard link"
grep -qF "not writing the log $shared/ann.log" "$f/stderr" || fail "nothing said of the hard link: $(cat "$f/stderr")"
has_count "$f/velmoran.log" "Started $f/velmoran" 1 || fail "no fallback log beside the program"

# 4. A relative IniFile, with velmoran started from a shared folder that
# holds bob's file of that name: ann's file beside her settings is walked.
{ entry bobs "$dir/bobs-record"; } | settings "$shared/rel.ini" "$bob" 644
f=$(folder relative)
own "IniFile=rel.ini" | settings "$f/velmoran.ini" "$ann" 644
{ own; entry relative "$f/record"; } | settings "$f/rel.ini" "$ann" 644
as_bg "$ann" "$f/stderr" sh -c 'cd "$1" && exec "$2"' sh "$shared" "$f/velmoran"
wait_for 10 test -s "$f/record" || { cat "$f/velmoran.log" "$f/stderr" "$f/velmoran.ini" >&2 || :; ls -la "$f" >&2; fail "ann's rel.ini did not run"; }
stop
[[ ! -e $dir/bobs-record ]] || fail "bob's rel.ini in the current folder ran"
! grep -qF "Refused" "$f/velmoran.log" || fail "refused: $(grep -F Refused "$f/velmoran.log")"

# 5. A folder whose default ACL would let bob write every new file in it:
# velmoran's rewrite (its own Program, at start) keeps the file's own
# permissions, so bob still cannot write it, and the entry still runs.
f=$(folder default-acl)
{ printf '[velmoran]\nProgram=/elsewhere/velmoran\nCheckPeriod=1\n'; entry defacl "$f/record"; } |
  settings "$f/velmoran.ini" "$ann" 644
setfacl -d -m "u:$bob:rw" "$f"
runs "a folder with a default ACL for bob" "$f"
# Its own Program, written over the old one: the rewrite landed.
expect_line "$f/velmoran.ini" "Program=$f/velmoran"
! getfacl -c "$f/velmoran.ini" 2>/dev/null | grep -q "^user:$bob" || fail "the rewritten file took bob's default entry"
! bob_writes "$f/velmoran.ini" || fail "bob may write the rewritten file"
[[ $(stat -c %a "$f/velmoran.ini") == 644 ]] || fail "the rewrite changed the mode to $(stat -c %a "$f/velmoran.ini")"

# 6. An IniFile whose folder is gone: one Missing line names it (and no
# Unwritten line), however many ticks pass, and nothing runs.
f=$(folder missing-target)
{ own "IniFile=$dir/gone/target.ini"; entry missing "$f/record"; } | settings "$f/velmoran.ini" "$ann" 644
start "$f"
wait_for 10 has_count "$f/velmoran.log" "Missing $dir/gone/target.ini" 1 ||
  { cat "$f/velmoran.log" >&2 || :; fail "no Missing line for the target"; }
sleep 3  # three more ticks
stop
[[ $(count_matching "$f/velmoran.log" "Missing ") -eq 1 ]] || fail "the Missing line is said more than once"
# One cause, one line: the writes the missing folder failed are not said apart.
[[ $(count_matching "$f/velmoran.log" "Unwritten ") -eq 0 ]] || fail "an Unwritten line beside the Missing one"
[[ ! -e $f/record ]] || fail "an entry ran while the target is missing"
[[ ! -e $dir/gone ]] || fail "the missing folder was made"

# 7. An Output file that is another account's link, to a file of ann's:
# refused, so the program does not start, and a Failed line says why.
f=$(folder output-link)
echo "ann's own" > "$f/diary.txt"
chown "$ann:$ann" "$f/diary.txt"; chmod 600 "$f/diary.txt"
ln -s "$f/diary.txt" "$shared/out.txt"
chown -h "$bob:$bob" "$shared/out.txt"
{ own; printf '[1]\nOutput=%s/out.txt\nProgram=%s output %s/record\n' "$shared" "$record" "$f"; } |
  settings "$f/velmoran.ini" "$ann" 600
start "$f"
wait_for 10 has_count "$f/velmoran.log" "Failed $record output $f/record (its Output $shared/out.txt cannot be written)" 1 ||
  { cat "$f/velmoran.log" >&2 || :; fail "no Failed line for a refused Output"; }
stop
[[ ! -e $f/record ]] || fail "the program started with a refused Output"
[[ "$(cat "$f/diary.txt")" == "ann's own" ]] || fail "the output went through bob's link"

# 8. Another account's link at the IniFile target's name, leading to the
# settings file of another velmoran of ann's that runs: refused, not
# "already running", since the file is judged before it is claimed.
b=$(folder walker-b)
{ own; entry b "$b/record"; } | settings "$b/velmoran.ini" "$ann" 600
a=$(folder walker-a)
own "IniFile=$shared/target.ini" | settings "$a/velmoran.ini" "$ann" 600
as "$bob" ln -s "$b/velmoran.ini" "$shared/target.ini"
start "$b"
first=$pid
wait_for 10 test -s "$b/record" || fail "walker b did not run"
as_bg "$ann" "$a/stderr" "$a/velmoran"
wait_for 10 has_count "$a/velmoran.log" "Refused $shared/target.ini (a link owned by another user)" 1 ||
  { cat "$a/velmoran.log" "$a/stderr" >&2 || :; fail "the planted link is not refused"; }
! grep -q "already running" "$a/stderr" || fail "the planted link made the start leave as already running"
stop
pid=$first
stop
echo "native trust, files: ok"
