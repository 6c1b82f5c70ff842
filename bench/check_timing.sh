#!/usr/bin/env bash
# How long velmoran-check takes over the largest table the walk can reach
# (6,700 entries, every one with its next three starts and all its checks),
# and its status view over a 100 MB log.
#   bench/check_timing.sh build/default/velmoran-check
set -euo pipefail
check="${1:-build/default/velmoran-check}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
touch "$dir/task"
chmod +x "$dir/task"
# time_check WHAT: three runs over the settings file made last.
time_check() {
  local run start end
  for run in 1 2 3; do
    start=$(date +%s.%N)
    "$check" "$dir/velmoran.ini" >/dev/null || true
    end=$(date +%s.%N)
    echo "run $run: $(echo "$end - $start" | bc) s for $1"
  done
}
awk -v task="$dir/task" 'BEGIN {
  print "[velmoran]\nCheckPeriod=35\nLogFile="
  for (i = 1; i <= 6700; i++)
    printf "[%d]\nDay=Monday,Tuesday,Wednesday,Thursday,Friday\nHour=%d\nMinute=0,30\nProgram=%s --quiet\n", i, i % 24, task
}' > "$dir/velmoran.ini"
time_check "6,700 entries"

# The same number of entries that can never start (a year long past): each
# is found by reading its lists, not by searching 400 years of calendar.
awk -v task="$dir/task" 'BEGIN {
  print "[velmoran]\nCheckPeriod=35\nLogFile="
  for (i = 1; i <= 6772; i++) printf "[%d]\nYear=2000\nProgram=%s\n", i, task
}' > "$dir/velmoran.ini"
time_check "6,772 entries that never start"

# The status view over a 100 MB log: 20 entries, whose lines are all in the
# log's first megabytes, so each is looked for through all the log's end
# that is read. The log is read from its end, and only its last part.
awk -v task="$dir/task" -v logfile="$dir/velmoran.log" 'BEGIN {
  print "[velmoran]\nCheckPeriod=35\nLogFile=" logfile
  for (i = 1; i <= 20; i++) printf "[%d]\nHour=8\nMinute=%d\nProgram=%s %d\n", i, i, task, i
}' > "$dir/velmoran.ini"
awk -v task="$dir/task" 'BEGIN {
  for (i = 1; i <= 20; i++) printf "2027-01-04 08:%02d:00 Started %s %d\n", i, task, i
  line = "2027-01-04 09:00:00 Started /usr/local/bin/someone-else --with arguments of a usual length"
  for (n = 0; n < 100 * 1024 * 1024; n += length(line) + 1) print line
}' > "$dir/velmoran.log"
time_check "the status of 20 entries over a $(( $(stat -c %s "$dir/velmoran.log") >> 20 )) MiB log"
