#!/usr/bin/env bash
# The program killed (SIGKILL) while the first sync of a new binding sends
# the register's contacts to a real Radicale on this machine: the next start
# still has the binding (Ctrl+Y asks only for the password, not for server
# and user again), and that sync sends the rest without sending any contact
# twice.
source "$(dirname "$0")/lib.sh"
command -v radicale >/dev/null 2>&1 || { echo "radicale is not installed: skipped"; exit 0; }

RAD="$HOME/radicale"
mkdir -p "$RAD"
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf 'anna:hemligt\n' > "$RAD/users"
cat > "$RAD/config" <<KONF
[server]
hosts = 127.0.0.1:$PORT
[auth]
type = htpasswd
htpasswd_filename = $RAD/users
htpasswd_encryption = plain
delay = 0
[storage]
filesystem_folder = $RAD/lagring
[web]
type = none
KONF
radicale -C "$RAD/config" >"$RAD/logg" 2>&1 &
RADPID=$!
stoppa_alla() { kill "$RADPID" 2>/dev/null || true; stoppa; }
trap stoppa_alla EXIT
BAS="http://127.0.0.1:$PORT"
for _ in $(seq 1 100); do curl -s -o /dev/null "$BAS/" && break; sleep 0.1; done
dav() { curl -s -u anna:hemligt "$@"; }
dav -o /dev/null -X PROPFIND -H 'Depth: 0' "$BAS/anna/"
dav -o /dev/null -X MKCOL -H 'Content-Type: application/xml' --data '<?xml version="1.0"?><mkcol xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav"><set><prop><resourcetype><collection/><C:addressbook/></resourcetype><displayname>Familjen</displayname></prop></set></mkcol>' "$BAS/anna/familjen/"
BOK="$RAD/lagring/collection-root/anna/familjen"
antal_kort() { find "$BOK" -maxdepth 1 -name '*.vcf' | wc -l; }
# Each surname once among the cards: "N:Släkt123;..." lines, counted without repeats.
olika_namn() { cat "$BOK"/*.vcf 2>/dev/null | grep -a '^N:' | sort -u | wc -l; }

ANTAL=400
REG="$HOME/släkt.rgr"
for i in $(seq 1 $ANTAL); do printf 'Sl\xe4kt%s\r\nNamn\r\n' "$i"; for _ in $(seq 1 15); do printf -- '-\r\n'; done; done > "$REG"

# A D-Bus session of its own that starts no services: no secret store answers.
cat > "$HOME/buss.conf" <<KONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN" "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:tmpdir=$HOME</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy></busconfig>
KONF

starta_x
dbus-run-session --config-file="$HOME/buss.conf" -- "$VIKANTO7" "$REG" &
PPID_VIKANTO=$!
om=$(vanta_fonster '^Vikanto7$')
tangenter "$om" Return
huvud=$(vanta_fonster "^Vikanto7 - $REG")
PROGRAM=$(xdotool getwindowpid "$huvud")

tangenter "$huvud" ctrl+y
dialog=$(vanta_fonster '^Synkronisering$')
skriv_text "$dialog" "$BAS/"
tangenter "$dialog" Tab
skriv_text "$dialog" anna
tangenter "$dialog" Tab
skriv_text "$dialog" hemligt
tangenter "$dialog" alt+h
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name '^Synkronisering$' >/dev/null 2>&1 || break
  tangenter "$dialog" alt+o
  sleep 0.2
done
vanta_stangt '^Synkronisering$'
meddelande=$(vanta_fonster '^Vikanto7$')
tangenter "$meddelande" Return

# Killed once the server holds some of the cards, while the rest are on their way.
nagra_skickade() { [ "$(antal_kort)" -ge 1 ]; }
vanta_tills "no card reached the server" nagra_skickade
kill -KILL "$PROGRAM"
vanta_slut "$PPID_VIKANTO"
skickade=$(antal_kort)
echo "killed with $skickade of $ANTAL cards on the server"
[ "$skickade" -lt "$ANTAL" ] || fel "the kill came after the whole upload ($skickade cards)"

# The next start: Ctrl+Y asks for the password of the binding it still has.
dbus-run-session --config-file="$HOME/buss.conf" -- "$VIKANTO7" "$REG" &
PPID_VIKANTO=$!
om=$(vanta_fonster '^Vikanto7$')
tangenter "$om" Return
huvud=$(vanta_fonster "^Vikanto7 - $REG")
tangenter "$huvud" ctrl+y
fraga=$(vanta_fonster '^Lösenord$')
skriv_text "$fraga" hemligt
tangenter "$fraga" Return
alla_skickade() { [ "$(antal_kort)" -ge "$ANTAL" ]; }
for _ in $(seq 1 20); do alla_skickade && break; sleep 1; done
vanta_tills "the server holds $(antal_kort) cards, not $ANTAL" alla_skickade
# The register is saved after the sync: then nothing more is on its way.
tillstand_parat() { grep -q '"parad":true' "$HOME/.local/share/Vikanto7/synk/"*.json 2>/dev/null; }
vanta_tills "the sync never finished" tillstand_parat
[ "$(antal_kort)" -eq "$ANTAL" ] || fel "the server holds $(antal_kort) cards, not $ANTAL"
[ "$(olika_namn)" -eq "$ANTAL" ] || fel "the server holds $(olika_namn) different contacts, not $ANTAL"
[ "$(grep -c $'^Namn\r$' "$REG")" -eq "$ANTAL" ] || fel "the register holds $(grep -c $'^Namn\r$' "$REG") records, not $ANTAL"
tangenter "$huvud" ctrl+q
avsluta=$(vanta_fonster '^Vikanto7$')
tangenter "$avsluta" n
vanta_slut "$PPID_VIKANTO"
echo "ok"
