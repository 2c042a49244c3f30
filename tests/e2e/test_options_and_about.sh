#!/usr/bin/env bash
# File > Options and Help > About in the real program. Escape in the options dialog writes
# nothing; a change made with the keyboard and confirmed with Enter (OK) is written to the
# settings file exactly once. The About box shows its picture and text, its hidden
# Ctrl+Shift+M shows the memory report, and Enter closes both.
source "$VESKAL_E2E_LIB"

SETTINGS="$USER_DIR/veskal-options.xml"
BACKUP="$USER_DIR/veskal-options-backup.xml"

start_veskal
pid=$LAST_PID
wait_until 10 visible_window "$pid" "Veskal!" || fail "window not shown"
win=$(visible_window "$pid" "Veskal!")
wait_until 10 test -s "$SETTINGS" || fail "start-up did not save the settings"
cp "$SETTINGS" "$E2E_DIR/start.xml"

# Options, then Escape.
menu_command "$pid" "$win" alt+f o visible_window "$pid" "Options" || fail "File > Options showed no dialog"
dialog=$(visible_window "$pid" "Options")
press Escape "$dialog"
wait_until 5 no_visible_window "$pid" "Options" || fail "Escape left the options dialog open"
cmp -s "$SETTINGS" "$E2E_DIR/start.xml" || fail "Escape wrote the settings"
[ ! -e "$BACKUP" ] || fail "Escape rotated the settings backup"

# Options again, keyboard only: Tab from the tabs to the snooze list, Down (15m to 30m);
# Ctrl+Tab twice from that list to the Data page (its Browse button takes the focus), Tab
# twice to "Confirm deletions", Space clears it; Enter for OK.
menu_command "$pid" "$win" alt+f o visible_window "$pid" "Options" || fail "File > Options showed no dialog"
dialog=$(visible_window "$pid" "Options")
press Tab "$dialog"
xdotool key Down ctrl+Tab ctrl+Tab Tab Tab space Return
wait_until 5 no_visible_window "$pid" "Options" || fail "Enter left the options dialog open"
grep -q '<__snoozeDelay>1800</__snoozeDelay>' "$SETTINGS" || fail "the new snooze delay was not saved: $(cat "$SETTINGS")"
grep -q '<__ignoreDeleteConfirm>true</__ignoreDeleteConfirm>' "$SETTINGS" ||
  fail "the Data page's check box was not reached or not saved: $(cat "$SETTINGS")"
cmp -s "$BACKUP" "$E2E_DIR/start.xml" || fail "OK did not write the settings exactly once"

# About, its memory report, then OK.
menu_command "$pid" "$win" alt+h a visible_window "$pid" "About" || fail "Help > About showed no dialog"
about=$(visible_window "$pid" "About")
height=$(xwininfo -id "$about" | awk '/Height:/{print $2}')
[ "$height" -ge 319 ] || fail "the About box is only $height pixels high, less than its picture"
press ctrl+shift+m "$about"
wait_until 5 visible_window "$pid" "Message" || fail "Ctrl+Shift+M showed no memory report"
report=$(visible_window "$pid" "Message")
press Return "$report"
wait_until 5 no_visible_window "$pid" "Message" || fail "the memory report stayed"
press Return "$about"
wait_until 5 no_visible_window "$pid" "About" || fail "Enter left the About box open"

kill -TERM "$pid"
wait_exit "$pid" 10 || fail "did not end on SIGTERM"
grep -q '<__snoozeDelay>1800</__snoozeDelay>' "$SETTINGS" || fail "the exit save lost the new snooze delay"
echo "ok"
