#!/usr/bin/env bash
# One copy only: a second start shows the "already running" box and ends with status 1,
# while the first keeps running and keeps its lock.
source "$VESKAL_E2E_LIB"

start_veskal
first=$LAST_PID
wait_until 10 test -f "$LOCK_FILE" || fail "no lock file"
wait_until 10 window_of "$first" || fail "first window not shown"

start_veskal -reverse --anything
second=$LAST_PID
wait_until 10 window_of "$second" || fail "second copy showed no box"
box=$(window_of "$second")
[ "$(xdotool getwindowname "$box")" = "Veskal!" ] || fail "box title is '$(xdotool getwindowname "$box")'"
press Return "$box"
wait_exit "$second" 10 || fail "second copy did not end"
[ "$EXIT_STATUS" = 1 ] || fail "second copy ended with $EXIT_STATUS"
kill -0 "$first" || fail "first copy ended"
[ -f "$LOCK_FILE" ] || fail "lock file gone"
echo "ok"
