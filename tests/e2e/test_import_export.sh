#!/usr/bin/env bash
# File > Import and File > Export in the real program: a CSV file named in the file chooser is
# imported (the count box follows the chooser, the items join the list with their alarm
# scheduled), the list is exported and exported again to the same name typed without its
# extension (which asks before replacing the file), an export to a link to a full device is
# reported and leaves link and device alone, then the list is exported as iCalendar (the type chosen
# in the chooser) and imported back from that file; a calendar nested too deeply is refused, and
# the list saved at the end holds the items of both imports.
source "$VESKAL_E2E_LIB"

# The chooser opens in the home folder, so the bare name is enough. The program runs in the
# C locale here: dates "2 Jan 2099", times "08:00".
cat >"$HOME/tasks.csv" <<'CSV'
Subject,Reminder On/Off,Reminder Date,Reminder Time,Status,Notes
"Pay the rent",True,2 Jan 2099,08:00,,"Standing order,
check the amount"
"Old task  ",False,,,Complete,
CSV
alarm=$(( $(date -u -d '2099-01-02 08:00' +%s) * 1000 ))

start_veskal
pid=$LAST_PID
wait_until 10 visible_window "$pid" "Veskal!" || fail "window not shown"
win=$(visible_window "$pid" "Veskal!")

# windows_named PID NAME: the ids of the process's visible windows with that title.
windows_named() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$2" ]; then echo "$id"; fi
  done
  return 0
}
# other_window PID NAME ID: a visible window of that title other than ID (the count box, which
# has the chooser's title; a failure would show an "Exception" box instead).
other_window() {
  windows_named "$1" "$2" | grep -vx "$3" | head -n 1 | grep .
}
# choose_file PID TITLE NAME NEXT [ics]: types NAME into the open file chooser titled TITLE
# (with "ics", after choosing the second file type, iCalendar, in its type list) and approves
# it; waits for the window titled NEXT that follows (its id goes to $BOX).
choose_file() {
  local dialog attempt
  wait_until 10 visible_window "$1" "$2" || return 1
  dialog=$(visible_window "$1" "$2")
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  if [ "${5:-}" = ics ]; then
    # From the name field, Tab leads to the type list.
    xdotool key Tab Down shift+Tab
  fi
  xdotool type --delay 30 "$3"
  for attempt in 1 2 3; do
    # A Return may only close the name completion's pop-up; try again while the chooser is up.
    windows_named "$1" "$2" | grep -qx "$dialog" || break
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key Return
    wait_until 5 other_window "$1" "$4" "$dialog" && break
  done
  BOX=$(other_window "$1" "$4" "$dialog") || return 1
}
# close_box PID WIN: dismisses a message box with Return.
close_box() {
  gone() { ! windows_named "$1" "$2" | grep -qx "$3"; }
  press Return "$2"
  wait_until 5 gone "$1" "$(xdotool getwindowname "$2" 2>/dev/null)" "$2"
}

# --- Import.
menu_command "$pid" "$win" alt+f i visible_window "$pid" "Import" || fail "File > Import showed no chooser"
choose_file "$pid" "Import" "tasks.csv" "Import" || fail "no box after the import"
no_visible_window "$pid" "Exception" || fail "the import failed"
close_box "$pid" "$BOX" || fail "the import box stayed"
wait_until 5 has_thread "$pid" '^Alarm Runnable:' || fail "the imported alarm has no thread"

# --- Export, twice to the name typed without extension: the second time asks first.
for round in 1 2; do
  menu_command "$pid" "$win" alt+f e visible_window "$pid" "Export" || fail "File > Export showed no chooser"
  if [ "$round" = 1 ]; then
    choose_file "$pid" "Export" "exported" "Export" || fail "no box after the export"
  else
    printf 'the previous file' >"$HOME/exported.csv"
    choose_file "$pid" "Export" "exported" "Confirm Overwrite" || fail "no overwrite question for exported.csv"
    press Return "$BOX" # Yes
    wait_until 5 visible_window "$pid" "Export" || fail "no box after replacing the file"
    BOX=$(visible_window "$pid" "Export")
  fi
  no_visible_window "$pid" "Exception" || fail "the export failed ($round)"
  close_box "$pid" "$BOX" || fail "the export box stayed"
  [ "$(head -c 10 "$HOME/exported.csv")" = '"Subject",' ] || fail "exported.csv is not the list: $(head -c 200 "$HOME/exported.csv")"
  grep -q '^"Pay the rent",,,"True","2 Jan 2099","08:00",' "$HOME/exported.csv" || fail "row not exported: $(cat "$HOME/exported.csv")"
  [ ! -e "$HOME/exported" ] || fail "written under the bare name"
