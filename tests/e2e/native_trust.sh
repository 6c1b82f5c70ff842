#!/usr/bin/env bash
# native_trust.sh VELMORAN VELMORAN_CHECK: velmoran runs only what its own
# user wrote. Two throwaway accounts: ann runs velmoran, bob is another
# local user who tries to plant entries, redirect it, bend its log or take
# its claim. Needs root to make the accounts.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
velmoran="$1" check="$2"
source "$(dirname "$0")/accounts.sh"

# 1. Settings that others may write.
f=$(folder everyone)
{ own; entry everyone "$f/record"; } | settings "$f/velmoran.ini" "$ann" 666
refused "a settings file anyone may write" "$f" "$f/velmoran.log"
f=$(folder open-folder 777 root)
{ own; entry open "$f/record"; } | settings "$f/velmoran.ini" "$ann" 644
chmod 777 "$f"
before="$(stat -c %U:%i "$f/velmoran.ini")"
# The log beside it is refused as well: standard error says both why.
start "$f"
wait_for 10 grep -qF "velmoran: Refused $f/velmoran.ini (others may write its folder)" "$f/stderr" ||
  fail "a folder anyone may write: the settings file's refusal is not said: $(cat "$f/stderr")"
sleep 2.5
stop
grep -qF "another account may rename or replace what its folder holds" "$f/stderr" ||
  fail "a folder anyone may write: the log's refusal is not said: $(cat "$f/stderr")"
[[ ! -e $f/record && ! -e $f/velmoran.log ]] || fail "a folder anyone may write: an entry ran, or a log was made"
[[ $(stat -c %U:%i "$f/velmoran.ini") == "$before" ]] || fail "the refused file was rewritten"

# 1b. ann's own folder, inside a folder anyone may write (not sticky): bob
# could rename it away and put his own in its place. Neither the settings
# nor the log beside them is used, and standard error says why.
install -d -m 777 "$dir/open-parent"
f=$(folder open-parent/ann)
{ own; entry way "$f/record"; } | settings "$f/velmoran.ini" "$ann" 644
start "$f"
wait_for 10 grep -qF "another account may rename or replace a folder on its way" "$f/stderr" ||
  fail "nothing said of the way: $(cat "$f/stderr")"
wait_for 10 grep -qF "velmoran: Refused $f/velmoran.ini (" "$f/stderr" ||
  fail "the settings file's refusal is not said: $(cat "$f/stderr")"
sleep 2.5
stop
[[ ! -e $f/record ]] || fail "an entry ran from a folder another account may replace"

# 2. IniFile names a file another account made first, in a shared folder.
shared="$dir/shared"
install -d -m 1777 "$shared"
{ entry redirected "$dir/redirected-record"; } | settings "$shared/bobs.ini" "$bob" 644
f=$(folder redirect)
own "IniFile=$shared/bobs.ini
LogFile=$f/ann.log" | settings "$f/velmoran.ini" "$ann" 644
refused "an IniFile target another account owns" "$f" "$f/ann.log"
[[ ! -e $dir/redirected-record ]] || fail "the redirected entry ran"
# Nothing of the refused target is read: the last line names ann's program.
grep -qF "ShutDown $f/velmoran" "$f/ann.log" || fail "the ShutDown line names another path"

# 3. The settings file is a link another account planted in a sticky folder.
planted="$dir/planted"
install -d -m 1777 "$planted"
cp "$velmoran" "$planted/velmoran"
chown "$ann:$ann" "$planted/velmoran"
{ own; entry planted "$dir/planted-record"; } | settings "$planted/bobs-real.ini" "$bob" 644
as "$bob" ln -s "$planted/bobs-real.ini" "$planted/velmoran.ini"
refused "a settings link another account planted" "$planted" "$planted/velmoran.log"
[[ ! -e $dir/planted-record ]] || fail "the planted entry ran"

# 4. The log is a link another account made to one of ann's private files.
f=$(folder private)
printf %s "ann's own words" | settings "$f/secret" "$ann" 600
as "$bob" ln -s "$f/secret" "$shared/velmoran.log"
l=$(folder log-link)
{ own "LogFile=$shared/velmoran.log"; entry loglink "$l/record"; } | settings "$l/velmoran.ini" "$ann" 644
start "$l"
wait_for 10 test -s "$l/record" || fail "the entry with a bent log did not run"
stop
[[ "$(cat "$f/secret")" == "ann's own words" ]] || fail "the log was written through bob's link"
grep -qF "not writing the log" "$l/stderr" || fail "nothing said on stderr of the log"

# 5. The user's own files, and root's, are used.
for mode in 600 644; do
  f=$(folder "own-$mode")
  { own; entry "own$mode" "$f/record"; } | settings "$f/velmoran.ini" "$ann" "$mode"
  runs "ann's own $mode settings file" "$f"
