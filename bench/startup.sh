#!/usr/bin/env bash
# Start-up benchmark of the real program: time from process start to the main window shown
# (mapped on the X display), and resident memory once it is shown, with 0, 1,000 and 5,000
# stored items. Runs under its own virtual X display when none is given.
#
#   bench/startup.sh [VESKAL_BINARY] [RUNS]
#
# Each run has a home of its own (settings saying the window is visible, the data file with the
# items) and is ended with SIGTERM once measured. The figure is the median of RUNS runs (5).
# The items are a mix of what a real list holds: summaries, two lines of text, one in ten with
# an alarm in the future, one in ten completed; no alarm is due, so no item starts fired.
set -euo pipefail

BIN="${1:-${VESKAL_BIN:-build/src/veskal}}"
RUNS="${2:-5}"
COUNTS=(0 1000 5000)
# How long after the window shows the memory is read (before the boot pause starts the
# workers at 3 s).
SETTLE_MS=500

if [ ! -x "$BIN" ]; then
  echo "no program at $BIN (build the veskal target, or give its path)" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$BIN" "$RUNS"
fi
command -v xdotool >/dev/null || { echo "xdotool is needed" >&2; exit 2; }

WORK="$(mktemp -d /tmp/veskal-bench.XXXXXX)"
PID=""
cleanup() {
  [ -n "$PID" ] && kill -KILL "$PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM

data_file() { # COUNT
  awk -v n="$1" 'BEGIN {
    printf "<ModelStore>\n  <__items>\n"
    for (i = 0; i < n; i++) {
      alarm = (i % 10 == 3) ? 4102444800000 + i * 60000 : 0
      done = (i % 10 == 7) ? "true" : "false"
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

now_ns() { date +%s%N; }

# One run: prints "<ms to window shown> <resident kB> <peak resident kB>".
run_once() { # COUNT
  local home="$WORK/home" tmp="$WORK/tmp"
  rm -rf "$home" "$tmp"
  mkdir -p "$home/.orbinet/veskal" "$tmp"
  printf '<Options>\n  <__frameBounds>\n    <height>600</height>\n    <width>400</width>\n    <x>20</x>\n    <y>20</y>\n  </__frameBounds>\n  <__windowVisible>1</__windowVisible>\n</Options>' \
    >"$home/.orbinet/veskal/veskal-options.xml"
  cp "$WORK/data-$1.xml" "$home/.orbinet/veskal/veskal-data.xml"

  local start shown window=""
  start=$(now_ns)
  HOME="$home" TMPDIR="$tmp" "$BIN" >"$WORK/out.log" 2>&1 &
  PID=$!
  local deadline=$((start + 60000000000))
  while [ -z "$window" ]; do
    window=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | head -n 1 || true)
    if [ "$(now_ns)" -gt "$deadline" ] || ! kill -0 "$PID" 2>/dev/null; then
      echo "the window did not show (count $1); program output:" >&2
      cat "$WORK/out.log" >&2
      exit 1
    fi
  done
  shown=$(now_ns)
  sleep "$(awk -v ms="$SETTLE_MS" 'BEGIN { printf "%.3f", ms / 1000 }')"
  local rss hwm
  rss=$(awk '/^VmRSS:/ { print $2 }' /proc/"$PID"/status)
  hwm=$(awk '/^VmHWM:/ { print $2 }' /proc/"$PID"/status)
  kill -TERM "$PID" 2>/dev/null || true
  wait "$PID" 2>/dev/null || true
  PID=""
  echo "$(((shown - start) / 1000000)) $rss $hwm"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

echo "Veskal start-up: $BIN, median of $RUNS runs, display $DISPLAY"
printf '%8s %14s %14s %14s\n' items "shown (ms)" "RSS (MB)" "peak RSS (MB)"
declare -A SHOWN RSS
for count in "${COUNTS[@]}"; do
  data_file "$count" >"$WORK/data-$count.xml"
  : >"$WORK/runs-$count"
  run_once "$count" >/dev/null # warm the file cache and the fonts
  for ((r = 0; r < RUNS; r++)); do
    run_once "$count" >>"$WORK/runs-$count"
  done
  SHOWN[$count]=$(cut -d' ' -f1 "$WORK/runs-$count" | median)
  RSS[$count]=$(cut -d' ' -f2 "$WORK/runs-$count" | median)
  hwm=$(cut -d' ' -f3 "$WORK/runs-$count" | median)
  printf '%8d %14d %14.1f %14.1f\n' "$count" "${SHOWN[$count]}" "$(awk -v k="${RSS[$count]}" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$hwm" 'BEGIN { print k / 1024 }')"
done
base=${SHOWN[0]}
for count in "${COUNTS[@]:1}"; do
  awk -v n="$count" -v t="${SHOWN[$count]}" -v b="$base" -v r="${RSS[$count]}" -v r0="${RSS[0]}" 'BEGIN {
    printf "%d items: %.2f x the empty list'"'"'s time, %.1f us and %.1f kB per item\n",
      n, (b > 0 ? t / b : 0), (t - b) * 1000 / n, (r - r0) / n }'
done
