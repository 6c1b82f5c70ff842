# Two throwaway accounts for the trust tests, and helpers to run velmoran
# as one of them. Sourced after lib.sh, with velmoran set to the program
# under test: ann runs velmoran, bob is another local user. Making them
# needs root: without it, the script is skipped.

if [[ $(id -u) -ne 0 ]]; then
  skip "making throwaway accounts needs root"
fi
command -v useradd >/dev/null && command -v setpriv >/dev/null ||
  fail "useradd and setpriv are needed (Debian packages passwd, util-linux)"

tag=$$
ann="vmann$tag" bob="vmbob$tag"
useradd --user-group --no-create-home --shell /usr/sbin/nologin "$ann"
useradd --user-group --no-create-home --shell /usr/sbin/nologin "$bob"
runners=()
cleanup() {
  for p in "${runners[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  userdel "$ann" 2>/dev/null || true
  userdel "$bob" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
chmod 755 "$dir"

record="$dir/record.sh"
make_recorder "$record"

as() { local who="$1"; shift; setpriv --reuid="$who" --regid="$who" --init-groups "$@"; }
# The same in the background, with pid naming the program itself.
as_bg() {
  local who="$1" err="$2"
  shift 2
  setpriv --reuid="$who" --regid="$who" --init-groups "$@" </dev/null >/dev/null 2>"$err" &
  pid=$!
  runners+=("$pid")
}

# folder NAME [MODE] [OWNER]: a new folder for velmoran, with its program.
folder() {
  local f="$dir/$1"
  install -d -o "${3:-$ann}" -g "${3:-$ann}" -m "${2:-755}" "$f"
  cp "$velmoran" "$f/velmoran"
  chmod 755 "$f/velmoran"
  echo "$f"
}
# settings FILE OWNER MODE: the file, from standard input.
settings() {
  cat > "$1"
  chown "$2:$2" "$1"
  chmod "$3" "$1"
}
entry() { printf '[1]\nProgram=%s %s %s\n' "$record" "$1" "$2"; }
own() { printf '[velmoran]\nCheckPeriod=1\n'; [[ -z ${1:-} ]] || printf '%s\n' "$1"; }

# start FOLDER: velmoran from that folder, as ann.
start() {
  as_bg "$ann" "$1/stderr" "$1/velmoran"
}
stop() { kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; pid=""; }

# refused CASE FOLDER LOG: velmoran says one Refused line and starts
# nothing. The line is the log's; when the log's own folder is the refused
# one, no log is written there and standard error says it instead.
refused() {
  local name="$1" f="$2" log="$3"
  start "$f"
  said() { has_count "$log" "Refused " 1 || has_count "$f/stderr" "velmoran: Refused " 1; }
  wait_for 10 said || { cat "$log" >&2 || true; fail "$name: no Refused line"; }
  [[ $(dirname "$log") == "$f" ]] && has_count "$f/stderr" "velmoran: Refused " 1 && log="$f/stderr"
  sleep 2.5
  stop
  [[ ! -e $f/record ]] || fail "$name: an entry ran: $(cat "$f/record")"
  [[ $(count_matching "$log" "Refused ") -eq 1 ]] || fail "$name: the Refused line is said more than once"
  echo "refused, as it should be: $name: $(grep -F Refused "$log")"
}

# runs CASE FOLDER [RECORD]: velmoran starts the entry.
runs() {
  local name="$1" f="$2" rec="${3:-$2/record}"
  start "$f"
  wait_for 10 test -s "$rec" || { cat "$f/velmoran.log" >&2 || true; fail "$name: the entry did not run"; }
  stop
  ! grep -qF "Refused" "$f/velmoran.log" || fail "$name: refused"
  echo "runs, as it should: $name"
}
