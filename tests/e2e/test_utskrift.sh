#!/usr/bin/env bash
# A contact list and a serial letter saved as PDF by keys alone, on a register
# of three records named on the command line, one of them without an address:
# - "Arkiv" > "Skriv ut lista...", "Spara som PDF...", a path: the PDF holds
#   the register's name, the three rows and "Sida 1 av 1".
# - "Register" > "Brev till flera...": the sender and the letter's text typed,
#   "Spara som PDF...", a path; the record without an address is named once,
#   and the PDF holds two letters, each on a page of its own.
source "$(dirname "$0")/lib.sh"

command -v pdftotext >/dev/null 2>&1 || { echo "SKIP: pdftotext is missing (poppler-utils)"; exit 0; }

REG="$HOME/vänner.rgr"
UT="$HOME/utdata"
rm -rf "$UT"
mkdir -p "$UT"
{
  printf 'Åberg\r\nMärta\r\n-\r\n031-12 34 56\r\n-\r\n070-111 22 33\r\n-\r\n-\r\n-\r\n-\r\n'
  printf 'Storgatan 1\r\n41101\r\nGöteborg\r\nSverige\r\n-\r\n-\r\n-\r\n'
  printf 'Berg\r\nOlle\r\n-\r\n08-55 66\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n'
  printf 'Lillgatan 2\r\n111 22\r\nStockholm\r\nSverige\r\n-\r\n-\r\n-\r\n'
  printf 'Ceder\r\nCilla\r\n-\r\n-\r\n-\r\n073-9\r\n-\r\n-\r\n-\r\n-\r\n'
  printf -- '-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n'
} | iconv -f UTF-8 -t CP1252 > "$REG"

vanta_skriven() {
  for _ in $(seq 1 150); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  fel "$1 was not written"
}

starta_x
"$VIKANTO7" "$REG" &
PPID_VIKANTO=$!

om=$(vanta_fonster '^Vikanto7$')
vanta_fokus "$om"
xdotool key Return
huvud=$(vanta_fonster '^Vikanto7 - ')

# --- the list ---------------------------------------------------------------
tangenter "$huvud" alt+a
vanta_meny
xdotool key l
lista=$(vanta_fonster '^Skriv ut lista$')
tangenter "$lista" alt+d
spara=$(vanta_fonster '^Spara som PDF$')
LISTA="$UT/lista.pdf"
skriv_text "$spara" "$LISTA"
tangenter "$spara" Return
vanta_stangt '^Spara som PDF$'
vanta_skriven "$LISTA"
text=$(pdftotext -layout "$LISTA" - | tr -s ' ')
for rad in "vänner.rgr" "Namn Tel hem Mobil" "Berg, Olle 08-55 66" "Ceder, Cilla 073-9" \
  "Åberg, Märta 031-12 34 56 070-111 22 33" "Sida 1 av 1"; do
  grep -qF "$rad" <<<"$text" || fel "the list's PDF lacks '$rad': $text"
done
# The list's order: Berg, Ceder, Åberg.
[ "$(grep -o -E 'Berg, Olle|Ceder, Cilla|Åberg, Märta' <<<"$text" | tr '\n' '/')" = "Berg, Olle/Ceder, Cilla/Åberg, Märta/" ] \
  || fel "the rows are not in the list's order"
tangenter "$lista" Escape
vanta_stangt '^Skriv ut lista$'

# --- the serial letter ------------------------------------------------------
tangenter "$huvud" alt+r
vanta_meny
xdotool key l
brev=$(vanta_fonster '^Brev till flera$')
tangenter "$brev" alt+r
skriv_text "$brev" "karin"
tangenter "$brev" alt+o
skriv_text "$brev" "västerås"
tangenter "$brev" alt+b
skriv_text "$brev" "Välkommen på julfest!"
tangenter "$brev" alt+d
meddelande=$(vanta_fonster '^Vikanto7$')
tangenter "$meddelande" Return
spara=$(vanta_fonster '^Spara som PDF$')
BREV="$UT/julbrev"
skriv_text "$spara" "$BREV"
tangenter "$spara" Return
vanta_stangt '^Spara som PDF$'
vanta_skriven "$BREV.pdf"
[ "$(pdfinfo "$BREV.pdf" | sed -n 's/^Pages: *//p')" = 2 ] || fel "the letters are not two pages"
for sida in 1 2; do
  text=$(pdftotext -f $sida -l $sida -layout "$BREV.pdf" - | sed 's/^ *//')
  case $sida in
    1) namn="Olle Berg"; hej="Hej Olle!" ;;
    2) namn="Märta Åberg"; hej="Hej Märta!" ;;
  esac
  [ "$(head -n 1 <<<"$text")" = "$namn" ] || fel "page $sida does not begin with $namn: $text"
  for rad in "$hej" "Välkommen på julfest!" "Med vänlig hälsning" "Karin" "Västerås"; do
    grep -qF "$rad" <<<"$text" || fel "letter $sida lacks '$rad': $text"
  done
done
tangenter "$brev" Escape
vanta_stangt '^Brev till flera$'
