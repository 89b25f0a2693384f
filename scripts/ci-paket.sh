#!/usr/bin/env bash
# CI, as root on a throw-away machine: builds the Debian package, checks it and
# its desktop files with the distribution's own tools, installs it, runs the
# installed program under Xvfb, and removes it again, leaving nothing in /usr.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${BUILD:-build}
ID=org.example.Vikanto7
TYP=application/x-vikanto7-register

steg() { echo "ci-paket: $*"; }
fel() {
  echo "ci-paket: FEL: $*" >&2
  exit 1
}

if [ "$(id -u)" -ne 0 ]; then
  echo "ci-paket: needs root (it installs and removes the package)" >&2
  exit 1
fi

make deb BUILD="$BUILD" ${JOBS:+JOBS=$JOBS}
DEB=$(ls "$BUILD"/vikanto7_*_*.deb | head -n 1)
[ -f "$DEB" ] || fel "make deb left no package in $BUILD"
steg "built $DEB"

steg "the files in packaging/ and the package"
desktop-file-validate "packaging/$ID.desktop"
desktop-file-validate "packaging/$ID.krunner.desktop"
appstreamcli validate --no-net --strict "packaging/$ID.metainfo.xml"
# man prints groff's warnings but still exits 0: any warning fails the check.
for sida in packaging/vikanto7.1 packaging/vikanto7.sv.1; do
  varningar=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$sida" 2>&1 >/dev/null)
  [ -z "$varningar" ] || fel "the manual page $sida has warnings: $varningar"
done
# shared-mime-info reads the MIME package into a database of its own: any
# complaint, or a database without our type, fails.
mimeprov=$(mktemp -d)/mime
mkdir -p "$mimeprov/packages"
cp "packaging/$ID.xml" "$mimeprov/packages/"
klagomal=$(XDG_DATA_HOME=$(dirname "$mimeprov") update-mime-database "$mimeprov" 2>&1)
[ -z "$klagomal" ] || fel "update-mime-database: $klagomal"
grep -qx "$TYP" "$mimeprov/types" || fel "the MIME package does not define $TYP"
# The package is not meant for Debian's own archive, so it closes no
# "intent to package" bug; every other warning and error fails.
lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$DEB"

# Start from a machine without the package.
if dpkg-query -W -f='${Status}' vikanto7 2>/dev/null | grep -q 'install ok installed'; then
  apt-get purge -y -qq vikanto7
fi
fore=$(mktemp)
find /usr | sort >"$fore"

steg "installing"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "./$DEB"
filer=$(mktemp)
dpkg -L vikanto7 >"$filer"
for f in /usr/bin/vikanto7 "/usr/share/applications/$ID.desktop" "/usr/share/mime/packages/$ID.xml" \
  "/usr/share/metainfo/$ID.metainfo.xml" /usr/share/man/man1/vikanto7.1.gz /usr/share/man/sv/man1/vikanto7.1.gz \
  "/usr/share/icons/hicolor/scalable/apps/$ID.svg" "/usr/share/icons/hicolor/48x48/apps/$ID.png" \
  /usr/libexec/vikanto7/vikanto7-sok "/usr/share/dbus-1/services/$ID.SearchProvider.service" \
  "/usr/share/gnome-shell/search-providers/$ID.search-provider.ini" "/usr/share/krunner/dbusplugins/$ID.krunner.desktop"; do
  grep -qx "$f" "$filer" || fel "the package does not hold $f"
  [ -e "$f" ] || fel "$f was not installed"
done
desktop-file-validate "/usr/share/applications/$ID.desktop"
desktop-file-validate "/usr/share/krunner/dbusplugins/$ID.krunner.desktop"
grep -qx "Exec=/usr/libexec/vikanto7/vikanto7-sok" "/usr/share/dbus-1/services/$ID.SearchProvider.service" ||
  fel "the search provider's service file does not start the installed provider"
[ "$(vikanto7 --version)" = "Vikanto7 1.0.0" ] || fel "vikanto7 --version answered '$(vikanto7 --version)'"
vikanto7 --help | grep -q '^Användning: vikanto7' || fel "vikanto7 --help printed no usage"
MANWIDTH=80 man vikanto7 | grep -q 'vikanto7 - address book' || fel "man vikanto7 does not show the page"
MANWIDTH=80 man -L sv vikanto7 | grep -q 'vikanto7 - adressbok med svenskt' ||
  fel "man -L sv vikanto7 does not show the Swedish page"

