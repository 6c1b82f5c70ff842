# Helpers shared by the end-to-end scripts. Sourcing this file gives the
# script an empty folder, $dir, which goes away when the script ends, and
# with it the program the script started, if $pid still names one.

# Under Wine, /tmp is a folder Everyone may delete from, and velmoran.exe
# rightly refuses to run from a folder another account may rename away:
# the Windows tests (VELMORAN_E2E_PRIVATE) get theirs on a way that only
# the user may change.
if [[ -n ${VELMORAN_E2E_PRIVATE:-} ]]; then
  mkdir -p "${HOME:?}/.cache/velmoran-e2e"
  dir="$(mktemp -d -p "$HOME/.cache/velmoran-e2e")"
else
  dir="$(mktemp -d)"
fi
pid=""
trap '[[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null; rm -rf "$dir"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# skip WHY: the test cannot run here. CTest counts exit status 77 as a skip
# (SKIP_RETURN_CODE), never as a pass.
skip() {
  echo "SKIP: $*"
  exit 77
}

# win_path PATH: the path as Windows programs under Wine see it (drive Z:
# is the Unix root).
win_path() { local p="$1"; echo "Z:${p//\//\\}"; }

# wine_start WINE EXE [ARGS...]: starts a Windows program under Wine in the
# background, with no input or output, and sets pid to it.
wine_start() {
  local wine="$1"
  shift
  "$wine" "$@" </dev/null >/dev/null 2>&1 &
  pid=$!
}

# wine_stop WINE [NAME]: asks every NAME (velmoran.exe) under this Wine
# server to close, as a log-off does, and waits for the one pid names; its
# exit status goes to stop_rc.
# A request that finds no window to close is asked again, each second, for
# a minute; a program still running then is killed and stop_rc is 124, so
# a script fails where it would otherwise hang.
wine_stop() {
  local i
  stop_rc=0
  for (( i = 0; i < 60; i++ )); do
    "$1" taskkill /im "${2:-velmoran.exe}" >/dev/null 2>&1 || :
    [[ -n $pid ]] || return 0
    if wait_for 1 ended "$pid"; then break; fi
  done
  if ! ended "$pid"; then
    echo "wine_stop: $pid ignored a minute of close requests" >&2
    kill -KILL "$pid" 2>/dev/null || :
    stop_rc=124
  fi
  wait "$pid" 2>/dev/null || ((stop_rc != 0)) || stop_rc=$?
  pid=""
}

# ended PID: the process has ended, whether or not it was waited for yet.
ended() {
  local state
  { read -r _ _ state _ < "/proc/$1/stat"; } 2>/dev/null || return 0
  [[ $state == Z ]]
}

# windows_program EXE HELPER [FOLDER]: velmoran.exe in the folder ($dir by
# default) and the program that records its launches in its tools folder.
windows_program() {
  local f="${3:-$dir}"
  mkdir -p "$f/tools"
  cp "$1" "$f/velmoran.exe"
  cp "$2" "$f/tools/record_launch.exe"
}

# start_either WINE PROGRAM: starts the program in the background, under
# Wine when WINE names it, natively when WINE is empty, and sets pid.
start_either() {
  if [[ -n $1 ]]; then wine_start "$@"; else shift; start_velmoran "$@"; fi
}

# stop_either WINE [NAME]: a close request (taskkill under Wine, SIGTERM
# natively), and a wait for the program pid names, however it ends.
stop_either() {
  if [[ -n $1 ]]; then
    wine_stop "$@"
  else
    kill -TERM "$pid" 2>/dev/null || :
    wait "$pid" 2>/dev/null || :
    pid=""
  fi
}

# find_faketime: sets faketime_lib to libfaketime's library, or fails, and
# faked to a command prefix that runs a program on the fake clock that
# set_clock sets: "${faked[@]}" PROGRAM... Only the wall clock is fake;
# timers keep real time. The prefix is env, which execs the program, so a
# program started in the background is $! itself.
find_faketime() {
  faketime_lib="$(ls /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1 2>/dev/null | head -n1 || true)"
  [[ -n "$faketime_lib" ]] || fail "libfaketime is not installed (Debian package faketime)"
  faked=(env LD_PRELOAD="$faketime_lib" FAKETIME_TIMESTAMP_FILE="$dir/clock" FAKETIME_NO_CACHE=1
    FAKETIME_DONT_FAKE_MONOTONIC=1)
}

# set_clock DATE: puts the fake clock at DATE, read as UTC, from where it
# runs on at the real rate until it is set again.
set_clock() {
  echo "+$(( $(date -u -d "$1" +%s) - $(date +%s) ))" > "$dir/clock"
}

