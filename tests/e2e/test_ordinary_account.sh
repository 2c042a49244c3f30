#!/usr/bin/env bash
# The program run by an ordinary account, its data folder on a file system where every file
# shows as root's and anyone may write (an exFAT stick mounted by root looks so): a folder and
# a data file of root's, 0777 and 0666. The list loads without a box, is saved back whole into
# that folder, and a second run reads it again; so it does on a real FUSE mount that shows
# every file as another machine's id. Dropping to another account needs root, as in CI;
# elsewhere the test is skipped.
source "$VESKAL_E2E_LIB"

if [ "$(id -u)" != 0 ]; then
  echo "skipped: needs root to run the program as another account"
  exit 77
fi
ACCOUNT=4243 # no account of the machine: nothing of it exists beforehand

# The account's own home, temporary folder and a copy of the program it may run (the build
# tree may lie in a folder only root can enter).
chmod 711 "$E2E_DIR"
ACCOUNT_HOME="$E2E_DIR/account"
mkdir -p "$ACCOUNT_HOME/tmp" "$E2E_DIR/bin"
cp "$VESKAL_BIN" "$E2E_DIR/bin/veskal"
chmod 755 "$E2E_DIR/bin" "$E2E_DIR/bin/veskal"
ACCOUNT_DIR="$ACCOUNT_HOME/.orbinet/veskal"
mkdir -p "$ACCOUNT_DIR"
chown -R "$ACCOUNT:$ACCOUNT" "$ACCOUNT_HOME"

STICK="$E2E_DIR/stick"
mkdir -p "$STICK"
chmod 777 "$STICK"
items() {
  stored_item 1700000000000 true 1699990000000 "Renew passport" "at the town hall"
  stored_item 0 false 1733011200000 "Call Zoë" $'line one\nline two'
  stored_item 4102444800000 false 1733011200000 "Dentist &gt; 3pm" "bring the card"
}
stored_list items >"$STICK/veskal-data.xml"
chmod 666 "$STICK/veskal-data.xml"
# use_data_directory DIR: the account's settings name DIR as the data directory.
use_data_directory() {
  printf '<Options>\n  <__dataDirectory>%s</__dataDirectory>\n</Options>' "$1" >"$ACCOUNT_DIR/veskal-options.xml"
  chown "$ACCOUNT:$ACCOUNT" "$ACCOUNT_DIR/veskal-options.xml"
}
use_data_directory "$STICK"
# windows_titled PID TITLE: how many visible windows of the process have that title.
windows_titled() {
  local n=0 id
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$2" ] && n=$((n + 1))
  done
  echo "$n"
}
items_in() { grep -c '<TodoItem serialization="custom">' "$1"; }

start_as_account() {
  setpriv --reuid="$ACCOUNT" --regid="$ACCOUNT" --clear-groups \
    env HOME="$ACCOUNT_HOME" TMPDIR="$ACCOUNT_HOME/tmp" "$E2E_DIR/bin/veskal" >"$E2E_DIR/veskal-$RANDOM.log" 2>&1 &
  LAST_PID=$!
  E2E_PIDS+=("$LAST_PID")
}

start_as_account
pid=$LAST_PID
wait_until 10 window_of "$pid" || fail "window not shown"
[ "$(stat -c %u /proc/"$pid")" = "$ACCOUNT" ] || fail "not running as the account"
# The completed item's past alarm is cleared at once and autosaved: the file was written.
wait_until 15 grep -q '<__alarm>0</__alarm>' "$STICK/veskal-data.xml" || fail "no autosave into the folder"
visible_window "$pid" "Exception" >/dev/null && fail "an error box"
[ "$(windows_titled "$pid" "Veskal!")" = 1 ] || fail "a warning box beside the window"
kill -TERM "$pid"
wait_exit "$pid" 10 || fail "did not end on SIGTERM"
[ "$EXIT_STATUS" = 143 ] || fail "ended with $EXIT_STATUS"
DATA="$STICK/veskal-data.xml"
[ "$(items_in "$DATA")" = 3 ] || fail "saved list has $(items_in "$DATA") items"
for text in "Renew passport" "Call Zoë" "Dentist &gt; 3pm" "bring the card" "<__alarm>4102444800000</__alarm>"; do
  grep -qF "$text" "$DATA" || fail "lost: $text"
done
grep -q "Renew passport" "$ACCOUNT_DIR/veskal-data-backup.xml" || fail "the backup does not hold the list"
ls "$ACCOUNT_DIR"/veskal-data-*-*.xml >/dev/null 2>&1 && fail "a copy was kept: $(ls "$ACCOUNT_DIR")"
grep -q "Cannot load data file" "$ACCOUNT_DIR/veskal-log.txt" && fail "the file was refused"

# run_and_quit WHAT DATA_FILE: a run as the account that starts without a box and is ended by
# SIGTERM, leaving the whole list in the data file, which was not refused.
run_and_quit() {
  local what=$1 data=$2 pid
  start_as_account
  pid=$LAST_PID
  wait_until 10 window_of "$pid" || fail "$what: window not shown"
  wait_until 10 has_thread "$pid" '^Autosave Thread$' || fail "$what: workers not started"
  visible_window "$pid" "Exception" >/dev/null && fail "$what: an error box"
  kill -TERM "$pid"
  wait_exit "$pid" 10 || fail "$what: did not end on SIGTERM"
  [ "$(items_in "$data")" = 3 ] || fail "$what: the list was lost"
  grep -q "Cannot load data file" "$ACCOUNT_DIR/veskal-log.txt" && fail "$what: the file was refused"
  return 0
}

# The file is the account's own now; a second run reads it again.
run_and_quit "second run" "$DATA"

# The same list on a real FUSE file system where every file and folder shows as yet another
# id with mode 0777 (as sshfs without id mapping shows them): only the file system's kind
# tells that these owners are no accounts of this machine. Where FUSE cannot be mounted (no
# /dev/fuse in the container), this part is skipped.
SOURCE="$E2E_DIR/stick-source"
FUSE="$E2E_DIR/fuse-stick"
mkdir -p "$SOURCE" "$FUSE"
cp "$DATA" "$SOURCE/veskal-data.xml"
if command -v bindfs >/dev/null && bindfs --force-user=4399 --force-group=4399 --perms=a+rwx "$SOURCE" "$FUSE" 2>/dev/null; then
  E2E_MOUNTS+=("$FUSE")
  [ "$(stat -f -c %T "$FUSE")" = fuseblk ] || [ "$(stat -f -c %t "$FUSE")" = 65735546 ] ||
    fail "not a FUSE mount: $(stat -f -c '%T %t' "$FUSE")"
  [ "$(stat -c %u:%a "$FUSE/veskal-data.xml")" = 4399:777 ] || fail "the mount shows $(stat -c %u:%a "$FUSE/veskal-data.xml")"
  use_data_directory "$FUSE"
  rm -f "$ACCOUNT_DIR/veskal-data-backup.xml"
  : >"$ACCOUNT_DIR/veskal-log.txt"
  run_and_quit "FUSE" "$FUSE/veskal-data.xml"
  grep -q "Renew passport" "$ACCOUNT_DIR/veskal-data-backup.xml" || fail "FUSE: the list was not read"
  umount "$FUSE"
else
  echo "FUSE part skipped: bindfs cannot mount here"
fi
echo "ok"
