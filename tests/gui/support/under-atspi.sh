#!/usr/bin/env bash
# Runs one window test with a session bus of its own, on which the accessibility bus
# starts when the toolkit first asks for it, as on a desktop with a screen reader: the
# test reads its windows through AT-SPI.
set -euo pipefail
exec dbus-run-session -- "$@"
