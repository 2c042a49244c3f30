#!/usr/bin/env bash
# Idle cost of the real program: the share of one core its threads use while nothing happens,
# with the window shown, for an empty list, 100 and 1,000 pending alarms (all due tomorrow)
# and 1,000 items without alarms. Each run settles 10 s after the window shows (the boot
# pause starts the workers and the alarm threads meanwhile), then the process's own CPU time
# (the run time of all its threads, in nanoseconds) is read before and after 30 s.
#
#   bench/idle.sh BINARY [BINARY...]
#
# WINDOW=tray measures with the window kept in the tray instead (the run then settles from
# the moment the workers start, after the boot pause).
# Several binaries (say, before and after a change) are measured side by side, case by case.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_binaries "$@"
SETTLE_S="${SETTLE_S:-10}"
MEASURE_S="${MEASURE_S:-30}"
WINDOW="${WINDOW:-shown}"
bench_environment

# wait_workers PID SECONDS: polls until the boot pause has started the alarm sound thread.
wait_workers() {
  local deadline=$(( $(now_ns) + $2 * 1000000000 ))
  until grep -qx "Alarm Sound Thr" /proc/"$1"/task/*/comm 2>/dev/null; do
    if [ "$(now_ns)" -gt "$deadline" ] || ! kill -0 "$1" 2>/dev/null; then
      echo "the workers did not start; program output:" >&2
      cat "$BENCH_WORK/out.log" >&2
      return 1
    fi
    sleep 0.05
  done
}

# task_times PID: "<thread id> <run time in ns> <context switches>" for every thread.
task_times() {
  join <(awk '{ split(FILENAME, p, "/"); print p[5], $1 }' /proc/"$1"/task/*/schedstat 2>/dev/null | sort) \
    <(awk '/^(non)?voluntary_ctxt_switches:/ { split(FILENAME, p, "/"); s[p[5]] += $2 }
           END { for (t in s) print t, s[t] }' /proc/"$1"/task/*/status 2>/dev/null | sort)
}
# delta COLUMN BEFORE AFTER: growth of a task_times column between two readings, over the
# threads alive at the second (a thread started meanwhile counts whole; one that ended is
# left out).
delta() {
  awk -v c="$1" 'NR == FNR { start[$1] = $c; next } { s += $c - (($1 in start) ? start[$1] : 0) } END { printf "%.0f\n", s }' "$2" "$3"
}
threads() { ls /proc/"$1"/task | wc -l; }

CASES=("empty list:0:none" "100 pending alarms:100:tomorrow" "1,000 pending alarms:1000:tomorrow"
  "1,000 items, no alarm:1000:none")

echo "Veskal idle CPU, window $WINDOW: settle ${SETTLE_S} s, measure ${MEASURE_S} s, display $DISPLAY"
echo "(% of core from the threads' run times in ns; in brackets from the process's clock ticks)"
printf '%-24s %-40s %10s %10s %8s %12s\n' case binary "% of core" "(ticks)" threads "switches/s"
for c in "${CASES[@]}"; do
  IFS=: read -r label count mode <<<"$c"
  data_file "$count" "$mode" >"$BENCH_WORK/data.xml"
  for bin in "$@"; do
    home=$(prepare_home "$BENCH_WORK/data.xml" "$WINDOW")
    start_program "$bin" "$home"
    pid=$PROGRAM_PID
    if [ "$WINDOW" = tray ]; then
      wait_workers "$pid" 60
    else
      wait_main_window "$pid" 60
    fi
    sleep "$SETTLE_S"
    task_times "$pid" >"$BENCH_WORK/t0"; k0=$(ticks "$pid")
    sleep "$MEASURE_S"
    task_times "$pid" >"$BENCH_WORK/t1"; k1=$(ticks "$pid"); n=$(threads "$pid")
    stop_program "$pid"
    ns=$(delta 2 "$BENCH_WORK/t0" "$BENCH_WORK/t1")
    sw=$(delta 3 "$BENCH_WORK/t0" "$BENCH_WORK/t1")
    awk -v l="$label" -v b="$bin" -v ns="$ns" -v k="$((k1 - k0))" -v hz="$(getconf CLK_TCK)" -v sw="$sw" \
      -v n="$n" -v t="$MEASURE_S" 'BEGIN {
        printf "%-24s %-40s %10.3f %10s %8d %12.1f\n", l, b, ns / (t * 1e9) * 100,
          sprintf("(%.2f)", k / hz / t * 100), n, sw / t }'
  done
done
