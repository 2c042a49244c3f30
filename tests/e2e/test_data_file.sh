#!/usr/bin/env bash
# The to-do list lives in the data file: it is read at start, the stored alarms are scheduled
# after the boot pause (a completed item's past alarm is cleared and autosaved), and SIGTERM
# saves the list with the previous file as the backup. A malformed data file with a good
# backup keeps a copy of the bad file, tells where it is and shows the warning box before
# anything else runs, and continues with the backup's list; the bad file never reaches the backup, so when the file is
# damaged once more the next start still has the list. A data file that went missing while its
# backup is there is restored from the backup the same way, and two plain runs keep the list;
# temporary files of a killed save are removed at start, and every file the program writes is
# its owner's only. A data file changed while the program ran is kept aside when a save
# replaces it. A data file that another account put into a data folder everyone can write to
# is refused like a bad one, never reaches the backup, is not kept and is never saved over.
source "$VESKAL_E2E_LIB"

DATA="$USER_DIR/veskal-data.xml"
BACKUP="$USER_DIR/veskal-data-backup.xml"
mkdir -p "$USER_DIR"

items() {
  stored_item 1700000000000 false 1733011200000 "Dentist &gt; 3pm" $'line one\nline two'
  stored_item 1700000000000 true 1699990000000 "Renew passport" $'line one\nline two'
  stored_item 4102444800000 false 0 "Call Zoë" $'line one\nline two'
}
list() { stored_list items; }
items_in() { grep -c '<TodoItem serialization="custom">' "$1"; }

# --- A list with past alarms, ended by SIGTERM.
list >"$DATA"
cp "$DATA" "$E2E_DIR/original.xml"
start_veskal
pid=$LAST_PID
wait_until 10 window_of "$pid" || fail "window not shown"
wait_until 10 has_thread "$pid" '^Autosave Thread$' || fail "autosave not started: $(thread_names "$pid" | tr '\n' ,)"
wait_until 10 has_thread "$pid" '^Alarm Runnable:$' || fail "the pending alarm has no thread"
# The completed item's alarm fired at once and was cleared; autosave writes it within 5 s.
wait_until 15 grep -q '<__alarm>0</__alarm>' "$DATA" || fail "cleared alarm not autosaved"
cmp -s "$BACKUP" "$E2E_DIR/original.xml" || fail "the autosave did not keep the previous file as backup"
cp "$DATA" "$E2E_DIR/autosaved.xml"
kill -TERM "$pid"
wait_exit "$pid" 10 || fail "did not end on SIGTERM"
[ "$EXIT_STATUS" = 143 ] || fail "ended with $EXIT_STATUS"
[ "$(items_in "$DATA")" = 3 ] || fail "saved list has $(items_in "$DATA") items"
cmp -s "$BACKUP" "$E2E_DIR/autosaved.xml" || fail "the exit save did not rotate the backup"
grep -q '<__alarm>1700000000000</__alarm>' "$DATA" || fail "the open item's fired alarm was lost"
grep -q '<__alarm>4102444800000</__alarm>' "$DATA" || fail "the pending alarm was lost"
grep -q '<__start>0</__start>' "$DATA" && fail "a creation time of 0 was not replaced"
grep -q 'Call Zoë' "$DATA" || fail "text not kept"
[ "$(tail -c 13 "$DATA")" = "</ModelStore>" ] || fail "file does not end with the root end tag"

# Dismisses the box that tells where the failed data file is kept; nothing else runs meanwhile.
dismiss_kept_copy_box() {
  wait_until 10 visible_window "$1" "Exception" || fail "$2: no box telling where the failed file is kept"
  has_thread "$1" '^Boot Pause Thre' && fail "$2: the boot pause started before the boxes were dismissed"
  press Return "$(visible_window "$1" "Exception")"
  wait_until 5 no_visible_window "$1" "Exception" || fail "$2: the box stayed"
}

# --- A malformed data file with a good backup; the window starts hidden in the tray, so the
# warning box is the only window titled "Veskal!".
rm -f "$DATA" "$BACKUP"
printf '<Options>\n  <__windowVisible>1</__windowVisible>\n</Options>' >"$USER_DIR/veskal-options.xml"
printf '<ModelStore><__items>' >"$DATA"
list >"$BACKUP"
start_veskal
pid=$LAST_PID
dismiss_kept_copy_box "$pid" "malformed"
grep -q "LoadFailure - Cannot load $DATA: .*A copy of it is kept as $USER_DIR/veskal-data-unreadable-" \
  "$USER_DIR/veskal-log.txt" || fail "the box's text was not logged"
