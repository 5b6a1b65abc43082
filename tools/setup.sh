#!/usr/bin/env bash
# Installs what the build needs (Debian 12 package names), then configures and builds.
# Sourced by ./run and ./test; ZLV_SETUP_EXTRA may name more packages (tests, benchmarks).
set -euo pipefail

ZLV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZLV_BUILD="${ZLV_BUILD:-$ZLV_ROOT/build}"

packages=(g++ cmake pkg-config libgtkmm-4.0-dev libwebkitgtk-6.0-dev libx11-dev libsqlite3-dev librsvg2-common
          fonts-dejavu-core ${ZLV_SETUP_EXTRA:-})
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "Zelvane needs these Debian packages first:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

cmake -S "$ZLV_ROOT" -B "$ZLV_BUILD" -DCMAKE_BUILD_TYPE=Release ${ZLV_CMAKE_ARGS:-}
cmake --build "$ZLV_BUILD" -j"$(nproc)"
