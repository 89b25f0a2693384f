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
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    sleep 0.1
  done
  fel "no X server could be started"
}

stoppa() {
  [ -n "${PPID_VIKANTO:-}" ] && kill "$PPID_VIKANTO" 2>/dev/null || true
  [ -n "${XPID:-}" ] && kill "$XPID" 2>/dev/null || true
}
trap stoppa EXIT

# Waits until a window whose title matches the pattern exists; prints its id.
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

# Waits until no window whose title matches the pattern is shown.
vanta_stangt() {
  local monster="$1"
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name "$monster" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fel "the window matching '$monster' did not close"
}

# Gives the window the keyboard focus and types keys into it.
tangenter() {
  local id="$1"
  shift
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  sleep 0.2
  xdotool key --delay 60 "$@"
}

skriv_text() {
  local id="$1"
  shift
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  xdotool type --delay 40 "$@"
}

vanta_slut() {
  local pid="$1"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  fel "the program did not end"
}
