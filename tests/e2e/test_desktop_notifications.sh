#!/usr/bin/env bash
# The tray and the notifications on a desktop that uses D-Bus, on a private session bus of
# this test with a stand-in desktop (tests/e2e/desktop: a StatusNotifier watcher and a
# notification server that reports a click only for a notification with a "default" action):
# - A watcher with a host: Qt puts the icon on the bus, and the item registers as "Veskal".
#   A due alarm's notification reaches the notification server with a "default" action and its
#   urgency as a byte; a click on another program's notification changes nothing; a click on
#   the alarm's brings the window back.
# - No notification server: the failed notifications are logged once, and the program goes
#   on (a click on the tray item still brings the window back).
# - A watcher without a host: Qt embeds the icon in the XEmbed tray and shows its own balloon,
#   whose click brings the window back; nothing goes to the notification server.
source "$VESKAL_E2E_LIB"
[ -x "${VESKAL_E2E_DESKTOP:-}" ] || fail "no stand-in desktop (build the e2e_desktop target)"
command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing"
command -v dbus-send >/dev/null || fail "dbus-send is missing"

# The private bus: nothing on it is started on demand, so the host's own services stay out.
BUS_DIR="$E2E_DIR/bus"
mkdir -p "$BUS_DIR"
cat >"$BUS_DIR/bus.conf" <<XML
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$BUS_DIR</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
XML
dbus-daemon --config-file="$BUS_DIR/bus.conf" --nofork --print-address=1 >"$BUS_DIR/address" 2>"$BUS_DIR/errors" &
E2E_PIDS+=($!)
wait_until 5 test -s "$BUS_DIR/address" || fail "the private bus did not start: $(cat "$BUS_DIR/errors")"
DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$BUS_DIR/address")"
export DBUS_SESSION_BUS_ADDRESS

# start_desktop FLAGS...: the stand-in desktop; what it sees goes to $DESKTOP_LOG (shown by fail).
DESKTOP_PID=""
start_desktop() {
  DESKTOP_LOG="$E2E_DIR/veskal-desktop-$RANDOM.log"
  "$VESKAL_E2E_DESKTOP" "$@" >"$DESKTOP_LOG" 2>&1 &
  DESKTOP_PID=$!
  E2E_PIDS+=("$DESKTOP_PID")
  wait_until 5 grep -q '^ready$' "$DESKTOP_LOG" || fail "the stand-in desktop did not start"
}
stop_desktop() {
  kill "$DESKTOP_PID"
  wait "$DESKTOP_PID" 2>/dev/null || true
}
# desktop_saw REGEX: the desktop reported a line matching the extended regular expression.
desktop_saw() {
  grep -E -q -- "$1" "$DESKTOP_LOG"
}
# control METHOD [ARG]: calls the stand-in desktop's control and prints its answer.
control() {
  dbus-send --session --print-reply=literal --dest=org.veskal.TestDesktop /TestDesktop \
    "org.veskal.TestDesktop.$1" "${@:2}" | awk '{print $NF}'
}
# options VISIBLE: the settings, the window shown (0) or in the tray (1), the tray hint still
# to come, no alarm sound.
options() {
  cat >"$USER_DIR/veskal-options.xml" <<XML
<Options>
  <__alarmEnabled>false</__alarmEnabled>
  <__trayInform>true</__trayInform>
  <__windowVisible>$1</__windowVisible>
</Options>
XML
}
quit() {
  kill -TERM "$1"
  wait_exit "$1" 10 || fail "did not end"
}
no_tray_thread() { ! has_thread "$1" '^Tray Message Th'; }

mkdir -p "$USER_DIR"
past=$(( ($(date +%s) - 60) * 1000 ))
stored_list stored_item "$past" false "$past" "Water the plants &amp; herbs" "" >"$USER_DIR/veskal-data.xml"

