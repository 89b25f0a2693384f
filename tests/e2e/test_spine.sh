#!/usr/bin/env bash
# Opens a register named on the command line, closes the About box, saves with
# Ctrl+S and quits with Ctrl+Q answering "Nej": Ctrl+S wrote the file anew, with
# the bytes it had, and the main window's title named it.
source "$(dirname "$0")/lib.sh"

REG="$HOME/Vänner i Örebro.rgr"
# Two records in Windows-1252 with CR LF line ends.
printf 'Öberg\r\nÅsa\r\n-\r\n019-12 34 56\r\n-\r\n-\r\n-\r\nasa@example.se\r\n-\r\n-\r\nStorgatan 1\r\n702 10\r\nÖrebro\r\nSverige\r\n-\r\n-\r\n-\r\nAndersson\r\nAnna\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n\r\n\r\n' \
  | iconv -f UTF-8 -t CP1252 > "$REG"
cp "$REG" "$HOME/original.rgr"

starta_x
"$VIKANTO7" "$REG" &
PPID_VIKANTO=$!

# The About box takes the keyboard focus by itself, also without a window manager.
om=$(vanta_fonster '^Vikanto7$')
vanta_fokus "$om"
xdotool key Return

huvud=$(vanta_fonster '^Vikanto7 - ')
vanta_titel "$huvud" "Vikanto7 - $REG"

# The Open dialog speaks Swedish; Esc leaves it.
tangenter "$huvud" ctrl+o
oppna=$(vanta_fonster '^Öppna$')
tangenter "$oppna" Escape
vanta_stangt '^Öppna$'

# A save puts a new file in the old one's place: the inode changes, and the
# bytes are the ones read.
inod=$(stat -c %i "$REG")
tangenter "$huvud" ctrl+s
vanta_omskriven "$REG" "$inod"
tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+n
vanta_slut "$PPID_VIKANTO"
PPID_VIKANTO=

cmp "$REG" "$HOME/original.rgr" || fel "the saved file differs from the original"
echo "e2e spine: ok"
