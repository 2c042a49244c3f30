# The desktop the end-to-end tests need: a virtual X display, a system tray host and a
# PulseAudio server whose only sink is a null sink. Started and stopped by PID.
VESKAL_ENV_DIR=""
VESKAL_ENV_PIDS=()

start_test_environment() {
  VESKAL_ENV_DIR="$(mktemp -d /tmp/veskal-env.XXXXXX)"
  # No session bus: nothing may autolaunch one (it would outlive the run, and two PulseAudio
  # servers on one bus refuse each other). The desktop-notification test brings its own bus.
  export DBUS_SESSION_BUS_ADDRESS="disabled:"
  local n=91
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$VESKAL_ENV_DIR/xvfb.log" 2>&1 &
  VESKAL_ENV_PIDS+=($!)
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; cat "$VESKAL_ENV_DIR/xvfb.log"; return 1; }

  trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    >"$VESKAL_ENV_DIR/trayer.log" 2>&1 &
  VESKAL_ENV_PIDS+=($!)

  export PULSE_RUNTIME_PATH="$VESKAL_ENV_DIR/pulse"
  export PULSE_STATE_PATH="$VESKAL_ENV_DIR/pulse-state"
  mkdir -p "$PULSE_RUNTIME_PATH" "$PULSE_STATE_PATH"
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
    --load="module-null-sink sink_name=veskal_null" \
    --load="module-native-protocol-unix socket=$PULSE_RUNTIME_PATH/native auth-anonymous=1" \
    >"$VESKAL_ENV_DIR/pulse.log" 2>&1 &
  VESKAL_ENV_PIDS+=($!)
  export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
  for i in $(seq 1 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  pactl info >/dev/null 2>&1 || echo "warning: PulseAudio did not start (sound tests will fail)"
  pactl set-default-sink veskal_null >/dev/null 2>&1 || true
  export VESKAL_E2E_REQUIRED=1
}

stop_test_environment() {
  local pid
  for pid in "${VESKAL_ENV_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${VESKAL_ENV_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  [ -n "$VESKAL_ENV_DIR" ] && rm -rf "$VESKAL_ENV_DIR"
}