wait_until 10 visible_window "$pid" "Veskal!" || fail "no warning box"
box=$(visible_window "$pid" "Veskal!")
has_thread "$pid" '^Boot Pause Thre' && fail "the boot pause started before the box was dismissed"
has_thread "$pid" '^Autosave' && fail "autosave started before the box was dismissed"
[ "$(cat "$DATA")" = '<ModelStore><__items>' ] || fail "the malformed file was touched"
ls "$USER_DIR"/veskal-data-unreadable-*.xml >/dev/null 2>&1 || fail "no copy of the unreadable file"
grep -q ': Cannot load data file. Trying backup. ' "$USER_DIR/veskal-log.txt" || fail "failure not logged"
press Return "$box"
wait_until 10 has_thread "$pid" '^Autosave Thread$' || fail "workers not started after the box"
kill -TERM "$pid"
wait_exit "$pid" 10 || fail "did not end on SIGTERM"
[ "$(items_in "$DATA")" = 3 ] || fail "the backup's list was not saved"
[ "$(cat "$(ls "$USER_DIR"/veskal-data-unreadable-*.xml | head -n 1)")" = '<ModelStore><__items>' ] ||
  fail "the kept copy changed"
[ "$(items_in "$BACKUP")" = 3 ] || fail "the failed file went into the backup"
# Damaged once more: the next start still has the good list in the backup.
printf '<ModelStore><__items>' >"$DATA"
start_veskal
pid=$LAST_PID
dismiss_kept_copy_box "$pid" "damaged again"
wait_until 10 visible_window "$pid" "Veskal!" || fail "damaged again: no warning box"
box=$(visible_window "$pid" "Veskal!")
press Return "$box"
wait_until 10 has_thread "$pid" '^Autosave Thread$' || fail "damaged again: workers not started after the box"
kill -TERM "$pid"
wait_exit "$pid" 10 || fail "damaged again: did not end on SIGTERM"
[ "$EXIT_STATUS" = 143 ] || fail "damaged again: ended with $EXIT_STATUS"
[ "$(items_in "$DATA")" = 3 ] || fail "damaged again: the backup's list was not saved"
[ "$(items_in "$BACKUP")" = 3 ] || fail "damaged again: the backup lost the list"
[ "$(ls "$USER_DIR"/veskal-data-unreadable-*.xml | wc -l)" = 1 ] || fail "the same bad file was kept twice"

# --- The data file went missing (a link that leads nowhere) while the backup holds the list.
rm -f "$DATA" "$USER_DIR"/veskal-data-unreadable-*.xml
ln -s "$E2E_DIR/unmounted/veskal-data.xml" "$DATA"
list >"$BACKUP"
printf 'half a save' >"$USER_DIR/.veskal-data.xml.tmp-lr7snspaw"
start_veskal
pid=$LAST_PID
wait_until 10 visible_window "$pid" "Veskal!" || fail "no warning box for the missing data file"
box=$(visible_window "$pid" "Veskal!")
[ -e "$USER_DIR/.veskal-data.xml.tmp-lr7snspaw" ] && fail "the leftover temporary file was kept"
grep -q ": Cannot load data file. Trying backup. $DATA (" "$USER_DIR/veskal-log.txt" || fail "missing file not logged"
press Return "$box"
wait_until 10 has_thread "$pid" '^Autosave Thread$' || fail "workers not started after the box"
kill -TERM "$pid"
wait_exit "$pid" 10 || fail "did not end on SIGTERM"
# A second plain run: no box this time, and the backup still holds the list afterwards.
start_veskal
pid=$LAST_PID
wait_until 10 has_thread "$pid" '^Autosave Thread$' || fail "second run: workers not started"
visible_window "$pid" "Veskal!" >/dev/null && fail "second run: a warning box"
kill -TERM "$pid"
wait_exit "$pid" 10 || fail "second run did not end on SIGTERM"
[ "$(items_in "$DATA")" = 3 ] || fail "the list was lost: $(items_in "$DATA") items"
[ "$(items_in "$BACKUP")" = 3 ] || fail "the backup lost the list: $(items_in "$BACKUP") items"
for f in "$DATA" "$BACKUP" "$USER_DIR/veskal-options.xml" "$USER_DIR/veskal-options-backup.xml" \
  "$USER_DIR/veskal-log.txt"; do
  [ "$(stat -c %a "$f")" = 600 ] || fail "$f has mode $(stat -c %a "$f")"
