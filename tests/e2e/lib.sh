# Helpers for the end-to-end tests of the real program. Each test gets its own home and
# temporary directory (so its own settings, data and lock file).
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
  if [ -n "${VESKAL_E2E_REQUIRED:-}" ]; then
    echo "FAIL: no display"
    exit 1
  fi
  echo "skipped: no display (run through scripts/test)"
  exit 77
fi

E2E_DIR="$(mktemp -d /tmp/veskal-e2e.XXXXXX)"
export HOME="$E2E_DIR/home" TMPDIR="$E2E_DIR/tmp"
mkdir -p "$HOME" "$TMPDIR"
unset QT_QPA_PLATFORM
USER_DIR="$HOME/.orbinet/veskal"
LOCK_FILE="$USER_DIR/veskallock.mtx"
E2E_PIDS=()
E2E_MOUNTS=() # file systems a test mounted, unmounted before its folder goes

e2e_cleanup() {
  local pid mount
  for pid in "${E2E_PIDS[@]}"; do
    kill -KILL "$pid" 2>/dev/null || true
  done
  for mount in "${E2E_MOUNTS[@]}"; do
    umount "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null || true
  done
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*"
  local f
  for f in "$E2E_DIR"/veskal-*.log; do
    [ -f "$f" ] && { echo "--- $f"; cat "$f"; }
  done
  exit 1
}

# start_veskal NAME: starts the program in the background; its PID goes to $LAST_PID.
start_veskal() {
  "$VESKAL_BIN" "$@" >"$E2E_DIR/veskal-$RANDOM.log" 2>&1 &
  LAST_PID=$!
  E2E_PIDS+=("$LAST_PID")
}

# wait_until SECONDS COMMAND...: polls until the command succeeds or the deadline passes.
wait_until() {
  local deadline=$(($(date +%s%N) + $(awk "BEGIN{printf \"%.0f\", $1 * 1000000000}")))
  shift
  while ! "$@" >/dev/null 2>&1; do
    [ "$(date +%s%N)" -gt "$deadline" ] && return 1
    sleep 0.05
  done
}

# stored_item ALARM COMPLETED START SUMMARY TEXT: one item as the data file holds it (summary
# and text are XML text, escaped by the caller).
stored_item() {
  printf '    <TodoItem serialization="custom">\n      <TodoItem>\n        <default>\n'
  printf '          <__alarm>%s</__alarm>\n          <__completed>%s</__completed>\n' "$1" "$2"
  printf '          <__start>%s</__start>\n          <__summary>%s</__summary>\n' "$3" "$4"
  printf '          <__text>%s</__text>\n        </default>\n      </TodoItem>\n    </TodoItem>\n' "$5"
}

# stored_list COMMAND...: a data file around the items the command prints.
stored_list() {
  printf '<ModelStore>\n  <__items>\n'
  "$@"
  printf '  </__items>\n</ModelStore>'
}

# window_of PID: the id of a visible window of that process.
window_of() {
  xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1
}

# has_ended PID: the process is gone or a zombie waiting to be reaped.
has_ended() {
  local state
  state=$(awk '{print $3}' /proc/"$1"/stat 2>/dev/null) || return 0
  [ -z "$state" ] || [ "$state" = Z ]
}

# wait_exit PID SECONDS: waits for the process to end; its exit status goes to $EXIT_STATUS.
# Fails when it has not ended by the deadline.
wait_exit() {
  wait_until "$2" has_ended "$1" || return 1
  EXIT_STATUS=0
  wait "$1" || EXIT_STATUS=$?
}

