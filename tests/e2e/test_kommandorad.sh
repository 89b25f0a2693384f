#!/usr/bin/env bash
# The real program's command line: --help, -h, --version and -v answer with no
# display at all and end with 0 (1 when they cannot be written); an unknown
# option, long or short, ends with 2 and a Swedish
# message and the usage on standard error; after "--" a name that looks like
# an option opens, and so does a path with blanks split into words.
source "$(dirname "$0")/lib.sh"

for flagga in --help -h; do
  ut=$(env -u DISPLAY -u WAYLAND_DISPLAY "$VIKANTO7" "$flagga" 2>"$HOME/fel.txt") || fel "$flagga ended with $?"
  [ "$(head -n 1 <<<"$ut")" = "Användning: vikanto7 [FLAGGA] [--] [REGISTER]" ] || fel "$flagga printed: $ut"
  grep -q -- '-v, --version' <<<"$ut" || fel "$flagga does not list --version"
  [ ! -s "$HOME/fel.txt" ] || fel "$flagga wrote to standard error: $(cat "$HOME/fel.txt")"
done
for flagga in --version -v; do
  ut=$(env -u DISPLAY -u WAYLAND_DISPLAY "$VIKANTO7" "$flagga") || fel "$flagga ended with $?"
  [ "$ut" = "Vikanto7 1.0.0" ] || fel "$flagga printed: $ut"
done

kod=0
env -u DISPLAY -u WAYLAND_DISPLAY "$VIKANTO7" --okänd >"$HOME/ut.txt" 2>"$HOME/fel.txt" || kod=$?
[ "$kod" -eq 2 ] || fel "an unknown option ended with $kod"
[ ! -s "$HOME/ut.txt" ] || fel "an unknown option wrote to standard output"
[ "$(head -n 1 "$HOME/fel.txt")" = 'vikanto7: okänd flagga "--okänd"' ] || fel "the error was: $(cat "$HOME/fel.txt")"
grep -q '^Användning: vikanto7' "$HOME/fel.txt" || fel "no usage after the error"

# An unknown short option is refused like a long one.
kod=0
env -u DISPLAY -u WAYLAND_DISPLAY "$VIKANTO7" -x >"$HOME/ut.txt" 2>"$HOME/fel.txt" || kod=$?
[ "$kod" -eq 2 ] || fel "-x ended with $kod"
[ "$(head -n 1 "$HOME/fel.txt")" = 'vikanto7: okänd flagga "-x"' ] || fel "the error was: $(cat "$HOME/fel.txt")"

# The help and the version that cannot be written (a full disk) end with 1.
for flagga in --help --version; do
  kod=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$VIKANTO7" "$flagga" >/dev/full 2>"$HOME/fel.txt" || kod=$?
  [ "$kod" -eq 1 ] || fel "$flagga into /dev/full ended with $kod"
  [ "$(cat "$HOME/fel.txt")" = "vikanto7: kunde inte skriva till standard ut" ] || fel "$flagga: $(cat "$HOME/fel.txt")"
done

post() { # surname, first name; the other 15 fields "-"
  printf '%s\r\n%s\r\n' "$1" "$2"
  for _ in $(seq 1 15); do printf -- '-\r\n'; done
}

starta_x
oppna() { # expected title, then the arguments
  local titel="$1" huvud om
  shift
  "$VIKANTO7" "$@" &
  PPID_VIKANTO=$!
  om=$(vanta_fonster '^Vikanto7$')
  vanta_fokus "$om"
  xdotool key Return
  huvud=$(vanta_fonster '^Vikanto7 - ')
  vanta_titel "$huvud" "$titel"
  kill "$PPID_VIKANTO"
  wait "$PPID_VIKANTO" 2>/dev/null || true
  PPID_VIKANTO=
}

cd "$HOME"
post 'Konstig' 'Karl' | iconv -f UTF-8 -t CP1252 > "$HOME/--konstigt-namn.rgr"
oppna "Vikanto7 - --konstigt-namn.rgr" -- --konstigt-namn.rgr
post 'Öberg' 'Åsa' | iconv -f UTF-8 -t CP1252 > "$HOME/Mina vänner.rgr"
oppna "Vikanto7 - $HOME/Mina vänner.rgr" "$HOME/Mina" "vänner.rgr"
echo "e2e kommandorad: ok"
