#!/usr/bin/python3
"""Reads what the program's main window shows selected, over the accessibility bus.

    markerad.py TITEL

Finds the program's window named TITEL and prints the cells of every
selected row of its record list ("Poster"), one row a line with a tab
between the cells, then a line "--" and the text of the detail pane
("Uppgifter"). Exit 1 when the window or either control is not found.
"""
import sys
import time

import pyatspi


def fönster(titel):
    for _ in range(150):
        skrivbord = pyatspi.Registry.getDesktop(0)
        for i in range(skrivbord.childCount):
            app = skrivbord.getChildAtIndex(i)
            if app is None or app.name != "Vikanto7":
                continue
            for j in range(app.childCount):
                f = app.getChildAtIndex(j)
                if f is not None and f.name == titel and f.getState().contains(pyatspi.STATE_SHOWING):
                    return f
        time.sleep(0.1)
    return None


def hitta(o, roller, namn):
    if o.name == namn and o.getRoleName() in roller:
        return o
    # The list's rows are not walked: a full register has 65,534 cells.
    if o.getRoleName() in ("tree", "tree table", "table"):
        return None
    for i in range(o.childCount):
        barn = o.getChildAtIndex(i)
        if barn is not None:
            svar = hitta(barn, roller, namn)
            if svar is not None:
                return svar
    return None


def main():
    f = fönster(sys.argv[1])
    if f is None:
        print(f"no window named {sys.argv[1]!r} on the accessibility bus", file=sys.stderr)
        return 1
    lista = hitta(f, ("tree", "tree table", "table"), "Poster")
    ruta = hitta(f, ("text",), "Uppgifter")
    if lista is None or ruta is None:
        print("the window has no list 'Poster' or no text 'Uppgifter'", file=sys.stderr)
        return 1
    tabell = lista.queryTable()
    for rad in tabell.getSelectedRows():
        celler = [tabell.getAccessibleAt(rad, k) for k in range(tabell.nColumns)]
        print("\t".join(c.name if c is not None else "" for c in celler))
    print("--")
    text = ruta.queryText()
    print(text.getText(0, text.characterCount))
    return 0


if __name__ == "__main__":
    sys.exit(main())
