#!/usr/bin/env bash
# Search, delete, import and edit in the real program, by keystrokes and
# clicks: a register of three records named on the command line; Ctrl+F finds
# two of them by a part of a telephone number and a double-click on the second
# hit edits it, and so do Return on the focused button and on a hit line; Ctrl+T deletes a record, answered "Ja"; Ctrl+I opens another
# register through the Open dialog, shows one of its records and imports all
# of them; Ctrl+R edits an imported record; Ctrl+S saves and Ctrl+Q is
# answered "Nej". The saved file holds every record in slot order, the
# imported ones in the lowest free slots first, byte for byte.
source "$(dirname "$0")/lib.sh"

REG="$HOME/Mina kontakter.rgr"
# xdotool types lower-case national letters only.
ANDRA="$HOME/från åsa.rgr"

# A record's 17 lines: surname, first name, then the 15 other fields.
post() { local f; for f in "$@"; do printf '%s\r\n' "$f"; done; }
streck() { local i; for ((i = 0; i < $1; i++)); do printf -- '-\r\n'; done; }

{
  post Andersson Anna - 08-111 - - - anna@example.org - - 'Storgatan 1' '111 22' Stockholm Sverige - - -
  post Berg Bo - 08-222 - - - - - - - - - - - 'hemlig 111' -
  post Carlsson Cecilia - - - 070-111 - - - - - - - - - - -
} | iconv -f UTF-8 -t CP1252 > "$REG"

# The other register lists Bergström before Öberg, against its file order.
{
  post Öberg Åsa - 019-12 - - - asa@example.se - - 'Åsgränd 2' '702 10' Örebro Sverige - 'a;b "c"' -
  post Bergström Kalle; streck 15
} | iconv -f UTF-8 -t CP1252 > "$ANDRA"


# A double-click at a point of a window's client area, in pixels.
dubbelklick() {
  xdotool mousemove --window "$1" "$2" "$3" click --repeat 2 --delay 80 1
}

# The edit dialog's "&Ok" (3000, 5520 twips, 1095 by 375): Alt+O also names
# "P&ostadress", so the button is clicked.
klicka_ok() {
  xdotool mousemove --window "$1" $(( (3000 + 1095 / 2) / 15 )) $(( (5520 + 375 / 2) / 15 )) click 1
}

# The hit list of the search dialog starts at 120, 480 twips; its lines are
# about 13 pixels high in the fixed-pitch face.
rad_y() { echo $(( 480 / 15 + 3 + 13 * ($1 - 1) + 6 )); }

starta_x
"$VIKANTO7" "$REG" &
PPID_VIKANTO=$!

om=$(vanta_fonster '^Vikanto7$')
tangenter "$om" Return

huvud=$(vanta_fonster '^Vikanto7 - ')
vanta_titel "$huvud" "Vikanto7 - $REG"

# --- Search: "111" is in Andersson's home telephone, Carlsson's mobile and
# Berg's note; notes are not searched, so there are two hits.
tangenter "$huvud" ctrl+f
sok=$(vanta_fonster '^Sök\.\.\.$')
# The search dialog has a close box; the windows below have none.
utan_fonsterknappar "$sok" && fel "the search dialog asks for no close box"
skriv_text "$sok" "111"
fore=$(fonsterbild "$sok")
# Enter does not search; the focus goes on to the "&Sök" button.
tangenter "$sok" Return Tab space
vanta_ny_bild "$sok" "$fore"

# The second hit, Carlsson, opens in the edit dialog over the search.
dubbelklick "$sok" 60 "$(rad_y 2)"
andra=$(vanta_fonster '^Ändra post\.\.\.$')
utan_fonsterknappar "$andra" || fel "the edit dialog asks for window buttons"
# The first-name box has the focus with its text selected: typing replaces it.
skriv_text "$andra" "cissi"
klicka_ok "$andra"
vanta_stangt '^Ändra post\.\.\.$'
xdotool search --onlyvisible --name '^Sök\.\.\.$' >/dev/null || fel "the search dialog closed with the edit"

