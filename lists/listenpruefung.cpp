/*
 * Loads one weight class's list, requires exactly one list type and reads that type's template,
 * then compares every template fight with its stored row and with the participants its source
 * slots hold now. Each mismatch becomes one line prefixed with age class, weight class and
 * position. A list that cannot be read, a type count other than one or a missing template gives a
 * single line instead, and no fight is checked.
 */
#include "lists/listenpruefung.h"

#include "lists/fortschreibung.h"
#include "lists/wettkampfliste.h"

QStringList listen_unstimmigkeiten(Tdm& dm, int wknr, const QString& akid, const QString& gewk)
{
    Wettkampfliste l;
    if (!l.laden(dm, wknr, akid, gewk))
        return {QStringLiteral("%1 %2: Liste nicht lesbar").arg(akid, gewk)};
    Vorlagen vorlagen;
    const auto typen = l.typen();
    // A list with no rows or with mixed list types cannot be matched to one template, so only the
    // count of types is reported.
    if (typen.size() != 1)
        return {QStringLiteral("%1 %2: Listentypen: %3").arg(akid, gewk).arg(typen.size())};
    const Listenvorlage* v = vorlagen.holen(dm, *typen.begin());
    if (!v)
        return {QStringLiteral("%1 %2: Vorlage nicht lesbar").arg(akid, gewk)};
    QStringList fehler;
    const auto melde = [&](int lpos, const QString& was) {
        fehler << QStringLiteral("%1 %2 %3: %4").arg(akid, gewk).arg(lpos).arg(was);
    };
    for (const auto& [lpos, k] : v->kaempfe) {
        const Listenzeile* z = l.zeile(lpos);
        if (!z) {
            melde(lpos, QStringLiteral("keine Zeile"));
            continue;
        }
        const int b = l.belegung(k.blau);
        const int w = l.belegung(k.weis);
        // A missing side becomes -1, the value the checks below also treat as an empty source.
        const int blau = z->blau.value_or(-1);
        const int weis = z->weis.value_or(-1);
        // Rows with stat 5 are checked as decided ones; every other stat goes to the checks for
        // open and pending rows.
        if (z->stat == 5) {
            if (blau != b || weis != w)
                melde(lpos, QStringLiteral("entschieden mit %1/%2, Quellen halten %3/%4").arg(blau).arg(weis).arg(b).arg(w));
            if (z->stnr != blau && z->stnr != weis)
                melde(lpos, QStringLiteral("Sieger %1 ist keiner der Kämpfer").arg(z->stnr));
            // The loser is the other side, e.g. blau 7, weis 9, winner 9 gives loser 7; a winner
            // matching neither side gives blau.
            const int verlierer = z->stnr == blau ? weis : blau;
            // Only a loser code in the 2000 range names a list position that must now hold the
            // loser.
            if (k.verl / 1000 == 2 && l.belegung(k.verl) != verlierer)
                melde(lpos, QStringLiteral("Verlierer %1 nicht auf %2").arg(verlierer).arg(k.verl));
            const auto platz = [&](int stnr, int code) {
                const auto s = l.starter.find(stnr);
                // For codes in the 9000 range, the last three digits go through platz_text and
                // must equal the stored place text; unknown participants and numbers of 0 or below
                // are skipped.
                if (code / 1000 == 9 && stnr > 0 && s != l.starter.end()
                    && s->second.pltz != Fortschreibung::platz_text(code % 1000))
                    melde(lpos, QStringLiteral("Platz von %1: '%2'").arg(stnr).arg(s->second.pltz));
            };
            platz(z->stnr, k.sieg);
            platz(verlierer, k.verl);
        } else {
            if (k.verl / 1000 == 2 && l.belegung(k.verl) != -1)
                melde(lpos, QStringLiteral("offen, aber %1 belegt").arg(k.verl));
            if (z->stat == 1 && (blau != b || weis != w || b <= 0 || w <= 0))
                melde(lpos, QStringLiteral("anstehend mit %1/%2, Quellen halten %3/%4").arg(blau).arg(weis).arg(b).arg(w));
            if (z->stat == 1 && (l.status(b) > 0 || l.status(w) > 0))
                melde(lpos, QStringLiteral("anstehend mit einem Gestrichenen"));
            // A row with stat 0 is reported once both source slots hold a value of 0 or more.
            if (z->stat == 0 && b >= 0 && w >= 0)
                melde(lpos, QStringLiteral("noch offen, obwohl beide Seiten bekannt sind"));
        }
    }
    return fehler;
}
