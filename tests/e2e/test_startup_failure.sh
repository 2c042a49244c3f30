#!/usr/bin/env bash
# A start-up failure is reported in the "Exception" box and ends the program with status 1
# through the orderly shut-down: with both settings files malformed, neither is touched and the
# lock file is gone afterwards. A lock file that cannot be used stops the start the same way,
# and whatever stands at its name is neither followed nor touched.
source "$VESKAL_E2E_LIB"

mkdir -p "$USER_DIR"
printf '<Options><__width>12' >"$USER_DIR/veskal-options.xml"
printf '<Options><__height>x</__height></Options>' >"$USER_DIR/veskal-options-backup.xml"
cp "$USER_DIR/veskal-options.xml" "$E2E_DIR/main.xml"
cp "$USER_DIR/veskal-options-backup.xml" "$E2E_DIR/backup.xml"
# Starts the program and expects the start to fail: BOXES "Exception" boxes (1 unless given),
# each dismissed, then status 1.
start_expecting_failure() {
  local what=$1 boxes=${2:-1} pid box i
  start_veskal
  pid=$LAST_PID
  for ((i = 1; i <= boxes; i++)); do
    wait_until 10 visible_window "$pid" "Exception" || fail "no Exception box $i ($what)"
    box=$(visible_window "$pid" "Exception")
    press Return "$box"
    if ((i < boxes)); then
      wait_until 5 box_gone "$pid" "$box" || fail "Exception box $i stayed ($what)"
    fi
  done
  wait_exit "$pid" 10 || fail "did not end after the box ($what)"
  [ "$EXIT_STATUS" = 1 ] || fail "ended with $EXIT_STATUS ($what)"
}
# box_gone PID ID: the process shows no "Exception" box, or another one than ID.
box_gone() {
  local now
  now=$(visible_window "$1" "Exception") || return 0
  [ "$now" != "$2" ]
}

# The failed settings file is kept aside and the first box says where; the backup's failure
# then ends the start.
start_expecting_failure "malformed settings" 2
cmp -s "$USER_DIR/veskal-options.xml" "$E2E_DIR/main.xml" || fail "the settings file was touched"
cmp -s "$USER_DIR/veskal-options-backup.xml" "$E2E_DIR/backup.xml" || fail "the backup was touched"
[ ! -e "$LOCK_FILE" ] || fail "lock file left behind"
grep -q ': Cannot load options file. Trying backup. ' "$USER_DIR/veskal-log.txt" || fail "failure not logged"
kept=$(ls "$USER_DIR"/veskal-options-unreadable-*.xml) || fail "the failed settings file was not kept"
cmp -s "$kept" "$E2E_DIR/main.xml" || fail "the kept copy differs"
grep -q ": LoadFailure - Cannot load $USER_DIR/veskal-options.xml: .*A copy of it is kept as $kept" \
  "$USER_DIR/veskal-log.txt" || fail "the user was not told where the failed file is kept"

# Something at the lock file's name that is no lock file of this user: a symbolic link (which
# would create a file at its target) or a directory. Running without the lock would let a second
# copy work on the same list, so the start ends, reported, with status 1.
rm -f "$USER_DIR"/veskal-options*.xml
for planted in link directory; do
  if [ "$planted" = link ]; then
    ln -s "$HOME/planted-target" "$LOCK_FILE"
  else
    mkdir "$LOCK_FILE"
  fi
  start_expecting_failure "a planted $planted"
  [ ! -e "$HOME/planted-target" ] || fail "a file was created at the link's target"
  [ -L "$LOCK_FILE" ] || [ -d "$LOCK_FILE" ] || fail "the planted $planted was removed"
  [ ! -e "$USER_DIR/veskal-options.xml" ] || fail "started on although the lock was not taken ($planted)"
  rm -rf "$LOCK_FILE"
done
grep -q ": IoFailure - Cannot open $LOCK_FILE " "$USER_DIR/veskal-log.txt" || fail "the unusable lock was not logged"
echo "ok"
