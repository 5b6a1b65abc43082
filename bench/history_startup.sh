#!/usr/bin/env bash
# The real program's start and close with a large history against an empty one, through
# launch_probe (window shown, close request to the process and its tree gone), rounds
# interleaved. Needs a build with the benchmarks and a display (an Xvfb of its own if
# DISPLAY is unset).
#   bench/history_startup.sh [PAGES] [ROUNDS]     (default 1000000 pages, 5 rounds)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${ZLV_BUILD:-$ROOT/build}"
PAGES="${1:-1000000}" ROUNDS="${2:-5}"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$@"; fi
# A session bus of its own, as bench/run has: one started on demand would outlive the
# program and keep the probe waiting for its whole tree to end.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then exec dbus-run-session -- "$0" "$@"; fi
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
"$BUILD/bench/bench_history_upkeep" --pages "$PAGES" --fill "$WORK/history.db"
for round in $(seq "$ROUNDS"); do
  for kind in empty full; do
    dir="$WORK/$round-$kind"
    mkdir -p "$dir"/xdg/{data/zelvane,cache,config,state,runtime} "$dir/home"
    chmod 700 "$dir/xdg/runtime"
    cp "$BUILD/ZLV" "$ROOT/bench/system/config.ini" "$dir/"
    # Written out before the launch, or the close's sync of the file would write the copy.
    [ "$kind" = full ] && cp "$WORK/history.db" "$dir/xdg/data/zelvane/" && sync -f "$dir/xdg/data/zelvane/history.db"
    (cd "$dir" && env HOME="$dir/home" XDG_DATA_HOME="$dir/xdg/data" XDG_CACHE_HOME="$dir/xdg/cache" \
      XDG_CONFIG_HOME="$dir/xdg/config" XDG_STATE_HOME="$dir/xdg/state" XDG_RUNTIME_DIR="$dir/xdg/runtime" \
      "$BUILD/bench/system/launch_probe" --dir "$dir" --settle 1 -- "$dir/ZLV" 2>>"$WORK/stderr.log") |
      sed "s/^/$kind /" >>"$WORK/results"
    [ -e "$dir/xdg/data/zelvane/history.db-wal" ] && echo "$kind round $round: a log was left" >&2
    rm -rf "$dir"
  done
done
# The median of each figure, each side.
for kind in empty full; do
  for figure in shown_ms exit_ms tree_exit_ms; do
    grep "^$kind $figure " "$WORK/results" | awk '{print $3}' | sort -n |
      awk -v n="history_${PAGES}_${kind}_$figure" '{v[NR]=$1} END {if (NR) print n, (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'
  done
done
