#!/usr/bin/env bash
# The birthday window in the real program, by keystrokes, on a register with
# birthdays today, tomorrow and on 29 February: "Födelsedagar..." lists
# today's first, Enter opens that record for editing, Down and Enter the next
# one; "Exportera till kalender..." writes an .ics file that python3-icalendar
# reads back with one yearly event per person and the 29 February birthday on
# the 28th in a year without it.
source "$(dirname "$0")/lib.sh"

# "&Ok" of the edit dialog, clicked in the middle of where its layout puts it
# (3000, 5520 twips, 1095 by 375): Alt+O is shared with "P&ostadress".
klicka_ok() {
  xdotool mousemove --window "$1" $(( (3000 + 1095 / 2) / 15 )) $(( (5520 + 375 / 2) / 15 )) click 1
}

REG="$HOME/fodelsedagar.rgr"
ICS="$HOME/kalender"
LASARE="$(dirname "$0")/../fodelsedagar/core/las_kalender.py"

# An identity number for YYMMDD with the serial 123 and its Luhn check digit.
pnr() {
  /usr/bin/python3 -c '
import sys
s = sys.argv[1] + "123"
t = 0
for i, c in enumerate(s):
    d = int(c) * (2 if i % 2 == 0 else 1)
    t += d - 9 if d > 9 else d
print(sys.argv[1] + "-123" + str((10 - t % 10) % 10))' "$1"
}
# 17 lines per record, CR LF: surname, first name, then markers with the
# identity number in its place (the tenth line).
post() {
  printf '%s\r\n' "$1" "$2" - - - - - - - "$3" - - - - - - -
}
{
  post Imorgon Ivar "$(pnr "90$(date -d tomorrow +%m%d)")"
  post Idag Ida "$(pnr "86$(date +%m%d)")"
  post Skott Sixten "$(pnr 000229)"
  post Utan Nummer -
} > "$REG"

starta_x
"$VIKANTO7" "$REG" &
PPID_VIKANTO=$!

om=$(vanta_fonster '^Vikanto7$')
sleep 0.3
tangenter "$om" Return
huvud=$(vanta_fonster "^Vikanto7 - $REG\$")

# --- Today's birthday is the first line and selected: Enter opens it.
tangenter "$huvud" alt+r f
fd=$(vanta_fonster '^Födelsedagar$')
[ -n "${E2E_BILDER:-}" ] && import -window root "$E2E_BILDER/fodelsedagar.png"
tangenter "$fd" Return
andra=$(vanta_fonster '^Ändra post...$')
# The first-name box has the focus; Tab to the surname, type a new one.
tangenter "$andra" Tab
skriv_text "$andra" "Idagsson"
klicka_ok "$andra"
vanta_stangt '^Ändra post...$'

# --- The next line is tomorrow's.
tangenter "$fd" Down Return
andra=$(vanta_fonster '^Ändra post...$')
tangenter "$andra" Tab
skriv_text "$andra" "Imorgonsson"
klicka_ok "$andra"
vanta_stangt '^Ändra post...$'

# --- The calendar.
tangenter "$fd" alt+e
spara=$(vanta_fonster '^Exportera till kalender$')
tangenter "$spara" ctrl+a
skriv_text "$spara" "$ICS"
tangenter "$spara" Return
vanta_stangt '^Exportera till kalender$'
vanta_tills "the export did not write $ICS.ics" test -s "$ICS.ics"
tangenter "$fd" Escape
vanta_stangt '^Födelsedagar$'

# Save the register, and end.
gammal=$(stat -c %i "$REG")
tangenter "$huvud" ctrl+s
vanta_omskriven "$REG" "$gammal"
tangenter "$huvud" ctrl+q
vanta_fonster '^Vikanto7$' >/dev/null
sleep 0.3
xdotool key alt+n
vanta_slut "$PPID_VIKANTO"
PPID_VIKANTO=

# The records edited from the window are today's and tomorrow's.
efternamn=$(awk 'NR % 17 == 1' "$REG" | tr -d '\r' | tr '\n' ' ')
[ "$efternamn" = "Imorgonsson Idagsson Skott Utan " ] || fel "the surnames after editing are '$efternamn'"

# Read back by a real calendar reader: three events, each with a UID, and the
# 29 February birthday on the last day of February every year.
nasta=$(( $(date +%Y) + 1 ))
svar=$(/usr/bin/python3 "$LASARE" "$ICS.ics" 2027 2028) || fel "python3-icalendar could not read the file"
/usr/bin/python3 - "$svar" <<'PY' || fel "the calendar read back is not what was exported: $svar"
import json, sys
s = json.loads(sys.argv[1])
assert s["fel"] == [], s["fel"]
h = s["händelser"]
assert len(h) == 3, len(h)
assert len({e["uid"] for e in h}) == 3
assert all(e["rrule"].startswith("FREQ=YEARLY") and e["dtstamp"] for e in h)
skott = [e for e in h if e["summary"] == "Födelsedag: Sixten Skott"][0]
assert skott["dtstart"] == "2000-02-29", skott
assert skott["dagar"] == ["2027-02-28", "2028-02-29"], skott["dagar"]
assert {e["summary"] for e in h} == {"Födelsedag: Ivar Imorgonsson", "Födelsedag: Ida Idagsson", "Födelsedag: Sixten Skott"}
PY
echo "e2e fodelsedagar: ok"
