#!/usr/bin/env bash
# A stored alarm that is already due rings after the boot pause: the item opens, the alarm
# sound plays on the sound server and the repeating tray notification runs. Completing the
# item from its title's pop-up menu attends to the alarm: the sound stops at once and the
# notifications end; the list is saved with the item completed and without its alarm.
source "$VESKAL_E2E_LIB"
[ -n "${PULSE_SERVER:-}" ] || fail "no sound server (run through scripts/test)"

mkdir -p "$USER_DIR"
past=$(( ($(date +%s) - 60) * 1000 ))
stored_list stored_item "$past" false "$past" "Water the plants" "" >"$USER_DIR/veskal-data.xml"

REC="$E2E_DIR/sink.raw"
start_recording "$REC"
start_veskal
pid=$LAST_PID
wait_until 10 window_of "$pid" || fail "window not shown"
sound_playing "$REC" && fail "sound before the boot pause ended"
wait_until 8 sound_playing "$REC" || fail "the alarm sound did not play (rms $(recent_rms "$REC" 0.5))"
wait_until 5 has_thread "$pid" '^Tray Message Th' || fail "no repeating tray notification"
has_thread "$pid" '^Alarm Sound Thr' || fail "no alarm sound thread"
# The title of the first (only) item sits at the top of the list, below the menu and tool bars.
win=$(visible_window "$pid" "Veskal!")
silent() { ! sound_playing "$REC" 0.15; }
no_tray_thread() { ! has_thread "$pid" '^Tray Message Th'; }
for attempt in 1 2 3 4 5; do
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  before=$(visible_count "$pid")
  xdotool mousemove --window "$win" 60 64 click 3
  if wait_until 1 more_visible "$pid" "$before"; then
    xdotool key Down Down Return # Rename, Completed
    wait_until 1 no_tray_thread && break
  fi
  xdotool key Escape
done
wait_until 1 no_tray_thread || fail "completing the item did not stop the notifications"
# The recording lags behind the sink, by more than a second on a busy machine; that the cut
# is immediate is checked on the null sink by the sound output's own tests.
wait_until 3 silent || fail "the sound went on after the alarm was attended to"
# ... and it does not come back after the pause between two plays.
wait_until 5 sound_playing "$REC" 0.15 && fail "the sound came back after the alarm was attended to"
kill -TERM "$pid"
wait_exit "$pid" 10 || fail "did not end"
grep -q '<__completed>true</__completed>' "$USER_DIR/veskal-data.xml" || fail "the item was not completed"
grep -q '<__alarm>0</__alarm>' "$USER_DIR/veskal-data.xml" || fail "the alarm was not cleared"
echo "ok"
