#!/usr/bin/env bash
# vCard in and out of the real program, by keystrokes: Ctrl+I opens a vCard
# file through the import dialog's Open dialog and imports all of its cards,
# and the program says once that letters were replaced; Ctrl+E exports the
# register through the "Exportera" dialog to a name typed without extension.
# The export is vCard 3.0 with the records in the list's order and the
# replaced letters as stored.
source "$(dirname "$0")/lib.sh"

IN="$HOME/kontakter.vcf"
UT="$HOME/export"
printf '%s\r\n' 'BEGIN:VCARD' 'VERSION:3.0' 'N:Wałęsa;Łukasz;;;' 'FN:Łukasz Wałęsa' 'TEL;TYPE=CELL:+48 600 1' \
  'EMAIL:lukasz@example.pl' 'END:VCARD' > "$IN"
printf '%s\n' 'BEGIN:VCARD' 'VERSION:2.1' 'N:Berg;Anna' 'TEL;HOME:08-1' 'ORG:Firma AB' 'END:VCARD' >> "$IN"

starta_x
"$VIKANTO7" &
PPID_VIKANTO=$!

om=$(vanta_fonster '^Vikanto7$')
sleep 0.3
tangenter "$om" Return
huvud=$(vanta_fonster '^Vikanto7 - Namnlös$')

# --- Import all cards of the vCard file.
tangenter "$huvud" ctrl+i
imp=$(vanta_fonster '^Importera post$')
tangenter "$imp" alt+odiaeresis
oppna=$(vanta_fonster '^Öppna$')
skriv_text "$oppna" "$IN"
tangenter "$oppna" Return
vanta_stangt '^Öppna$'
sleep 0.5
[ -n "${E2E_BILDER:-}" ] && import -window root "$E2E_BILDER/import_vcard.png"
tangenter "$imp" alt+m
# One message: a record had letters the register cannot store.
med=$(vanta_fonster '^Vikanto7$')
sleep 0.3
[ -n "${E2E_BILDER:-}" ] && import -window root "$E2E_BILDER/import_ersatt.png"
tangenter "$med" Return
vanta_stangt '^Vikanto7$'
tangenter "$imp" alt+a
vanta_stangt '^Importera post$'

# --- Export with Ctrl+E to a name without extension: the vCard filter is the first.
tangenter "$huvud" ctrl+e
exp=$(vanta_fonster '^Exportera$')
skriv_text "$exp" "$UT"
[ -n "${E2E_BILDER:-}" ] && import -window root "$E2E_BILDER/exportera.png"
tangenter "$exp" Return
vanta_stangt '^Exportera$'
for _ in $(seq 1 50); do
  [ -s "$UT.vcf" ] && break
  sleep 0.1
done
[ -s "$UT.vcf" ] || fel "the export did not write $UT.vcf"
sleep 0.3
[ -n "${E2E_BILDER:-}" ] && import -window root "$E2E_BILDER/exporterad.png"

tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
sleep 0.3
xdotool key alt+n
vanta_slut "$PPID_VIKANTO"
PPID_VIKANTO=

# Two cards, Berg first as in the list, every line ended by CR LF and at
# most 75 octets, the replaced letters as stored.
[ "$(grep -c '^BEGIN:VCARD' "$UT.vcf")" = 2 ] || fel "the export does not hold two cards"
[ "$(grep -c $'\r$' "$UT.vcf")" = "$(wc -l < "$UT.vcf")" ] || fel "a line of the export lacks CR LF"
awk '{ if (length($0) > 76) exit 1 }' "$UT.vcf" || fel "a line of the export is longer than 75 octets"
forsta=$(grep -m1 '^N:' "$UT.vcf" | tr -d '\r')
[ "$forsta" = 'N:Berg;Anna;;;' ] || fel "the first card is '$forsta'"
for rad in 'VERSION:3.0' 'N:Walesa;Lukasz;;;' 'TEL;TYPE=CELL,VOICE:+48 600 1' 'EMAIL;TYPE=INTERNET:lukasz@example.pl' \
  'TEL;TYPE=HOME,VOICE:08-1' 'ORG:Firma AB'; do
  grep -qxF "$rad"$'\r' "$UT.vcf" || fel "the export lacks the line '$rad'"
done
# The imported organisation goes out as ORG again, not as a note.
grep -q '^NOTE.*Organisation' "$UT.vcf" && fel "the export keeps the organisation in a note"
[ "$(grep -c '^UID:' "$UT.vcf")" = 2 ] || fel "not every card has a UID"
echo "e2e vcard: ok"
