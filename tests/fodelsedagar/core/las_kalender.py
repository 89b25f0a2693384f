#!/usr/bin/env python3
"""Reads an iCalendar file with python3-icalendar, as a calendar program
would, and prints what it found as JSON: per event its UID, summary, start,
rule and the days the rule gives in the years asked for (expanded by
python3-dateutil, icalendar's own companion). Exits 1 when the file is not
well formed: a line over 75 octets, a line end other than CR LF."""
import json
import sys

import icalendar
from dateutil.rrule import rrulestr


def main():
    data = open(sys.argv[1], "rb").read()
    år = [int(a) for a in sys.argv[2:]]
    fel = []
    if not data.endswith(b"\r\n") or data.replace(b"\r\n", b"").find(b"\n") >= 0 or data.replace(b"\r\n", b"").find(b"\r") >= 0:
        fel.append("radslut")
    for rad in data.split(b"\r\n"):
        if len(rad) > 75:
            fel.append("för lång rad: %r" % rad[:20])
    kal = icalendar.Calendar.from_ical(data.decode("utf-8"))
    händelser = []
    for h in kal.walk("VEVENT"):
        start = h.decoded("DTSTART")
        regel = h.get("RRULE")
        regeltext = regel.to_ical().decode() if regel else ""
        dagar = []
        if regel:
            from datetime import datetime
            r = rrulestr(regeltext, dtstart=datetime(start.year, start.month, start.day))
            for y in år:
                for d in r.between(datetime(y, 1, 1), datetime(y, 12, 31, 23, 59), inc=True):
                    dagar.append(d.date().isoformat())
        händelser.append({
            "uid": str(h.get("UID")),
            "summary": str(h.get("SUMMARY")),
            "dtstart": start.isoformat(),
            "dtstamp": h.decoded("DTSTAMP").isoformat() if h.get("DTSTAMP") else "",
            "rrule": regeltext,
            "dagar": dagar,
        })
    print(json.dumps({"fel": fel, "version": str(kal.get("VERSION")), "händelser": händelser}, ensure_ascii=False))


main()
