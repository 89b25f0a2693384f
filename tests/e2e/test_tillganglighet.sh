#!/usr/bin/env bash
# Every control a screen reader meets has a name: the real program with the
# desktop's accessibility bus, each window opened by its keys and read back
# over the bus. A control that takes the focus without a name, two text boxes
# or lists of a window that share one, or a missing name fails the test.
source "$(dirname "$0")/lib.sh"

PY=/usr/bin/python3
LAS="$(dirname "$0")/tillganglighet.py"
"$PY" -c 'import pyatspi' 2>/dev/null || fel "python3-pyatspi is needed (scripts/install-deps.sh installs it)"
BUSS=/usr/libexec/at-spi-bus-launcher
[ -x "$BUSS" ] || fel "at-spi2-core is needed (scripts/install-deps.sh installs it)"

REG="$HOME/kontakter.rgr"
# Olle Berg twice, the same mobile number in both, two home numbers: a
# duplicate pair whose merge window has a choice to make.
{
  printf 'Berg\r\nOlle\r\n-\r\n08-111 11 11\r\n-\r\n070-123 45 67\r\n'
  for _ in $(seq 1 11); do printf -- '-\r\n'; done
  printf 'Berg\r\nOlle\r\n-\r\n08-765 43 21\r\n-\r\n070-123 45 67\r\n'
  for _ in $(seq 1 11); do printf -- '-\r\n'; done
} > "$REG"

starta_x
# A session bus and the accessibility bus of our own, ended with the test.
eval "$(dbus-launch --sh-syntax)"
"$BUSS" --launch-immediately >/dev/null 2>&1 &
BUSSPID=$!
trap 'stoppa; kill "$BUSSPID" "$DBUS_SESSION_BUS_PID" 2>/dev/null || true' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

"$VIKANTO7" "$REG" &
PPID_VIKANTO=$!
om=$(vanta_fonster '^Vikanto7$')
tangenter "$om" Return
huvud=$(vanta_fonster '^Vikanto7 - ')

# Reads the window named $1 and checks the names that follow.
las() {
  local titel="$1"
  shift
  "$PY" "$LAS" "$titel" "$@" > "$HOME/namn.txt" || { cat "$HOME/namn.txt" >&2; fel "the names of '$titel'"; }
}

las "Vikanto7 - $REG" "tree=Poster" "text=Uppgifter"

tangenter "$huvud" ctrl+f
fonster=$(vanta_fonster '^Sök\.\.\.$')
las "Sök..." "text=Sökord" "list=Träfflista" "push button=Sök"
tangenter "$fonster" Escape
vanta_stangt '^Sök\.\.\.$'

# The sync binding dialog: Ctrl+Y on a register that has a file.
tangenter "$huvud" ctrl+y
fonster=$(vanta_fonster '^Synkronisering$')
las "Synkronisering" "text=Serveradress" "text=Användarnamn" "password text=Lösenord" "list=Adressböcker" \
  "push button=Hämta adressböcker" "push button=Ok" "push button=Avbryt"
tangenter "$fonster" Escape
vanta_stangt '^Synkronisering$'

tangenter "$huvud" ctrl+i
fonster=$(vanta_fonster '^Importera post$')
las "Importera post" "list=Poster i filen" "push button=Importera alla"
# Only "&Avbryt" closes the import dialog.
tangenter "$fonster" alt+a
vanta_stangt '^Importera post$'

tangenter "$huvud" ctrl+h
fonster=$(vanta_fonster '^Skapa HTMLdokument$')
las "Skapa HTMLdokument" "text=Filnamn" "text=Spara i" "text=Sidtitel" "frame=Bakgrundsfärg" "label=Textfärg" \
  "label=Länkfärg" "slider=Textstorlek"
tangenter "$fonster" Escape
vanta_stangt '^Skapa HTMLdokument$'

tangenter "$huvud" ctrl+b
fonster=$(vanta_fonster '^Skriv brev till: Olle Berg$')
las "Skriv brev till: Olle Berg" "text=Mottagarens förnamn" "text=Mottagarens efternamn" \
  "text=Mottagarens postadress" "text=Mottagarens ort" "text=Mottagarens postnummer" "text=Avsändarens förnamn" \
  "text=Avsändarens efternamn" "text=Avsändarens postadress" "text=Avsändarens ort" "text=Avsändarens postnummer"
tangenter "$fonster" Escape
vanta_stangt '^Skriv brev till: '

