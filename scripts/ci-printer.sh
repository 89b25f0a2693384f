#!/usr/bin/env bash
# Sets up a real print queue for the printing tests: cupsd running, a cups-pdf
# queue named Vikanto-PDF, and that queue the system's default printer.
# Meant for CI and throw-away machines (needs root; no systemd). Idempotent:
# run it as often as you like.
set -euo pipefail

QUEUE=Vikanto-PDF

if [ "$(id -u)" -ne 0 ]; then
  echo "ci-printer: needs root" >&2
  exit 1
fi
for tool in cupsd lpadmin lpstat lpinfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "ci-printer: $tool is missing (install cups, cups-client and printer-driver-cups-pdf)" >&2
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

# The cups-pdf model as the driver package installed it.
model=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_opt\.ppd/ {print $1; exit}')
if [ -z "$model" ]; then
  model=$(lpinfo -m 2>/dev/null | awk 'tolower($0) ~ /cups-pdf/ {print $1; exit}')
fi
if [ -z "$model" ]; then
  echo "ci-printer: no cups-pdf model found (lpinfo -m)" >&2
  exit 1
fi

if ! lpstat -v "$QUEUE" >/dev/null 2>&1; then
  lpadmin -p "$QUEUE" -E -v cups-pdf:/ -m "$model"
fi
cupsenable "$QUEUE" 2>/dev/null || true
cupsaccept "$QUEUE" 2>/dev/null || true
lpadmin -d "$QUEUE"

# Where cups-pdf puts its files, for whoever reads them back.
out=$(awk '$1 == "Out" {print $2}' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
echo "ci-printer: default queue $(lpstat -d 2>/dev/null | sed 's/.*: //'), cups-pdf writes to ${out:-\${HOME\}/PDF}"
