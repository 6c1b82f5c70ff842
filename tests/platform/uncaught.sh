# uncaught.sh PROBE [EMULATOR]: an error the C++ runtime gives up on ends
# velmoran's executables with a non-zero status and a line saying what it
# was; a bounds check ends them too, in the library's own words.
probe="$1"
shift
emulator=("$@")
source "$(dirname "$0")/../e2e/lib.sh"

"${emulator[@]}" "$probe" >/dev/null 2>&1 || fail "the probe fails with nothing to do"

# error|what the process says as it ends
cases=(
  "at|velmoran: basic_string::at"
  "length|velmoran: basic_string::_M_create"
  "memory|velmoran: std::bad_alloc"
  "index|__n < this->size()"
)
for row in "${cases[@]}"; do
  IFS='|' read -r error says <<<"$row"
  status=0
  "${emulator[@]}" "$probe" "$error" >/dev/null 2>"$dir/said" || status=$?
  (( status != 0 )) || fail "$error: the process went on and exited 0"
  grep -qF "$says" "$dir/said" || fail "$error: it said '$(cat "$dir/said")', not '$says'"
done
echo "uncaught: ok"
