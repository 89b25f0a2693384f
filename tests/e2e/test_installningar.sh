#!/usr/bin/env bash
# Settings that persist between runs, driven by the keyboard in the real
# program. A first start in an empty home registers ".rgr" with the desktop;
# F1 changes "&Fet text" and has a favourite register and a letter program
# typed in, "&Ok" applies them, Ctrl+Q answered "Nej" stores all fourteen keys.
# The next start without a command line opens the favourite register, and F1
# shows the stored values (Ok then stores them again unchanged). A run whose
# changes are followed by Cancel on closing and a kill leaves the earlier store.
# The main window is moved and resized in the first run and stands so in the
# second, from a section of its own beside the settings.
source "$(dirname "$0")/lib.sh"

: "${XDG_CONFIG_HOME:?}" "${XDG_DATA_HOME:?}"
case "$XDG_CONFIG_HOME/" in "$HOME"/*) ;; *) fel "XDG_CONFIG_HOME lies outside the test's home" ;; esac
case "$XDG_DATA_HOME/" in "$HOME"/*) ;; *) fel "XDG_DATA_HOME lies outside the test's home" ;; esac
# A first start: nothing left from an earlier run of this test.
rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$HOME/reg"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$HOME/reg"

INI="$XDG_CONFIG_HOME/Vikanto7/Vikanto7.ini"
FAV="$HOME/reg/mina favoriter.rgr"
BREV="/usr/bin/skriv brev"
ANNAN="$HOME/reg/annat.rgr"
printf 'Berg\r\nOlle\r\n' > "$FAV"
for _ in $(seq 1 15); do printf -- '-\r\n'; done >> "$FAV"
cp "$FAV" "$ANNAN"

TYP=application/x-vikanto7-register
PROGRAM=$(readlink -f "$VIKANTO7")
DESKTOP="$XDG_DATA_HOME/applications/vikanto7.desktop"
PAKET="$XDG_DATA_HOME/mime/packages/vikanto7.xml"
MIMEAPPS="$XDG_CONFIG_HOME/mimeapps.list"

# xdg-mime asks GIO under GNOME, which reads the shared-mime-info database.
xdg() { XDG_CURRENT_DESKTOP=GNOME GIO_USE_VFS=local DBUS_SESSION_BUS_ADDRESS= xdg-mime "$@" 2>/dev/null; }

starta() {
  "$VIKANTO7" "$@" &
  PPID_VIKANTO=$!
  local om
  om=$(vanta_fonster '^Vikanto7$')
  tangenter "$om" Return
  HUVUD=$(vanta_fonster '^Vikanto7 - ')
}

# One section of the settings file, its header line included.
sektion() { awk -v s="$1" '/^\[/ { inne = ($0 == s) } inne' "$2"; }

# The main window's client geometry as X sees it: "x y width height".
geometri() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

# Ctrl+Q answered "Nej": the settings are written and the program ends.
avsluta_nej() {
  tangenter "$HUVUD" ctrl+q
  local fraga
  fraga=$(vanta_fonster '^Vikanto7$')
  tangenter "$fraga" alt+n
  vanta_slut "$PPID_VIKANTO"
  PPID_VIKANTO=
}


starta_x

# --- First start, empty store: no favourite, the untitled register.
starta
vanta_titel "$HUVUD" "Vikanto7 - Namnlös"

# The file type is registered in the user's own folders.
for f in "$PAKET" "$DESKTOP" "$MIMEAPPS"; do
  [ -s "$f" ] || fel "the registration did not write $f"
done
grep -qxF "Exec=\"$PROGRAM\" %f" "$DESKTOP" || fel "the desktop entry does not start $PROGRAM: $(grep Exec "$DESKTOP")"
grep -qxF 'Name=Vikanto7' "$DESKTOP" || fel "the desktop entry is not named Vikanto7"
grep -qxF "MimeType=$TYP;" "$DESKTOP" || fel "the desktop entry does not name $TYP"
grep -qF '<comment>Adressfil till Vikanto7</comment>' "$PAKET" || fel "the MIME package lacks its comment"
grep -qF '<glob pattern="*.rgr"/>' "$PAKET" || fel "the MIME package lacks the glob"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$DESKTOP" || fel "desktop-file-validate refused the entry"
fi
# The desktop's caches are built on their own; wait for them.
cachar_klara() {
  grep -qs "$TYP" "$XDG_DATA_HOME/mime/types" && grep -qs "$TYP" "$XDG_DATA_HOME/applications/mimeinfo.cache"
}
vanta_tills "the desktop's caches do not name $TYP" cachar_klara
svar=$(xdg query filetype "$FAV" || true)
[ "$svar" = "$TYP" ] || fel "xdg-mime query filetype gave '$svar'"
svar=$(xdg query default "$TYP" || true)
[ "$svar" = "vikanto7.desktop" ] || fel "xdg-mime query default gave '$svar'"

# F1: "&Fet text" on, then the favourite and the letter program typed in. The
# tab order runs from the check box to the favourite box, past its browse
# button to the letter-program box, whose text Tab selects.
tangenter "$HUVUD" F1
inst=$(vanta_fonster '^Inställningar$')
utan_fonsterknappar "$inst" || fel "the settings dialog asks for window buttons"
tangenter "$inst" alt+f Tab
skriv_text "$inst" "$FAV"
tangenter "$inst" Tab Tab
skriv_text "$inst" "$BREV"
tangenter "$inst" alt+o
vanta_stangt '^Inställningar$'
# The window moved and made larger.
xdotool windowmove --sync "$HUVUD" 40 30
xdotool windowsize --sync "$HUVUD" 700 500
for _ in $(seq 1 50); do [ "$(geometri "$HUVUD")" = "40 30 700 500" ] && break; sleep 0.1; done
[ "$(geometri "$HUVUD")" = "40 30 700 500" ] || fel "the window could not be placed: $(geometri "$HUVUD")"
avsluta_nej

[ -f "$INI" ] || fel "no settings file at $INI"
# All fourteen keys with their exact texts, in the section "Inställningar"
# (the INI format writes the keys sorted, "ä" as %E4).
printf '%s\n' '[Inst%E4llningar]' "Brevprogram=$BREV" "Favorit=$FAV" 'Fontbak=FFFFFF' 'Fontbold=False' \
  'Fontf%E4rg=0' 'Fontgenom=False' 'Fontitalic=False' 'Fontnamn=Courier New' 'Fontsize=8' 'Fontunder=False' \
  'HTMLMapp=' 'Textbakgrund=FFFFFF' 'Textfet=True' 'Textf%E4rg=0' > "$HOME/vantad.ini"
sektion '[Inst%E4llningar]' "$INI" > "$HOME/installningar.ini"
cmp -s "$HOME/installningar.ini" "$HOME/vantad.ini" \
  || { diff "$HOME/vantad.ini" "$HOME/installningar.ini" >&2; fel "the store does not hold the fourteen texts"; }
# The window's place in its own section; nothing else in the file.
fonster=$(sektion '[F%F6nster]' "$INI")
for rad in 'V%E4nster=40' 'Topp=30' 'Bredd=700' 'H%F6jd=500' 'Maximerad=False'; do
  grep -qxF "$rad" <<<"$fonster" || fel "the window section lacks $rad: $fonster"
done
[ "$(grep -c '^\[' "$INI")" = 2 ] || fel "the settings file has other sections: $(grep '^\[' "$INI")"
cp "$INI" "$HOME/efter_forsta.ini"
for f in "$PAKET" "$DESKTOP" "$MIMEAPPS"; do cp "$f" "$f.forsta"; done

# --- Second start, no command line: the favourite opens. Meanwhile another
# program has claimed the type; the start takes it back.
printf '[Default Applications]\n%s=annan.desktop;\n' "$TYP" > "$MIMEAPPS"
starta
vanta_titel "$HUVUD" "Vikanto7 - $FAV"
[ "$(geometri "$HUVUD")" = "40 30 700 500" ] || fel "second start: the window stands at $(geometri "$HUVUD")"
svar=$(xdg query default "$TYP" || true)
[ "$svar" = "vikanto7.desktop" ] || fel "after another claim, xdg-mime query default gave '$svar'"
cmp -s "$PAKET" "$PAKET.forsta" || fel "a second start changed the MIME package"
cmp -s "$DESKTOP" "$DESKTOP.forsta" || fel "a second start changed the desktop entry"

# F1 shows the stored values: Ok without a change keeps every one of them.
tangenter "$HUVUD" F1
inst=$(vanta_fonster '^Inställningar$')
tangenter "$inst" alt+o
vanta_stangt '^Inställningar$'
avsluta_nej
# The settings and the window's place as the first run stored them; beside
# them now the recent registers, the favourite that this run opened first.
for s in '[Inst%E4llningar]' '[F%F6nster]'; do
  [ "$(sektion "$s" "$INI")" = "$(sektion "$s" "$HOME/efter_forsta.ini")" ] \
    || { diff "$HOME/efter_forsta.ini" "$INI" >&2; fel "F1 did not show the stored values"; }
done
grep -qxF "Fil1=$FAV" <<<"$(sektion '[Senaste]' "$INI")" || fel "the recent registers do not start with the favourite"
cp "$INI" "$HOME/efter_andra.ini"

# --- Third start: changes, Cancel on closing, then killed. The store keeps
# the values of the earlier run.
starta
tangenter "$HUVUD" F1
inst=$(vanta_fonster '^Inställningar$')
utan_fonsterknappar "$inst" || fel "the settings dialog asks for window buttons"
tangenter "$inst" alt+f Tab
skriv_text "$inst" "$ANNAN"
tangenter "$inst" alt+o
vanta_stangt '^Inställningar$'
tangenter "$HUVUD" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" Escape
vanta_stangt '^Vikanto7$'
kill -0 "$PPID_VIKANTO" 2>/dev/null || fel "Cancel on closing ended the program"
xdotool search --onlyvisible --name '^Vikanto7 - ' >/dev/null || fel "Cancel on closing closed the main window"
kill -KILL "$PPID_VIKANTO"
wait "$PPID_VIKANTO" 2>/dev/null || true
PPID_VIKANTO=
cmp -s "$INI" "$HOME/efter_andra.ini" || { diff "$HOME/efter_andra.ini" "$INI" >&2; fel "a killed run changed the store"; }

echo "e2e installningar: ok"
