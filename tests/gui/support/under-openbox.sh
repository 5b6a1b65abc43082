#!/usr/bin/env bash
# Runs one window test on a virtual X server of its own, with openbox framing, placing
# and resizing its windows as a desktop's window manager does.
set -euo pipefail
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" bash "$0" --inside "$@"
fi
shift
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null || true' EXIT
# The test waits until openbox has taken the screen.
"$@"
