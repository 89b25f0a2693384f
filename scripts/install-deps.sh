#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vikanto7 need.
# Idempotent: packages already present are left alone and nothing is fetched
# when everything is there. Works as root and, for a normal user, through sudo.
# With --bench it also installs what only the benchmarks need (make bench).
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n libfontconfig-dev
  libbenchmark-dev
  # the layout check of the sources (scripts/kolla-format.sh)
  clang-format
  # fonts the dialogs are laid out for
  fonts-liberation fontconfig
  # the desktop pieces the program talks to
  xdg-utils shared-mime-info desktop-file-utils
  # end-to-end tests: a real X server, keystrokes, screenshots
  xvfb xauth xdotool x11-utils x11-xkb-utils imagemagick
  # printing on a real queue
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  # checking the exported page with a real HTML5 parser
  python3 python3-html5lib
  # packaging: the icon's PNG sizes drawn from its SVG, the per-user icon
  # theme's cache, and the checks run on the .deb and its desktop files
  librsvg2-bin gtk-update-icon-cache dpkg-dev fakeroot lintian appstream man-db
  # CardDAV sync: the password in the desktop's secret store; in the tests two real
  # CardDAV servers (Radicale, and Xandikos, which keeps no tombstones), vdirsyncer
  # and curl as other clients, and a keyring in a private D-Bus session
  qtkeychain-qt6-dev radicale xandikos vdirsyncer gnome-keyring dbus curl
  # vCard interop: other address books' own readers and writers read what we
  # export and write what we import
  abook python3-vobject
  # telephone numbers read and written in E.164 by the library Debian ships for it
  libphonenumber-dev
  # QR codes drawn by libqrencode, read back in the tests by zbarimg; the
  # real X clipboard in the tests through xclip
  libqrencode-dev zbar-tools xclip
  # a real calendar reader for the exported birthdays (.ics)
  python3-icalendar
  # reading the controls' accessible names over the accessibility bus
  at-spi2-core dbus-daemon dbus-x11 python3-pyatspi
  # the desktop's search asked over a session bus as GNOME Shell and KRunner ask it
  libglib2.0-bin
)

# For the benchmarks: abook, the ncurses address book that scripts/mat-start.py
# times on the same contacts (the test packages above hold it too, for the
# vCard interop test).
BENCH_PACKAGES=(abook)
if [ "${1:-}" = "--bench" ]; then
  PACKAGES+=("${BENCH_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq || "${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
