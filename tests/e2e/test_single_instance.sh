#!/usr/bin/env bash
# One copy per user: a second start shows the "already running" box and ends with status 1,
# while the first keeps running and keeps its lock. A lock on the name in the shared temporary
# directory (as another account's copy might hold it) stops nothing.
source "$VESKAL_E2E_LIB"

(exec 9>"$TMPDIR/veskallock.mtx" && flock 9 && exec sleep 600) &
E2E_PIDS+=($!)
lock_busy() { [ -e "$1" ] && ! flock -n "$1" true; }
wait_until 5 lock_busy "$TMPDIR/veskallock.mtx" || fail "the stand-in holds no lock"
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
