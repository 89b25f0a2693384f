#!/usr/bin/env bash
# Contact files from other programs through the real import dialog, by
# keystrokes: a Google CSV file (numbered telephones with their types, e-mail
# addresses joined by " ::: ") and a UTF-16 vCard without byte order mark are
# opened through the Open dialog and imported with "Importera alla"; Ctrl+S
# saves. Each number lands in the field of its own type, the pager and the
# further e-mail addresses in the notes, and the UTF-16 card is read.
source "$(dirname "$0")/lib.sh"

REG="$HOME/kontakter.rgr"
GOOGLE="$HOME/google.csv"
UTF16="$HOME/telefon.vcf"

# A record's 17 lines: surname, first name, then the 15 other fields.
post() { local f; for f in "$@"; do printf '%s\r\n' "$f"; done; }

post Andersson Anna - - - - - - - - - - - - - - - | iconv -f UTF-8 -t CP1252 > "$REG"
printf '%s\r\n' \
  'Name,Given Name,Family Name,E-mail 1 - Type,E-mail 1 - Value,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,Phone 3 - Type,Phone 3 - Value' \
  'Ravi Kumar,Ravi,Kumar,* Home,ravi@example.test ::: ravi2@example.test,Pager,0740-11,Home,08-33,Mobile,070-44' \
  > "$GOOGLE"
printf '%s\r\n' 'BEGIN:VCARD' 'VERSION:3.0' 'N:Öst;Ia;;;' 'TEL;TYPE=CELL:073-5' 'END:VCARD' | iconv -f UTF-8 -t UTF-16LE > "$UTF16"
[ "$(head -c 2 "$UTF16" | od -An -tx1 | tr -d ' ')" = "4200" ] || fel "the vCard fixture has a byte order mark"

starta_x
"$VIKANTO7" "$REG" &
PPID_VIKANTO=$!

om=$(vanta_fonster '^Vikanto7$')
sleep 0.3
tangenter "$om" Return
huvud=$(vanta_fonster '^Vikanto7 - ')

importera_alla "$huvud" "$GOOGLE"
importera_alla "$huvud" "$UTF16"

inod=$(stat -c %i "$REG")
tangenter "$huvud" ctrl+s
vanta_omskriven "$REG" "$inod"
tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+n
vanta_slut "$PPID_VIKANTO"
PPID_VIKANTO=

vantad="$HOME/vantad.rgr"
{
  post Andersson Anna - - - - - - - - - - - - - - -
  post Kumar Ravi - 08-33 - 070-44 - ravi@example.test - - - - - - - - \
    'Telefon (personsökare): 0740-11; E-mail 2: ravi2@example.test'
  post Öst Ia - - - 073-5 - - - - - - - - - - -
} | iconv -f UTF-8 -t CP1252 > "$vantad"
if ! cmp -s "$REG" "$vantad"; then
  echo "saved file:" >&2
  iconv -f CP1252 -t UTF-8 "$REG" | od -c | head -n 60 >&2
  fel "the saved register is not the expected one"
fi
echo "e2e kontaktimport: ok"
