#!/usr/bin/env bash
# Files a user can pick that are no register, through the real program: a FIFO
# on the command line and /dev/zero as the favourite are refused at once with
# the open message, and the program goes on with an untitled register. Then a
# register whose note holds 5 MB of line breaks opens, shows its record, goes
# through "Ändra post..." and Ok untouched, and is saved byte for byte.
source "$(dirname "$0")/lib.sh"

starta_x

# Waits for a window titled exactly "Vikanto7" other than the one given.
vanta_ny_ruta() {
  local forra="$1" id
  for _ in $(seq 1 150); do
    for id in $(xdotool search --onlyvisible --name '^Vikanto7$' 2>/dev/null || true); do
      [ "$id" != "$forra" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  fel "no new window 'Vikanto7' appeared"
}

# Starts the program with the arguments, closes the About box, and expects the
# open message, then the untitled main window.
vagras() {
  local namn="$1"
  shift
  "$VIKANTO7" "$@" &
  PPID_VIKANTO=$!
  local om
  om=$(vanta_fonster '^Vikanto7$')
  vanta_fokus "$om"
  xdotool key Return
  local ruta
  ruta=$(vanta_ny_ruta "$om")
  import -window root "$HOME/$namn.png" 2>/dev/null || true
  tangenter "$ruta" Return
  huvud=$(vanta_fonster '^Vikanto7 - ')
  vanta_titel "$huvud" "Vikanto7 - Namnlös"
  kill "$PPID_VIKANTO"
  vanta_slut "$PPID_VIKANTO"
  PPID_VIKANTO=
}

mkfifo "$HOME/ror.rgr"
vagras fifo "$HOME/ror.rgr"

mkdir -p "$XDG_CONFIG_HOME/Vikanto7"
printf '%s\n' '[Inst%E4llningar]' 'Favorit=/dev/zero' > "$XDG_CONFIG_HOME/Vikanto7/Vikanto7.ini"
vagras favorit
rm -f "$XDG_CONFIG_HOME/Vikanto7/Vikanto7.ini"

# One record whose first note is 5 MB of line feeds between two words.
REG="$HOME/stor.rgr"
python3 - "$REG" <<'EOF'
import sys
falt = [b"Dahl", b"Eva"] + [b"-"] * 15
falt[15] = b"start" + b"\n" * (5 * 1024 * 1024) + b"slut"
open(sys.argv[1], "wb").write(b"".join(f + b"\r\n" for f in falt))
EOF
cp "$REG" "$HOME/original.rgr"
"$VIKANTO7" "$REG" &
PPID_VIKANTO=$!
om=$(vanta_fonster '^Vikanto7$')
vanta_fokus "$om"
xdotool key Return
huvud=$(vanta_fonster '^Vikanto7 - ')
vanta_fokus "$huvud"
# A click on the record shows it in the detail pane.
fore=$(fonsterbild "$huvud")
xdotool mousemove --window "$huvud" 40 96 click 1
vanta_ny_bild "$huvud" "$fore"
import -window root "$HOME/detaljer.png" 2>/dev/null || true
tangenter "$huvud" ctrl+r
andra=$(vanta_fonster '^Ändra post')
vanta_fokus "$andra"
import -window root "$HOME/andra.png" 2>/dev/null || true
# Alt+O also reaches "P&ostadress": Ok is clicked where the layout puts it
# (3000, 5520 twips, 1095 by 375).
xdotool mousemove --window "$andra" $(( (3000 + 1095 / 2) / 15 )) $(( (5520 + 375 / 2) / 15 )) click 1
vanta_stangt '^Ändra post'
inod=$(stat -c %i "$REG")
tangenter "$huvud" ctrl+s
vanta_omskriven "$REG" "$inod"
vanta_fil "$REG" "$HOME/original.rgr"
tangenter "$huvud" ctrl+q
fraga=$(vanta_fonster '^Vikanto7$')
tangenter "$fraga" alt+n
vanta_slut "$PPID_VIKANTO"
PPID_VIKANTO=
echo "e2e hardening: ok"