# own_wine WINE: a Wine prefix, and a server, of this run's own, in $dir,
# whose programs run on the fake clock (find_faketime, set_clock), in UTC:
# libfaketime must be loaded in the server too. wined PROGRAM [ARGS...]
# runs a program there; the server ends with the script.
own_wine() {
  find_faketime
  own_wine_program="$1"
  wineserver="$(ls /usr/lib/wine/wineserver /usr/lib/wine/wineserver64 2>/dev/null | head -n1 || :)"
  [[ -n "$wineserver" ]] || fail "no wineserver (Debian package wine64)"
  trap 'TMPDIR="$dir" WINEPREFIX="$dir/velmoran-wine-$(id -u)" "$wineserver" -k 2>/dev/null || :; rm -rf "$dir"' EXIT
}
wined() { "${faked[@]}" TMPDIR="$dir" TZ=UTC "$own_wine_program" "$@"; }

# turn_minutes LOG TEXT DATE...: after the first tick's walk (a first line
# of LOG holding TEXT), puts the fake clock at each DATE in turn (two
# seconds before a minute, say) and waits for that minute's walk (one line
# more).
turn_minutes() {
  local log="$1" text="$2" n=1 date
  shift 2
  wait_for 60 has_count "$log" "$text" 1 || { cat "$log" >&2 || :; fail "no first walk"; }
  for date in "$@"; do
    set_clock "$date"
    n=$((n + 1))
    wait_for 20 has_count "$log" "$text" "$n" || { cat "$log" >&2 || :; fail "no walk after $date"; }
  done
}

# make_recorder SCRIPT [--bare]: a program for entries to start. It appends
# its first argument and the local time (HH:MM and the zone's abbreviation)
# as one line to the file its second argument names; with --bare, the first
# argument alone, which starts no second process (for tests that count
# processes).
make_recorder() {
  if [[ ${2:-} == --bare ]]; then
    printf '#!/bin/sh\necho "$1" >> "$2"\n' > "$1"
  else
    printf '#!/bin/sh\necho "$1 $(date +%%H:%%M%%Z)" >> "$2"\n' > "$1"
  fi
  chmod 755 "$1"
}

# start_velmoran COMMAND...: starts velmoran (or a command that ends in it)
# in the background, with no input or output, and sets pid to it.
start_velmoran() {
  "$@" </dev/null >/dev/null 2>&1 &
  pid=$!
}

# wait_started LOG EXE [N]: waits for the Nth (default first) start line.
wait_started() {
  wait_for 10 has_count "$1" "Started $2" "${3:-1}" || { cat "$1" >&2 || true; fail "no start line in $1"; }
}

# stop_velmoran: a close request (SIGTERM), then a clean exit is expected.
stop_velmoran() {
  local rc=0
  kill -TERM "$pid"
  wait "$pid" || rc=$?
  pid=""
  ((rc == 0)) || fail "exit status $rc after SIGTERM"
}

# wait_for SECONDS COMMAND...: polls until the command succeeds.
wait_for() {
  local limit=$(( $1 * 10 ))
  shift
  local i
  for (( i = 0; i < limit; i++ )); do
    if "$@" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}

# expect_line FILE TEXT: the file holds TEXT as a whole line.
expect_line() {
  grep -qxF -- "$2" "$1" || { echo "--- $1:" >&2; cat -A "$1" >&2; fail "no line '$2' in $1"; }
}

# count_matching FILE TEXT: how many lines of the file contain TEXT.
count_matching() {
  grep -cF -- "$2" "$1" || true
}

# has_count FILE TEXT N: exactly N lines of the file contain TEXT.
has_count() {
  [[ -f "$1" && $(count_matching "$1" "$2") -eq $3 ]]
}

# start_unprivileged COMMAND...: starts the command in the background, with
# no input or output, as a user that limits and file permissions bind (root
# starts it as nobody), and sets pid to it.
start_unprivileged() {
  local as_user=()
  if [[ $(id -u) -eq 0 ]]; then
    command -v setpriv >/dev/null || fail "setpriv is missing (Debian package util-linux)"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  "${as_user[@]}" "$@" </dev/null >/dev/null 2>&1 &
  pid=$!
}

# zombies_of PID: how many finished children PID has not yet reaped.
zombies_of() {
  local count=0 stat state ppid
  for stat in /proc/[0-9]*/stat; do
    read -r _ _ state ppid _ 2>/dev/null < "$stat" || continue
    [[ $ppid == "$1" && $state == Z ]] && count=$((count + 1))
  done
  echo "$count"
}