# There is no third hit: a double-click below the second line opens nothing,
# so the Esc after it reaches the search dialog and closes it.
dubbelklick "$sok" 60 "$(rad_y 3)"
# Return on the focused "&Sök" button searches: a word nobody has empties the
# hit list, so Return on the list then opens nothing. From the list, back
# through the button to the word.
tangenter "$sok" shift+Tab shift+Tab
skriv_text "$sok" "zzz"
tangenter "$sok" Tab Return Tab Down Return
visas_inte '^Ändra post\.\.\.$' "Return on the button did not search"
# Searched again by Return, Return on the first hit edits it, as a double-click does.
tangenter "$sok" shift+Tab shift+Tab
skriv_text "$sok" "111"
tangenter "$sok" Tab Return Tab Down Return
andra=$(vanta_fonster '^Ändra post\.\.\.$')
tangenter "$andra" Escape
vanta_stangt '^Ändra post\.\.\.$'
tangenter "$sok" Escape
vanta_stangt '^Sök\.\.\.$'
! fonster_visas '^Ändra post\.\.\.$' || fel "a double-click below the hits opened the edit dialog"

# --- Delete Berg, the second row of the list sorted by surname.
tangenter "$huvud" Home Down ctrl+t
fraga=$(vanta_fonster '^Ta bort post\?$')
tangenter "$fraga" alt+j
vanta_stangt '^Ta bort post\?$'

# --- Import: open the other register by typing its path.
tangenter "$huvud" ctrl+i
imp=$(vanta_fonster '^Importera post$')
utan_fonsterknappar "$imp" || fel "the import dialog asks for window buttons"
tom=$(fonsterbild "$imp")
tangenter "$imp" alt+odiaeresis
oppna=$(vanta_fonster '^Öppna$')
skriv_text "$oppna" "$ANDRA"
tangenter "$oppna" Return
vanta_stangt '^Öppna$'
# The list of the file's records is drawn.
vanta_ny_bild "$imp" "$tom"

# A double-click on the first line, Bergström, shows it in the details window.
dubbelklick "$imp" 60 8
upp=$(vanta_fonster '^Uppgifter för ')
vanta_titel "$upp" "Uppgifter för Kalle Bergström"
utan_fonsterknappar "$upp" || fel "the details window asks for window buttons"
tangenter "$upp" Escape
vanta_stangt '^Uppgifter för '

# Esc does not close the import dialog: "I&mportera alla" still reaches it,
# fills the main list and leaves the dialog open.
tangenter "$imp" Escape
fore=$(fonsterbild "$huvud")
tangenter "$imp" alt+m
vanta_ny_bild "$huvud" "$fore"
fonster_visas '^Importera post$' || fel "the import dialog closed on import"
tangenter "$imp" alt+a
vanta_stangt '^Importera post$'

# --- Edit the last row, Öberg (Swedish order puts Ö after the others).
tangenter "$huvud" End ctrl+r
andra=$(vanta_fonster '^Ändra post\.\.\.$')
skriv_text "$andra" "åke"
klicka_ok "$andra"
vanta_stangt '^Ändra post\.\.\.$'

inod=$(stat -c %i "$REG")
tangenter "$huvud" ctrl+s
vanta_omskriven "$REG" "$inod"
tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+n
vanta_slut "$PPID_VIKANTO"
PPID_VIKANTO=

# Slot 0 as it was, slot 1 freed by the delete and taken by the first line
# of the import list, slot 2 edited from the search, slot 3 the second line
# of the import list, edited.
vantad="$HOME/vantad.rgr"
{
  post Andersson Anna - 08-111 - - - anna@example.org - - 'Storgatan 1' '111 22' Stockholm Sverige - - -
  post Bergström Kalle; streck 15
  post Carlsson Cissi - - - 070-111 - - - - - - - - - - -
  post Öberg Åke - 019-12 - - - asa@example.se - - 'Åsgränd 2' '702 10' Örebro Sverige - 'a;b "c"' -
} | iconv -f UTF-8 -t CP1252 > "$vantad"
if ! cmp -s "$REG" "$vantad"; then
  echo "saved file:" >&2
  iconv -f CP1252 -t UTF-8 "$REG" | od -c | head -n 60 >&2
  fel "the saved register is not the expected one"
fi
echo "e2e sok_import: ok"
