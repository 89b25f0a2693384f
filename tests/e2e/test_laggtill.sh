#!/usr/bin/env bash
# Adds a record by typing into the add dialog of the real program: an empty
# register named on the command line, Ctrl+A, a first name and a surname in
# lower case with Tab between the boxes, a click on "&Ok", Ctrl+S and Ctrl+Q
# answered "Nej". The file then holds the record's 17 CR LF lines, with capital first
# letters and "-" in every box left empty.
source "$(dirname "$0")/lib.sh"

REG="$HOME/tomt register.rgr"
: > "$REG"

starta_x
"$VIKANTO7" "$REG" &
PPID_VIKANTO=$!

om=$(vanta_fonster '^Vikanto7$')
tangenter "$om" Return

huvud=$(vanta_fonster '^Vikanto7 - ')
tangenter "$huvud" ctrl+a
dialog=$(vanta_fonster '^Lägg till\.\.\.$')
utan_fonsterknappar "$dialog" || fel "the add dialog asks for window buttons"

# The focus starts in the first-name box; the surname box is the next one.
skriv_text "$dialog" "anna"
tangenter "$dialog" Tab
skriv_text "$dialog" "svensson"
# Through the nickname box and on, leaving it empty.
tangenter "$dialog" Tab Tab
# Alt+O is shared by "&Ok" and "P&ostadress", so it only moves the focus
# between them; the button is clicked with the mouse, in the middle of where
# the dialog's layout puts it (3000, 5520 twips, 1095 by 375).
xdotool mousemove --window "$dialog" $(( (3000 + 1095 / 2) / 15 )) $(( (5520 + 375 / 2) / 15 )) click 1

# The dialog closes on "&Ok".
vanta_stangt '^Lägg till\.\.\.$'

tangenter "$huvud" ctrl+s
vanta_tills "ctrl+s wrote nothing" test -s "$REG"

tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+n
vanta_slut "$PPID_VIKANTO"
PPID_VIKANTO=

vantad="$HOME/vantad.rgr"
{
  printf 'Svensson\r\nAnna\r\n'
  for _ in $(seq 1 15); do printf -- '-\r\n'; done
} > "$vantad"
if ! cmp -s "$REG" "$vantad"; then
  echo "saved file:" >&2
  od -c "$REG" | head -n 20 >&2
  fel "the saved register is not the typed record"
fi
echo "e2e laggtill: ok"
