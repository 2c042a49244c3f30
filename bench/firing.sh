#!/usr/bin/env bash
# What alarm firings cost the real program: a list of FIRINGS items (300) whose alarms fall
# due one per second, the first LEAD_S seconds (20) after start, with the window shown. Each
# firing starts the tray notification, shows the fired state (the item's body is built),
# unfolds the item and scrolls it into view. Reported per firing: the process's CPU time
# (from its clock ticks, dead alarm threads included) beyond its idle rate measured just
# before the first firing, and the growth of its resident memory.
#
#   bench/firing.sh BINARY [BINARY...]
#
# Several binaries (say, before and after a change) are measured one after the other.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_binaries "$@"
FIRINGS="${FIRINGS:-300}"
LEAD_S="${LEAD_S:-20}"
bench_environment

rss_kb() { awk '/^VmRSS:/ { print $2 }' /proc/"$1"/status; }
# sleep_until MS: sleeps until the wall clock reads MS (ms since 1970).
sleep_until() {
  local left=$(( $1 - $(now_ns) / 1000000 ))
  [ "$left" -gt 0 ] && sleep "$(awk -v ms="$left" 'BEGIN { printf "%.3f", ms / 1000 }')"
  return 0
}

echo "Veskal alarm firings: $FIRINGS alarms one per second, display $DISPLAY"
printf '%-48s %16s %16s %18s\n' binary "CPU ms/firing" "idle % of core" "RSS kB/fired item"
hz=$(getconf CLK_TCK)
for bin in "$@"; do
  first=$(( $(now_ns) / 1000000 + LEAD_S * 1000 ))
  data_file "$FIRINGS" due "$first" 1000 >"$BENCH_WORK/data.xml"
  home=$(prepare_home "$BENCH_WORK/data.xml")
  start_program "$bin" "$home"
  pid=$PROGRAM_PID
  wait_main_window "$pid" 60
  # The idle rate over 6 s ending 2 s before the first alarm.
  sleep_until $(( first - 8000 ))
  t0=$(now_ns); k0=$(ticks "$pid")
  sleep_until $(( first - 2000 ))
  t1=$(now_ns); k1=$(ticks "$pid"); r1=$(rss_kb "$pid")
  # Until 3 s after the last alarm.
  sleep_until $(( first + (FIRINGS - 1) * 1000 + 3000 ))
  t2=$(now_ns); k2=$(ticks "$pid"); r2=$(rss_kb "$pid")
  stop_program "$pid"
  awk -v b="$bin" -v hz="$hz" -v n="$FIRINGS" -v k0="$k0" -v k1="$k1" -v k2="$k2" -v t0="$t0" -v t1="$t1" \
    -v t2="$t2" -v r1="$r1" -v r2="$r2" 'BEGIN {
      idle = (k1 - k0) / hz / ((t1 - t0) / 1e9)
      busy = (k2 - k1) / hz - idle * (t2 - t1) / 1e9
      printf "%-48s %16.1f %16.2f %18.1f\n", b, busy * 1000 / n, idle * 100, (r2 - r1) / n }'
done
