#!/usr/bin/env bash
# Sets up a real print queue for the printing tests: cupsd running, a cups-pdf
# queue named Vikanto-PDF, and that queue the system's default printer.
# The queue is a cups-pdf instance of its own ("cups-pdf:/vikanto", configured
# in /etc/cups/cups-pdf-vikanto.conf): its PDFs go to a folder only it writes
# to, each with its job number in its name, so a test reads back exactly the job it
# sent, whatever other PDF queues the machine has.
# Meant for CI and throw-away machines (needs root; no systemd). Idempotent:
# run it as often as you like.
set -euo pipefail

QUEUE=Vikanto-PDF
INSTANCE=vikanto
OUTROOT=/var/spool/cups-pdf-$INSTANCE

if [ "$(id -u)" -ne 0 ]; then
  echo "ci-printer: needs root" >&2
  exit 1
fi
for tool in cupsd lpadmin lpstat pdftocairo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "ci-printer: $tool is missing (install cups, cups-client, printer-driver-cups-pdf and poppler-utils)" >&2
    exit 1
  fi
done

# cupsd: start it when it does not answer, then wait until it does.
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  mkdir -p /run/cups
  cupsd
fi
for _ in $(seq 1 100); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.1
done
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  echo "ci-printer: cupsd did not start" >&2
  exit 1
fi

# The cups-pdf PPD as the driver package installed it.
ppd=$(find /usr/share/ppd /usr/share/cups/model -name 'CUPS-PDF_opt.ppd*' 2>/dev/null | head -n 1 || true)
if [ -z "$ppd" ]; then
  ppd=$(find /usr/share/ppd /usr/share/cups/model -iname 'CUPS-PDF*.ppd*' 2>/dev/null | head -n 1 || true)
fi
if [ -z "$ppd" ]; then
  echo "ci-printer: no cups-pdf PPD found (printer-driver-cups-pdf)" >&2
  exit 1
fi

# The usual way from a PDF job to cups-pdf's PostScript input goes through
# Ghostscript's ps2write, which renames the glyphs of the embedded CID fonts
# that Qt writes, so the PDF that comes out has no readable text. pdftocairo
# keeps the text, so this queue uses it for that one step.
filterdir=/usr/lib/cups/filter
[ -d "$filterdir" ] || filterdir=/usr/libexec/cups/filter
filter="$filterdir/vikanto-pdftocairo"
cat > "$filter.tmp" <<'FILTER'
#!/bin/sh
# CUPS filter: job user title copies options [file]; PDF in, PostScript out.
if [ -n "$6" ]; then
  exec pdftocairo -ps "$6" -
fi
tmp=$(mktemp) || exit 1
trap 'rm -f "$tmp"' EXIT
cat > "$tmp" && pdftocairo -ps "$tmp" -
FILTER
chown root:root "$filter.tmp"
chmod 0755 "$filter.tmp"
mv -f "$filter.tmp" "$filter"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case "$ppd" in
  *.gz) gzip -dc "$ppd" > "$work/orig.ppd" ;;
  *) cp "$ppd" "$work/orig.ppd" ;;
esac
grep -v '^\*cupsFilter' "$work/orig.ppd" > "$work/vikanto.ppd"
printf '%s\n' '*cupsFilter2: "application/vnd.cups-pdf application/vnd.cups-postscript 0 vikanto-pdftocairo"' >> "$work/vikanto.ppd"

# The instance's own configuration: the system's cups-pdf settings, with the
# output folder and the job-number labels of this queue alone.
conf=/etc/cups/cups-pdf.conf
[ -f "$conf" ] || conf=/dev/null
{
  grep -v -E '^[[:space:]]*(Out|AnonDirName|Label)[[:space:]]' "$conf" || true
  printf 'Out %s/${USER}\nAnonDirName %s/ANONYMOUS\nLabel 1\n' "$OUTROOT" "$OUTROOT"
} > "/etc/cups/cups-pdf-$INSTANCE.conf.tmp"
chmod 0644 "/etc/cups/cups-pdf-$INSTANCE.conf.tmp"
mv -f "/etc/cups/cups-pdf-$INSTANCE.conf.tmp" "/etc/cups/cups-pdf-$INSTANCE.conf"
mkdir -p "$OUTROOT"
chmod 0755 "$OUTROOT"

lpadmin -p "$QUEUE" -E -v "cups-pdf:/$INSTANCE" -P "$work/vikanto.ppd" 2>&1 | grep -v 'deprecated' >&2 || true
lpadmin -p "$QUEUE" -R pdftops-renderer-default 2>/dev/null || true
cupsenable "$QUEUE" 2>/dev/null || true
cupsaccept "$QUEUE" 2>/dev/null || true
lpadmin -d "$QUEUE"
if ! lpstat -v "$QUEUE" 2>/dev/null | grep -q "cups-pdf:/$INSTANCE"; then
  echo "ci-printer: the queue $QUEUE could not be made" >&2
  exit 1
fi

echo "ci-printer: queue $QUEUE (default $(lpstat -d 2>/dev/null | sed 's/.*: //')), its PDFs go to $OUTROOT/<user>, named with their job numbers"
