#!/usr/bin/env bash
# install-autostart.cmd under Wine, run from a folder named
# "my tools 100% & co!": the Run key then holds the quoted path of the
# velmoran.exe beside it, and /remove takes it out.
#   autostart_windows.sh SCRIPT EXE WINE
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
script="$1" exe="$2" wine="$3"
folder="$dir/my tools 100% & co!"
mkdir -p "$folder"
cp "$script" "$folder/install-autostart.cmd"
cp "$exe" "$folder/velmoran.exe"
win="$(win_path "$folder")"
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
out="$(cd "$folder" && "$wine" cmd /c install-autostart.cmd 2>&1 | tr -d "\r" || true)"
echo "$out"
grep -qF "velmoran starts at your next log-on" <<<"$out" || fail "the script did not say what it wrote"
held="$("$wine" reg query "$run_key" /v velmoran 2>/dev/null | tr -d '\r')"
echo "$held"
grep -qF "\"$win\\velmoran.exe\"" <<<"$held" || fail "the Run key does not hold the quoted path"
out="$(cd "$folder" && "$wine" cmd /c install-autostart.cmd /remove 2>&1 | tr -d '\r')"
grep -qF "no longer starts" <<<"$out" || fail "the script did not say it removed the value"
if "$wine" reg query "$run_key" /v velmoran >/dev/null 2>&1; then fail "/remove left the value"; fi
out="$(cd "$folder" && "$wine" cmd /c install-autostart.cmd /remove 2>&1 | tr -d '\r')"
grep -qF "nothing to remove" <<<"$out" || fail "a second /remove said: $out"
echo "autostart (Windows): ok"