steg "running the installed program under Xvfb"
HEM=$(mktemp -d)
export HOME=$HEM XDG_CONFIG_HOME=$HEM/.config XDG_DATA_HOME=$HEM/.local/share XDG_CACHE_HOME=$HEM/.cache
export XDG_RUNTIME_DIR=$HEM/run XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_DIRS=/etc/xdg
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$HEM/display" >/dev/null 2>&1 &
XPID=$!
PROGRAM=
stoppa() {
  [ -n "$PROGRAM" ] && kill "$PROGRAM" 2>/dev/null || true
  kill "$XPID" 2>/dev/null || true
}
trap stoppa EXIT
for _ in $(seq 1 100); do
  [ -s "$HEM/display" ] && break
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$HEM/display")"
(cd "$HEM" && exec vikanto7) &
PROGRAM=$!
om=
for _ in $(seq 1 150); do
  om=$(xdotool search --onlyvisible --name '^Vikanto7$' 2>/dev/null | tail -n 1 || true)
  [ -n "$om" ] && break
  sleep 0.1
done
[ -n "$om" ] || fel "the installed program showed no About box"
steg "the About box is up (window $om)"
import -window root "$BUILD/paket-om.png" 2>/dev/null || true
standard=$(XDG_CURRENT_DESKTOP=X-Generic xdg-mime query default "$TYP")
[ "$standard" = "$ID.desktop" ] || fel "xdg-mime names '$standard' as the default for $TYP"
printf 'Andersson\r\nAnna\r\n' >"$HEM/prov.rgr"
# Under GNOME, xdg-mime asks GIO, which reads the shared-mime-info database.
filtyp=$(XDG_CURRENT_DESKTOP=GNOME GIO_USE_VFS=local xdg-mime query filetype "$HEM/prov.rgr")
[ "$filtyp" = "$TYP" ] || fel "xdg-mime takes a register for '$filtyp'"
# The installed program leans on the system's files and copies none of them.
for kopia in "$XDG_DATA_HOME/applications/vikanto7.desktop" "$XDG_DATA_HOME/mime/packages/vikanto7.xml"; do
  [ ! -e "$kopia" ] || fel "the installed program wrote $kopia"
done
kill "$PROGRAM"
wait "$PROGRAM" 2>/dev/null || true
PROGRAM=

steg "asking the installed search provider over a session bus of its own"
printf 'Andersson\r\nAnna\r\n-\r\n070-123 45 67\r\n' >"$HEM/sok.rgr"
for _ in $(seq 1 13); do printf -- '-\r\n' >>"$HEM/sok.rgr"; done
mkdir -p "$XDG_CONFIG_HOME/Vikanto7"
printf '[Inst%%E4llningar]\nFavorit=%s\n' "$HEM/sok.rgr" >"$XDG_CONFIG_HOME/Vikanto7/Vikanto7.ini"
svar=$(timeout 30 dbus-run-session -- gdbus call --session -d "$ID.SearchProvider" -o /org/example/Vikanto7/Krunner \
  -m org.kde.krunner1.Match 0701234567 2>/dev/null) || fel "the installed search provider did not answer"
grep -q "'Anna Andersson'" <<<"$svar" || fel "the installed search provider answered: $svar"

steg "removing"
apt-get purge -y -qq vikanto7
! dpkg-query -W -f='${Status}' vikanto7 2>/dev/null | grep -q 'install ok installed' || fel "still installed"
while read -r f; do
  [ -d "$f" ] && continue
  [ ! -e "$f" ] || fel "$f is left after the package was removed"
done <"$filer"
efter=$(mktemp)
find /usr | sort >"$efter"
# The desktop's caches (icons, desktop entries) may be made anew; nothing else may appear.
kvar=$(comm -13 "$fore" "$efter" | grep -v '\.cache$' || true)
[ -z "$kvar" ] || fel "the package left in /usr: $kvar"
kvar=$(grep -rl "$TYP" /usr/share/applications /usr/share/mime 2>/dev/null || true)
[ -z "$kvar" ] || fel "the desktop caches still name the type: $kvar"
steg "ok"
