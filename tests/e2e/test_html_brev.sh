#!/usr/bin/env bash
# The HTML page, a letter template and the help window, all by keyboard, on a
# register of two records named on the command line:
# - Ctrl+H: a file name, a folder and a title typed in lower case,
#   "&Skapa dokument", "Dokumentet har skapats" answered with Return, Esc.
#   The page holds both records in the list's order, byte for byte.
# - Ctrl+B on the record the export left selected (the last one of the list):
#   the sender typed, "&Skapa mall", a path in the save dialog. The template's
#   22 lines are byte for byte what the boxes and today's date give.
# - The help window: its three tabs by Ctrl+Tab, Esc closes it.
# The letter program is /bin/true, so nothing real opens.
source "$(dirname "$0")/lib.sh"

REG="$HOME/vänner.rgr"
UT="$HOME/utdata"
rm -rf "$UT"
mkdir -p "$UT"

# Åberg sorts after Berg (Å after Z), so she is the last item of the list.
{
  printf 'Åberg\r\nMärta\r\nMia\r\n031-12 34 56\r\n031-65 43 21\r\n070-111 22 33\r\n-\r\n'
  printf 'marta@example.se\r\nwww.example.se\r\n19700101-1234\r\nStorgatan 1\r\n411 01\r\n'
  printf 'Göteborg\r\nSverige\r\nBox 12\r\nRing efter 18\r\n-\r\n'
  printf 'Berg\r\nOlle\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\nLillgatan 2\r\n111 22\r\n'
  printf 'Stockholm\r\nSverige\r\n-\r\nA <b> & C\r\n\r\n'
} | iconv -f UTF-8 -t CP1252 > "$REG"

# The settings store before the start: the letter program lies in a folder
# with a blank, is quoted and takes an option; it writes down the arguments it
# was given, one a line. (The store's own quoting wants \" for a quote.)
mkdir -p "$XDG_CONFIG_HOME/Vikanto7" "$HOME/mina program"
BREVPROG="$HOME/mina program/brevprog"
printf '#!/bin/sh\nfor a; do printf "%%s\\n" "$a"; done > "$HOME/brevprog.tmp" && mv "$HOME/brevprog.tmp" "$HOME/brevprog.txt"\n' > "$BREVPROG"
chmod +x "$BREVPROG"
printf '[Inst%%E4llningar]\nBrevprogram=\\"%s\\" --ny\n' "$BREVPROG" > "$XDG_CONFIG_HOME/Vikanto7/Vikanto7.ini"

# Waits until the file exists and is not empty.
vanta_skriven() {
  for _ in $(seq 1 100); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  fel "$1 was not written"
}

jamfor() {
  local fil="$1" vantad="$2" vad="$3"
  if ! cmp -s "$fil" "$vantad"; then
    echo "--- expected, +++ written:" >&2
    diff <(od -An -c "$vantad") <(od -An -c "$fil") | head -n 40 >&2 || true
    fel "$vad is not as expected"
  fi
}

starta_x
"$VIKANTO7" "$REG" &
PPID_VIKANTO=$!

om=$(vanta_fonster '^Vikanto7$')
vanta_fokus "$om"
xdotool key Return
huvud=$(vanta_fonster '^Vikanto7 - ')

# --- the HTML page ---------------------------------------------------------
tangenter "$huvud" ctrl+h
html=$(vanta_fonster '^Skapa HTMLdokument$')
[ "$(xdotool getwindowname "$html")" = "Skapa HTMLdokument" ] || fel "export dialog title"
utan_fonsterknappar "$html" || fel "the export dialog asks for window buttons"
# The focus starts in the file name; then the folder, "&Bläddra...", the title.
skriv_text "$html" "sida"
tangenter "$html" Tab
skriv_text "$html" "$UT"
tangenter "$html" Tab Tab
skriv_text "$html" "adressbok"
# Alt+S is shared by "&Spara i", "&Sidtitel" and "&Skapa dokument" and only
# moves the focus among them; from the title, past the three colour samples
# and the slider, the button.
tangenter "$html" Tab Tab Tab Tab Tab space

