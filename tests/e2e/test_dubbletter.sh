#!/usr/bin/env bash
# Duplicates in the real program, by keystrokes. The register holds Anna
# Svensson as typed in; her phone's vCard, with the same home and mobile
# numbers written the international way and another e-mail address (a name
# and one shared number alone would only be a possible duplicate), is imported with
# "Importera alla", which names her as like a record already there; importing
# the file again adds nothing and says so. "Register > Hitta dubbletter..."
# lists the two as sure duplicates first, Enter opens "Slå ihop poster" and
# Ok merges them: one record, each number once, the work address in the
# e-mail field and the home address in the notes. Two exports of the register give the same UIDs.
source "$(dirname "$0")/lib.sh"

REG="$HOME/kontakter.rgr"
KORT="$HOME/telefon.vcf"
printf '%s\r\n' Svensson Anna - '08-12 34 56' - '070-123 45 67' - 'anna@hem.se' - - - - - - - - - \
  Berg Olle - - - - - - - - - - - - - - - > "$REG"
printf '%s\r\n' 'BEGIN:VCARD' 'VERSION:3.0' 'N:Svensson;Anna;;;' 'FN:Anna Svensson' 'TEL;TYPE=HOME:+46 8 12 34 56' \
  'TEL;TYPE=CELL:+46 70 123 45 67' \
  'EMAIL:anna.svensson@jobb.se' 'END:VCARD' > "$KORT"

starta_x
"$VIKANTO7" "$REG" &
PPID_VIKANTO=$!

om=$(vanta_fonster '^Vikanto7$')
sleep 0.3
tangenter "$om" Return
huvud=$(vanta_fonster "^Vikanto7 - $REG\$")

# One message after an import, closed with Enter.
meddelande() {
  local med
  med=$(vanta_fonster '^Vikanto7$')
  sleep 0.3
  [ -n "${E2E_BILDER:-}" ] && import -window root "$E2E_BILDER/$1.png"
  tangenter "$med" Return
  vanta_stangt '^Vikanto7$'
}

# --- Import the phone's card twice.
tangenter "$huvud" ctrl+i
imp=$(vanta_fonster '^Importera post$')
tangenter "$imp" alt+odiaeresis
oppna=$(vanta_fonster '^Öppna$')
skriv_text "$oppna" "$KORT"
tangenter "$oppna" Return
vanta_stangt '^Öppna$'
sleep 0.5
tangenter "$imp" alt+m
meddelande import_liknar
tangenter "$imp" alt+m
meddelande import_fanns
tangenter "$imp" alt+a
vanta_stangt '^Importera post$'

# --- Find the duplicates and merge the sure pair, the first group listed.
tangenter "$huvud" alt+r
vanta_meny
xdotool key --delay 60 d
dub=$(vanta_fonster '^Dubbletter$')
sleep 0.3
[ -n "${E2E_BILDER:-}" ] && import -window root "$E2E_BILDER/dubbletter.png"
tangenter "$dub" Return
sla=$(vanta_fonster '^Slå ihop poster$')
sleep 0.3
[ -n "${E2E_BILDER:-}" ] && import -window root "$E2E_BILDER/sla_ihop.png"
tangenter "$sla" Return
vanta_stangt '^Slå ihop poster$'
tangenter "$dub" alt+t
vanta_stangt '^Dubbletter$'

inod=$(stat -c %i "$REG")
tangenter "$huvud" ctrl+s
vanta_omskriven "$REG" "$inod"

# --- Two exports of the same register.
exportera() {
  local exp
  tangenter "$huvud" ctrl+e
  exp=$(vanta_fonster '^Exportera$')
  skriv_text "$exp" "$1"
  tangenter "$exp" Return
  vanta_stangt '^Exportera$'
  vanta_tills "the export did not write $1.vcf" test -s "$1.vcf"
}
exportera "$HOME/forsta"
exportera "$HOME/andra"

tangenter "$huvud" ctrl+q
vanta_fonster '^Vikanto7$' >/dev/null
sleep 0.3
xdotool key alt+n
vanta_slut "$PPID_VIKANTO"
PPID_VIKANTO=

# Two records are left: Olle and the merged Anna, with both addresses.
[ "$(wc -l < "$REG")" = 34 ] || fel "the register does not hold two records"
anna=$(grep -n -m1 -x $'Svensson\r' "$REG" | cut -d: -f1)
[ -n "$anna" ] || fel "Anna Svensson is gone"
falt() { sed -n "$((anna + $1))p" "$REG" | tr -d '\r' | iconv -f WINDOWS-1252 -t UTF-8; }
[ "$(falt 7)" = 'anna.svensson@jobb.se' ] || fel "the e-mail field holds '$(falt 7)'"
[ "$(falt 3)" = '08-12 34 56' ] || fel "the home number field holds '$(falt 3)'"
[ "$(falt 5)" = '070-123 45 67' ] || fel "the mobile field holds '$(falt 5)'"
# Each number is kept once, as the kept record writes it: the ways of
# writing it are one number.
[ "$(falt 16)" = 'E-mail från post 1: anna@hem.se' ] || fel "the second note holds '$(falt 16)'"

# The same UIDs in both exports, one per card, each different.
diff <(grep '^UID:' "$HOME/forsta.vcf" | sort) <(grep '^UID:' "$HOME/andra.vcf" | sort) >/dev/null ||
  fel "the two exports have different UIDs"
[ "$(grep -c '^UID:' "$HOME/forsta.vcf")" = 2 ] || fel "not every card has a UID"
[ "$(grep '^UID:' "$HOME/forsta.vcf" | sort -u | wc -l)" = 2 ] || fel "two cards share a UID"
echo "e2e dubbletter: ok"
