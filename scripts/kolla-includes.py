#!/usr/bin/env python3
"""Fails when an include in src/ runs against the allowed direction.

Every include of the program's own headers is written from src/
("register/posttabell.h"); the folder of the including file must be allowed
to include the folder of the included one by scripts/includeriktningar.txt.
Prints one line per fault, file:line first, and exits 1 when there is any.
"""
import fnmatch
import os
import re
import sys

HÄR = os.path.dirname(os.path.abspath(__file__))
ROT = os.path.dirname(HÄR)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def läs_tabell(sökväg):
    regler = []
    with open(sökväg, encoding="utf-8") as f:
        for nr, rad in enumerate(f, 1):
            rad = rad.split("#", 1)[0].split()
            if rad:
                regler.append((rad[0], rad[1:], nr))
    return regler


def regel_för(regler, mapp):
    for mönster, tillåtna, nr in regler:
        if fnmatch.fnmatchcase(mapp, mönster):
            return tillåtna, nr
    return None, None


def main(argv):
    src = os.path.join(argv[1] if len(argv) > 1 else ROT, "src")
    tabell = os.path.join(HÄR, "includeriktningar.txt")
    regler = läs_tabell(tabell)
    fel = []
    for bas, _, filer in os.walk(src):
        for namn in sorted(filer):
            if not namn.endswith((".h", ".cpp")):
                continue
            fil = os.path.join(bas, namn)
            mapp = os.path.relpath(bas, src).replace(os.sep, "/")
            visad = os.path.relpath(fil, os.path.dirname(src)).replace(os.sep, "/")
            with open(fil, encoding="utf-8") as f:
                rader = f.readlines()
            for nr, rad in enumerate(rader, 1):
                m = INCLUDE.match(rad)
                if not m:
                    continue
                mål = m.group(1)
                if mål.endswith(".moc"):
                    continue
                if "/" not in mål:
                    fel.append(f'{visad}:{nr}: "{mål}" is not written from src/ (write "folder/{mål}")')
                    continue
                if not os.path.isfile(os.path.join(src, mål)):
                    fel.append(f'{visad}:{nr}: "{mål}" is no file under src/')
                    continue
                målmapp = os.path.dirname(mål)
                if målmapp == mapp:
                    continue
                tillåtna, _ = regel_för(regler, mapp)
                if tillåtna is None:
                    fel.append(f"{visad}:{nr}: the folder {mapp} has no line in scripts/includeriktningar.txt")
                    continue
                if not any(fnmatch.fnmatchcase(målmapp, t) for t in tillåtna):
                    fel.append(f'{visad}:{nr}: {mapp} may not include {målmapp} ("{mål}"); '
                               f"see scripts/includeriktningar.txt")
    for f in fel:
        print(f)
    if fel:
        print(f"{len(fel)} include(s) against the allowed direction", file=sys.stderr)
        return 1
    print("includes: every include runs the allowed way")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