# thread_names PID: the OS names of the process's threads, one per line.
thread_names() {
  cat /proc/"$1"/task/*/comm 2>/dev/null
}

# press KEY on window WIN (focus first; there is no window manager).
press() {
  xdotool windowfocus --sync "$2" 2>/dev/null || true
  xdotool key --clearmodifiers "$1"
}

# tray_icon_center PID: "X Y" of the program's icon in the tray host (a small window of the
# program inside trayer's panel).
tray_icon_center() {
  local pid=$1 id
  for id in $(xdotool search --pid "$pid" 2>/dev/null); do
    local info
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    local w h x y
    w=$(awk '/Width:/{print $2}' <<<"$info")
    h=$(awk '/Height:/{print $2}' <<<"$info")
    x=$(awk '/Absolute upper-left X:/{print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/{print $4}' <<<"$info")
    if [ "$w" -le 32 ] && [ "$h" -le 32 ] && [ "$w" -ge 8 ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] \
       && xwininfo -id "$id" | grep -q "Map State: IsViewable"; then
      echo "$((x + w / 2)) $((y + h / 2))"
      return 0
    fi
  done
  return 1
}

source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"

# visible_count PID: how many windows of the process are visible.
visible_count() {
  xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l
}

# more_visible PID COUNT: more than COUNT windows of the process are visible (a pop-up opened).
more_visible() {
  [ "$(visible_count "$1")" -gt "$2" ]
}

# menu_command PID WIN OPEN KEY CHECK...: opens a menu of the window with OPEN (e.g. alt+f),
# presses KEY once its pop-up shows, and waits for CHECK to succeed. Should the key go astray
# anyway, the pop-up is closed and the whole sequence tried again until CHECK holds.
menu_command() {
  local pid=$1 win=$2 open=$3 key=$4
  shift 4
  local attempt before
  for attempt in 1 2 3 4 5 6 7 8; do
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    before=$(visible_count "$pid")
    xdotool key --clearmodifiers "$open"
    if wait_until 1 more_visible "$pid" "$before"; then
      xdotool key "$key"
      wait_until 1 "$@" && return 0
    fi
    xdotool key Escape
  done
  return 1
}

# no_visible_window PID NAME: no visible window of the process has exactly that title.
no_visible_window() {
  ! visible_window "$@" >/dev/null
}

# Sound checks against the null sink of the test environment. start_recording FILE records
# its monitor (8 kHz mono 16-bit) while a silent stream keeps the sink awake.
start_recording() {
  pacat -p --raw --format=s16le --rate=8000 --channels=1 /dev/zero >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  parec -d veskal_null.monitor --raw --format=s16le --rate=8000 --channels=1 >"$1" 2>/dev/null &
  E2E_PIDS+=($!)
}

# recent_rms FILE SECONDS: the loudness (RMS) of the last SECONDS of a recording.
recent_rms() {
  local bytes
  bytes=$(awk "BEGIN{printf \"%d\", $2 * 16000}")
  tail -c "$bytes" "$1" | od -An -t d2 -v | awk '{for(i=1;i<=NF;i++){s+=$i*$i;n++}} END{if(n==0)print 0; else printf "%d\n", sqrt(s/n)}'
}

# sound_playing FILE [SECONDS]: the last SECONDS (default half a second) of the recording are loud.
sound_playing() {
  [ "$(recent_rms "$1" "${2:-0.5}" 2>/dev/null || echo 0)" -gt 300 ]
}

# has_thread PID PATTERN: a thread of the process has an OS name matching the pattern.
has_thread() {
  local names
  names=$(thread_names "$1")
  grep -q -- "$2" <<<"$names"
}

# balloon_center PID: "X Y" of a notification bubble the process shows (a visible, untitled
# window larger than a tray icon).
balloon_center() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Veskal!" ] && continue
    local info w h x y
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    w=$(awk '/Width:/{print $2}' <<<"$info")
    h=$(awk '/Height:/{print $2}' <<<"$info")
    x=$(awk '/Absolute upper-left X:/{print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/{print $4}' <<<"$info")
    if [ "$w" -gt 60 ] && [ "$h" -gt 30 ]; then
      echo "$((x + w / 2)) $((y + h / 2))"
      return 0
    fi
  done
  return 1
}
