#!/usr/bin/env bash
# Killing the program (SIGTERM, as at logout) runs the orderly shut-down: the settings are
# saved with the backup rotated, the lock file is deleted, and a stale lock file left by a
# killed copy does not block the next start. A quit during the boot pause starts no worker.
# Output to a closed pipe does not end the program, nor does a save past the file size limit.
source "$VESKAL_E2E_LIB"

mkdir -p "$USER_DIR"
echo "stale" >"$LOCK_FILE"
start_veskal
pid=$LAST_PID
wait_until 10 window_of "$pid" || fail "window not shown"
wait_until 5 test -f "$USER_DIR/veskal-options.xml" || fail "settings not written at start"
wait_until 2 has_thread "$pid" '^Boot Pause Thre' || fail "no boot pause thread: $(thread_names "$pid" | tr '\n' ,)"
has_thread "$pid" '^Autosave' && fail "a worker started during the boot pause"
started=$(stat -c %Y "$USER_DIR/veskal-options.xml")
kill -TERM "$pid"
wait_exit "$pid" 10 || fail "did not end on SIGTERM"
[ "$EXIT_STATUS" = 143 ] || fail "ended with $EXIT_STATUS"
[ ! -e "$LOCK_FILE" ] || fail "lock file left behind"
[ -f "$USER_DIR/veskal-options-backup.xml" ] || fail "no settings backup after the exit save"
grep -q '<__windowVisible>0</__windowVisible>' "$USER_DIR/veskal-options.xml" || fail "visible window not recorded"
[ -f "$USER_DIR/veskal-log.txt" ] || fail "no log file"

# SIGINT and SIGHUP end it the same way.
for sig in INT HUP; do
  start_veskal
  pid=$LAST_PID
  wait_until 10 window_of "$pid" || fail "window not shown"
  kill -"$sig" "$pid"
  wait_exit "$pid" 10 || fail "did not end on SIG$sig"
  [ ! -e "$LOCK_FILE" ] || fail "lock file left behind after SIG$sig"
done

# Output to a pipe whose reader has gone (Qt warns there at start when XDG_RUNTIME_DIR is not
# set) does not end the program: it starts, and a signal still ends it in order.
mkfifo "$E2E_DIR/output"
exec 7<>"$E2E_DIR/output" 8>"$E2E_DIR/output"
exec 7<&-
env -u XDG_RUNTIME_DIR "$VESKAL_BIN" >&8 2>&8 &
pid=$!
E2E_PIDS+=("$pid")
exec 8>&-
wait_until 10 window_of "$pid" || { wait_exit "$pid" 1; fail "a closed output ended the program (status ${EXIT_STATUS:-?})"; }
[ -f "$LOCK_FILE" ] || fail "no lock file"
kill -TERM "$pid"
wait_exit "$pid" 10 || fail "did not end on SIGTERM"
[ "$EXIT_STATUS" = 143 ] || fail "ended with $EXIT_STATUS"
[ ! -e "$LOCK_FILE" ] || fail "lock file left behind"

# A file size limit (ulimit -f) smaller than the list: the autosave fails like a save to a full
# disk, reported in the error box, and the program goes on with its list.
rm -f "$USER_DIR"/veskal-options*.xml
long_item() { stored_item 1700000000000 true 1699990000000 "Renew passport" "$(printf 'a long note %.0s' {1..400})"; }
stored_list long_item >"$USER_DIR/veskal-data.xml"
cp "$USER_DIR/veskal-data.xml" "$E2E_DIR/big.xml"
(
  ulimit -f 2
  exec "$VESKAL_BIN"
) >"$E2E_DIR/veskal-$RANDOM.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
wait_until 20 grep -q "IoFailure - .*veskal-data.xml (File too large)" "$USER_DIR/veskal-log.txt" 2>/dev/null ||
  { has_ended "$pid" && wait_exit "$pid" 1; fail "the save past the limit was not reported (status ${EXIT_STATUS:-running})"; }
wait_until 10 visible_window "$pid" "Exception" || fail "no box for the save past the limit"
has_ended "$pid" && fail "a save past the limit ended the program"
cmp -s "$USER_DIR/veskal-data.xml" "$E2E_DIR/big.xml" || fail "the data file was changed by a failed save"
kill -KILL "$pid"
echo "ok"
