#!/usr/bin/python3
"""Reads a window of the running program over the accessibility bus.

    tillganglighet.py TITEL [ROLL=NAMN ...]

Finds the program's window whose name is TITEL (or, for TITEL "-", the
pop-up menu that shows) and walks every control that shows in it. Fails (exit 1, the reasons on stderr) when a control that takes
the keyboard focus has no name, when two text boxes or lists share one, or
when a ROLL=NAMN given is not among them. Prints every control as
"roll=namn", one a line.
"""
import sys
import time

import pyatspi

FOKUSROLLER = {"push button", "text", "list", "tree", "slider", "frame", "label", "check box", "radio button",
               "combo box", "page tab", "spin button", "table", "tree table", "page tab list"}


def fönster(titel):
    for _ in range(100):
        skrivbord = pyatspi.Registry.getDesktop(0)
        for i in range(skrivbord.childCount):
            app = skrivbord.getChildAtIndex(i)
            if app is None or app.name != "Vikanto7":
                continue
            for j in range(app.childCount):
                f = app.getChildAtIndex(j)
                if f is None or not f.getState().contains(pyatspi.STATE_SHOWING):
                    continue
                if f.name == titel or (titel == "-" and f.getRoleName() in ("popup menu", "menu", "window")):
                    return f
        time.sleep(0.1)
    return None


def kontroller(o, ut):
    st = o.getState()
    if not st.contains(pyatspi.STATE_SHOWING):
        return
    ut.append((o.getRoleName(), o.name or "", st.contains(pyatspi.STATE_FOCUSABLE)))
    for i in range(o.childCount):
        barn = o.getChildAtIndex(i)
        if barn is not None:
            kontroller(barn, ut)


def main():
    titel = sys.argv[1]
    väntade = [a.split("=", 1) for a in sys.argv[2:]]
    f = fönster(titel)
    if f is None:
        print(f"no window named {titel!r} on the accessibility bus", file=sys.stderr)
        return 1
    alla = []
    for i in range(f.childCount):
        kontroller(f.getChildAtIndex(i), alla)
    fel = []
    sedda = {}
    for roll, namn, fokus in alla:
        print(f"{roll}={namn}")
        if fokus and roll in FOKUSROLLER and not namn.strip():
            fel.append(f"a {roll} that takes the focus has no name")
        if fokus and roll in ("text", "list", "tree", "slider"):
            if namn in sedda:
                fel.append(f"two controls ({sedda[namn]}, {roll}) are both named {namn!r}")
            sedda[namn] = roll
    par = {(r, n) for r, n, _ in alla}
    for roll, namn in väntade:
        if (roll, namn) not in par:
            fel.append(f"no {roll} named {namn!r}")
    for f in fel:
        print(f"{titel}: {f}", file=sys.stderr)
    return 1 if fel else 0


if __name__ == "__main__":
    sys.exit(main())
