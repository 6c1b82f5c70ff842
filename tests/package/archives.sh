#!/usr/bin/env bash
# The release archives as a user gets them: each is built by its workflow
# preset, unpacked into an empty folder and started from there (the .exe
# under Wine), and must leave its settings file and start line beside
# itself. Also: the Linux start-at-log-on files, the Windows Run-key line,
# and the resources of velmoran.exe. Run inside cmake/wine-run.sh --session.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/e2e/lib.sh
wine="$PWD/cmake/wine-run.sh"
objdump=x86_64-w64-mingw32-objdump

cmake --workflow --preset package >/dev/null
cmake --workflow --preset package-windows >/dev/null
tgz="$(ls build/package/velmoran-*-linux-*.tar.gz)"
zip="$(ls build/package-windows/velmoran-*-windows-x64.zip)"

# Linux: unpack, start, stop the way systemd does (SIGTERM, then SIGKILL
# after a timeout): exactly one shutdown line.
mkdir "$dir/linux"
tar -xzf "$tgz" -C "$dir/linux"
home="$dir/linux/velmoran"
for f in velmoran velmoran-check velmoran.example.ini README.md LICENSE install-autostart share/velmoran.service share/velmoran.desktop; do
  [[ -e $home/$f ]] || fail "the TGZ lacks velmoran/$f"
done
[[ ! -e $home/velmoran.ini ]] || fail "the archive must not hold a velmoran.ini"
"$home/velmoran" </dev/null >/dev/null 2>&1 &
pid=$!
wait_for 10 has_count "$home/velmoran.log" "Started $home/velmoran" 1 || fail "the unpacked program did not start"
expect_line "$home/velmoran.ini" "[velmoran]"
kill -TERM "$pid"
for (( i = 0; i < 50; i++ )); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -KILL "$pid" 2>/dev/null || true
wait "$pid" || true; pid=""
[[ $(count_matching "$home/velmoran.log" "ShutDown $home/velmoran") -eq 1 ]] || fail "one shutdown line after SIGTERM"

# Start at log-on: the script fills in the program's path.
HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" PATH="/usr/bin:/bin" \
  "$home/install-autostart" --desktop
expect_line "$dir/home/.config/autostart/velmoran.desktop" "Exec=\"$home/velmoran\""
unit="$dir/home/.config/systemd/user/velmoran.service"
mkdir -p "$(dirname "$unit")"
sed "s|@VELMORAN_EXECUTABLE@|\"$home/velmoran\"|" "$home/share/velmoran.service" > "$unit"
expect_line "$unit" "ExecStart=\"$home/velmoran\""
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify "$unit" || fail "systemd-analyze rejects the unit"
else
  echo "systemd-analyze is not here: the unit is not verified"
fi

# Windows: unpack, start under Wine, close.
mkdir "$dir/windows"
(cd "$dir/windows" && unzip -q "$OLDPWD/$zip")
exe="$dir/windows/velmoran/velmoran.exe"
for f in velmoran.exe velmoran-check.exe install-autostart.cmd README.md LICENSE; do
  [[ -e $dir/windows/velmoran/$f ]] || fail "the ZIP lacks velmoran/$f"
done
win="$(win_path "$dir/windows/velmoran")"
wine_start "$wine" "$exe"
wait_for 60 has_count "$dir/windows/velmoran/velmoran.log" "Started $win\\velmoran.exe" 1 ||
  fail "the unpacked velmoran.exe did not start"
expect_line "$dir/windows/velmoran/velmoran.ini" $'[velmoran]\r'
"$wine" taskkill /im velmoran.exe >/dev/null 2>&1 || true
wait "$pid" || fail "velmoran.exe's exit"; pid=""

# What Windows shows of the program: version, manifest, Vista or later,
# terminal-server-aware; and its size.
headers="$("$objdump" -p "$exe")"
grep -q "TERMINAL_SERVICE_AWARE" <<<"$headers" || fail "not terminal-server-aware"
grep -qE "MajorSubsystemVersion\s+6" <<<"$headers" || fail "the subsystem version is not Vista's"
grep -q "Resource Directory" <<<"$headers" || fail "no resources"
# The resource types objdump lists: 0x10 version, 0x18 manifest, 0xe icon.
for type in 000010 000018 00000e; do
  grep -qE "^[0-9a-f]+   Entry: ID: 0x$type," <<<"$headers" || fail "no resource of type 0x$type"
done
strings -el "$exe" | grep -x "VS_VERSION_INFO" >/dev/null || fail "no version resource"
strings "$exe" | grep 'level="asInvoker"' >/dev/null || fail "no manifest"
size=$(stat -c %s "$exe")
native=$(stat -c %s "$home/velmoran")
(( size <= 360 * 1000 )) || fail "velmoran.exe is $size bytes, over 360 KB"
(( native <= 280 * 1000 )) || fail "the native velmoran is $native bytes, over 280 KB"

# The manifest's UTF-8 code page: from a folder whose name has no place in a
# Western code page, velmoran.exe still finds its settings file and log.
mkdir "$dir/Пример"
cp "$exe" "$dir/Пример/"
wine_start "$wine" "$dir/Пример/velmoran.exe"
wait_for 60 test -s "$dir/Пример/velmoran.log" || fail "no log from a folder named Пример"
expect_line "$dir/Пример/velmoran.ini" $'[velmoran]\r'
wine_stop "$wine"

# The Run-key line of the README, read back.
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
"$wine" reg add "$run_key" /v velmoran /t REG_SZ /d "$win\\velmoran.exe" /f >/dev/null 2>&1
"$wine" reg query "$run_key" /v velmoran 2>/dev/null | tr -d '\r' | grep -F "$win\\velmoran.exe" >/dev/null ||
  fail "the Run key does not hold velmoran.exe"
"$wine" reg delete "$run_key" /v velmoran /f >/dev/null 2>&1 || true
echo "archives: ok (velmoran.exe $size bytes, velmoran $native bytes)"
