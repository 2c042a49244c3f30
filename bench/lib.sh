# Helpers of the benchmarks that run the real program (sourced). Each run has a home of its
# own with a settings file saying the window is visible and a data file in the stored format.
# Without a display, the test environment of scripts/ is started: a virtual X display, a tray
# host and a null sound sink, so the program runs as a user would see it.
set -euo pipefail

BENCH_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$BENCH_DIR/../tests/e2e/windows.sh"
BENCH_WORK="$(mktemp -d /tmp/veskal-bench.XXXXXX)"
BENCH_PIDS=()

bench_cleanup() {
  local pid
  for pid in "${BENCH_PIDS[@]}"; do
    kill -KILL "$pid" 2>/dev/null || true
  done
  if [ -n "${BENCH_OWN_ENVIRONMENT:-}" ]; then
    stop_test_environment
  fi
  rm -rf "$BENCH_WORK"
}
trap bench_cleanup EXIT

# bench_environment: a display with a tray host (started here when none is given).
bench_environment() {
  if [ -z "${DISPLAY:-}" ]; then
    # shellcheck source=../scripts/test-environment.sh
    source "$BENCH_DIR/../scripts/test-environment.sh"
    start_test_environment >/dev/null
    BENCH_OWN_ENVIRONMENT=1
  fi
  command -v xdotool >/dev/null || { echo "xdotool is needed" >&2; exit 2; }
  unset QT_QPA_PLATFORM
}

# require_binary PATH
require_binary() {
  if [ ! -x "$1" ]; then
    echo "no program at $1 (build the veskal target, or give its path)" >&2
    exit 2
  fi
}

# require_binaries BINARY...: the programs to measure, given on the command line (at least one).
require_binaries() {
  [ "$#" -ge 1 ] || { echo "usage: $0 BINARY [BINARY...]" >&2; exit 2; }
  local bin
  for bin in "$@"; do require_binary "$bin"; done
}

now_ns() { date +%s%N; }
# ticks PID: user and system time of the whole process, dead threads included, in clock ticks.
ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }

# data_file COUNT ALARMS [FIRST_ALARM_MS STEP_MS]: the data document with COUNT items, a
# summary and two lines of text each. ALARMS: "none"; "tomorrow" (every item has an alarm a
# day ahead, one minute apart); "mixed" (one in ten with a future alarm, one in ten
# completed); "due" (every item has an alarm, the first at FIRST_ALARM_MS, then every STEP_MS).
data_file() {
  local now_ms=$(( $(date +%s) * 1000 ))
  awk -v n="$1" -v mode="$2" -v first="${3:-0}" -v step="${4:-0}" -v now="$now_ms" 'BEGIN {
    printf "<ModelStore>\n  <__items>\n"
    for (i = 0; i < n; i++) {
      alarm = 0; done = "false"
      if (mode == "tomorrow") alarm = now + 86400000 + i * 60000
      if (mode == "mixed") {
        if (i % 10 == 3) alarm = 4102444800000 + i * 60000
        if (i % 10 == 7) done = "true"
      }
      if (mode == "due") alarm = first + i * step
      printf "    <TodoItem serialization=\"custom\">\n      <TodoItem>\n        <default>\n"
      # %.0f: some awks clamp %d to 32 bits
      printf "          <__alarm>%.0f</__alarm>\n          <__completed>%s</__completed>\n", alarm, done
      printf "          <__start>%.0f</__start>\n", 1733011200000 + i * 1000
      printf "          <__summary>Item %d: call the garage about the car &amp; the tyres</__summary>\n", i
      printf "          <__text>First line of item %d\nSecond line, a little longer than the first one</__text>\n", i
      printf "        </default>\n      </TodoItem>\n    </TodoItem>\n"
    }
    printf "  </__items>\n</ModelStore>"
  }'
}

# prepare_home DATA_FILE [shown|tray]: a fresh home holding the settings (window 400 x 600 at
# 20,20, shown unless "tray" is asked for) and a copy of the data file; prints the home's path.
prepare_home() {
  local home="$BENCH_WORK/home" hidden=0
  [ "${2:-shown}" = tray ] && hidden=1
  rm -rf "$home" "$BENCH_WORK/tmp"
  mkdir -p "$home/.orbinet/veskal" "$BENCH_WORK/tmp"
  printf '<Options>\n  <__frameBounds>\n    <height>600</height>\n    <width>400</width>\n    <x>20</x>\n    <y>20</y>\n  </__frameBounds>\n  <__windowVisible>%s</__windowVisible>\n</Options>' "$hidden" \
    >"$home/.orbinet/veskal/veskal-options.xml"
  [ -n "$1" ] && cp "$1" "$home/.orbinet/veskal/veskal-data.xml"
  echo "$home"
}

# start_program BINARY HOME: starts it in the background; its PID goes to $PROGRAM_PID.
start_program() {
  HOME="$2" TMPDIR="$BENCH_WORK/tmp" "$1" >"$BENCH_WORK/out.log" 2>&1 &
  PROGRAM_PID=$!
  BENCH_PIDS+=("$PROGRAM_PID")
}

# main_window PID: the id of the visible main window ("Veskal!") of the process.
main_window() { visible_window "$1" "Veskal!"; }

# wait_main_window PID SECONDS: polls until the main window shows; fails with the program's
# output when it does not.
wait_main_window() {
  local deadline=$(( $(now_ns) + $2 * 1000000000 ))
  until main_window "$1" >/dev/null; do
    if [ "$(now_ns)" -gt "$deadline" ] || ! kill -0 "$1" 2>/dev/null; then
      echo "the main window did not show; program output:" >&2
      cat "$BENCH_WORK/out.log" >&2
      return 1
    fi
  done
}

# stop_program PID
stop_program() {
  kill -TERM "$1" 2>/dev/null || true
  local i
  for i in $(seq 1 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print 0; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