tangenter "$huvud" ctrl+a
fonster=$(vanta_fonster '^Lägg till\.\.\.$')
las "Lägg till..." "text=E-mail" "text=Hemsida" "text=Anteckning 1" "text=Anteckning 2"
tangenter "$fonster" Escape
vanta_stangt '^Lägg till\.\.\.$'

tangenter "$huvud" F1
fonster=$(vanta_fonster '^Inställningar$')
las "Inställningar" "text=Favoritregister" "text=Program för att öppna brevmallar"
# Esc closes nothing here; "&Avbryt" does.
tangenter "$fonster" alt+a
vanta_stangt '^Inställningar$'

# The three help texts, each named by its tab; the arrow keys on the tabs
# show the next.
tangenter "$huvud" alt+h j
fonster=$(vanta_fonster '^Hjälp$')
las "Hjälp" "text=Vikanto7" "push button=Stäng"
tangenter "$fonster" Right
las "Hjälp" "text=Importera poster"
tangenter "$fonster" Right
las "Hjälp" "text=Skapa HTMLdokument"
tangenter "$fonster" Escape
vanta_stangt '^Hjälp$'

# The print dialogs: the record choice, each job's own settings, the buttons.
# A combo box is read out by its chosen line, after the label that names it.
tangenter "$huvud" alt+a l
fonster=$(vanta_fonster '^Skriv ut lista$')
las "Skriv ut lista" "label=Poster" "combo box=Alla poster" "label=Papper" "combo box=A4" "check box=Namn" "check box=Tel hem" "check box=Adress" \
  "push button=Förhandsgranska" "push button=Skriv ut..." "push button=Spara som PDF..." "push button=Stäng"
tangenter "$fonster" Escape
vanta_stangt '^Skriv ut lista$'

# One key per item: E reaches the labels at once.
tangenter "$huvud" alt+a e
fonster=$(vanta_fonster '^Skriv ut etiketter$')
las "Skriv ut etiketter" "label=Ark" "combo box=3 × 7 (70 × 42,3 mm)" "spin button=Kolumner" "spin button=Etikettens bredd" \
  "spin button=Lodrätt mellanrum" "spin button=Börja på etikett nr"
tangenter "$fonster" Escape
vanta_stangt '^Skriv ut etiketter$'

tangenter "$huvud" alt+a k
fonster=$(vanta_fonster '^Skriv ut kuvert$')
las "Skriv ut kuvert" "label=Kuvert" "combo box=C4 (324 × 229 mm)" "text=Avsändarens förnamn" "text=Avsändarens postnummer"
tangenter "$fonster" Escape
vanta_stangt '^Skriv ut kuvert$'

tangenter "$huvud" alt+r l
fonster=$(vanta_fonster '^Brev till flera$')
las "Brev till flera" "combo box=Alla poster" "text=Avsändarens efternamn" "text=Brevtext"
tangenter "$fonster" Escape
vanta_stangt '^Brev till flera$'

tangenter "$huvud" alt+r d
fonster=$(vanta_fonster '^Dubbletter$')
las "Dubbletter" "tree=Grupper av dubbletter" "push button=Slå ihop..." "push button=Stäng"
# Enter on the pair opens the merge window; every choice in it is named by
# its field, its record and its value.
tangenter "$fonster" Return
sla=$(vanta_fonster '^Slå ihop poster$')
las "Slå ihop poster" "radio button=Tel hem från post 1: 08-111 11 11" \
  "radio button=Tel hem från post 2: 08-765 43 21" "push button=Ok" "push button=Avbryt"
tangenter "$sla" Escape
vanta_stangt '^Slå ihop poster$'
tangenter "$fonster" Escape
vanta_stangt '^Dubbletter$'

tangenter "$huvud" alt+r f
fonster=$(vanta_fonster '^Födelsedagar$')
las "Födelsedagar" "list=Födelsedagar de närmaste dagarna" "push button=Exportera till kalender..." "push button=Stäng"
tangenter "$fonster" Escape
vanta_stangt '^Födelsedagar$'

tangenter "$huvud" Home
tangenter "$huvud" alt+r q
fonster=$(vanta_fonster '^QR-kod$')
las "QR-kod" "image=QR-kod för Olle Berg" "label=Olle Berg" "push button=Spara som bild..." "push button=Stäng"
tangenter "$fonster" Escape
vanta_stangt '^QR-kod$'

tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+n
vanta_slut "$PPID_VIKANTO"
PPID_VIKANTO=
echo "e2e tillganglighet: ok"
