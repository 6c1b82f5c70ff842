#!/usr/bin/env bash
# Idle memory: velmoran's resident set a second after its start line, in an
# empty folder, beside Debian's cron -f measured in the same run (three
# starts each; VmRSS of /proc/PID/status).
#   bench/idle_rss.sh [VELMORAN]   (default: the archive's build, preset package)
set -euo pipefail
cd "$(dirname "$0")/.."
velmoran="${1:-build/package/velmoran}"
[[ -x $velmoran ]] || { cmake --preset package >/dev/null && cmake --build --preset package --target velmoran >/dev/null; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
rss() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
for run in 1 2 3; do
  rm -f "$dir"/velmoran*
  cp "$velmoran" "$dir/velmoran"
  "$dir/velmoran" </dev/null >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 50); do grep -q Started "$dir/velmoran.log" 2>/dev/null && break; sleep 0.1; done
  sleep 1
  echo "velmoran run $run: $(rss "$pid") kB"
  kill -TERM "$pid"; wait "$pid" || true
done
if command -v cron >/dev/null; then
  for run in 1 2 3; do
    cron -f -L 0 </dev/null >/dev/null 2>&1 &
    pid=$!
    sleep 1
    echo "cron -f run $run: $(rss "$pid") kB"
    kill -TERM "$pid"; wait "$pid" || true
  done
else
  echo "cron is not installed (Debian package cron): no figure beside velmoran's"
fi
