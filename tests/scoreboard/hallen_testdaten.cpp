/*
 * Fills a test database with one age class of three weight classes. The -60 class comes from
 * turnierklasse, while -66 and -73 get their starters here. Each class then gets its list, a share
 * of decided fights, a mat and a row in the mat assignment.
 */
#include "hallen_testdaten.h"

#include "tests/lists/druck_testhilfe.h"

const QString HALLE_AK = QStringLiteral("U18 m");

void hallenturnier(TestDatenbank& t)
{
    turnierklasse(t, HALLE_AK, QStringLiteral("-60"), 8);
    // Name numbers run on from 100 across both classes: -66 takes 100..104 and -73 takes 105..110.
    int nr = 100;
    for (const auto& [gewk, anzahl] : QList<std::pair<QString, int>>{{QStringLiteral("-66"), 5}, {QStringLiteral("-73"), 6}}) {
        t.gewichtsklasse(HALLE_AK, gewk, anzahl);
        for (int i = 0; i < anzahl; ++i) {
            const QStringList name = turniername(nr++).split(QStringLiteral(", "));
            // The fifth argument cycles 1, 2, 3, 4, 1 ... by position in the class.
            t.starter(name.at(0), name.at(1), HALLE_AK, gewk, 1 + i % 4, 2008);
        }
    }
    const QList<std::tuple<QString, QString, double, QString>> klassen = {
        {QStringLiteral("-60"), QStringLiteral("KODT32"), 0.6, QStringLiteral("M1")},
        {QStringLiteral("-66"), QStringLiteral("JGJ05"), 0.5, QStringLiteral("M2")},
        {QStringLiteral("-73"), QStringLiteral("JGJ06"), 0.0, QStringLiteral("M3")}};
    for (const auto& [gewk, ltyp, anteil, matte] : klassen) {
        if (!liste_erzeugen(t.dm, HALLE_AK, gewk, ltyp))
            qFatal("Liste %s nicht erzeugt", qPrintable(gewk));
        kaempfe_entscheiden(t.dm, HALLE_AK, gewk, anteil);
        t.ausfuehren(Sql("update gew_klassen set GKSTAT = 4, GKMATT = ? where GKWKNR = 1 and GKAKID = ? and GKGEWK = ?",
                         {matte, HALLE_AK, gewk}));
        // MBTXT2 drops the mat's leading letter, so M2 becomes "Matte 2". Only -66 restricts its
        // fights (1-10), and only -73 is inactive (MBAKTV 0).
        t.ausfuehren(Sql("insert into matten_belegung (MBWKNR, MBMATT, MBTXT2, MBAKID, MBGEWK, MBKMPF, MBAKTV) "
                         "values (1, ?, ?, ?, ?, ?, ?)",
                         {matte, QStringLiteral("Matte ") + matte.mid(1), HALLE_AK, gewk,
                          gewk == QLatin1String("-66") ? QStringLiteral("1-10") : QString(), gewk == QLatin1String("-73") ? 0 : 1}));
    }
}
