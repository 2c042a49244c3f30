#!/usr/bin/env bash
# A stored alarm that is already due rings after the boot pause: the alarm sound plays on
# the sound server and the repeating tray notification runs; the exit silences it.
source "$VESKAL_E2E_LIB"
[ -n "${PULSE_SERVER:-}" ] || fail "no sound server (run through scripts/test)"

mkdir -p "$USER_DIR"
past=$(( ($(date +%s) - 60) * 1000 ))
cat >"$USER_DIR/veskal-data.xml" <<XML
<ModelStore>
  <__items>
    <TodoItem serialization="custom">
      <TodoItem>
        <default>
          <__alarm>$past</__alarm>
          <__completed>false</__completed>
          <__start>$past</__start>
          <__summary>Water the plants</__summary>
          <__text></__text>
        </default>
      </TodoItem>
    </TodoItem>
  </__items>
</ModelStore>
XML

REC="$E2E_DIR/sink.raw"
start_recording "$REC"
start_veskal
pid=$LAST_PID
wait_until 10 window_of "$pid" || fail "window not shown"
sound_playing "$REC" && fail "sound before the boot pause ended"
wait_until 8 sound_playing "$REC" || fail "the alarm sound did not play (rms $(recent_rms "$REC" 0.5))"
wait_until 5 has_thread "$pid" '^Tray Message Th' || fail "no repeating tray notification"
has_thread "$pid" '^Alarm Sound Thr' || fail "no alarm sound thread"
kill -TERM "$pid"
wait_exit "$pid" 10 || fail "did not end"
wait_until 2 bash -c "! $(declare -f recent_rms sound_playing); sound_playing '$REC'" || fail "sound went on after the exit"
echo "ok"