# 1. StatusNotifier watcher with a host, and a notification server.
start_desktop --watcher --host --notifications
options 1
start_veskal
pid=$LAST_PID
wait_until 10 desktop_saw '^item .* id=Veskal title=Veskal$' || fail "no tray item named Veskal registered"
alarm='^notify id=[0-9]+ app=Veskal icon=dialog-information timeout=10000 actions=default\|Open Veskal! '
# The urgency goes as a byte (D-Bus type y). The server reads markup, so the summary's "&"
# goes as an entity.
alarm+='hints=urgency\(y\):0 summary=Alarm body=Water the plants &amp; herbs$'
wait_until 10 desktop_saw "$alarm" || fail "no alarm notification with a default action"
id=$(grep -E -m 1 "$alarm" "$DESKTOP_LOG" | sed -E 's/^notify id=([0-9]+) .*/\1/')
no_visible_window "$pid" "Veskal!" || fail "the window showed before a click"
wait_until 5 has_thread "$pid" '^Tray Message Th' || fail "no repeating alarm notification"

foreign=$(control ClickForeign)
wait_until 5 desktop_saw "^click id=$foreign default$" || fail "the foreign click was not made"
wait_until 2 visible_window "$pid" "Veskal!" &&
  fail "a click on another program's notification brought the window back"
has_thread "$pid" '^Tray Message Th' ||
  fail "a click on another program's notification stopped the alarm notifications"

[ "$(control Click "uint32:$id")" = true ] || fail "the alarm's notification had no default action to click"
wait_until 5 visible_window "$pid" "Veskal!" || fail "a click on the alarm's notification did not bring the window back"
wait_until 5 no_tray_thread "$pid" || fail "the alarm notifications went on once the window was back"
quit "$pid"
stop_desktop

# 2. No notification server: every notification fails; the log says so once.
start_desktop --watcher --host
dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
  "type='error'" >"$E2E_DIR/monitor.txt" 2>&1 &
E2E_PIDS+=($!)
wait_until 5 grep -q NameLost "$E2E_DIR/monitor.txt" || fail "dbus-monitor did not start"
# failed_calls N: at least N notifications were sent and answered that nobody serves them.
failed_calls() {
  [ "$(grep -c 'member=Notify$' "$E2E_DIR/monitor.txt")" -ge "$1" ] &&
    [ "$(grep -c 'error_name=org.freedesktop.DBus.Error.ServiceUnknown' "$E2E_DIR/monitor.txt")" -ge "$1" ]
}
options 0
: >"$USER_DIR/veskal-log.txt"
start_veskal
pid=$LAST_PID
wait_until 10 visible_window "$pid" "Veskal!" || fail "window not shown"
win=$(visible_window "$pid" "Veskal!")
wait_until 10 failed_calls 1 || fail "the alarm notification was not tried"
# File > Close: the tray hint is tried too.
menu_command "$pid" "$win" alt+f c no_visible_window "$pid" "Veskal!" || fail "File > Close did not hide the window"
wait_until 5 failed_calls 2 || fail "the tray hint was not tried"
logged() {
  [ "$(grep -c 'Cannot show a desktop notification: org.freedesktop.DBus.Error.ServiceUnknown' \
      "$USER_DIR/veskal-log.txt")" -ge "$1" ]
}
wait_until 5 logged 1 || fail "the missing notification server was not logged: $(cat "$USER_DIR/veskal-log.txt")"
wait_until 2 logged 2 &&
  fail "the missing notification server was logged more than once: $(cat "$USER_DIR/veskal-log.txt")"
has_ended "$pid" && fail "the program ended"
[ "$(control ActivateItem)" = true ] || fail "no tray item to click"
wait_until 5 visible_window "$pid" "Veskal!" || fail "a click on the tray item did not bring the window back"
quit "$pid"
stop_desktop

# 3. A watcher without a host: Qt falls back to the XEmbed tray and its own balloon.
start_desktop --watcher --notifications
options 0
start_veskal
pid=$LAST_PID
wait_until 10 visible_window "$pid" "Veskal!" || fail "window not shown"
win=$(visible_window "$pid" "Veskal!")
wait_until 10 tray_icon_center "$pid" || fail "no icon in the XEmbed tray"
menu_command "$pid" "$win" alt+f c no_visible_window "$pid" "Veskal!" || fail "File > Close did not hide the window"
wait_until 5 balloon_center "$pid" || fail "no tray hint balloon"
read -r bx by < <(balloon_center "$pid")
xdotool mousemove "$bx" "$by" click 1
wait_until 5 visible_window "$pid" "Veskal!" || fail "a click on the balloon did not bring the window back"
desktop_saw '^(item|notify) ' && fail "the embedded tray used the desktop's D-Bus services"
quit "$pid"
echo "ok"
