/*
 * Helpers for scoreboard tests on a database. klasse_mit_liste and aufruf_setzen prepare
 * competition 1, and Brett bundles a registered board with a hand clock. tafel_spielen replays
 * keys and ticks against that clock, and verstummen makes a board look silent.
 */
#include "tafel_testhilfe.h"

#include "lists/listenerzeugung.h"
#include "tests/lists/listen_testhilfe.h"

#include <QStringList>
#include <QTest>

const QString AK = QStringLiteral("U18");
const QString GK = QStringLiteral("-60");

QList<int> klasse_mit_liste(TestDatenbank& t)
{
    const QList<int> nr = klasse_anlegen(t, AK, GK, 4);
    // The list is written for competition 1, which every query here filters on with WLWKNR = 1.
    t.lw.akt_wknr = QStringLiteral("1");
    Listenerzeugung erzeugung(t.dm);
    QString ltyp = QStringLiteral("JGJ04");
    if (!erzeugung.schreiben_liste(AK, GK, ltyp, false))
        qFatal("Liste nicht erzeugt");
    return nr;
}

void aufruf_setzen(TestDatenbank& t, const QList<int>& sortierung)
{
    // Fight i+1 gets sortierung[i]: with {60, 50, 30, 10, 20, 40}, fight 4 has the lowest WLSORT.
    for (int i = 0; i < sortierung.size(); ++i)
        t.ausfuehren(Sql("update wk_liste set WLSORT = ? where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? and WLLPOS = ?",
                         {sortierung.at(i), AK, GK, i + 1}));
}

void tafel_spielen(Tafel& tafel, HandUhr& uhr, const QString& skript)
{
    for (const QString& roh : skript.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString schritt = roh.trimmed();
        if (schritt.startsWith(QLatin1String("T "))) {
            const QStringList g = schritt.mid(2).split(QStringLiteral(".."));
            for (qint64 ms = g.value(0).toLongLong() + 100; ms <= g.value(1).toLongLong(); ms += 100) {
                uhr.ms = ms;
                tafel.takt();
            }
            continue;
        }
        // Without a blank, left(-1) is the whole step, its number reads 0 and mid(0) is the whole
        // step again, so "Space" presses Space at 0 ms.
        const qsizetype blank = schritt.indexOf(QLatin1Char(' '));
        uhr.ms = schritt.left(blank).toLongLong();
        const auto t = taste_aus_text(schritt.mid(blank + 1));
        if (!t)
            qFatal("Taste ungültig: %s", qPrintable(schritt));
        tafel.taste(*t);
    }
}

Regeln standardregeln()
{
    Regeln r;
    r.hg_ippon = 20;
    return r;
}

// Members are built in declaration order, so dienst and uhr exist before tafel is built from them.
Brett::Brett(Tdm& dm, const QString& matte, const AnzeigeEinstellungen& e, const Regeln& basis)
    : dienst(dm, matte)
    , sitzung(dienst)
    , tafel(uhr, &dienst, e, basis)
{
    if (sitzung.anmelden().status != Anmeldestatus::Angemeldet)
        qFatal("Tafel nicht angemeldet");
    tafel.akid = AK;
    tafel.gewk = GK;
}

void verstummen(TestDatenbank& t, const Anzeigedienst& dienst)
{
    // TSLEBT moves back by ten times lebensfrist_s, far past the time a board may stay silent.
    t.ausfuehren(Sql("update tafel_sitzung set TSLEBT = TSLEBT - ? where TSINST = ?", {10 * lebensfrist_s, dienst.instanz()}));
}

void Brett::spielen(const QString& skript)
{
    tafel_spielen(tafel, uhr, skript);
}
