#!/usr/bin/env bash
# A settings file the user may write in a folder where no new file can be
# made: velmoran leaves it as it is, since a rewrite in place could be torn
# by a kill, and goes on with what it meant to write: the start line names
# the program, and the period is the file's.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cp "$1" "$dir/velmoran"
printf '[velmoran]\nCheckPeriod=5\n' > "$dir/velmoran.ini"
cp "$dir/velmoran.ini" "$dir/before.ini"
: > "$dir/velmoran.log"
# The files are the running user's own, as velmoran requires of them.
[[ $(id -u) -eq 0 ]] && chown nobody:nogroup "$dir/velmoran.ini" "$dir/velmoran.log"
chmod 555 "$dir"
inode=$(stat -c %i "$dir/velmoran.ini")
cd /
start_unprivileged "$dir/velmoran"
wait_for 10 has_count "$dir/velmoran.log" "Started $dir/velmoran" 1 || { cat "$dir/velmoran.log" >&2; fail "no start line naming the program"; }
stop_velmoran
chmod 755 "$dir"
cmp -s "$dir/before.ini" "$dir/velmoran.ini" || fail "the file was changed"
[[ $(stat -c %i "$dir/velmoran.ini") -eq $inode ]] || fail "the file was replaced"
echo "native closed folder: ok"