done
f=$(folder own-group)
{ own; entry group "$f/record"; } | settings "$f/velmoran.ini" "$ann" 664
runs "ann's own 664 settings file, her private group" "$f"
f=$(folder root-owned)
{ own; entry root "$dir/root-record"; } | settings "$f/velmoran.ini" root 644
chown root:root "$f"
: > "$f/velmoran.log"; chown "$ann:$ann" "$f/velmoran.log"
: > "$dir/root-record"; chown "$ann:$ann" "$dir/root-record"
runs "a root-owned 644 settings file" "$f" "$dir/root-record"

# 5b. An ACL entry that lets bob write: on the file (the group bits show
# the ACL's mask, rw-rw-r--+), and on the folder. Both refused.
if command -v setfacl >/dev/null; then
  f=$(folder acl-file)
  { own; entry aclfile "$f/record"; } | settings "$f/velmoran.ini" "$ann" 640
  setfacl -m "u:$bob:rw" "$f/velmoran.ini"
  refused "an ACL entry lets bob write the file" "$f" "$f/velmoran.log"
  grep -qF "an ACL entry lets another account write it" "$f/velmoran.log" || fail "the ACL's reason"
  f=$(folder acl-folder)
  { own; entry aclfolder "$f/record"; } | settings "$f/velmoran.ini" "$ann" 644
  setfacl -m "u:$bob:rwx" "$f"
  refused "an ACL entry lets bob write the folder" "$f" "$f/velmoran.log"
else
  fail "setfacl is needed (Debian package acl)"
fi

# 5c. A group is ann's private one only while no one else is in it, by the
# account database: bob given ann's group as his primary one makes her 664
# file one he may write.
f=$(folder primary-member)
{ own; entry primary "$f/record"; } | settings "$f/velmoran.ini" "$ann" 664
usermod -g "$ann" "$bob"
refused "bob's primary group is ann's" "$f" "$f/velmoran.log"
usermod -g "$bob" "$bob"

# 5d. Links of bob's on the way: a dangling one at IniFile's path in a
# sticky folder, aimed into ann's private folder, and one in the middle of
# the path. Nothing is created through them; velmoran-check says exit 2.
c=$(folder links-check)
cp "$check" "$c/velmoran-check"
p=$(folder private-target 700)
drop="$dir/drop"
install -d -m 1777 "$drop"
as "$bob" ln -s "$p/made-by-velmoran.ini" "$drop/target.ini"
f=$(folder dangling)
own "IniFile=$drop/target.ini" | settings "$f/velmoran.ini" "$ann" 644
refused "a dangling link of bob's at the IniFile path" "$f" "$f/velmoran.log"
[[ ! -e $p/made-by-velmoran.ini ]] || fail "a file was created through bob's dangling link"
rc=0; as "$ann" "$c/velmoran-check" "$f" >/dev/null || rc=$?
[[ $rc -eq 2 ]] || fail "velmoran-check gave $rc for a dangling link of bob's"
m=$(folder middle-target)
{ own; entry middle "$m/record"; } | settings "$m/target.ini" "$ann" 644
install -d -m 755 -o "$bob" "$dir/share"
as "$bob" ln -s "$m" "$dir/share/dir"
f=$(folder middle)
own "IniFile=$dir/share/dir/target.ini" | settings "$f/velmoran.ini" "$ann" 644
refused "a link of bob's in the middle of the path" "$f" "$f/velmoran.log"
[[ ! -e $m/record ]] || fail "an entry ran through bob's link"
rc=0; as "$ann" "$c/velmoran-check" "$f" >/dev/null || rc=$?
[[ $rc -eq 2 ]] || fail "velmoran-check gave $rc for a link of bob's in the middle"

# 5e. bob makes ann's log path in a shared folder a FIFO and reads it: he
# reads nothing, and the lines go to the log beside ann's velmoran.
mkfifo "$shared/ann-fifo.log"
chown "$bob:$bob" "$shared/ann-fifo.log"
chmod 666 "$shared/ann-fifo.log"
as "$bob" timeout 20 cat "$shared/ann-fifo.log" > "$dir/bob-read" &
reader=$!
runners+=("$reader")
f=$(folder fifo-log)
{ own "LogFile=$shared/ann-fifo.log"; entry fifo "$f/record"; } | settings "$f/velmoran.ini" "$ann" 644
start "$f"
wait_for 10 test -s "$f/record" || fail "the entry with a FIFO log did not run"
stop
kill "$reader" 2>/dev/null || true; wait "$reader" 2>/dev/null || true
[[ ! -s $dir/bob-read ]] || fail "bob read the log: $(cat "$dir/bob-read")"
grep -qF "not writing the log $shared/ann-fifo.log" "$f/stderr" || fail "nothing said of the FIFO"
wait_for 5 has_count "$f/velmoran.log" "Started $f/velmoran" 1 || fail "no fallback log beside the program"