meddelande=$(vanta_fonster '^Vikanto7$')
SIDA="$UT/sida.html"
vanta_skriven "$SIDA"
tangenter "$meddelande" Return
vanta_stangt '^Skapar HTMLdokument\.\.\.$'
# The export dialog stays open for another page; Esc closes it.
html=$(vanta_fonster '^Skapa HTMLdokument$')
tangenter "$html" Escape
vanta_stangt '^Skapa HTMLdokument$'

# The default colours are the style's button face and button text: taken
# from the page's own body line, and the whole page compared.
body=$(sed -n '6p' "$SIDA" | tr -d '\r')
[[ "$body" =~ ^\<BODY\ BGCOLOR=#([0-9A-F]{6})\ TEXT=#([0-9A-F]{6})\ LINK=#0000FF\>$ ]] \
  || fel "body line was '$body'"
yta=${BASH_REMATCH[1]}
text=${BASH_REMATCH[2]}
[ "$yta" != "$text" ] || fel "background and text have the same colour $yta"

vantad_sida="$HOME/vantad.html"
{
  printf '<HTML>\r\n<HEAD>\r\n<TITLE>Adressbok</TITLE>\r\n</HEAD>\r\n\r\n'
  printf '<BODY BGCOLOR=#%s TEXT=#%s LINK=#0000FF>\r\n' "$yta" "$text"
  printf '<CENTER><BASEFONT SIZE=1><B><U>Adressbok</CENTER></B></U>\r\n'
  printf '<HR> Efternamn: <B>Berg</B><BR>\r\nFörnamn: <B>Olle</B><BR>\r\n'
  printf 'Smeknamn: <B>-</B><BR>\r\nTel Hem: <B>-</B><BR>\r\nTel Arb: <B>-</B><BR>\r\n'
  printf 'Mobil: <B>-</B><BR>\r\nFax: <B>-</B><BR>\r\nE-mail: <B>-</B><BR>\r\n'
  printf 'Hemsida: <B>-</B><BR>\r\nPersonnr: <B>-</B><BR>\r\n'
  printf 'Postadress: <B>Lillgatan 2</B><BR>\r\nPostnummer: <B>111 22</B><BR>\r\n'
  printf 'Box: <B>-</B><BR>\r\nOrt: <B>Stockholm</B><BR>\r\nLand: <B>Sverige</B><BR>\r\n'
  printf 'Notering 1: <B>A &lt;b&gt; &amp; C</B><BR>\r\nNotering 2: <B></B><BR>\r\n\r\n'
  printf '<BR>Post 1/2'
  printf '<HR> Efternamn: <B>Åberg</B><BR>\r\nFörnamn: <B>Märta</B><BR>\r\n'
  printf 'Smeknamn: <B>Mia</B><BR>\r\nTel Hem: <B>031-12 34 56</B><BR>\r\n'
  printf 'Tel Arb: <B>031-65 43 21</B><BR>\r\nMobil: <B>070-111 22 33</B><BR>\r\n'
  printf 'Fax: <B>-</B><BR>\r\n'
  printf 'E-mail: <B><A HREF="MAILTO:marta@example.se">marta@example.se</A></B><BR>\r\n'
  printf 'Hemsida: <B><A HREF="https://www.example.se">www.example.se</A></B><BR>\r\n'
  printf 'Personnr: <B>19700101-1234</B><BR>\r\n'
  printf 'Postadress: <B>Storgatan 1</B><BR>\r\nPostnummer: <B>411 01</B><BR>\r\n'
  printf 'Box: <B>Box 12</B><BR>\r\nOrt: <B>Göteborg</B><BR>\r\nLand: <B>Sverige</B><BR>\r\n'
  printf 'Notering 1: <B>Ring efter 18</B><BR>\r\nNotering 2: <B>-</B><BR>\r\n\r\n'
  printf '<BR>Post 2/2\r\n</BODY>\r\n</HTML>\r\n'
} | iconv -f UTF-8 -t CP1252 > "$vantad_sida"
jamfor "$SIDA" "$vantad_sida" "the HTML page"

# --- the letter template ---------------------------------------------------
tangenter "$huvud" ctrl+b
brev=$(vanta_fonster '^Skriv brev till: ')
vanta_titel "$brev" "Skriv brev till: Märta Åberg"
utan_fonsterknappar "$brev" || fel "the letter dialog asks for window buttons"
# Efterna&mn, Posta&dress and Pos&tnummer are the sender's own keys; the
# first name lies before the surname and the town after the address.
tangenter "$brev" alt+m
skriv_text "$brev" "svensson"
tangenter "$brev" shift+Tab
skriv_text "$brev" "karin"
tangenter "$brev" alt+d
skriv_text "$brev" "kyrkvägen 3"
tangenter "$brev" Tab
skriv_text "$brev" "västerås"
tangenter "$brev" alt+t
skriv_text "$brev" "722 11"
datum_fore=$(LC_ALL=C date '+%-d %b %Y')
tangenter "$brev" alt+s

spara=$(vanta_fonster '^Spara brevmall som\.\.\.$')
MALL="$UT/brev till Märta.txt"
# The save dialog's focus is in its file name box.
skriv_text "$spara" "$MALL"
tangenter "$spara" Return
vanta_stangt '^Spara brevmall som\.\.\.$'
vanta_skriven "$MALL"
datum_efter=$(LC_ALL=C date '+%-d %b %Y')

mall_vantad() {
  {
    printf 'Märta Åberg\r\nStorgatan 1\r\n411 01 Göteborg\r\n\r\n'
    printf '               Västerås %s\r\n\r\n\r\n' "$1"
    printf 'Hej Märta!\r\n'
    for _ in $(seq 9 16); do printf '\r\n'; done
    printf 'Med vänlig hälsning\r\n\r\n\r\n'
    printf 'Karin Svensson\r\nKyrkvägen 3\r\n722 11 Västerås\r\n'
  } | iconv -f UTF-8 -t CP1252
}
mall_vantad "$datum_fore" > "$HOME/vantad.txt"
if ! cmp -s "$MALL" "$HOME/vantad.txt"; then
  mall_vantad "$datum_efter" > "$HOME/vantad.txt"
fi
jamfor "$MALL" "$HOME/vantad.txt" "the letter template"
[ "$(wc -l < "$MALL")" -eq 22 ] || fel "the template does not have 22 lines"
# The letter program got its option and the template's path as one argument.
printf '%s\n' --ny "$MALL" > "$HOME/brevprog-vantad.txt"
vanta_fil "$HOME/brevprog.txt" "$HOME/brevprog-vantad.txt"

# The dialog stays open after the template; Esc closes it.
brev=$(vanta_fonster '^Skriv brev till: ')
tangenter "$brev" Escape
vanta_stangt '^Skriv brev till: '

# --- the help window -------------------------------------------------------
tangenter "$huvud" alt+h
vanta_meny
xdotool key j
hjalp=$(vanta_fonster '^Hjälp$')
[ "$(xdotool getwindowname "$hjalp")" = "Hjälp" ] || fel "help window title"
# Each tab shows a text of its own: the window looks different on each of
# the three, and the same again on the first after going round.
bild() { import -window "$hjalp" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
# Waits until the window's picture differs from the given one; prints it.
ny_bild() {
  local b
  for _ in $(seq 1 50); do
    b=$(bild)
    if [ "$b" != "$1" ]; then echo "$b"; return 0; fi
    sleep 0.1
  done
  fel "Ctrl+Tab changed nothing in the help window"
}
# The first tab once the window is drawn: two pictures in a row alike.
flik1=$(bild)
for _ in $(seq 1 50); do
  b=$(bild)
  [ "$b" = "$flik1" ] && break
  flik1=$b
  sleep 0.1
done
tangenter "$hjalp" ctrl+Tab
flik2=$(ny_bild "$flik1")
tangenter "$hjalp" ctrl+Tab
flik3=$(ny_bild "$flik2")
[ "$flik3" != "$flik1" ] || fel "the third tab looks like the first"
tangenter "$hjalp" ctrl+Tab
[ "$(ny_bild "$flik3")" = "$flik1" ] || fel "back on the first tab, the window looks different"
tangenter "$hjalp" ctrl+Tab
ny_bild "$flik1" >/dev/null
# Esc closes it from the second tab.
tangenter "$hjalp" Escape
vanta_stangt '^Hjälp$'

# --- quit without saving: the register is as it was -------------------------
cp "$REG" "$HOME/fore.rgr"
tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+n
vanta_slut "$PPID_VIKANTO"
PPID_VIKANTO=
cmp -s "$REG" "$HOME/fore.rgr" || fel "the register changed"
echo "e2e html_brev: ok"
