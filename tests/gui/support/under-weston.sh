#!/usr/bin/env bash
# Runs one window test under a headless Wayland compositor of its own (weston), with
# no X display at all.
set -euo pipefail
# The compositor's socket lives in a private runtime folder, as the session's would.
runtime="$(mktemp -d "${TMPDIR:-/tmp}/zlv-wayland-XXXXXX")"
chmod 700 "$runtime"
socket="wayland-zlv-$$"
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket="$socket" \
  --width=1600 --height=1200 --idle-time=0 >"$runtime/weston.log" 2>&1 &
compositor=$!
trap 'kill "$compositor" 2>/dev/null; wait "$compositor" 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
  [ -S "$runtime/$socket" ] && break
  sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
  echo "weston did not start:" >&2
  cat "$runtime/weston.log" >&2
  exit 1
fi
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" GDK_BACKEND=wayland "$@"
