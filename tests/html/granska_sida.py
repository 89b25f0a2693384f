#!/usr/bin/env python3
"""Parses an exported page the way a browser does and prints what it holds.

Prints one JSON object: every element name, every attribute, the links, the
text of every bold element (the title and the field values), the title and
the number of comments. The C++ test decides what is allowed.
"""
import json
import sys

import html5lib


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    # The page declares no character set; browsers read it as Windows-1252.
    doc = html5lib.parse(data, transport_encoding="windows-1252", namespaceHTMLElements=False)
    element, attribut, lankar, fet = [], [], [], []
    kommentarer = 0
    for el in doc.iter():
        if not isinstance(el.tag, str):
            kommentarer += 1
            continue
        element.append(el.tag)
        for namn, varde in el.attrib.items():
            attribut.append([el.tag, namn, varde])
        if el.tag == "a":
            lankar.append(el.get("href"))
        if el.tag == "b":
            fet.append("".join(el.itertext()))
    titel = doc.find("head/title")
    json.dump({
        "element": element,
        "attribut": attribut,
        "lankar": lankar,
        "fet": fet,
        "titel": "".join(titel.itertext()) if titel is not None else None,
        "kommentarer": kommentarer,
    }, sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main()
