#!/usr/bin/env bash
# Every bad argument of velmoran-check says what is wrong, before the usage,
# and exits 2.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
check="$1"
while IFS='|' read -r args reason; do
  rc=0
  # shellcheck disable=SC2086
  "$check" $args >"$dir/out" 2>"$dir/err" || rc=$?
  [[ $rc -eq 2 ]] || fail "velmoran-check $args: status $rc, not 2"
  [[ $(head -n1 "$dir/err") == "velmoran-check: $reason" ]] ||
    fail "velmoran-check $args: said '$(head -n1 "$dir/err")', not '$reason'"
  grep -q "^usage: velmoran-check" "$dir/err" || fail "velmoran-check $args: no usage"
  [[ ! -s $dir/out ]] || fail "velmoran-check $args: wrote to stdout"
done <<'CASES'
--next abc|--next abc: not a number from 0 to 1000
--next 1001|--next 1001: not a number from 0 to 1000
--next -1|--next -1: not a number from 0 to 1000
--next|--next: needs a number from 0 to 1000
--at|--at: needs a minute, "YYYY-MM-DD HH:MM"
--at 2027-02-30|--at 2027-02-30: not a minute "YYYY-MM-DD HH:MM"
--bogus|--bogus: not an option velmoran-check takes
one two|two: one PATH only (one is the first)
CASES
echo "check arguments: ok"