# 6. Another account tries to take the claim: it binds the abstract socket
# names an older velmoran claimed (and could forge rows of /proc/net/unix
# with them), and makes an old claim folder in /tmp its own. The claim's
# place depends on nothing in the environment: a start with a runtime folder
# and one without, or with no home at all, meet the same claim, so one
# velmoran runs; and none of them runs unclaimed.
install -d -o "$ann" -g "$ann" -m 700 "$dir/run-ann"
f=$(folder claim)
{ own; entry claim "$f/record"; } | settings "$f/velmoran.ini" "$ann" 644
install -d -o "$bob" -g "$bob" -m 777 "/tmp/velmoran-$(id -u "$ann")"
setpriv --reuid="$bob" --regid="$bob" --init-groups perl -MSocket -e '
  my @held;
  for my $n (0 .. 64) {
    socket(my $s, AF_UNIX, SOCK_STREAM, 0) or die;
    my $name = "velmoran/$ARGV[0]/" . ($n ? "x/$n" : "x");
    bind($s, pack_sockaddr_un("\0$name\n0000: 00000002 0 0 1 01 1 @$name")) or die "bind: $!";
    push @held, $s;
  }
  $| = 1; print "held\n"; sleep 60' "$(id -u "$ann")" > "$dir/squat" &
squatter=$!
runners+=("$squatter")
wait_for 10 grep -q held "$dir/squat" || fail "bob could not bind the names"
# second ENV...: a second start of ann's, in that environment, meets the first.
second() {
  local rc=0
  as "$ann" env "$@" timeout 10 "$f/velmoran" </dev/null >/dev/null 2>"$dir/second" || rc=$?
  [[ $rc -eq 0 ]] || fail "the second start ($*) ended with $rc"
  grep -qF "already running on $f/velmoran.ini" "$dir/second" ||
    fail "the second start ($*) said: $(cat "$dir/second")"
}
XDG_RUNTIME_DIR="$dir/run-ann" start "$f"
first=$pid
wait_for 10 has_count "$f/velmoran.log" "Started $f/velmoran" 1 || fail "no start beside the squatter"
wait_for 70 test -s "$f/record" || fail "the entry did not run beside the squatter"
second XDG_RUNTIME_DIR="$dir/run-ann"
second -u XDG_RUNTIME_DIR HOME=/nonexistent
pid=$first; stop
# Started with no runtime folder and no home, where bob's /tmp folder waits.
as_bg "$ann" "$f/stderr" env -u XDG_RUNTIME_DIR HOME=/nonexistent "$f/velmoran"
first=$pid
wait_for 10 has_count "$f/velmoran.log" "Started $f/velmoran" 2 || fail "no start without a home"
second XDG_RUNTIME_DIR="$dir/run-ann"
pid=$first; stop
[[ $(count_matching "$f/velmoran.log" "Unclaimed") -eq 0 ]] || fail "velmoran ran unclaimed"
kill -KILL "$squatter" 2>/dev/null || true; wait "$squatter" 2>/dev/null || true
rm -rf "/tmp/velmoran-$(id -u "$ann")"

# 7. velmoran-check refuses what velmoran refuses, and an unreadable file.
c=$(folder check)
cp "$check" "$c/velmoran-check"
for row in "666 anyone may write it" "000 Permission denied"; do
  read -r mode says <<<"$row"
  own | settings "$c/velmoran.ini" "$ann" "$mode"
  rc=0; out=$(as "$ann" "$c/velmoran-check" "$c") || rc=$?
  [[ $rc -eq 2 ]] || fail "velmoran-check gave $rc for a $mode file"
  grep -qF "$says" <<<"$out" || fail "velmoran-check said: $out"
done
head -c $((17 * 1024 * 1024)) /dev/zero | tr '\0' ';' > "$c/velmoran.ini"
chown "$ann:$ann" "$c/velmoran.ini"; chmod 644 "$c/velmoran.ini"
rc=0; out=$(as "$ann" "$c/velmoran-check" "$c") || rc=$?
[[ $rc -eq 2 ]] && grep -qF "larger than 16 MiB" <<<"$out" || fail "an oversized file: $rc, $out"
# 8. IniFile changes while velmoran runs, to a file another velmoran of
# ann's already walks: each minute its entry starts once, not twice.
t=$(folder target)
{ own; entry walked "$t/record"; } | settings "$t/target.ini" "$ann" 644
a=$(folder walker-a)
own | settings "$a/velmoran.ini" "$ann" 644
b=$(folder walker-b)
own "IniFile=$t/target.ini" | settings "$b/velmoran.ini" "$ann" 644
start "$a"; first=$pid
wait_for 10 has_count "$a/velmoran.log" "Started $a/velmoran" 1 || fail "walker a did not start"
start "$b"; second=$pid
wait_for 10 test -s "$t/record" || fail "walker b did not walk the target"
sed -i "s|^IniFile=.*|IniFile=$t/target.ini|" "$a/velmoran.ini"
wait_for 10 has_count "$b/velmoran.log" "Busy $t/target.ini (another velmoran runs on it)" 1 || fail "walker a did not say it is busy"
# Until two minutes have been walked.
two_minutes() { [[ $(cut -d' ' -f2 "$t/record" | sort -u | wc -l) -ge 2 ]]; }
wait_for 75 two_minutes || fail "no second minute"
cat "$t/record"
[[ -z $(cut -d' ' -f2 "$t/record" | sort | uniq -d) ]] || fail "a minute's entry started twice"
pid=$first; stop; pid=$second; stop
echo "native trust: ok"
