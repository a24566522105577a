#!/usr/bin/env python3
"""Finds include circles between the units of the tree.

A unit is a header with its source file (core/hilfen.h + core/hilfen.cpp).
Unit A depends on unit B when A's header or source includes B's header. A
circle means two units can only be understood, built and tested together.

    python3 tools/pruefungen/include_kreise.py    exit 1 and list the circles

BEKANNT lists the circles that are still to be untangled: a new circle fails
the check, and so does a listed one that has gone (strike it from the list).
"""

import pathlib
import re
import sys

WURZEL = pathlib.Path(__file__).resolve().parents[2]
ORDNER = ("app", "core", "dbsetup", "exchange", "lists", "masterdata", "reports", "scoreboard", "weighin")
BEKANNT = [
    ["core/datenbankfehler", "core/tdm", "core/textpruefung"],
    ["lists/fortschreibung", "lists/listenlauf", "lists/pooltabelle"],
]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def einheiten():
    kanten = {}
    for ordner in ORDNER:
        for datei in sorted((WURZEL / ordner).rglob("*")):
            if datei.suffix not in (".h", ".cpp"):
                continue
            einheit = str(datei.relative_to(WURZEL).with_suffix(""))
            ziele = kanten.setdefault(einheit, set())
            for ziel in INCLUDE.findall(datei.read_text(encoding="utf-8")):
                if ziel.endswith(".h") and (WURZEL / ziel).is_file():
                    ziel_einheit = str(pathlib.Path(ziel).with_suffix(""))
                    if ziel_einheit != einheit:
                        ziele.add(ziel_einheit)
    return kanten


def kreise(kanten):
    """Strongly connected components with more than one unit (Tarjan)."""
    index, tief, stapel, auf_stapel, ergebnis = {}, {}, [], set(), []
    zaehler = [0]

    def besuche(v):
        index[v] = tief[v] = zaehler[0]
        zaehler[0] += 1
        stapel.append(v)
        auf_stapel.add(v)
        for w in sorted(kanten.get(v, ())):
            if w not in index:
                besuche(w)
                tief[v] = min(tief[v], tief[w])
            elif w in auf_stapel:
                tief[v] = min(tief[v], index[w])
        if tief[v] == index[v]:
            gruppe = []
            while True:
                w = stapel.pop()
                auf_stapel.discard(w)
                gruppe.append(w)
                if w == v:
                    break
            if len(gruppe) > 1:
                ergebnis.append(sorted(gruppe))

    sys.setrecursionlimit(10000)
    for v in sorted(kanten):
        if v not in index:
            besuche(v)
    return ergebnis


def main():
    gefunden = kreise(einheiten())
    neu = [g for g in gefunden if g not in BEKANNT]
    weg = [g for g in BEKANNT if g not in gefunden]
    for gruppe in neu:
        print("Include-Kreis: " + " <-> ".join(gruppe))
    for gruppe in weg:
        print("Aufgelöst, aus BEKANNT streichen: " + " <-> ".join(gruppe))
    return 1 if neu or weg else 0


if __name__ == "__main__":
    sys.exit(main())
