#!/usr/bin/env bash
# Start-up benchmark of the real program: time from process start to the main window
# "Veskal!" shown (mapped on the X display), and resident memory once it is shown, with 0,
# 1,000 and 5,000 stored items. Runs with a tray host (the test environment of scripts/ when
# no display is given), with settings saying the window is visible, so the figure is the
# window the user sees and not the tray icon.
#
#   bench/startup.sh [BINARY...] [-n RUNS]
#
# Each run has a home of its own and is ended with SIGTERM once measured. The figures are
# the median of RUNS runs (5). For every binary the ratio to its own empty-list start-up in
# the same run is printed, and the cost per item as the slope from 0 to 5,000 items. Several
# binaries (say, before and after a change) are measured side by side, count by count, taking
# turns run by run.
# The items are a mix of what a real list holds: summaries, two lines of text, one in ten
# with an alarm in the future, one in ten completed; no alarm is due, so no item starts fired.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

RUNS=5
BINS=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    -n) RUNS="$2"; shift 2 ;;
    *) BINS+=("$1"); shift ;;
  esac
done
[ "${#BINS[@]}" -gt 0 ] || BINS=("${VESKAL_BIN:-build/release/src/veskal}")
for bin in "${BINS[@]}"; do require_binary "$bin"; done
COUNTS=(0 1000 5000)
# How long after the window shows the memory is read (before the boot pause starts the
# workers at 3 s).
SETTLE_MS=500
bench_environment

# One run: prints "<ms to window shown> <resident kB> <peak resident kB>".
run_once() { # BINARY COUNT
  local home start shown
  home=$(prepare_home "$BENCH_WORK/data-$2.xml")
  start=$(now_ns)
  start_program "$1" "$home"
  wait_main_window "$PROGRAM_PID" 60 || exit 1
  shown=$(now_ns)
  sleep "$(awk -v ms="$SETTLE_MS" 'BEGIN { printf "%.3f", ms / 1000 }')"
  local rss hwm
  rss=$(awk '/^VmRSS:/ { print $2 }' /proc/"$PROGRAM_PID"/status)
  hwm=$(awk '/^VmHWM:/ { print $2 }' /proc/"$PROGRAM_PID"/status)
  stop_program "$PROGRAM_PID"
  echo "$(((shown - start) / 1000000)) $rss $hwm"
}

echo "Veskal start-up: median of $RUNS runs, display $DISPLAY"
printf '%-40s %8s %12s %10s %14s\n' binary items "shown (ms)" "RSS (MB)" "peak RSS (MB)"
for count in "${COUNTS[@]}"; do
  data_file "$count" mixed >"$BENCH_WORK/data-$count.xml"
done
declare -A SHOWN RSS
for count in "${COUNTS[@]}"; do
  for b in "${!BINS[@]}"; do
    : >"$BENCH_WORK/runs-$b-$count"
    run_once "${BINS[$b]}" "$count" >/dev/null # warm the file cache and the fonts
  done
  # The binaries take turns, run by run, so a change in the machine's load falls on all alike.
  for ((r = 0; r < RUNS; r++)); do
    for b in "${!BINS[@]}"; do
      run_once "${BINS[$b]}" "$count" >>"$BENCH_WORK/runs-$b-$count"
    done
  done
  for b in "${!BINS[@]}"; do
    bin=${BINS[$b]}
    runs="$BENCH_WORK/runs-$b-$count"
    SHOWN[$b,$count]=$(cut -d' ' -f1 "$runs" | median)
    RSS[$b,$count]=$(cut -d' ' -f2 "$runs" | median)
    hwm=$(cut -d' ' -f3 "$runs" | median)
    printf '%-40s %8d %12s %10.1f %14.1f\n' "$bin" "$count" "${SHOWN[$b,$count]}" \
      "$(awk -v k="${RSS[$b,$count]}" 'BEGIN { print k / 1024 }')" "$(awk -v k="$hwm" 'BEGIN { print k / 1024 }')"
  done
done
for b in "${!BINS[@]}"; do
  echo "${BINS[$b]}:"
  base=${SHOWN[$b,0]}
  for count in "${COUNTS[@]:1}"; do
    awk -v n="$count" -v t="${SHOWN[$b,$count]}" -v b="$base" -v r="${RSS[$b,$count]}" -v r0="${RSS[$b,0]}" 'BEGIN {
      printf "  %d items: %.2f x the empty list'"'"'s time, %.1f us and %.1f kB per item\n",
        n, (b > 0 ? t / b : 0), (t - b) * 1000 / n, (r - r0) / n }'
  done
  # Least-squares slope of the shown time over the item counts.
  for count in "${COUNTS[@]}"; do echo "$count ${SHOWN[$b,$count]}"; done | awk '
    { x[NR] = $1; y[NR] = $2; sx += $1; sy += $2 }
    END { mx = sx / NR; my = sy / NR
          for (i = 1; i <= NR; i++) { num += (x[i] - mx) * (y[i] - my); den += (x[i] - mx) ^ 2 }
          printf "  slope from 0 to %d items: %.1f us per item\n", x[NR], num / den * 1000 }'
done
