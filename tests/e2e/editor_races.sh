#!/usr/bin/env bash
# editor_races.sh VELMORAN RACES [EMULATOR...]: an editor saves the settings
# file in place (cuts it short, then writes it in pieces through one open
# file) just as velmoran starts and writes its own section. In every race
# the save is kept whole: all its sections, and its edit, are in the file.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
velmoran="$1" races="$2"
shift 2
emulator=("$@")
exe_name="$(basename "$velmoran")"
cp "$velmoran" "$dir/$exe_name"
settings="$dir/velmoran.ini"
log="$dir/velmoran.log"

# version N: the file as the editor saves it, its edit marked N.
version() {
  printf '[velmoran]\nCheckPeriod=35\nLogFile=%s\n' "$2"
  for (( n = 1; n <= 400; n++ )); do printf '[%d]\nHour=25\nProgram=/no/such/program %d\n' "$n" "$n"; done
  printf '; edit %d\n' "$1"
}
log_name="$log"
[[ ${#emulator[@]} -gt 0 ]] && log_name="velmoran.log"  # beside the executable, as Windows names it

for (( race = 1; race <= races; race++ )); do
  version 0 "$log_name" > "$settings"
  touch -d '-10 seconds' "$settings"
  rm -f "$log"
  version "$race" "$log_name" > "$dir/saved"
  delay="0.0$(( RANDOM % 4 ))$(( RANDOM % 10 ))"
  # The editor: one open file, cut short, then written in pieces.
  (
    sleep "$delay"
    exec 3>"$settings"
    split -b 1500 --filter='cat >&3; sleep 0.002' "$dir/saved"
    exec 3>&-
  ) &
  editor=$!
  (cd "$dir" && exec "${emulator[@]}" "./$exe_name" </dev/null >/dev/null 2>&1) &
  pid=$!
  wait_for 30 has_count "$log" "Started" 1 || { ls -la "$dir" >&2; head -5 "$settings" >&2; cat "$log" >&2; fail "race $race: velmoran did not start"; }
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  wait "$editor"
  sections=$(grep -c '^\[' "$settings" || true)
  [[ $sections -eq 401 ]] || fail "race $race (editor after ${delay}s): $sections of 401 sections kept"
  grep -q "^; edit $race\r\?\$" "$settings" || fail "race $race (editor after ${delay}s): the edit was lost"
done
echo "editor races: ok ($races races)"
