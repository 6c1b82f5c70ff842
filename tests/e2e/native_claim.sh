#!/usr/bin/env bash
# The claim on a settings file whose folder takes no new file (ann's own,
# mode 555): it goes to ~/.cache/velmoran, so a second start still finds
# it held, says "already running" on standard error and in the log, and
# leaves; each entry starts once a minute, not twice.
#   native_claim.sh VELMORAN
set -euo pipefail
source "$(dirname "$0")/lib.sh"
velmoran="$1"
source "$(dirname "$0")/accounts.sh"
home="$(getent passwd "$ann" | cut -d: -f6)"
[[ -n $home && ! -e $home ]] || skip "ann's home $home is already there"
install -d -o "$ann" -g "$ann" -m 700 "$home"
trap 'cleanup; rm -rf "$home"' EXIT
out=$(folder out)
f=$(folder readonly)
{ own "LogFile=$out/velmoran.log"; entry ro "$out/record"; } | settings "$f/velmoran.ini" "$ann" 600
chmod 555 "$f"
start "$f"
first=$pid
wait_for 20 test -s "$out/record" || { cat "$out/velmoran.log" "$f/stderr" >&2 || :; fail "the entry did not run"; }
rc=0; as "$ann" "$f/velmoran" </dev/null >/dev/null 2>"$dir/second" || rc=$?
[[ $rc -eq 0 ]] || fail "the second start ended with $rc"
grep -qF "already running on $f/velmoran.ini" "$dir/second" || fail "the second start said: $(cat "$dir/second")"
grep -qF "Busy $f/velmoran.ini (already running: this start leaves)" "$out/velmoran.log" ||
  fail "the log does not say the second start left"
! grep -q "Unclaimed" "$out/velmoran.log" || fail "velmoran ran unclaimed: $(grep Unclaimed "$out/velmoran.log")"
ls "$home/.cache/velmoran/"*.lock >/dev/null || fail "no claim in ~/.cache/velmoran"
sleep 2
pid=$first
stop
cat "$out/velmoran.log" "$out/record"
# At most one start in each minute the record saw.
[[ -z "$(cut -d' ' -f2 "$out/record" | uniq -d)" ]] || fail "an entry started twice in a minute"
echo "native claim: ok"
