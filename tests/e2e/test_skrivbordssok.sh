#!/usr/bin/env bash
# The desktop's search over a real session bus, as GNOME Shell and KRunner
# ask it with gdbus: the bus starts the provider from its service file, the
# favourite (a full register of 32,767 records) and a recent register answer
# by name and by telephone digits, a register that is a FIFO gives a line in
# the log and no hang, the files are only read, a changed register is read
# again (and only then), and activating a hit opens the program on that
# record, selected and shown, as the accessibility bus reads the window.
source "$(dirname "$0")/lib.sh"

SOK="$(dirname "$VIKANTO7")/vikanto7-sok"
[ -x "$SOK" ] || fel "the search provider $SOK is not built"
PY=/usr/bin/python3
LAS="$(dirname "$0")/markerad.py"
"$PY" -c 'import pyatspi' 2>/dev/null || fel "python3-pyatspi is needed (scripts/install-deps.sh installs it)"
BUSS=/usr/libexec/at-spi-bus-launcher
[ -x "$BUSS" ] || fel "at-spi2-core is needed (scripts/install-deps.sh installs it)"

STOR="$HOME/alla.rgr"
LITEN="$HOME/klubben.rgr"
FIFO="$HOME/ror.rgr"
# 32,767 records; the one at place 20000 (record 20001) is Märta Zetterqvist,
# her mobile number written the international way, in Windows-1252.
awk 'BEGIN {
  split("Andersson Johansson Karlsson Nilsson Eriksson Larsson Olsson Persson", e, " ");
  split("Anna Eva Maria Karin Lars Erik Anders Per", f, " ");
  for (i = 0; i < 32767; i++) {
    if (i == 20000) {
      printf "Zetterqvist\r\nM\344rta\r\n-\r\n-\r\n-\r\n+46 70-555 12 34\r\n";
    } else {
      printf "%s\r\n%s\r\n-\r\n08-%06d\r\n-\r\n070-%07d\r\n", e[i % 8 + 1], f[int(i / 8) % 8 + 1], i, i * 7;
    }
    for (k = 0; k < 11; k++) printf "-\r\n";
  }
}' > "$STOR"
post() { # surname, first name, home number (Windows-1252 bytes); the rest "-"
  printf '%s\r\n%s\r\n-\r\n%s\r\n' "$1" "$2" "$3"
  for _ in $(seq 1 13); do printf -- '-\r\n'; done
}
{ post "Berg" "Olle" "-"; post $'\xd6berg' "Olle" "0491-123 45"; } > "$LITEN"
mkfifo "$FIFO"
mkdir -p "$XDG_CONFIG_HOME/Vikanto7"
INI="$XDG_CONFIG_HOME/Vikanto7/Vikanto7.ini"
printf '[Inst%%E4llningar]\nFavorit=%s\n\n[Senaste]\nFil1=%s\nFil2=%s\nFil3=%s\n' "$STOR" "$FIFO" "$LITEN" "$STOR" > "$INI"

# The bus finds the provider as it finds an installed one: a service file in
# the user's data folder.
mkdir -p "$XDG_DATA_HOME/dbus-1/services"
printf '[D-BUS Service]\nName=org.example.Vikanto7.SearchProvider\nExec=%s\n' "$SOK" \
  > "$XDG_DATA_HOME/dbus-1/services/org.example.Vikanto7.SearchProvider.service"

starta_x
# The programs the bus starts inherit this environment and its log.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_LOGGING_RULES="vikanto.desktopsearch.debug=true"
LOGG="$HOME/buss.log"
dbus-daemon --session --nofork --print-address=3 3>"$HOME/buss.adr" 2>"$LOGG" >/dev/null &
BUSSPID=$!
vanta_tills "the session bus did not start" test -s "$HOME/buss.adr"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$HOME/buss.adr")
"$BUSS" --launch-immediately >/dev/null 2>&1 &
ATSPI=$!
STARTADE=()
avsluta() {
  local p
  for p in "${STARTADE[@]}"; do kill "$p" 2>/dev/null || true; done
  stoppa
  kill "$ATSPI" "$BUSSPID" 2>/dev/null || true
}
trap avsluta EXIT

for f in "$STOR" "$LITEN" "$INI"; do stat -c '%n %i %s %Y' "$f"; md5sum "$f"; done > "$HOME/fore.txt"

ms() { echo $(($(date +%s%N) / 1000000)); }
anrop() { # object path, method, arguments: prints the answer and its time on stderr
  local sokvag="$1" metod="$2" t0 svar
  shift 2
  t0=$(ms)
  svar=$(timeout 20 gdbus call --session -d org.example.Vikanto7.SearchProvider -o "$sokvag" -m "$metod" "$@") ||
    fel "$metod $* failed or hung"
  echo "$metod $*: $(($(ms) - t0)) ms (with gdbus's own start)" >&2
  echo "$svar"
}
gnome() { anrop /org/example/Vikanto7/SearchProvider "org.gnome.Shell.SearchProvider2.$@"; }
krunner() { anrop /org/example/Vikanto7/Krunner "org.kde.krunner1.$@"; }
ids() { grep -o "'[0-9]*:[0-9a-f]*:[^']*'" | tr -d "'"; }

