#!/usr/bin/env bash
# The main list's filter box and several selected records, by keys alone: a
# register of five records named on the command line; Ctrl+L and "berg sthlm"
# leave exactly the two records that hold both words, which "Markera alla" in
# the list's menu and an export of only the selected ones write out; Esc shows
# every record again; an export of one selected record while filtered writes
# every record; "0701112233" finds "070-111 22 33", which Ctrl+T then
# deletes; three records selected with Shift+Down are deleted after one
# question, and Ctrl+S saves what is left.
source "$(dirname "$0")/lib.sh"

REG="$HOME/filter.rgr"
# A record's 17 lines: surname, first name, nickname, home telephone, then
# the other fields; the town is the 13th.
post() {
  local f
  printf '%s\r\n' "$1" "$2" - "$3" - - - - - - - - "$4" - - - -
}
{
  post Bergström Erik '070-111 22 33' Sthlm
  post Berg Anna '+46 70 999 88 77' Göteborg
  post Åberg Örjan - STHLM
  post Lind Åsa '08-12 34 56' Sthlm
  post Öst Per - Malmö
} | iconv -f UTF-8 -t CP1252 > "$REG"

# The surnames of a vCard file, in its order.
efternamn() { sed -n 's/^N:\([^;]*\);.*/\1/p' "$1" | tr -d '\r' | tr '\n' ' '; }
# Waits for an export to be written.
vanta_export() { vanta_tills "the export did not write $1" test -s "$1"; }

starta_x
"$VIKANTO7" "$REG" &
PPID_VIKANTO=$!
om=$(vanta_fonster '^Vikanto7$')
tangenter "$om" Return
huvud=$(vanta_fonster '^Vikanto7 - ')
vanta_titel "$huvud" "Vikanto7 - $REG"

# --- Ctrl+L, two words: the two records with both; the list's menu selects them.
tangenter "$huvud" ctrl+l
skriv_text "$huvud" "berg sthlm"
tangenter "$huvud" Down Menu
vanta_meny
xdotool key m
vanta_meny stangd
tangenter "$huvud" ctrl+e
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+j
exp=$(vanta_fonster '^Exportera$')
skriv_text "$exp" "$HOME/markerade"
tangenter "$exp" Return
vanta_stangt '^Exportera$'
vanta_export "$HOME/markerade.vcf"
[ "$(efternamn "$HOME/markerade.vcf")" = "Bergström Åberg " ] ||
  fel "the filtered list did not hold exactly Bergström and Åberg: $(efternamn "$HOME/markerade.vcf")"

# --- Esc in the box shows every record; one selected, filtered: every record is exported.
tangenter "$huvud" ctrl+l Escape
tangenter "$huvud" Home
tangenter "$huvud" ctrl+l
skriv_text "$huvud" "lind"
tangenter "$huvud" Down ctrl+e
exp=$(vanta_fonster '^Exportera$')
skriv_text "$exp" "$HOME/alla"
tangenter "$exp" Return
vanta_stangt '^Exportera$'
vanta_export "$HOME/alla.vcf"
[ "$(efternamn "$HOME/alla.vcf")" = "Berg Bergström Lind Åberg Öst " ] ||
  fel "the export while filtered did not hold every record: $(efternamn "$HOME/alla.vcf")"

# --- A number typed without its separators finds it; Ctrl+T deletes that record.
tangenter "$huvud" ctrl+l Escape ctrl+l
skriv_text "$huvud" "0701112233"
tangenter "$huvud" Down ctrl+t
fraga=$(vanta_fonster '^Ta bort post\?$')
tangenter "$fraga" alt+j
vanta_stangt '^Ta bort post\?$'

# --- Esc shows the other four; three selected are deleted after one
# question, under a title of its own.
tangenter "$huvud" ctrl+l Escape Home shift+Down shift+Down ctrl+t
fraga=$(vanta_fonster '^Ta bort poster\?$')
tangenter "$fraga" alt+j
vanta_stangt '^Ta bort poster\?$'
inod=$(stat -c %i "$REG")
tangenter "$huvud" ctrl+s
vanta_omskriven "$REG" "$inod"
# Berg, Lind and Åberg went with one question; Öst is left.
vantad="$HOME/vantad.rgr"
post Öst Per - Malmö | iconv -f UTF-8 -t CP1252 > "$vantad"
cmp -s "$REG" "$vantad" || fel "the saved register does not hold Öst alone: $(iconv -f CP1252 -t UTF-8 "$REG" | tr -d '\r' | tr '\n' ' ')"

tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+n
vanta_slut "$PPID_VIKANTO"
PPID_VIKANTO=
