#!/usr/bin/env bash
# The file commands and the list by keyboard and mouse, in the real program:
# start untitled, open a register by typing its path in the Open dialog, sort
# by first name with a click on "Förnamn", delete the first record through the
# list's pop-up menu, empty the detail pane through its own pop-up menu, save
# through the question of the Open command, Save As to a name without
# extension, answer the new-register and close questions by keyboard (Esc
# keeps everything), and quit. Every file written is checked byte for byte.
source "$(dirname "$0")/lib.sh"

# The typed paths hold blanks but only ASCII letters: xdotool types other
# letters by remapping a key for each, which the X server and the program do
# not always see in step. National letters in paths are covered where the path
# comes on the command line.
REG="$HOME/vanner pa on.rgr"
post() { # surname, first name; the other 15 fields "-"
  printf '%s\r\n%s\r\n' "$1" "$2"
  for _ in $(seq 1 15); do printf -- '-\r\n'; done
}
# By surname Andersson comes first, by first name Åberg (Anna).
{ post 'Andersson' 'Bertil'; post 'Åberg' 'Anna'; } | iconv -f UTF-8 -t CP1252 > "$REG"
post 'Andersson' 'Bertil' | iconv -f UTF-8 -t CP1252 > "$HOME/bara_andersson.rgr"

# Dark pixels in the detail pane: many while it shows a record, next to none
# when it is empty.
pane_morka() {
  import -window "$huvud" png:- | convert png:- -crop 150x90+225+60 +repage -colorspace gray \
    -threshold 50% -format '%[fx:int((1-mean)*w*h+0.5)]' info:
}
# Whether the pane shows text: many more dark pixels than when it was empty.
visar_text() { [ "$(pane_morka)" -gt $(( tom + 100 )) ]; }

starta_x
"$VIKANTO7" &
PPID_VIKANTO=$!

om=$(vanta_fonster '^Vikanto7$')
tangenter "$om" Return
huvud=$(vanta_fonster '^Vikanto7 - ')
vanta_titel "$huvud" 'Vikanto7 - Namnlös'

# Open: an empty untitled register is not asked about; the path is typed.
tangenter "$huvud" ctrl+o
oppna=$(vanta_fonster '^Öppna$')
tangenter "$oppna" ctrl+a
skriv_text "$oppna" "$REG"
tangenter "$oppna" Return
vanta_stangt '^Öppna$'
vanta_titel "$huvud" "Vikanto7 - $REG"
tom=$(pane_morka)

# Sort by first name (the header below the filter box): Åberg Anna is now the
# first row. Clicking it shows it.
xdotool mousemove --window "$huvud" 110 81 click 1
xdotool mousemove --window "$huvud" 40 97 click 1
vanta_tills "the detail pane shows nothing after a click" visar_text

# The list's pop-up menu is the "Register" menu: "&Ta bort post" by its key.
xdotool mousemove --window "$huvud" 40 97 click 3
vanta_meny
xdotool key t
fraga=$(vanta_fonster '^Ta bort post\?$')
tangenter "$fraga" alt+j
vanta_stangt '^Ta bort post\?$'
# The pane keeps the deleted record's text; "&Rensa listan" empties it.
efter=$(pane_morka)
[ "$efter" -gt $(( tom + 100 )) ] || fel "deleting emptied the detail pane"
xdotool mousemove --window "$huvud" 300 100 click 3
vanta_meny
xdotool key r
vanta_meny stangd
tom_ruta() { [ "$(pane_morka)" -lt $(( tom + 20 )) ]; }
vanta_tills "the pane still shows text after Rensa listan" tom_ruta

# Open on a changed register with a file name asks first; Yes saves to it.
tangenter "$huvud" ctrl+o
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+j
oppna=$(vanta_fonster '^Öppna$')
vanta_fil "$REG" "$HOME/bara_andersson.rgr"
tangenter "$oppna" Escape
vanta_stangt '^Öppna$'
vanta_titel "$huvud" "Vikanto7 - $REG"

# Save As to a name typed without extension: exactly that name.
tangenter "$huvud" ctrl+F1
spara=$(vanta_fonster '^Spara register$')
tangenter "$spara" ctrl+a
skriv_text "$spara" "$HOME/Vanner"
tangenter "$spara" Return
vanta_stangt '^Spara register$'
vanta_fil "$HOME/Vanner" "$HOME/bara_andersson.rgr"
[ ! -e "$HOME/Vanner.rgr" ] || fel "an extension was added"
vanta_titel "$huvud" "Vikanto7 - $HOME/Vanner"

# New register: Esc in the question keeps the register, "Nej" clears it.
tangenter "$huvud" ctrl+n
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" Escape
vanta_stangt '^Vikanto7$'
vanta_titel "$huvud" "Vikanto7 - $HOME/Vanner"
tangenter "$huvud" ctrl+n
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+n
vanta_stangt '^Vikanto7$'
vanta_titel "$huvud" 'Vikanto7 - Namnlös'

# The close question: Esc keeps the program running, "Nej" ends it.
tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" Escape
vanta_stangt '^Vikanto7$'
kill -0 "$PPID_VIKANTO" 2>/dev/null || fel "Esc in the close question ended the program"
vanta_titel "$huvud" 'Vikanto7 - Namnlös'
tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+n
vanta_slut "$PPID_VIKANTO"
PPID_VIKANTO=

cmp "$REG" "$HOME/bara_andersson.rgr" || fel "the register changed after it was saved"
cmp "$HOME/Vanner" "$HOME/bara_andersson.rgr" || fel "the saved copy changed"
echo "e2e arkiv: ok"
