#!/usr/bin/env bash
# The main window and the tray icon: the window opens from a stored visible state, File >
# Close puts it in the tray (with the one-time hint), a click on the tray icon brings it back,
# File > Add Todo adds an item, and the tray menu's Quit ends the program with status 0,
# saving the list and the settings and deleting the lock file. Absurd stored bounds open a
# window on the screen and cost no memory to speak of.
source "$VESKAL_E2E_LIB"

start_veskal
pid=$LAST_PID
wait_until 10 visible_window "$pid" "Veskal!" || fail "window not shown"
win=$(visible_window "$pid" "Veskal!")
wait_until 10 tray_icon_center "$pid" || fail "no icon in the tray"
read -r tx ty < <(tray_icon_center "$pid")

# File > Close (Alt+F, C).
menu_command "$pid" "$win" alt+f c no_visible_window "$pid" "Veskal!" || fail "File > Close did not hide the window"

# A click on the hint brings it back.
wait_until 5 balloon_center "$pid" || fail "no tray hint"
read -r bx by < <(balloon_center "$pid")
xdotool mousemove "$bx" "$by" click 1
wait_until 5 visible_window "$pid" "Veskal!" || fail "a click on the notification did not bring the window back"

# Closed again: no hint this time; a click on the tray icon brings it back.
win=$(visible_window "$pid" "Veskal!")
menu_command "$pid" "$win" alt+f c no_visible_window "$pid" "Veskal!" || fail "File > Close did not hide the window"
balloon_center "$pid" >/dev/null && fail "the tray hint was shown twice"
xdotool mousemove "$tx" "$ty" click 1
wait_until 5 visible_window "$pid" "Veskal!" || fail "a tray click did not bring the window back"

# File > Add Todo (Alt+F, A): the input box, then the item in the list.
win=$(visible_window "$pid" "Veskal!")
menu_command "$pid" "$win" alt+f a visible_window "$pid" "Add Todo" || fail "File > Add Todo showed no input box"
box=$(visible_window "$pid" "Add Todo")
xdotool windowfocus --sync "$box"
xdotool type --delay 20 "Buy milk"
xdotool key Return
wait_until 5 no_visible_window "$pid" "Add Todo" || fail "input box stayed"

# Quit from the tray menu (right click, last entry).
before=$(visible_count "$pid")
xdotool mousemove "$tx" "$ty" click 3
wait_until 2 more_visible "$pid" "$before" || fail "no tray menu"
xdotool key Up Return
wait_exit "$pid" 10 || fail "Quit did not end the program"
[ "$EXIT_STATUS" = 0 ] || fail "Quit ended with $EXIT_STATUS"
[ ! -e "$LOCK_FILE" ] || fail "lock file left behind"
grep -q "<__summary>Buy milk</__summary>" "$USER_DIR/veskal-data.xml" || fail "item not saved: $(cat "$USER_DIR/veskal-data.xml")"
grep -q "<__trayInform>false</__trayInform>" "$USER_DIR/veskal-options.xml" || fail "tray hint not recorded"

# Bounds far beyond the screen, as a damaged settings file may hold them. A window that large
# would need gigabytes for its pixels.
printf '<Options><__frameBounds><height>2147483647</height><width>2147483647</width><x>40000</x><y>-40000</y></__frameBounds></Options>' \
  >"$USER_DIR/veskal-options.xml"
start_veskal
pid=$LAST_PID
wait_until 10 visible_window "$pid" "Veskal!" || fail "window not shown with absurd bounds"
win=$(visible_window "$pid" "Veskal!")
read -r sw sh < <(xdotool getdisplaygeometry)
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$sw" ] && [ $((Y + HEIGHT)) -le "$sh" ] \
  || fail "window at $X,$Y, ${WIDTH}x$HEIGHT on a ${sw}x$sh screen"
# A 32767-pixel square alone takes 4 GB; 1 GB leaves room for a sanitizer build.
rss_above() { [ "$(awk '/^VmRSS:/{print $2}' /proc/"$1"/status)" -gt "$2" ]; }
if wait_until 3 rss_above "$pid" 1000000; then
  fail "memory grew to $(awk '/^VmRSS:/{print $2}' /proc/"$pid"/status) kB"
fi
kill -TERM "$pid"
wait_exit "$pid" 10 || fail "did not end on SIGTERM"
grep -q 2147483647 "$USER_DIR/veskal-options.xml" && fail "absurd bounds stored again: $(cat "$USER_DIR/veskal-options.xml")"
echo "ok"
