# Window lookups on the X display, shared by the end-to-end tests and the benchmarks; sourcing
# this file only defines functions.

# visible_window PID NAME: the id of a visible window of that process with exactly that title.
visible_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$2" ] && { echo "$id"; return 0; }
  done
  return 1
}
