#!/usr/bin/env bash
# autostart.sh VELMORAN: install-autostart, run from a folder whose name
# holds a blank and a percent sign, writes the program's path as one word
# that each format reads back whole: the systemd unit (checked by
# systemd-analyze where it is installed) and the desktop entry.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
src="$(cd "$(dirname "$0")/../.." && pwd)/packaging/linux"
home="$dir/my tools 100%d"
mkdir -p "$home/share" "$dir/bin" "$dir/config"
cp "$1" "$home/velmoran"
cp "$src/install-autostart" "$home/"
cp "$src/velmoran.service" "$src/velmoran.desktop" "$home/share/"
# A systemctl that records what it is asked and answers as a user session
# does, or as a shell without one does (exit 1) when $dir/no-session is there.
printf '#!/bin/sh\necho "$*" >> "%s/systemctl.log"\n[ ! -e "%s/no-session" ]\n' "$dir" "$dir" \
  > "$dir/bin/systemctl"
chmod 755 "$dir/bin/systemctl"

run() { XDG_CONFIG_HOME="$dir/config" PATH="$dir/bin:/usr/bin:/bin" "$home/install-autostart" "$@"; }
unit="$dir/config/systemd/user/velmoran.service"
entry="$dir/config/autostart/velmoran.desktop"

# --help answers on standard output and succeeds, writing nothing.
out="$(run --help)" || fail "--help failed"
grep -q "^usage: install-autostart" <<<"$out" || fail "--help said: $out"
[[ ! -e $unit && ! -e $entry ]] || fail "--help wrote a file"

# --remove with nothing there says so, and removes nothing.
out="$(run --remove)"
grep -qF "nothing to remove" <<<"$out" || fail "--remove with nothing there said: $out"

# Without a session: a failure that says what works, and nothing written.
touch "$dir/no-session"
rc=0
out="$(run 2>&1)" || rc=$?
[[ $rc -ne 0 ]] || fail "no systemd user session, yet status 0"
grep -qF -- "--desktop" <<<"$out" && grep -qF "setsid -f" <<<"$out" || fail "no way that works: $out"
[[ ! -e $unit ]] || fail "a unit was written without a session"
rm "$dir/no-session"

run >/dev/null
grep -qxF -- "--user enable --now velmoran.service" "$dir/systemctl.log" || fail "the unit was not started"
run --desktop >/dev/null
quoted="${home//%/%%}/velmoran"
expect_line "$unit" "ExecStart=\"$quoted\""
expect_line "$entry" "Exec=\"$quoted\""
if command -v systemd-analyze >/dev/null; then
  out="$(systemd-analyze verify "$unit" 2>&1)" || { echo "$out" >&2; fail "systemd-analyze rejects the unit"; }
  # The unit must name the program itself, not "my" or "100%d" read as a specifier.
  [[ -z $out ]] || { echo "$out" >&2; fail "systemd-analyze has something to say"; }
else
  echo "systemd-analyze is not here: the unit is not verified"
fi
# --remove names what it removed, each of the two.
out="$(run --remove)"
grep -qF "removed $unit" <<<"$out" && grep -qF "removed $entry" <<<"$out" || fail "--remove said: $out"
[[ ! -e $unit && ! -e $entry ]] || fail "--remove left a file"
echo "autostart: ok"
