#!/usr/bin/env bash
# Runs Windows programs of the build under Wine, in a Wine prefix kept for
# velmoran's tests alone, so a developer's own prefix is never touched. This
# file is the only place that knows where that prefix is and how Wine is
# started.
#
#   wine-run.sh PROGRAM ARGS...     runs one program (CTest's emulator)
#   wine-run.sh --session CMD...    runs CMD, a whole test run, on a virtual
#                                   display with one Wine server kept alive
set -euo pipefail

export WINEPREFIX="${TMPDIR:-/tmp}/velmoran-wine-$(id -u)"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

find_wine_tool() {
  local candidate
  for candidate in "/usr/lib/wine/$1" "$(command -v "$1" || true)" "$(command -v "$2" || true)"; do
    if [[ -n "$candidate" && -x "$candidate" ]]; then echo "$candidate"; return; fi
  done
  echo "wine-run: no $1 found (install wine64)" >&2
  exit 127
}
WINE="$(find_wine_tool wine64 wine)"
WINESERVER="$(find_wine_tool wineserver wineserver64)"

# The first start of a prefix takes a while; CTest may run several tests at
# once, so only one of them sets the prefix up.
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
      "$WINE" wineboot -i >/dev/null 2>&1 || true
    fi
  ) 9>"$WINEPREFIX.lock"
fi

case "${1:-}" in
  --session)
    shift
    exec xvfb-run -a "$0" --in-session "$@"
    ;;
  --in-session)
    shift
    # Wine starts its own background services (services.exe, winedevice,
    # explorer) with the first program a server runs, and they inherit that
    # program's output. Were that program a test, CTest would wait on its
    # output until the services ended. So the first program here writes
    # nowhere; then the server is made to stay (-p) with its services
    # running, and every test reuses them and starts quickly.
    "$WINE" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
    "$WINESERVER" -w
    "$WINESERVER" -p
    "$WINE" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
    trap '"$WINESERVER" -k 2>/dev/null || true' EXIT
    "$@"
    ;;
  *)
    exec "$WINE" "$@"
    ;;
esac
