#!/usr/bin/env bash
# Runs one window test at twice the pixels per point, as on a high-density screen: a
# 3200 x 2000 virtual X server of its own and the toolkit's window scale 2.
set -euo pipefail
export GDK_SCALE=2
exec xvfb-run -a -s "-screen 0 3200x2000x24 -nolisten tcp" "$@"
