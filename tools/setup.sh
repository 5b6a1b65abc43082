#!/usr/bin/env bash
# Installs what the build and everyday pages need (Debian 12 package names), then
# configures and builds.
# Sourced by ./run and ./test; ZLV_SETUP_EXTRA may name more packages (tests, benchmarks).
set -euo pipefail

ZLV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZLV_BUILD="${ZLV_BUILD:-$ZLV_ROOT/build}"

. "$ZLV_ROOT/tools/packages.sh"
packages=(g++ cmake pkg-config libgtkmm-4.0-dev libwebkitgtk-6.0-dev libx11-dev libsqlite3-dev libpoppler-glib-dev librsvg2-common
          fonts-dejavu-core "${ZLV_PAGE_PACKAGES[@]}" $(zlv_dictionary_package) ${ZLV_SETUP_EXTRA:-})
# The reader view's article extraction comes from the npm registry, pinned by its lock
# file (the build fetches it); a machine without npm gets Debian's.
command -v npm >/dev/null || packages+=(npm)
zlv_install_packages "${packages[@]}"

cmake -S "$ZLV_ROOT" -B "$ZLV_BUILD" -DCMAKE_BUILD_TYPE=Release ${ZLV_CMAKE_ARGS:-}
cmake --build "$ZLV_BUILD" -j"$(nproc)"
