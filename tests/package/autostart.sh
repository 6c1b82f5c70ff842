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
# No systemd user session here: a systemctl that says so.
printf '#!/bin/sh\nexit 1\n' > "$dir/bin/systemctl"
chmod 755 "$dir/bin/systemctl"

run() { XDG_CONFIG_HOME="$dir/config" PATH="$dir/bin:/usr/bin:/bin" "$home/install-autostart" "$@" >/dev/null; }
run
run --desktop
unit="$dir/config/systemd/user/velmoran.service"
entry="$dir/config/autostart/velmoran.desktop"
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
echo "autostart: ok"