# The first question starts the provider and reads the registers.
svar=$(gnome GetInitialResultSet "['zetterqvist']")
[ "$(ids <<<"$svar")" = "20000:$(ids <<<"$svar" | cut -d: -f2):$STOR" ] || fel "zetterqvist gave: $svar"
ID=$(ids <<<"$svar")
# Asked again, once read: the answer a keystroke gets.
for ord in "['zetterqvist']" "['m']" "['andersson', 'anna']" "['070']"; do gnome GetInitialResultSet "$ord" >/dev/null; done
# Her number as the filter reads it, whatever way it is written, and the
# words of one number.
for ord in "['0705551234']" "['+46705551234']" "['070', '555', '12', '34']"; do
  [ "$(gnome GetInitialResultSet "$ord" | ids)" = "$ID" ] || fel "$ord did not find her"
done
[ "$(gnome GetSubsearchResultSet "['$ID']" "['zetterqvist', 'märta']" | ids)" = "$ID" ] || fel "the subsearch lost her"
[ -z "$(gnome GetSubsearchResultSet "['$ID']" "['zetterqvist', 'olle']" | ids)" ] || fel "the subsearch kept her"
# Every word in the record: 32,767 / 64 records are "Andersson Anna", up to the limit of 50.
[ "$(gnome GetInitialResultSet "['andersson', 'anna']" | ids | wc -l)" -eq 50 ] || fel "andersson anna: not 50 hits"
meta=$(gnome GetResultMetas "['$ID']")
grep -q "'name': <'Märta Zetterqvist'>" <<<"$meta" || fel "the hit shows: $meta"
grep -q "'description': <'+46 70-555 12 34'>" <<<"$meta" || fel "the hit shows: $meta"

# KRunner: the recent register answers too, with the first number there is.
match=$(krunner Match "öberg")
[ "$(ids <<<"$match" | wc -l)" -eq 1 ] || fel "öberg matched: $match"
grep -q "'Olle Öberg', 'org.example.Vikanto7', 30, .*{'subtext': <'0491-123 45'>}" <<<"$match" || fel "öberg: $match"
OBERG=$(ids <<<"$match")
[ "${OBERG#1:*:}" = "$LITEN" ] || fel "Öberg's hit names $OBERG"
[ "$(krunner Actions)" = "(@a(sss) [],)" ] || fel "Actions answered $(krunner Actions)"
[ "$(krunner Config)" = "(@a{sv} {},)" ] || fel "Config answered $(krunner Config)"

# The FIFO gave one line in the log and no hang; each register was read once.
grep -q "could not read the register $FIFO" "$LOGG" || fel "no line in the log for the FIFO: $(cat "$LOGG")"
[ "$(grep -c "read the register $STOR with 32767 records" "$LOGG")" -eq 1 ] || fel "the register was read again: $(cat "$LOGG")"
[ "$(grep -c "read the register $LITEN with 2 records" "$LOGG")" -eq 1 ] || fel "the recent register: $(cat "$LOGG")"

# Only read: every file as it was, and no lock file beside the settings.
for f in "$STOR" "$LITEN" "$INI"; do stat -c '%n %i %s %Y' "$f"; md5sum "$f"; done > "$HOME/efter.txt"
cmp -s "$HOME/fore.txt" "$HOME/efter.txt" || fel "a file changed: $(diff "$HOME/fore.txt" "$HOME/efter.txt")"
[ -z "$(find "$HOME" -name '*.lock')" ] || fel "a lock file: $(find "$HOME" -name '*.lock')"

# Another program saves the recent register with a record more: read again.
{ post "Berg" "Olle" "-"; post $'\xd6berg' "Olle" "0491-123 45"; post $'\xd6berg' "Greta" "-"; } > "$LITEN.ny"
mv "$LITEN.ny" "$LITEN"
[ "$(krunner Match "öberg" | ids | wc -l)" -eq 2 ] || fel "the saved register was not read again"
grep -q "read the register $LITEN with 3 records" "$LOGG" || fel "no new reading: $(cat "$LOGG")"

# Reads the selected rows and the detail pane of the window named $1.
markerat() { "$PY" "$LAS" "$1" >"$HOME/markerat.txt" || fel "could not read the window '$1': $(cat "$HOME/markerat.txt")"; }
# Activating a hit starts the program on that register with the record selected and shown.
oppnas() { # register, the selected row (surname TAB first name), a line of the detail pane
  local om huvud pid
  om=$(vanta_fonster '^Vikanto7$')
  pid=$(xdotool getwindowpid "$om")
  STARTADE+=("$pid")
  tangenter "$om" Return
  huvud=$(vanta_fonster "^Vikanto7 - ")
  vanta_titel "$huvud" "Vikanto7 - $1"
  markerat "Vikanto7 - $1"
  [ "$(sed -n 1p "$HOME/markerat.txt")" = "$2" ] && [ "$(sed -n 2p "$HOME/markerat.txt")" = "--" ] ||
    fel "the selected rows: $(cat "$HOME/markerat.txt")"
  grep -qF "$3" "$HOME/markerat.txt" || fel "the detail pane: $(cat "$HOME/markerat.txt")"
  kill "$pid"
  vanta_slut "$pid"
}
gnome ActivateResult "'$ID'" "['zetterqvist']" 0 >/dev/null
oppnas "$STOR" $'Zetterqvist\tMärta' "+46 70-555 12 34"
krunner Run "'$OBERG'" "''" >/dev/null
oppnas "$LITEN" $'Öberg\tOlle' "0491-123 45"

# A hit whose record changed since opens nothing and says so.
{ post "Berg" "Olle" "-"; } > "$LITEN.ny"
mv "$LITEN.ny" "$LITEN"
krunner Run "'$OBERG'" "''" >/dev/null
grep -q "is no longer in its register" "$LOGG" || fel "no line in the log for the hit that is gone"
visas_inte '^Vikanto7$' "a hit that is gone opened the program"
echo "ok"
