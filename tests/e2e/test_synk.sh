#!/usr/bin/env bash
# CardDAV sync through the window, by keystrokes, against a real Radicale on
# this machine: bind the register in "Synkronisering" (server, user, password,
# "Hämta adressböcker", the book by name), sync, change the card on the server
# with another client, sync again with Ctrl+Y, and the changed record is in the
# list and in the saved register.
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
kort() { # uid, surname, first name, mobile
  printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%s\r\nN:%s;%s;;;\r\nFN:%s %s\r\nTEL;TYPE=CELL:%s\r\nEND:VCARD\r\n' "$1" "$2" "$3" "$3" "$2" "$4"
}
kort moster Lund Greta 070-100 | dav -o /dev/null -X PUT -H 'Content-Type: text/vcard' --data-binary @- "$BAS/anna/familjen/moster.vcf"
antal_kort() { find "$RAD/lagring/collection-root/anna/familjen" -maxdepth 1 -name '*.vcf' | wc -l; }

REG="$HOME/familj.rgr"
{ printf 'Berg\r\nBo\r\n'; for _ in $(seq 1 15); do printf -- '-\r\n'; done; } > "$REG"

vanta_innehall() { # file, text
  for _ in $(seq 1 100); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fel "$1 never held '$2'"
}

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

# The first Ctrl+Y of a register opens the binding dialog.
tangenter "$huvud" ctrl+y
dialog=$(vanta_fonster '^Synkronisering$')
skriv_text "$dialog" "$BAS/"
tangenter "$dialog" Tab
skriv_text "$dialog" anna
tangenter "$dialog" Tab
skriv_text "$dialog" hemligt
tangenter "$dialog" alt+h
# The books come by name; the only one is chosen and "Ok" takes it.
# "Ok" does nothing until a book is listed: pressed until the dialog closes.
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name '^Synkronisering$' >/dev/null 2>&1 || break
  import -window root "$HOME/bunden.png"
  tangenter "$dialog" alt+o
  sleep 0.2
done
vanta_stangt '^Synkronisering$'
# No secret store in this session: the program says it will ask at each sync.
meddelande=$(vanta_fonster '^Vikanto7$')
tangenter "$meddelande" Return

# After the sync: both contacts on both sides, and the register saved.
for _ in $(seq 1 100); do [ "$(antal_kort)" -eq 2 ] && break; sleep 0.1; done
[ "$(antal_kort)" -eq 2 ] || fel "the server holds $(antal_kort) cards, not 2"
vanta_innehall "$REG" 'Lund'
grep -rq 'Berg;Bo' "$RAD/lagring/collection-root/anna/familjen/" || fel "Berg Bo did not reach the server"
# The state follows the register's save.
tillstand_finns() { ls "$HOME/.local/share/Vikanto7/synk/"*.json >/dev/null 2>&1; }
vanta_tills "no sync state was written" tillstand_finns
grep -q hemligt "$HOME/.local/share/Vikanto7/synk/"*.json && fel "the password is in the sync state"

# Another client changes the card; Ctrl+Y brings the change.
kort moster Lundgren Greta 070-999 | dav -o /dev/null -X PUT -H 'Content-Type: text/vcard' --data-binary @- "$BAS/anna/familjen/moster.vcf"
tangenter "$huvud" ctrl+y
# Without a secret store each sync asks for the password.
fraga=$(vanta_fonster '^Lösenord$')
skriv_text "$fraga" hemligt
tangenter "$fraga" Return
vanta_innehall "$REG" 'Lundgren'
vanta_innehall "$REG" '070-999'
grep -q $'^Lund\r$' "$REG" && fel "the old record is still in the register"
[ "$(antal_kort)" -eq 2 ] || fel "the server holds $(antal_kort) cards after the second sync"

# In the same session: the first record of the list (Berg Bo) is deleted and
# Dahl Dan added, who takes Bo's freed slot; Ctrl+Y makes that one deletion
# and one new card, never Dan written over Bo's card.
bo_kort=$(grep -rl 'Berg;Bo' "$RAD/lagring/collection-root/anna/familjen/")
tangenter "$huvud" Home ctrl+t
fraga=$(vanta_fonster '^Ta bort post\?$')
tangenter "$fraga" alt+j
vanta_stangt '^Ta bort post\?$'
tangenter "$huvud" ctrl+a
dialog=$(vanta_fonster '^Lägg till\.\.\.$')
skriv_text "$dialog" "dan"
tangenter "$dialog" Tab
skriv_text "$dialog" "dahl"
tangenter "$dialog" Tab Tab
xdotool mousemove --window "$dialog" $(( (3000 + 1095 / 2) / 15 )) $(( (5520 + 375 / 2) / 15 )) click 1
vanta_stangt '^Lägg till\.\.\.$'
tangenter "$huvud" ctrl+y
fraga=$(vanta_fonster '^Lösenord$')
skriv_text "$fraga" hemligt
tangenter "$fraga" Return
vanta_innehall "$REG" 'Dahl'
for _ in $(seq 1 100); do [ ! -e "$bo_kort" ] && break; sleep 0.1; done
[ -e "$bo_kort" ] && fel "Berg Bo's card is still on the server: $(cat "$bo_kort")"
for _ in $(seq 1 100); do grep -rq 'Dahl;Dan' "$RAD/lagring/collection-root/anna/familjen/" && break; sleep 0.1; done
grep -rq 'Dahl;Dan' "$RAD/lagring/collection-root/anna/familjen/" || fel "Dahl Dan did not reach the server"
[ "$(antal_kort)" -eq 2 ] || fel "the server holds $(antal_kort) cards after delete and add, not 2"
grep -q $'^Berg\r$' "$REG" && fel "Berg Bo is back in the register"
import -window root "$HOME/synkad.png"
tangenter "$huvud" ctrl+q
avsluta=$(vanta_fonster '^Vikanto7$')
tangenter "$avsluta" n
vanta_slut "$PPID_VIKANTO"
echo "ok"
