#!/usr/bin/env bash
# Runs one Windows program of the build under Wine, in a Wine prefix kept for
# velmoran's tests alone so a developer's own prefix is never touched.
set -euo pipefail

export WINEPREFIX="${VELMORAN_WINEPREFIX:-${TMPDIR:-/tmp}/velmoran-wine-$(id -u)}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

wine_loader() {
  local candidate
  for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
    if [[ -n "$candidate" && -x "$candidate" ]]; then echo "$candidate"; return; fi
  done
  echo "wine-run: no Wine loader found (install wine64)" >&2
  exit 127
}
WINE="$(wine_loader)"

# The first start of a prefix takes a while; ctest may run several tests at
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

exec "$WINE" "$@"
