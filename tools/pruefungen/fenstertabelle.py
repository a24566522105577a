#!/usr/bin/env python3
"""Checks the window table of docs/ENTWICKLUNG.md against the code.

Every window class of the programs (a class named Tfrm... that is defined,
not only declared) needs one row "| caption | `TfrmX` | `folder/file.h` |":
the class exists, is defined in that file, and each caption (several
separated by " / "; a trailing "…" stands for a part the window adds at run
time; a cell starting with "–" for a window without a caption of its own) is written in a source
file of that folder.

    python3 tools/pruefungen/fenstertabelle.py            exit 1 and say what is wrong
    python3 tools/pruefungen/fenstertabelle.py --fehlende  print rows to fill in for missing windows
"""

import argparse
import pathlib
import re
import sys

WURZEL = pathlib.Path(__file__).resolve().parents[2]
ORDNER = ("app", "core", "dbsetup", "exchange", "lists", "masterdata", "reports", "scoreboard", "weighin")
LEITFADEN = WURZEL / "docs" / "ENTWICKLUNG.md"
KLASSE = re.compile(r"^class\s+(Tfrm\w+)\b[^;\n]*$", re.M)
ZEILE = re.compile(r"^\|\s*(?P<titel>[^|]*?)\s*\|\s*`(?P<klasse>Tfrm\w+)`\s*\|\s*`(?P<datei>[^`]+)`\s*\|\s*$", re.M)
TITEL = re.compile(r'"(KORVALIS[^"]*)"')


def fensterklassen():
    """Class name -> file that defines it (relative to the root)."""
    gefunden = {}
    for ordner in ORDNER:
        for datei in sorted((WURZEL / ordner).rglob("*")):
            if datei.suffix in (".h", ".cpp"):
                for klasse in KLASSE.findall(datei.read_text(encoding="utf-8")):
                    gefunden.setdefault(klasse, str(datei.relative_to(WURZEL)))
    return gefunden


def texte_im_ordner(datei):
    ordner = (WURZEL / datei).parent
    return "\n".join(f.read_text(encoding="utf-8") for f in sorted(ordner.iterdir())
                     if f.suffix in (".h", ".cpp", ".ui"))


def pruefen(klassen, zeilen):
    fehler = []
    gesehen = set()
    for z in zeilen:
        klasse, datei, titel = z["klasse"], z["datei"], z["titel"]
        if klasse in gesehen:
            fehler.append(f"{klasse}: mehr als eine Zeile")
        gesehen.add(klasse)
        if klasse not in klassen:
            fehler.append(f"{klasse}: keine solche Fensterklasse im Code (Zeile entfernen)")
            continue
        if klassen[klasse] != datei:
            fehler.append(f"{klasse}: steht in {klassen[klasse]}, nicht in {datei}")
        if titel == "" or titel.startswith("–"):
            continue
        text = texte_im_ordner(klassen[klasse])
        for teil in titel.split(" / "):
            teil = teil.strip().rstrip("…").strip()
            if teil not in text:
                fehler.append(f"{klasse}: Titel \"{teil}\" kommt in {pathlib.Path(klassen[klasse]).parent}/ nicht vor")
    for klasse in sorted(set(klassen) - gesehen):
        fehler.append(f"{klasse} ({klassen[klasse]}) fehlt in der Fenstertabelle von docs/ENTWICKLUNG.md")
    return fehler


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--fehlende", action="store_true", help="print rows for the windows missing from the table")
    parser.add_argument("--leitfaden", type=pathlib.Path, default=LEITFADEN)
    args = parser.parse_args()
    klassen = fensterklassen()
    zeilen = [m.groupdict() for m in ZEILE.finditer(args.leitfaden.read_text(encoding="utf-8"))]
    if args.fehlende:
        vorhanden = {z["klasse"] for z in zeilen}
        for klasse, datei in sorted(klassen.items(), key=lambda kv: (kv[1], kv[0])):
            if klasse not in vorhanden:
                quelle = WURZEL / datei
                cpp = quelle.with_suffix(".cpp")
                titel = TITEL.findall(cpp.read_text(encoding="utf-8")) if cpp.exists() else []
                print(f"| {' / '.join(dict.fromkeys(titel)) or '–'} | `{klasse}` | `{datei}` |")
        return 0
    fehler = pruefen(klassen, zeilen)
    for f in fehler:
        print(f, file=sys.stderr)
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
