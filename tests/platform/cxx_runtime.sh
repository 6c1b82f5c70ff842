# cxx_runtime.sh NM PROBE VELMORAN VELMORAN_CHECK [EMULATOR]: velmoran's
# executables hold none of the C++ exception machinery, and an error that
# would have thrown still ends the process, saying what it was.
nm="$1" probe="$2" velmoran="$3" check="$4"
shift 4
emulator=("$@")
source "$(dirname "$0")/../e2e/lib.sh"

for exe in "$velmoran" "$check" "$probe"; do
  found="$("$nm" "$exe" | grep -E '__cxa_throw|_Unwind_Resume|__gxx_personality' || true)"
  [[ -z "$found" ]] || fail "$(basename "$exe") links the exception machinery: $found"
done

"${emulator[@]}" "$probe" >/dev/null 2>&1 || fail "the probe fails with nothing to do"

# error  what the process says as it ends
cases=(
  "at      basic_string::at"
  "index   does not hold"
  "length  basic_string::_M_create"
  "memory  out of memory"
)
for row in "${cases[@]}"; do
  read -r error says <<<"$row"
  status=0
  "${emulator[@]}" "$probe" "$error" >/dev/null 2>"$dir/said" || status=$?
  (( status != 0 )) || fail "$error: the process went on and exited 0"
  grep -qF "velmoran: " "$dir/said" && grep -qF "$says" "$dir/said" ||
    fail "$error: it said '$(cat "$dir/said")', not '$says'"
done
echo "cxx_runtime: ok"
