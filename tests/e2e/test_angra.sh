#!/usr/bin/env bash
# Undo and redo, the list's own keys and the recent registers, by keys alone:
# a register of three records named on the command line; Down and Delete
# (answered "Ja") delete the second record, Ctrl+Z brings it back and Ctrl+S
# saves the file byte for byte as it was; Ctrl+Shift+Z deletes it again;
# Return on a row opens "Ändra post..."; "Importera alla" of another register
# and Ctrl+Z leave the saved file byte for byte as before the import. After
# Ctrl+Q ("Nej") the program starts again without a register, and "Arkiv" >
# "Senaste registren" > 1 opens the register of the run before.
source "$(dirname "$0")/lib.sh"

REG="$HOME/Mina kontakter.rgr"
ANDRA="$HOME/andra.rgr"

post() { local f; for f in "$@"; do printf '%s\r\n' "$f"; done; }
streck() { local i; for ((i = 0; i < $1; i++)); do printf -- '-\r\n'; done; }

{
  post Andersson Anna; streck 15
  post Berg Bo - 08-222 - - - bo@example.se; streck 9
  post Carlsson Cecilia; streck 15
} > "$REG"
cp "$REG" "$HOME/tre.rgr"
{ post Andersson Anna; streck 15; post Carlsson Cecilia; streck 15; } > "$HOME/utan-berg.rgr"
{ post Dahl Dan; streck 15; post Ek Eva; streck 15; } > "$ANDRA"

spara() {
  local inod
  inod=$(stat -c %i "$REG")
  tangenter "$huvud" ctrl+s
  vanta_omskriven "$REG" "$inod"
}

starta_x
"$VIKANTO7" "$REG" &
PPID_VIKANTO=$!
om=$(vanta_fonster '^Vikanto7$')
tangenter "$om" Return
huvud=$(vanta_fonster "^Vikanto7 - $REG\$")
vanta_fokus "$huvud"

# --- Delete on the second row, then undo and redo.
fore=$(fonsterbild "$huvud")
tangenter "$huvud" Down
vanta_ny_bild "$huvud" "$fore"
tangenter "$huvud" Delete
fraga=$(vanta_fonster '^Ta bort post\?$')
tangenter "$fraga" alt+j
vanta_stangt '^Ta bort post\?$'
spara
cmp -s "$REG" "$HOME/utan-berg.rgr" || fel "Delete did not delete the second record"
tangenter "$huvud" ctrl+z
spara
cmp -s "$REG" "$HOME/tre.rgr" || fel "Ctrl+Z did not bring the record back into its place"
tangenter "$huvud" ctrl+shift+z
spara
cmp -s "$REG" "$HOME/utan-berg.rgr" || fel "Ctrl+Shift+Z did not delete the record again"
tangenter "$huvud" ctrl+z
spara
cmp -s "$REG" "$HOME/tre.rgr" || fel "the second Ctrl+Z did not bring the record back"

# --- Return on a row edits it.
tangenter "$huvud" Return
andra=$(vanta_fonster '^Ändra post\.\.\.$')
tangenter "$andra" Escape
vanta_stangt '^Ändra post\.\.\.$'

# --- Importera alla, then Ctrl+Z: the saved file is the one before.
importera_alla "$huvud" "$ANDRA"
spara
cmp -s "$REG" "$HOME/tre.rgr" && fel "Importera alla imported nothing"
tangenter "$huvud" ctrl+z
spara
cmp -s "$REG" "$HOME/tre.rgr" || fel "Ctrl+Z after Importera alla did not leave the register as before"

tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+n
vanta_slut "$PPID_VIKANTO"

# --- The next start: the register of the run before is in "Senaste registren".
"$VIKANTO7" &
PPID_VIKANTO=$!
om=$(vanta_fonster '^Vikanto7$')
tangenter "$om" Return
huvud=$(vanta_fonster '^Vikanto7 - Namnlös$')
vanta_fokus "$huvud"
tangenter "$huvud" alt+a
vanta_meny
tangenter "$huvud" r
tangenter "$huvud" 1
vanta_titel "$huvud" "Vikanto7 - $REG"
tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+n
vanta_slut "$PPID_VIKANTO"
PPID_VIKANTO=
echo "e2e angra: ok"