done

# --- To a link to a device that is always full: the failure is shown with the file and the
# cause, and the device is written to, not replaced by a file.
ln -s /dev/full "$HOME/full.csv"
menu_command "$pid" "$win" alt+f e visible_window "$pid" "Export" || fail "File > Export showed no chooser"
choose_file "$pid" "Export" "full.csv" "Confirm Overwrite" || fail "no overwrite question for full.csv"
press Return "$BOX" # Yes
wait_until 10 visible_window "$pid" "Exception" || fail "the failed export was not shown"
expected="IoFailure - $HOME/full.csv (No space left on device)"
grep -qF "$expected" "$USER_DIR/veskal-log.txt" || fail "not logged as \"$expected\": $(cat "$USER_DIR/veskal-log.txt")"
[ -L "$HOME/full.csv" ] && [ "$(readlink "$HOME/full.csv")" = /dev/full ] || fail "the link was replaced"
[ -c /dev/full ] || fail "/dev/full is no longer a device"
close_box "$pid" "$(visible_window "$pid" "Exception")" || fail "the error box stayed"
no_visible_window "$pid" "Export" || fail "a count was shown for the failed export"

# --- The same list as iCalendar, and back.
menu_command "$pid" "$win" alt+f e visible_window "$pid" "Export" || fail "File > Export showed no chooser"
choose_file "$pid" "Export" "calendar" "Export" ics || fail "no box after the iCalendar export"
no_visible_window "$pid" "Exception" || fail "the iCalendar export failed"
close_box "$pid" "$BOX" || fail "the export box stayed"
[ "$(head -n 1 "$HOME/calendar.ics")" = $'BEGIN:VCALENDAR\r' ] || fail "calendar.ics: $(head -c 200 "$HOME/calendar.ics")"
grep -q $'^TRIGGER;VALUE=DATE-TIME:20990102T080000Z\r$' "$HOME/calendar.ics" || fail "no alarm in calendar.ics: $(cat "$HOME/calendar.ics")"
menu_command "$pid" "$win" alt+f i visible_window "$pid" "Import" || fail "File > Import showed no chooser"
choose_file "$pid" "Import" "calendar.ics" "Import" ics || fail "no box after the iCalendar import"
no_visible_window "$pid" "Exception" || fail "the iCalendar import failed"
close_box "$pid" "$BOX" || fail "the import box stayed"

# --- A calendar of 300,000 to-dos, each inside the one before, is refused in an error box and
# the program goes on with its list as it was.
awk 'BEGIN {
  printf "BEGIN:VCALENDAR\r\n"
  for (i = 0; i < 300000; i++) printf "BEGIN:VTODO\r\n"
  for (i = 0; i < 300000; i++) printf "END:VTODO\r\n"
  printf "END:VCALENDAR\r\n"
}' >"$HOME/deep.ics"
menu_command "$pid" "$win" alt+f i visible_window "$pid" "Import" || fail "File > Import showed no chooser"
choose_file "$pid" "Import" "deep.ics" "Exception" ics || fail "no error box for deep.ics"
close_box "$pid" "$BOX" || fail "the error box stayed"
has_ended "$pid" && fail "the program ended on deep.ics"
grep -q 'ParseFailure - Not a valid iCalendar file: its components nest more than 32 levels deep' "$USER_DIR/veskal-log.txt" ||
  fail "not logged: $(cat "$USER_DIR/veskal-log.txt")"

# --- Saved with the list.
kill -TERM "$pid"
wait_exit "$pid" 10 || fail "did not end on SIGTERM"
DATA="$USER_DIR/veskal-data.xml"
[ "$(grep -c '<TodoItem serialization="custom">' "$DATA")" = 4 ] || fail "saved list: $(cat "$DATA")"
[ "$(grep -c "<__alarm>$alarm</__alarm>" "$DATA")" = 2 ] || fail "the alarms were not saved: $(cat "$DATA")"
[ "$(grep -c '<__summary>Pay the rent</__summary>' "$DATA")" = 2 ] || fail "summary not saved"
[ "$(grep -c '<__text>Standing order,$' "$DATA")" = 2 ] || fail "notes not saved: $(cat "$DATA")"
# Blanks at the end of a summary survive both formats.
[ "$(grep -c '<__summary>Old task  </__summary>' "$DATA")" = 2 ] || fail "summary with blanks: $(cat "$DATA")"
[ "$(grep -c '<__completed>true</__completed>' "$DATA")" = 2 ] || fail "the completed items were not saved completed"
echo "ok"
