#!/usr/bin/env bash
# Opens a register named on the command line, closes the About box, saves with
# Ctrl+S and quits with Ctrl+Q answering "Nej": the file is as it was, and the
# main window's title named it.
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
sleep 0.3
xdotool key Return

huvud=$(vanta_fonster '^Vikanto7 - ')
titel=$(xdotool getwindowname "$huvud")
[ "$titel" = "Vikanto7 - $REG" ] || fel "title was '$titel'"

# The Open dialog speaks Swedish; Esc leaves it.
tangenter "$huvud" ctrl+o
oppna=$(vanta_fonster '^Öppna$')
tangenter "$oppna" Escape
sleep 0.3

tangenter "$huvud" ctrl+s
sleep 0.5
tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
sleep 0.3
xdotool key alt+n
vanta_slut "$PPID_VIKANTO"
PPID_VIKANTO=

cmp "$REG" "$HOME/original.rgr" || fel "the saved file differs from the original"
echo "e2e spine: ok"
