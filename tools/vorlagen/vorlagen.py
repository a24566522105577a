#!/usr/bin/env python3
"""Generator of the list templates (tables listkopf and listdef).

Reads systeme.txt beside this file and writes sql/vorlagen.sql, the script
that the database setup installs. How each system runs is told in README.md.

    python3 tools/vorlagen/vorlagen.py            write sql/vorlagen.sql
    python3 tools/vorlagen/vorlagen.py --pruefen  exit 1 when the file differs
    python3 tools/vorlagen/vorlagen.py --zeigen KODT32   the fights of one type
"""

import argparse
import pathlib
import sys
from dataclasses import dataclass, field

HIER = pathlib.Path(__file__).resolve().parent
BESCHREIBUNG = HIER / "systeme.txt"
ZIEL = HIER.parent.parent / "sql" / "vorlagen.sql"

# Position ranges and codes of the list rows.
SLOT = 1000           # starting slot n is 1000 + n
VERLIERER = 2000      # loser slot of fight n is 2000 + n
KO_VERLIERER = 2500   # KO with repechage: 2501/2502, outside the groups 2101..2499
GRUPPE = 2000         # repechage group g: slots 2000 + 100 g + 1 ...
TROST_CODE = 8000     # loser code 8000 + 100 g fills repechage group g
PLATZ = 9000          # place code 9000 + p

T_FINALE = "Finale"
T_HALBFINALE = "Halbfinale"
T_VIERTELFINALE = "Viertelfinale"
T_TROST = "Trostrunde"
T_PLATZ3 = "Kampf um Platz 3"
T_POOL = ("Pool A", "Pool B")
T_JGJ = "Jeder gegen Jeder"


def runde_text(runde):
    return f"{runde}. Runde"


@dataclass
class Kampf:
    pos: int
    blau: int
    weiss: int
    sieg: int = 0
    verl: int = 0
    text: str = ""


@dataclass
class Vorlage:
    typ: str
    bez: str = ""
    maxt: int = 0
    sort: int = 0
    tabk: int = 0
    pool: int = 0
    trpo: int = 0
    kaempfe: list = field(default_factory=list)

    def neu(self, blau, weiss, text, sieg=0, verl=0):
        k = Kampf(len(self.kaempfe) + 1, blau, weiss, sieg, verl, text)
        self.kaempfe.append(k)
        return k


def bitumkehr(zahl, bits):
    ergebnis = 0
    for _ in range(bits):
        ergebnis = (ergebnis << 1) | (zahl & 1)
        zahl >>= 1
    return ergebnis


def log2_genau(n):
    k = n.bit_length() - 1
    if n < 1 or (1 << k) != n:
        raise ValueError(f"{n} ist keine Zweierpotenz")
    return k


# --- all-play-all ---------------------------------------------------------

