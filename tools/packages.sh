# The Debian packages Zelvane needs, and their install. Sourced by tools/setup.sh and
# tools/install-user.sh.

# What everyday pages need of the machine beside the engine: the GStreamer plugins for
# the common audio and video formats (H.264 and AAC come with libav; the engine's video
# sink takes the GL plugins), emoji and CJK fonts, and an English spelling dictionary.
ZLV_PAGE_PACKAGES=(gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
                   gstreamer1.0-libav gstreamer1.0-gl fonts-noto-color-emoji fonts-noto-cjk hunspell-en-us)

# The hunspell dictionary of the user's language, where Debian has one: a locale de_AT
# gives hunspell-de-at if there is such a package, else hunspell-de; C and POSIX none.
zlv_dictionary_package() {
  local locale="${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}"
  locale="${locale%%.*}"
  locale="${locale%%@*}"
  local lang="${locale%%_*}" country=""
  [[ "$lang" =~ ^[a-z]{2,3}$ ]] || return 0
  [[ "$locale" == *_* ]] && country="${locale#*_}"
  local candidates=()
  [[ "$country" =~ ^[A-Za-z]{2}$ ]] && candidates+=("hunspell-$lang-${country,,}")
  candidates+=("hunspell-$lang")
  for c in "${candidates[@]}"; do
    if apt-cache show "$c" >/dev/null 2>&1; then
      echo "$c"
      return 0
    fi
  done
}

# Installs those of the named packages that are missing: with apt-get as root, otherwise
# it names the command to run first and stops.
zlv_install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "Zelvane needs these Debian packages first:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}
