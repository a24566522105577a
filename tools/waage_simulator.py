#!/usr/bin/env python3
"""A serial scale on a pseudo-terminal, for trying the weigh-in without the device.

Prints the name of the terminal device (for the setting `serial` of section
`waage` in korvalis.ini) as its first line and answers every request "<A>" as
a scale does: "W", blanks, the weight with a decimal comma, a blank and "kg".

    tools/waage_simulator.py 72,4
    /dev/pts/7

While it runs, a line typed on its input sets the next weight ("81,3" or
"81.3"); "-" makes it silent (no answer, as an unplugged scale), "q" ends it.
--antwort TEXT answers with TEXT as it stands (\\r, \\n and \\t allowed), to try
replies of other formats, such as "W   -0,4 kg" (refused as negative) or
"W     OL kg" (the scale's overload).
"""

import argparse
import os
import select
import sys
import tty


def antwort_fuer(gewicht):
    return "W%8s kg\r\n" % gewicht


def gewicht_lesen(text):
    text = text.strip().replace(".", ",")
    if not text or not all(c.isdigit() or c == "," for c in text) or text.count(",") > 1:
        raise ValueError(text)
    return text


def main():
    parser = argparse.ArgumentParser(description="Serielle Waage auf einem Pseudo-Terminal")
    parser.add_argument("gewicht", nargs="?", default="72,4", help="Gewicht in kg, z. B. 72,4")
    parser.add_argument("--antwort", help="feste Antwort statt des Gewichts")
    parser.add_argument("--stumm", action="store_true", help="keine Antwort senden")
    args = parser.parse_args()

    try:
        gewicht = gewicht_lesen(args.gewicht)
    except ValueError:
        parser.error("Gewicht ungültig: %s" % args.gewicht)
    feste_antwort = None
    if args.antwort is not None:
        feste_antwort = args.antwort.replace("\\r", "\r").replace("\\n", "\n").replace("\\t", "\t")
    stumm = args.stumm

    haupt, neben = os.openpty()
    # Our own end stays open, so the device lives on between the readings of
    # the program (which opens and closes it for every weight).
    tty.setraw(neben)
    print(os.ttyname(neben), flush=True)

    empfangen = b""
    eingabe_offen = True
    while True:
        quellen = [haupt] + ([sys.stdin] if eingabe_offen else [])
        lesbar, _, _ = select.select(quellen, [], [])
        if sys.stdin in lesbar:
            zeile = sys.stdin.readline()
            if not zeile:
                eingabe_offen = False
            elif zeile.strip() == "q":
                break
            elif zeile.strip() == "-":
                stumm = True
                print("stumm", file=sys.stderr, flush=True)
            else:
                try:
                    gewicht = gewicht_lesen(zeile)
                    stumm = False
                    feste_antwort = None
                    print("Gewicht %s kg" % gewicht, file=sys.stderr, flush=True)
                except ValueError:
                    print("Gewicht ungültig: %s" % zeile.strip(), file=sys.stderr, flush=True)
        if haupt in lesbar:
            empfangen += os.read(haupt, 256)
            while b"<A>" in empfangen:
                empfangen = empfangen.split(b"<A>", 1)[1]
                if stumm:
                    continue
                text = feste_antwort if feste_antwort is not None else antwort_fuer(gewicht)
                os.write(haupt, text.encode("latin-1"))
                print("Anfrage beantwortet: %r" % text, file=sys.stderr, flush=True)
    os.close(haupt)
    os.close(neben)


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        pass
