#!/usr/bin/env bash
# Idle cost of the real program: the share of one core its threads use while nothing happens,
# with the window shown, for an empty list, 100 and 1,000 pending alarms (all due tomorrow)
# and 1,000 items without alarms. Each run settles 10 s after the window shows (the boot
# pause starts the workers and the alarm threads meanwhile), then the process's own CPU time
# (the run time of all its threads, in nanoseconds) is read before and after 30 s.
#
#   bench/idle.sh BINARY [BINARY...]
#
# Several binaries (say, before and after a change) are measured side by side, case by case.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

[ "$#" -ge 1 ] || { echo "usage: $0 BINARY [BINARY...]" >&2; exit 2; }
for bin in "$@"; do require_binary "$bin"; done
SETTLE_S="${SETTLE_S:-10}"
MEASURE_S="${MEASURE_S:-30}"
bench_environment

# cpu_ns PID: the run time of every thread of the process, in nanoseconds.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}
# switches PID: context switches of every thread so far.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches:/ { s += $2 } END { print s + 0 }'
}
threads() { ls /proc/"$1"/task | wc -l; }

CASES=("empty list:0:none" "100 pending alarms:100:tomorrow" "1,000 pending alarms:1000:tomorrow"
  "1,000 items, no alarm:1000:none")

echo "Veskal idle CPU: settle ${SETTLE_S} s, measure ${MEASURE_S} s, display $DISPLAY"
printf '%-24s %-40s %10s %8s %12s\n' case binary "% of core" threads "switches/s"
for c in "${CASES[@]}"; do
  IFS=: read -r label count mode <<<"$c"
  data_file "$count" "$mode" >"$BENCH_WORK/data.xml"
  for bin in "$@"; do
    home=$(prepare_home "$BENCH_WORK/data.xml")
    start_program "$bin" "$home"
    pid=$PROGRAM_PID
    wait_main_window "$pid" 60
    sleep "$SETTLE_S"
    c0=$(cpu_ns "$pid"); s0=$(switches "$pid")
    sleep "$MEASURE_S"
    c1=$(cpu_ns "$pid"); s1=$(switches "$pid"); n=$(threads "$pid")
    stop_program "$pid"
    awk -v l="$label" -v b="$bin" -v c0="$c0" -v c1="$c1" -v s0="$s0" -v s1="$s1" -v n="$n" -v t="$MEASURE_S" \
      'BEGIN { printf "%-24s %-40s %10.3f %8d %12.1f\n", l, b, (c1 - c0) / (t * 1e9) * 100, n, (s1 - s0) / t }'
  done
done
