#!/usr/bin/env bash
# The item widgets' benchmarks (bench_widgets) on an X display, where the frames of a fold are
# real: under a virtual display of its own when none is given.
#
#   bench/widgets.sh [BENCH_WIDGETS_BINARY] [benchmark options...]
set -euo pipefail
BIN="${1:-build/release/bench/bench_widgets}"
[ "$#" -gt 0 ] && shift
if [ ! -x "$BIN" ]; then
  echo "no program at $BIN (configure with -DVESKAL_BUILD_BENCH=ON and build bench_widgets)" >&2
  exit 2
fi
export QT_QPA_PLATFORM=xcb
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$BIN" "$@"
fi
exec "$BIN" "$@"
