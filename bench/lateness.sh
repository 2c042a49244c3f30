#!/usr/bin/env bash
# Alarm lateness of the real program: how long after an alarm's due time its tray
# notification window is mapped on the X display. The list holds TRIALS items (20) whose
# alarms fall due one every STEP_MS (1500 ms), the first a few seconds after the boot pause;
# every notification window the process maps is timed by the X server's map event.
#
#   bench/lateness.sh BINARY [BINARY...]
#
# Several binaries (say, before and after a change) are measured side by side.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_binaries "$@"
TRIALS="${TRIALS:-20}"
STEP_MS="${STEP_MS:-1500}"
LEAD_MS="${LEAD_MS:-8000}" # start to first alarm: start-up and the 3 s boot pause
bench_environment

echo "Veskal alarm lateness: $TRIALS alarms $STEP_MS ms apart, display $DISPLAY"
printf '%-40s %10s %10s %10s %8s\n' binary "median ms" "max ms" "min ms" seen
for bin in "$@"; do
  maps="$BENCH_WORK/maps.txt"
  python3 "$BENCH_DIR/xmapwatch.py" >"$maps" &
  watcher=$!
  BENCH_PIDS+=("$watcher")
  for i in $(seq 1 100); do grep -q ready "$maps" 2>/dev/null && break; sleep 0.05; done

  first=$(( $(now_ns) / 1000000 + LEAD_MS ))
  data_file "$TRIALS" due "$first" "$STEP_MS" >"$BENCH_WORK/data.xml"
  home=$(prepare_home "$BENCH_WORK/data.xml")
  start_program "$bin" "$home"
  pid=$PROGRAM_PID
  wait_main_window "$pid" 30
  last=$(( first + (TRIALS - 1) * STEP_MS ))
  while [ $(( $(now_ns) / 1000000 )) -lt $(( last + 3000 )) ]; do sleep 0.2; done
  stop_program "$pid"
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true

  # Windows of the process mapped before the first alarm (the main window, the tray icon)
  # are not notifications; for every alarm the first later map is its notification.
  awk -v pid="$pid" -v first="$first" -v step="$STEP_MS" -v n="$TRIALS" '
    $1 == "ready" { next }
    $3 == pid && $1 < first { early[$2] = 1; next }
    $3 == pid && !($2 in early) { t[++m] = $1 }
    END {
      j = 1
      for (k = 0; k < n; k++) {
        due = first + k * step
        while (j <= m && t[j] < due) j++
        if (j <= m && t[j] < due + step) { print t[j] - due; j++ }
      }
    }' "$maps" >"$BENCH_WORK/late.txt"
  seen=$(wc -l <"$BENCH_WORK/late.txt")
  med=$(median <"$BENCH_WORK/late.txt")
  max=$(sort -n "$BENCH_WORK/late.txt" | tail -n 1)
  min=$(sort -n "$BENCH_WORK/late.txt" | head -n 1)
  printf '%-40s %10s %10s %10s %5d/%d\n' "$bin" "$med" "${max:-}" "${min:-}" "$seen" "$TRIALS"
done
