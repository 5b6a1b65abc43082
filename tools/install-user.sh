#!/usr/bin/env bash
# Installs Zelvane for the current user, the way a desktop program is installed:
#   ~/.local/opt/zelvane/ZLV         the program; its config.ini is kept beside it
#   ~/.local/bin/ZLV                 a link to it (still finds its real folder)
#   ~/.local/share/applications/     the desktop entry (menus, launchers)
#   ~/.local/share/icons/hicolor/    the icon, at every size and as SVG
#   ~/.local/share/metainfo/         the AppStream description
# ($XDG_DATA_HOME instead of ~/.local/share when it is set.)
#
#   tools/install-user.sh [--prefix DIR]     install or update (builds first if needed, and
#                                            installs the media plugins, fonts and spelling
#                                            dictionaries pages need)
#   tools/install-user.sh --uninstall        remove it all again, but keep config.ini
#
# There is no system-wide install: the program writes config.ini into its own folder,
# so that folder must be one its user can write.
set -euo pipefail

ZLV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${ZLV_BUILD:-$ZLV_ROOT/build}"
PREFIX="$HOME/.local/opt/zelvane"
DATA="${XDG_DATA_HOME:-$HOME/.local/share}"
BIN="$HOME/.local/bin"
APP_ID=org.example.Zelvane
action=install
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) PREFIX="$(realpath -m "$2")"; shift 2 ;;
    --uninstall) action=uninstall; shift ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) echo "install-user.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

# The files below the program folder's share/ that also go to the user's data folder.
desktop_files() {
  echo "applications/$APP_ID.desktop"
  echo "metainfo/$APP_ID.metainfo.xml"
  echo "icons/hicolor/scalable/apps/$APP_ID.svg"
  for s in 16 24 32 48 64 128 256; do echo "icons/hicolor/${s}x${s}/apps/$APP_ID.png"; done
}

# Our link, or nothing: a file of the user's own by that name is never replaced.
check_link_free() {
  if [ -e "$BIN/ZLV" ] || [ -L "$BIN/ZLV" ]; then
    if [ ! -L "$BIN/ZLV" ] || [ "$(readlink "$BIN/ZLV")" != "$PREFIX/ZLV" ]; then
      echo "install-user.sh: $BIN/ZLV exists and is not a link to $PREFIX/ZLV; leaving it alone." >&2
      echo "  Move it away and run this again." >&2
      exit 1
    fi
  fi
}

refresh_desktop() {
  # Running desktops notice new icons by the folder's time; the databases are optional.
  touch "$DATA/icons/hicolor" 2>/dev/null || true
  if command -v update-desktop-database >/dev/null; then update-desktop-database -q "$DATA/applications" || true; fi
}

if [ "$action" = uninstall ]; then
  if [ -L "$BIN/ZLV" ] && [ "$(readlink "$BIN/ZLV")" = "$PREFIX/ZLV" ]; then rm -f "$BIN/ZLV"; fi
  while read -r f; do rm -f "$DATA/$f" "$PREFIX/share/$f"; done < <(desktop_files)
  rm -f "$PREFIX/ZLV"
  [ -d "$PREFIX/share" ] && find "$PREFIX/share" -depth -type d -empty -delete
  [ -d "$DATA/applications" ] && refresh_desktop
  if [ -f "$PREFIX/config.ini" ]; then
    echo "Zelvane removed; your settings stay in $PREFIX/config.ini."
  else
    rmdir "$PREFIX" 2>/dev/null || true
    echo "Zelvane removed."
  fi
  exit 0
fi

check_link_free

# Build when there is nothing built yet, else bring the program up to date. Either way
# the machine gets what everyday pages need (media plugins, fonts, dictionaries).
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  ZLV_BUILD="$BUILD" ZLV_CMAKE_ARGS="-DZLV_BUILD_TESTS=OFF -DZLV_BUILD_BENCH=OFF" . "$ZLV_ROOT/tools/setup.sh"
else
  . "$ZLV_ROOT/tools/packages.sh"
  zlv_install_packages "${ZLV_PAGE_PACKAGES[@]}" $(zlv_dictionary_package)
  cmake --build "$BUILD" --target ZLV -j"$(nproc)" >/dev/null
fi

mkdir -p "$PREFIX"
[ -w "$PREFIX" ] || { echo "install-user.sh: $PREFIX is not writable by you" >&2; exit 1; }
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null

while read -r f; do
  install -D -m 644 "$PREFIX/share/$f" "$DATA/$f"
done < <(desktop_files)
mkdir -p "$BIN"
ln -sfn "$PREFIX/ZLV" "$BIN/ZLV"
refresh_desktop

echo "Zelvane installed in $PREFIX (settings: $PREFIX/config.ini)."
echo "Start it from your desktop's menu, or as ZLV from a terminal."
case ":$PATH:" in
  *":$BIN:"*) ;;
  *) echo "Note: $BIN is not on your PATH; add it to start ZLV by name." ;;
esac
