# Helpers for the end-to-end tests: a real X server, the real program,
# keystrokes through xdotool. Sourced by the test_*.sh scripts.
set -euo pipefail

: "${VIKANTO7:?the built program}"
: "${E2E_HOME:?a folder for this test}"
export HOME="$E2E_HOME"
# Every run starts from an empty home of its own: no file, setting or
# desktop entry of an earlier run is left.
case "$HOME" in
  */testhem/*) rm -rf "$HOME" ;;
esac
mkdir -p "$HOME" "${XDG_RUNTIME_DIR:-$HOME/run}"
chmod 700 "${XDG_RUNTIME_DIR:-$HOME/run}"
unset QT_QPA_PLATFORM

# Fails the test; a picture of the screen at that moment is left in the test's home.
fel() {
  echo "FEL: $*" >&2
  [ -n "${DISPLAY:-}" ] && command -v import >/dev/null 2>&1 && import -window root "$HOME/fel.png" 2>/dev/null || true
  exit 1
}

# Starts an X server of our own on a display it picks itself, so runs side
# by side never share one.
starta_x() {
  local fil="$HOME/.xdisplay" n
  rm -f "$fil"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fil" >/dev/null 2>&1 &
  XPID=$!
  for _ in $(seq 1 100); do
    n=$(head -n 1 "$fil" 2>/dev/null || true)
    if [ -n "$n" ]; then
      export DISPLAY=":$n"
      if xdpyinfo >/dev/null 2>&1; then
        # A Swedish keyboard: å, ä and ö have keys of their own, so typing them
        # needs no keymap change that a busy program could see too late.
        command -v setxkbmap >/dev/null 2>&1 && setxkbmap se 2>/dev/null || true
        return 0
      fi
    fi
    sleep 0.1
  done
  fel "no X server could be started"
}

stoppa() {
  # The program may run under a wrapper (dbus-run-session): its children go
  # too, or a failed test would wait for them until ctest's timeout.
  [ -n "${PPID_VIKANTO:-}" ] && pkill -P "$PPID_VIKANTO" 2>/dev/null || true
  [ -n "${PPID_VIKANTO:-}" ] && kill "$PPID_VIKANTO" 2>/dev/null || true
  [ -n "${XPID:-}" ] && kill "$XPID" 2>/dev/null || true
}
trap stoppa EXIT

# Every wait below polls for a state (a window, a title, the focus, a file's
# content) every tenth of a second and fails with a screenshot when it does
# not come within fifteen seconds; no step sleeps for a fixed time.

# Runs the command until it succeeds; fails with the message when it never does.
vanta_tills() {
  local text="$1"
  shift
  for _ in $(seq 1 150); do
    "$@" && return 0
    sleep 0.1
  done
  fel "$text"
}

# Waits until a window whose title matches the pattern is shown; prints its id.
vanta_fonster() {
  local monster="$1" id
  for _ in $(seq 1 150); do
    id=$(xdotool search --onlyvisible --name "$monster" 2>/dev/null | tail -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  fel "no window matching '$monster' appeared"
}

# The states that the waits below look for.
inte() { ! "$@"; }
fonster_visas() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
titel_ar() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ]; }
har_fokus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
ny_inod() { [ -e "$1" ] && [ "$(stat -c %i "$1")" != "$2" ]; }
lever() { kill -0 "$1" 2>/dev/null; }
# A pop-up menu of the program: a shown window that no window manager places.
menyn_visas() {
  local w
  for w in $(xdotool search --onlyvisible --class vikanto7 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
  done
  return 1
}

# Whether the window asks the window manager for no close, minimise or
# maximise box: its Motif hints list the functions it allows (flag 1), and
# neither "all" (1) nor minimise (8), maximise (16) or close (32) is among them.
utan_fonsterknappar() {
  local varden flaggor funktioner
  varden=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/^_MOTIF_WM_HINTS([^)]*) = //p')
  [ -n "$varden" ] || return 1
  flaggor=$(echo "$varden" | cut -d, -f1 | tr -d ' ')
  funktioner=$(echo "$varden" | cut -d, -f2 | tr -d ' ')
  (( (flaggor & 1) != 0 && (funktioner & 57) == 0 ))
}

# Waits until no window whose title matches the pattern is shown.
# A window that must not come cannot be waited for: this watches for one
# second and fails when a window whose title matches shows in that time.
visas_inte() {
  for _ in $(seq 1 10); do
    fonster_visas "$1" && fel "unexpected window '$1': $2"
    sleep 0.1
  done
  return 0
}
vanta_stangt() { vanta_tills "the window matching '$1' did not close" inte fonster_visas "$1"; }

# Waits until the window has exactly this title.
vanta_titel() {
  vanta_tills "the title was '$(xdotool getwindowname "$1" 2>/dev/null || true)', not '$2'" titel_ar "$1" "$2"
}

# Waits until the window has the keyboard focus. The program gives every
# window that opens the focus itself, also without a window manager.
vanta_fokus() { vanta_tills "the window $1 did not get the keyboard focus" har_fokus "$1"; }

# Waits until a pop-up menu of the program is shown, or with "stangd" until none is.
vanta_meny() {
  if [ "${1:-}" = stangd ]; then
    vanta_tills "the pop-up menu did not close" inte menyn_visas
  else
    vanta_tills "no pop-up menu appeared" menyn_visas
  fi
}

# Waits until the file holds exactly what the other file holds.
vanta_fil() {
  local fil="$1" vantat="$2"
  for _ in $(seq 1 100); do
    cmp -s "$fil" "$vantat" && return 0
    sleep 0.1
  done
  [ -e "$fil" ] && od -c "$fil" | head -n 12 >&2
  fel "$fil does not hold what was expected"
}

# Waits until the program has written the file anew: every save puts a new
# file in the old one's place, so its inode changes.
vanta_omskriven() { vanta_tills "nothing was written to $1" ny_inod "$1" "$2"; }

# The window's picture, as a checksum.
fonsterbild() { import -window "$1" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }

# Waits until the window's picture differs from the given one and has settled
# (two pictures in a row alike): what a keystroke or click changed is drawn.
vanta_ny_bild() {
  local id="$1" fore="$2" b forra=""
  for _ in $(seq 1 100); do
    b=$(fonsterbild "$id")
    if [ "$b" != "$fore" ] && [ "$b" = "$forra" ]; then
      return 0
    fi
    forra=$b
    sleep 0.1
  done
  fel "nothing changed in the window $id"
}

# Gives the window the keyboard focus and types keys into it.
tangenter() {
  local id="$1"
  shift
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  vanta_fokus "$id"
  xdotool key --delay 60 "$@"
}

skriv_text() {
  local id="$1"
  shift
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  vanta_fokus "$id"
  xdotool type --delay 40 "$@"
}

# Waits until the program with this process id has ended.
vanta_slut() { vanta_tills "the program did not end" inte lever "$1"; }

# "Importera post..." (Ctrl+I) from the main window $1: opens the file $2
# through "Öppna", waits for its list, presses "Importera alla" and waits for
# the main list to change, then closes the window with "Avsluta".
importera_alla() {
  local huvud="$1" fil="$2" imp tom oppna fore
  tangenter "$huvud" ctrl+i
  imp=$(vanta_fonster '^Importera post$')
  tom=$(fonsterbild "$imp")
  tangenter "$imp" alt+odiaeresis
  oppna=$(vanta_fonster '^Öppna$')
  skriv_text "$oppna" "$fil"
  tangenter "$oppna" Return
  vanta_stangt '^Öppna$'
  vanta_ny_bild "$imp" "$tom"
  fore=$(fonsterbild "$huvud")
  tangenter "$imp" alt+m
  vanta_ny_bild "$huvud" "$fore"
  tangenter "$imp" alt+a
  vanta_stangt '^Importera post$'
}