done

# --- The data file changed behind the program's back (by hand, by a synchronising tool): the
# exit save puts the list shown in its place and keeps the changed file aside, not as backup.
list >"$DATA"
start_veskal
pid=$LAST_PID
wait_until 15 grep -q '<__alarm>0</__alarm>' "$DATA" || fail "changed file: cleared alarm not autosaved"
edited() { stored_item 0 false 0 "Edited by hand" "x"; }
stored_list edited >"$E2E_DIR/edited.xml"
cp "$E2E_DIR/edited.xml" "$USER_DIR/edited.tmp"
mv "$USER_DIR/edited.tmp" "$DATA"
kill -TERM "$pid"
wait_exit "$pid" 10 || fail "changed file: did not end on SIGTERM"
[ "$(items_in "$DATA")" = 3 ] || fail "changed file: the list shown was not saved"
kept=$(ls "$USER_DIR"/veskal-data-replaced-*.xml) || fail "changed file: not kept"
cmp -s "$kept" "$E2E_DIR/edited.xml" || fail "changed file: the kept copy differs"
grep -q "Edited by hand" "$BACKUP" && fail "changed file: it went into the backup"
grep -q ": ReplacedFileFailure - Kept a copy of $DATA, which the program had neither read nor written, as $kept" \
  "$USER_DIR/veskal-log.txt" || fail "changed file: the user was not told where it went"
rm -f "$USER_DIR"/veskal-data-replaced-*.xml

# --- Another account put its own data file into the chosen data folder, which everyone can
# write to (like /tmp). Giving the file to another account needs root, as in CI.
if [ "$(id -u)" = 0 ]; then
  SHARED="$E2E_DIR/shared"
  mkdir -p "$SHARED"
  chmod 1777 "$SHARED"
  planted() { stored_item 0 false 1733011200000 "Planted" "x"; }
  stored_list planted >"$SHARED/veskal-data.xml"
  chown 4242:4242 "$SHARED/veskal-data.xml"
  cp "$SHARED/veskal-data.xml" "$E2E_DIR/planted.xml"
  printf '<Options>\n  <__dataDirectory>%s</__dataDirectory>\n  <__windowVisible>1</__windowVisible>\n</Options>' \
    "$SHARED" >"$USER_DIR/veskal-options.xml"
  start_veskal
  pid=$LAST_PID
  wait_until 10 visible_window "$pid" "Veskal!" || fail "another account's file: no warning box"
  box=$(visible_window "$pid" "Veskal!")
  grep -q ": Cannot load data file. Trying backup. $SHARED/veskal-data.xml (Belongs to another account" \
    "$USER_DIR/veskal-log.txt" || fail "the refusal was not logged with its reason"
  press Return "$box"
  wait_until 10 has_thread "$pid" '^Autosave Thread$' || fail "shared folder: workers not started after the box"
  kill -TERM "$pid"
  wait_exit "$pid" 10 || fail "shared folder: did not end on SIGTERM"
  cmp -s "$SHARED/veskal-data.xml" "$E2E_DIR/planted.xml" || fail "another account's file was saved over"
  [ "$(stat -c %u "$SHARED/veskal-data.xml")" = 4242 ] || fail "another account's file was replaced"
  grep -q ": IoFailure - $SHARED/veskal-data.xml (Belongs to another account" "$USER_DIR/veskal-log.txt" ||
    fail "the refused save was not reported"
  [ "$(items_in "$BACKUP")" = 3 ] && ! grep -q Planted "$BACKUP" || fail "another account's file reached the backup"
  ls "$USER_DIR"/veskal-data-*-*.xml >/dev/null 2>&1 && fail "another account's file was kept: $(ls "$USER_DIR")"
fi
echo "ok"
