#!/usr/bin/env bash
# A start-up failure is reported in the "Exception" box and ends the program with status 1
# through the orderly shut-down: with both settings files malformed, neither is touched and the
# lock file is gone afterwards. A lock file that cannot be used is logged and not fatal.
source "$VESKAL_E2E_LIB"

mkdir -p "$USER_DIR"
printf '<Options><__width>12' >"$USER_DIR/veskal-options.xml"
printf '<Options><__height>x</__height></Options>' >"$USER_DIR/veskal-options-backup.xml"
cp "$USER_DIR/veskal-options.xml" "$E2E_DIR/main.xml"
cp "$USER_DIR/veskal-options-backup.xml" "$E2E_DIR/backup.xml"
start_veskal
pid=$LAST_PID
wait_until 10 visible_window "$pid" "Exception" || fail "no Exception box"
box=$(visible_window "$pid" "Exception")
press Return "$box"
wait_exit "$pid" 10 || fail "did not end after the box"
[ "$EXIT_STATUS" = 1 ] || fail "ended with $EXIT_STATUS"
cmp -s "$USER_DIR/veskal-options.xml" "$E2E_DIR/main.xml" || fail "the settings file was touched"
cmp -s "$USER_DIR/veskal-options-backup.xml" "$E2E_DIR/backup.xml" || fail "the backup was touched"
[ ! -e "$LOCK_FILE" ] || fail "lock file left behind"
grep -q ': Cannot load options file. Trying backup. ' "$USER_DIR/veskal-log.txt" || fail "failure not logged"

# A lock file this user may not open (one of another user, say): the program runs unguarded
# and says so in its log.
rm -f "$USER_DIR"/veskal-options*.xml
mkdir "$LOCK_FILE"
start_veskal
pid=$LAST_PID
wait_until 10 window_of "$pid" || fail "window not shown with an unusable lock file"
wait_until 5 grep -q 'Cannot take the single-instance lock: ' "$USER_DIR/veskal-log.txt" \
  || fail "the unusable lock was not logged"
kill -TERM "$pid"
wait_exit "$pid" 10 || fail "did not end on SIGTERM"
[ -d "$LOCK_FILE" ] || fail "someone else's lock was removed"
echo "ok"