def jgj_runden(n):
    """Rounds of the circle method, relabelled so that round 1 is 1-2, 3-4, 5-6.
    With an odd n the place n+1 marks the one who rests; its fights drop out."""
    m = n + n % 2
    kreis = list(range(1, m))
    runden = []
    for _ in range(m - 1):
        reihe = [0] + kreis
        runden.append([(reihe[i], reihe[m - 1 - i]) for i in range(m // 2)])
        kreis = kreis[-1:] + kreis[:-1]
    erste = runden[0][1:] + runden[0][:1]   # the pair of place 0 goes last, so a rest becomes n+1
    name = {}
    for i, (a, b) in enumerate(erste):
        name[a], name[b] = 2 * i + 1, 2 * i + 2
    return [[(name[a], name[b]) for a, b in r if max(name[a], name[b]) <= n] for r in runden]


def jgj(v, n):
    v.maxt, v.pool = n, 1
    blau_zahl = {i: 0 for i in range(1, n + 1)}
    letzter = set()
    for runde in jgj_runden(n):
        offen = sorted(tuple(sorted(p)) for p in runde)
        while offen:
            # nobody fights twice in a row where the round allows it
            paar = next((p for p in offen if not letzter & set(p)), offen[0])
            offen.remove(paar)
            a, b = sorted(paar)
            if blau_zahl[b] < blau_zahl[a]:
                a, b = b, a
            blau_zahl[a] += 1
            v.neu(SLOT + a, SLOT + b, T_JGJ)
            letzter = set(paar)
    v.tabk = len(v.kaempfe)


# --- pool system 2x4 ------------------------------------------------------

def pool2x4(v):
    v.maxt, v.pool = 8, 2
    pools = ([1, 3, 5, 7], [2, 4, 6, 8])     # odd slots pool A, even slots pool B
    runden = ([(0, 1), (2, 3)], [(0, 2), (1, 3)], [(0, 3), (1, 2)])
    for runde in runden:
        for p, pool in enumerate(pools):
            for a, b in runde:
                v.neu(SLOT + pool[a], SLOT + pool[b], T_POOL[p])
    v.tabk = len(v.kaempfe)
    a1, a2, b1, b2 = 5101, 5102, 5201, 5202
    hf1 = v.neu(a1, b2, T_HALBFINALE, verl=PLATZ + 3)
    hf2 = v.neu(a2, b1, T_HALBFINALE, verl=PLATZ + 4)
    v.neu(hf1.pos, hf2.pos, T_FINALE, PLATZ + 1, PLATZ + 2)


# --- KO brackets ----------------------------------------------------------

def hauptrunde(v, n, verlierer_slot):
    """KO rounds down to the quarter-finals (the four winners of the quarters A-D).
    Starting slot i+1 stands on bracket line bitumkehr(i): any 2^j consecutive
    slots fall into 2^j different parts of the bracket (slots 1, 2 into the two
    halves, 1-4 into the four quarters, ...), so club mates meet as late as the
    system allows, and byes (the highest slots) spread evenly.
    Returns the rounds as lists of fights."""
    k = log2_genau(n)
    linien = [SLOT + 1 + bitumkehr(linie, k) for linie in range(n)]
    runden = []
    vorher = linien
    for r in range(1, k - 1):
        text = T_VIERTELFINALE if r == k - 2 else runde_text(r)
        runde = []
        for j in range(len(vorher) // 2):
            blau, weiss = vorher[2 * j], vorher[2 * j + 1]
            kampf = v.neu(blau if r == 1 else blau.pos, weiss if r == 1 else weiss.pos, text)
            kampf.verl = verlierer_slot(kampf)
            runde.append(kampf)
        runden.append(runde)
        vorher = runde
    return runden


def finalrunde(v, viertel, trost_sieger, hf_verlierer):
    """Semi-finals, the repechage finals A-B and C-D, the two fights for third
    place (each against the semi-final loser of the other half) and the final
    as the highest position. trost_sieger: the four repechage winners A-D;
    hf_verlierer(i, kampf): the loser slot of semi-final i."""
    hf = []
    for i in range(2):
        kampf = v.neu(viertel[2 * i].pos, viertel[2 * i + 1].pos, T_HALBFINALE)
        kampf.verl = hf_verlierer(i, kampf)
        hf.append(kampf)
    tf = [v.neu(trost_sieger[0], trost_sieger[1], T_TROST, verl=PLATZ + 7),
          v.neu(trost_sieger[2], trost_sieger[3], T_TROST, verl=PLATZ + 8)]
    v.neu(tf[0].pos, hf[1].verl, T_PLATZ3, PLATZ + 3, PLATZ + 5)
    v.neu(tf[1].pos, hf[0].verl, T_PLATZ3, PLATZ + 4, PLATZ + 6)
    v.neu(hf[0].pos, hf[1].pos, T_FINALE, PLATZ + 1, PLATZ + 2)


def kodt(v, n):
    """KO with double repechage: whoever lost to one of the four quarter
    winners fights in the repechage group of that quarter."""
    k = log2_genau(n)
    v.maxt, v.trpo = n, k - 2
    runden = hauptrunde(v, n, lambda kampf: 0)
    viertel = runden[-1]
    for g, kampf in enumerate(viertel, start=1):
        kampf.verl = TROST_CODE + 100 * g
    # Each group in turn: the earliest victim (slot 1) against the next, the
    # winner against the next, ... the quarter-final loser last.
    sieger = [GRUPPE + 100 * g + 1 for g in range(1, 5)]
    for s in range(2, v.trpo + 1):
        for g in range(1, 5):
            sieger[g - 1] = v.neu(sieger[g - 1], GRUPPE + 100 * g + s, T_TROST).pos
    # 2501 goes to the third-place fight of the upper repechage (its printed
    # mark "C/D" names the semi-final the loser comes from), 2502 to the other.
    finalrunde(v, viertel, sieger, lambda i, kampf: KO_VERLIERER + 2 - i)


def doppelko(v, n):
    """Double KO: every loser of the rounds up to the quarter-finals enters the
    loser round of his quarter; the quarter-final loser crosses over to the
    neighbouring quarter (A<->B, C<->D)."""
    k = log2_genau(n)
    v.maxt = n
    m = k - 2     # rounds inside a quarter, the quarter-final included
    if m < 2:
        raise ValueError("Doppel-KO ab 16 Teilnehmern")
    runden = hauptrunde(v, n, lambda kampf: VERLIERER + kampf.pos)

    def viertel_von(runde):
        je = len(runde) // 4
        return [runde[q * je:(q + 1) * je] for q in range(4)]

    stand = [[k.verl for k in teil] for teil in viertel_von(runden[0])]

    def unter_sich():
        for q in range(4):
            stand[q] = [v.neu(stand[q][2 * i], stand[q][2 * i + 1], T_TROST).pos
                        for i in range(len(stand[q]) // 2)]

    unter_sich()
    for r in range(2, m + 1):
        if r < m:
            # losers of round r meet the loser-round winners of the other half
            # of their quarter (reversed order), not the ones they beat before
            dazu = [[k.verl for k in reversed(teil)] for teil in viertel_von(runden[r - 1])]
        else:
            viertel = runden[m - 1]
            dazu = [[viertel[q ^ 1].verl] for q in range(4)]
        for q in range(4):
            stand[q] = [v.neu(stand[q][i], dazu[q][i], T_TROST).pos for i in range(len(stand[q]))]
        if r < m:
            unter_sich()
    finalrunde(v, runden[-1], [s[0] for s in stand], lambda i, kampf: VERLIERER + kampf.pos)


# --- reading the description and writing the script -----------------------

def lesen(pfad):
    vorlagen = []
    aktuell = None
    for nr, zeile in enumerate(pfad.read_text(encoding="utf-8").splitlines(), start=1):
        inhalt = zeile.strip()
        if not inhalt or inhalt.startswith("#"):
            continue
        wort, _, rest = inhalt.partition(" ")
        rest = rest.strip()
        try:
            if wort == "typ":
                aktuell = {"typ": rest, "kaempfe": []}
                vorlagen.append(aktuell)
            elif wort == "kampf":
                teile = rest.split(" ", 5)
                aktuell["kaempfe"].append(Kampf(*map(int, teile[:5]), teile[5]))
            elif wort in ("bezeichnung", "system", "sort", "teilnehmer", "tabelle", "pools"):
                aktuell[wort] = rest
            else:
                raise ValueError(f"unbekanntes Wort {wort}")
        except (ValueError, IndexError, TypeError) as fehler:
            raise SystemExit(f"{pfad}:{nr}: {fehler}")
    return [bauen(b) for b in vorlagen]


def bauen(b):
    v = Vorlage(b["typ"], b["bezeichnung"], sort=int(b["sort"]))
    art, _, groesse = b["system"].partition(" ")
    if art == "fest":
        v.maxt, v.tabk, v.pool = int(b["teilnehmer"]), int(b["tabelle"]), int(b["pools"])
        v.kaempfe = b["kaempfe"]
    elif art == "jgj":
        jgj(v, int(groesse))
    elif art == "pool2x4":
        pool2x4(v)
    elif art == "doppelko":
        doppelko(v, int(groesse))
    elif art == "kodt":
        kodt(v, int(groesse))
    else:
        raise SystemExit(f"{v.typ}: unbekanntes System {art}")
    return v


def sql_text(text):
    return "'" + text.replace("'", "''") + "'"


def skript(vorlagen):
    zeilen = [
        "-- Korvalis 5: list templates (listkopf rows first, then listdef).",
        "-- Engine-neutral; runs after daten.sql: sqlite3 -bail korvalis5.db < vorlagen.sql,",
        "-- psql -v ON_ERROR_STOP=1 -f vorlagen.sql",
        "-- Generated by tools/vorlagen/vorlagen.py from tools/vorlagen/systeme.txt: do not edit by hand.",
        "",
        "BEGIN;",
        "",
    ]
    for v in vorlagen:
        zeilen.append("INSERT INTO listkopf (LKLTYP, LKLBEZ, LKMAXT, LKSORT, LKTABK, LKPOOL, LKTRPO) VALUES "
                      f"({sql_text(v.typ)}, {sql_text(v.bez)}, {v.maxt}, {v.sort}, {v.tabk}, {v.pool}, {v.trpo});")
    for v in vorlagen:
        zeilen.append("")
        for k in v.kaempfe:
            zeilen.append("INSERT INTO listdef (LDLTYP, LDLPOS, LDBLAU, LDWEIS, LDSIEG, LDVERL, LDTEXT) VALUES "
                          f"({sql_text(v.typ)}, {k.pos}, {k.blau}, {k.weiss}, {k.sieg}, {k.verl}, {sql_text(k.text)});")
    zeilen += ["", "COMMIT;", ""]
    return "\n".join(zeilen)


def zeigen(v):
    print(f"{v.typ}: {v.bez}; LKMAXT {v.maxt}, LKSORT {v.sort}, LKTABK {v.tabk}, "
          f"LKPOOL {v.pool}, LKTRPO {v.trpo}")
    for k in v.kaempfe:
        codes = []
        if k.sieg:
            codes.append(f"Sieger {k.sieg}")
        if k.verl:
            codes.append(f"Verlierer {k.verl}")
        print(f"{k.pos:4d}  {k.blau:5d} - {k.weiss:<5d} {k.text:<18s} {', '.join(codes)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pruefen", action="store_true", help="compare with the shipped file instead of writing it")
    parser.add_argument("--zeigen", metavar="TYP", help="print the fights of one list type")
    parser.add_argument("--ziel", type=pathlib.Path, default=ZIEL)
    args = parser.parse_args()
    vorlagen = lesen(BESCHREIBUNG)
    if args.zeigen:
        treffer = [v for v in vorlagen if v.typ == args.zeigen]
        if not treffer:
            raise SystemExit(f"Listentyp {args.zeigen} unbekannt")
        zeigen(treffer[0])
        return 0
    text = skript(vorlagen)
    if args.pruefen:
        alt = args.ziel.read_text(encoding="utf-8") if args.ziel.exists() else ""
        if alt != text:
            print(f"{args.ziel} ist nicht aktuell: python3 tools/vorlagen/vorlagen.py", file=sys.stderr)
            return 1
        return 0
    args.ziel.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
