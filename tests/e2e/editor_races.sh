#!/usr/bin/env bash
# editor_races.sh VELMORAN RACES [WINE]: an editor saves the settings
# file in place (cuts it short, then writes it in pieces through one open
# file) just as velmoran starts and writes its own section. In every race
# the save is kept whole: all its sections, and its edit, are in the file.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
velmoran="$1" races="$2" wine="${3:-}"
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
# Under Wine the settings name Windows paths, and velmoran.exe takes most of
# a second to start, so the editor's moment is spread over that second too.
spread=40
if [[ -n $wine ]]; then
  log_name="$(win_path "$log")"
  spread=1500
fi

idle() { [[ $(cat "/proc/$1/wchan" 2>/dev/null) == poll_schedule_timeout* ]]; }

landed=0
for (( race = 1; race <= races; race++ )); do
  version 0 "$log_name" > "$settings"
  touch -d '-10 seconds' "$settings"
  rm -f "$log"
  version "$race" "$log_name" > "$dir/saved"
  ms=$(( RANDOM % spread ))
  delay="$(printf '%d.%03d' $(( ms / 1000 )) $(( ms % 1000 )))"
  # The editor: one open file, cut short, then written in pieces.
  (
    sleep "$delay"
    exec 3>"$settings"
    split -b 1500 --filter='cat >&3; sleep 0.002' "$dir/saved"
    exec 3>&-
  ) &
  editor=$!
  if [[ -z $wine ]]; then
    (cd "$dir" && exec "./$exe_name" </dev/null >/dev/null 2>&1) &
    pid=$!
    # Started, and at rest in its loop: its start-up writes are done. (The
    # start line itself may be lost: the log's name is read from the file
    # while the editor has it cut short.)
    wait_for 30 idle "$pid" || fail "race $race: velmoran did not finish starting"
    kill -TERM "$pid" 2>/dev/null || true
  else
    wine_start "$wine" "$dir/$exe_name"
    wait "$editor"
    # At rest after the save, then written: its start line, or a few seconds.
    if ! wait_for 6 has_count "$log" "Started" 1; then echo "race $race: no start line within 6 s"; fi
    wine_stop "$wine" "$exe_name"
  fi
  wait "$pid" 2>/dev/null || true
  pid=""
  wait "$editor" 2>/dev/null || true
  sections=$(grep -c '^\[' "$settings" || true)
  [[ $sections -eq 401 ]] || fail "race $race (editor after ${delay}s): $sections of 401 sections kept"
  grep -q "^; edit $race[[:space:]]*\$" "$settings" || fail "race $race (editor after ${delay}s): the edit was lost"
  # velmoran's own section, written on top of the save: its write landed.
  if grep -q "^Program=.*$exe_name" "$settings"; then landed=$((landed + 1)); fi
done
# Races in which velmoran never wrote would prove nothing of its writer.
(( landed > 0 )) || fail "velmoran's write landed in none of $races races"
echo "editor races: ok ($races races, velmoran's write landed in $landed)"
