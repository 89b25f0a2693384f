#!/usr/bin/env bash
# Handing contacts to other programs, by keys alone, through the real X
# clipboard (xclip) and a real QR reader (zbarimg): "Kopiera som vCard" puts
# exactly the export's cards on the clipboard as text/vcard and one plain line
# per record as text; three cards put there by another program and "Klistra in
# kontakter" add three records, which one Ctrl+Z takes away again; "Visa
# QR-kod..." shows a code that reads back, from the screen and from the saved
# picture, to exactly the record's card, at the normal scale and at twice it.
source "$(dirname "$0")/lib.sh"

for verktyg in xclip zbarimg; do
  command -v "$verktyg" >/dev/null || fel "$verktyg is needed (scripts/install-deps.sh installs it)"
done

REG="$HOME/dela.rgr"
EXPORT="$HOME/export.vcf"
BILD="$HOME/anna.png"

post() { local f; for f in "$@"; do printf '%s\r\n' "$f"; done; }
streck() { local i; for ((i = 0; i < $1; i++)); do printf -- '-\r\n'; done; }
{
  post Andersson Anna - - - '070-123 45 67' - anna@example.se; streck 9
  post Berg Bo - - '08-55 55 55'; streck 12
} > "$REG"
cp "$REG" "$HOME/två.rgr"

spara() {
  local inod
  inod=$(stat -c %i "$REG")
  tangenter "$huvud" ctrl+s
  vanta_omskriven "$REG" "$inod"
}
poster() { grep -c $'\r' "$REG" | awk '{ print $1 / 17 }'; }

starta_x
"$VIKANTO7" "$REG" &
PPID_VIKANTO=$!
om=$(vanta_fonster '^Vikanto7$')
tangenter "$om" Return
huvud=$(vanta_fonster "^Vikanto7 - $REG\$")
vanta_fokus "$huvud"

# --- The export of both records, to compare the clipboard with.
fore=$(fonsterbild "$huvud")
tangenter "$huvud" Home shift+End
vanta_ny_bild "$huvud" "$fore"
tangenter "$huvud" ctrl+e
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+j
exp=$(vanta_fonster '^Exportera$')
skriv_text "$exp" "$EXPORT"
tangenter "$exp" Return
vanta_stangt '^Exportera$'
vanta_tills "the export did not write $EXPORT" test -s "$EXPORT"

# --- "Kopiera som vCard" (Alt+R, P): the export's cards and the plain lines.
tangenter "$huvud" alt+r p
vanta_tills "the clipboard holds no text/vcard" sh -c 'xclip -o -selection clipboard -t TARGETS | grep -qx text/vcard'
xclip -o -selection clipboard -t text/vcard > "$HOME/urklipp.vcf"
cmp -s "$HOME/urklipp.vcf" "$EXPORT" || fel "the clipboard's text/vcard is not the export's cards"
printf 'Anna Andersson, 070-123 45 67, anna@example.se\nBo Berg, 08-55 55 55\n' > "$HOME/väntad.txt"
xclip -o -selection clipboard > "$HOME/urklipp.txt"
cmp -s "$HOME/urklipp.txt" "$HOME/väntad.txt" || fel "the clipboard's text is not one line per record: $(cat "$HOME/urklipp.txt")"

# --- Three cards from another program, "Klistra in kontakter" (Alt+R, O), one Ctrl+Z.
printf '%s\r\n' BEGIN:VCARD VERSION:3.0 'N:Ek;Eva;;;' 'FN:Eva Ek' END:VCARD \
  BEGIN:VCARD VERSION:3.0 'N:Ek;Per;;;' 'FN:Per Ek' 'TEL;TYPE=CELL:070-1' END:VCARD \
  BEGIN:VCARD VERSION:3.0 'N:Öst;Åsa;;;' 'FN:Åsa Öst' END:VCARD |
  xclip -selection clipboard -t text/vcard -i
vanta_tills "xclip does not hold the clipboard" sh -c 'xclip -o -selection clipboard -t TARGETS | grep -qx text/vcard'
tangenter "$huvud" alt+r o
spara
[ "$(poster)" = 5 ] || fel "the paste did not add three records: $(poster) in the file"
grep -q $'^Åsa\r$' <(iconv -f CP1252 -t UTF-8 "$REG") || fel "Åsa Öst was not pasted"
tangenter "$huvud" ctrl+z
spara
cmp -s "$REG" "$HOME/två.rgr" || fel "one Ctrl+Z did not take the three pasted records away"

# --- "Visa QR-kod..." (Alt+R, Q) on Anna: the screen and the saved picture.
tangenter "$huvud" Home
tangenter "$huvud" alt+r q
qr=$(vanta_fonster '^QR-kod$')
awk 'NR == 1, /^END:VCARD\r$/' "$EXPORT" > "$HOME/anna.vcf"
# The window's pixels as the screen shows them, once it is drawn.
kod_på_skärmen() {
  import -window "$qr" "$HOME/skärm.png" 2>/dev/null &&
    zbarimg --raw -q -Sbinary --nodbus "$HOME/skärm.png" > "$HOME/skärm.vcf"
}
vanta_tills "zbarimg found no code on the screen" kod_på_skärmen
[ -n "${E2E_BILDER:-}" ] && cp "$HOME/skärm.png" "$E2E_BILDER/qrkod.png"
cmp -s "$HOME/skärm.vcf" "$HOME/anna.vcf" || fel "the code on the screen is not Anna's card"
tangenter "$qr" alt+b
spara_bild=$(vanta_fonster '^Spara som bild$')
skriv_text "$spara_bild" "$BILD"
tangenter "$spara_bild" Return
vanta_stangt '^Spara som bild$'
vanta_tills "the picture was not saved" test -s "$BILD"
zbarimg --raw -q -Sbinary --nodbus "$BILD" > "$HOME/bild.vcf" || fel "zbarimg found no code in the picture"
cmp -s "$HOME/bild.vcf" "$HOME/anna.vcf" || fel "the saved code is not Anna's card"
tangenter "$qr" Escape
vanta_stangt '^QR-kod$'

tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+n
vanta_slut "$PPID_VIKANTO"

# --- At twice the scale the code is still drawn in whole screen pixels and reads back.
QT_SCALE_FACTOR=2 "$VIKANTO7" "$REG" &
PPID_VIKANTO=$!
om=$(vanta_fonster '^Vikanto7$')
tangenter "$om" Return
huvud=$(vanta_fonster "^Vikanto7 - $REG\$")
vanta_fokus "$huvud"
tangenter "$huvud" Home
tangenter "$huvud" alt+r q
qr=$(vanta_fonster '^QR-kod$')
vanta_tills "zbarimg found no code on the screen at twice the scale" kod_på_skärmen
[ -n "${E2E_BILDER:-}" ] && cp "$HOME/skärm.png" "$E2E_BILDER/qrkod_skala2.png"
cmp -s "$HOME/skärm.vcf" "$HOME/anna.vcf" || fel "the code on the screen at twice the scale is not Anna's card"
tangenter "$qr" Escape
vanta_stangt '^QR-kod$'
tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+n
vanta_slut "$PPID_VIKANTO"
