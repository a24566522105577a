/*
 * Builds an extra list of chosen participants in memory and then stores it as a weight class of
 * its own. The free functions only add, move, remove or draw entries in Zusatzliste::starter.
 * Zusatzlisten::erstellen needs a full list. Within one transaction it deletes the rows under the
 * derived class name from four tables, creates that class with the source class's sort and mat,
 * inserts a copy of each participant with a new start number, and has the list generated.
 * vorhanden checks the same derived name, so the caller can ask the user before erstellen
 * overwrites it.
 */
#include "weighin/zusatzlisten.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/tdm.h"
#include "lists/listenerzeugung.h"

#include <QRandomGenerator>
#include <QVariant>

#include <algorithm>

QString Zusatzliste::klasse() const
{
    // The different marks let a tie-break and a friendly fight with the same source class and
    // suffix exist side by side.
    const QChar marke = art == Zusatzart::Stichkampf ? QLatin1Char('#') : QLatin1Char('$');
    return ohne_blanks(gewk + marke + zusatz);
}

QString Zusatzliste::listentyp() const
{
    // A friendly fight ignores down.
    if (art == Zusatzart::Freundschaft)
        return QStringLiteral("JGJ02");
    return down ? QStringLiteral("STICHDOWN") : QStringLiteral("STICHUP");
}

int zusatz_hinzufuegen(Zusatzliste& liste, const Zusatzstarter& starter)
{
    // Fullness is checked first, so a full list returns -1 even for a participant already in it.
    if (liste.voll())
        return -1;
    for (const Zusatzstarter& s : std::as_const(liste.starter))
        if (s.stnr == starter.stnr)
            return 2006;
    liste.starter.append(starter);
    return 0;
}

bool zusatz_hoch(Zusatzliste& liste, int index)
{
    // Index 0 cannot move up; in a list of three, only indices 1 and 2 can.
    if (index < 1 || index >= liste.starter.size())
        return false;
    liste.starter.swapItemsAt(index, index - 1);
    return true;
}

bool zusatz_runter(Zusatzliste& liste, int index)
{
    if (index < 0 || index + 1 >= liste.starter.size())
        return false;
    liste.starter.swapItemsAt(index, index + 1);
    return true;
}

void zusatz_entfernen(Zusatzliste& liste, int index)
{
    // An index outside the list is ignored.
    if (index >= 0 && index < liste.starter.size())
        liste.starter.removeAt(index);
}

int zusatz_losen(Zusatzliste& liste, QRandomGenerator& zufall)
{
    if (!liste.voll())
        return 31067;
    // Keys can repeat; stable_sort keeps the current order of entries with equal keys.
    for (Zusatzstarter& s : liste.starter)
        s.los = int(zufall.bounded(32000));
    std::stable_sort(liste.starter.begin(), liste.starter.end(),
                     [](const Zusatzstarter& a, const Zusatzstarter& b) { return a.los < b.los; });
    return 309;
}

QList<Klassenstarter> starter_der_klasse(Tdm& dm, int wknr, const QString& akid, const QString& gewk)
{
    QList<Klassenstarter> liste;
    auto q = dm.abfrage(Sql("select STNAME, STVNAM, VENAME, VEVERB, STSTNR from starter inner join vereine "
                            "on STWKNR = VEWKNR and STLOS = VELOS where STWKNR = ? and STAKID = ? and STGEWK = ? "
                            "order by STNAME, STVNAM",
                            {wknr, akid, gewk}));
    // A failed query leaves q null, and the result is an empty list.
    while (q && q->next())
        liste.append({q->value(0).toString(), q->value(1).toString(), q->value(2).toString(), q->value(3).toString(),
                      q->value(4).toInt()});
    return liste;
}

Zusatzstarter zusatzstarter_lesen(Tdm& dm, int wknr, int stnr)
{
    Zusatzstarter s;
    auto q = dm.abfrage(Sql("select STNAME, STVNAM from starter where STWKNR = ? and STSTNR = ?", {wknr, stnr}));
    if (q && q->next()) {
        s.name = rtrim(q->value(0).toString());
        // stnr stays 0 when no row is found, which is how the caller recognises a missing
        // participant.
        s.vorname = rtrim(q->value(1).toString()).left(20);
        s.stnr = stnr;
    }
    return s;
}

Zusatzlisten::Zusatzlisten(Tdm& dm, int wknr)
    : m_dm(dm)
    , m_wknr(wknr)
{
}

bool Zusatzlisten::vorhanden(const Zusatzliste& liste)
{
    // The count uses the derived class name ("-66#1"), not the source class.
    return m_dm.anzahl_Saetze(Sql("select * from gew_klassen where GKWKNR = ? and GKAKID = ? and GKGEWK = ?",
                                  {m_wknr, liste.akid, liste.klasse()}))
        > 0;
}

bool Zusatzlisten::kopieren(const Zusatzliste& liste, const Zusatzstarter& s, int position, bool& nicht_gefunden)
{
    auto q = m_dm.abfrage(Sql("select STNAME, STVNAM, STJG, STLOS, STTEXT from starter where STWKNR = ? and STSTNR = ?",
                              {m_wknr, s.stnr}));
    if (!q)
        return false;
    QVariantList werte{QStringLiteral("* FEHLER *"), QString(), 0, 0, QString()};
    int treffer = 0;
    while (q->next()) {
        if (++treffer == 1)
            werte = {q->value(0), q->value(1), q->value(2), q->value(3), q->value(4)};
    }
    // With no row or several rows the placeholder is used, and the copy is still inserted. The
    // reset is needed because the first of several rows has already been loaded; only a failed
    // query stops the copy.
    if (treffer != 1) {
        werte = {QStringLiteral("* FEHLER *"), QString(), 0, 0, QString()};
        nicht_gefunden = true;
    }
    const QString klasse = liste.klasse();
    // einfuegen_mit_lfdn receives a lambda that builds the insert for the new start number it
    // chooses. The copy starts with weight 0 and STSORT set to the list position, and a result
    // above 0 counts as success.
    return m_dm.einfuegen_mit_lfdn(QStringLiteral("starter"), QStringLiteral("STSTNR"), QStringLiteral("STWKNR"),
                                   [&](int stnr) {
        return Sql("insert into starter (STAKID, STNAME, STVNAM, STGEWK, STJG, STLOS, STGEWN, STPLTZ, STSETZ, STTEXT, "
                   "STSORT, STWKNR, STSTNR) values (?, ?, ?, ?, ?, ?, 0, '', 0, ?, ?, ?, ?)",
                   {liste.akid, werte[0], werte[1], klasse, werte[2], werte[3], werte[4], position, m_wknr, stnr});
    }) > 0;
}

int Zusatzlisten::erstellen(const Zusatzliste& liste)
{
    if (!liste.voll())
        return 31067;
    const QString klasse = liste.klasse();
    int fehler = 0;
    bool nicht_gefunden = false;
    // Returning false from this lambda makes ok false; each delete, the class insert, every copy
    // and the generation can end it.
    const bool ok = m_dm.transaktion([&] {
        const QVariantList schluessel{m_wknr, liste.akid, klasse};
        for (const char* loeschen : {"delete from wk_protokoll where WPWKNR = ? and WPAKID = ? and WPGEWK = ?",
                                     "delete from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ?",
                                     "delete from gew_klassen where GKWKNR = ? and GKAKID = ? and GKGEWK = ?",
                                     "delete from starter where STWKNR = ? and STAKID = ? and STGEWK = ?"})
            if (!m_dm.Execute_SQL(Sql(loeschen, schluessel)))
                return false;
        // sort and mat of the source class when it exists once
        int sort = 99;
        QString matte;
        auto quelle = m_dm.abfrage(Sql("select GKSORT, GKMATT from gew_klassen where GKWKNR = ? and GKAKID = ? "
                                       "and GKGEWK = ?",
                                       {m_wknr, liste.akid, liste.gewk}));
        if (!quelle)
            return false;
        int zeilen = 0;
        while (quelle->next())
            if (++zeilen == 1) {
                sort = quelle->value(0).toInt();
                matte = quelle->value(1).toString();
            }
        // If the source class is missing or exists more than once, the class gets sort 99 and an
        // empty mat. The reset undoes the first row taken.
        if (zeilen != 1) {
            sort = 99;
            matte.clear();
        }
        if (!m_dm.Execute_SQL(Sql("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKMATT, GKSTAT) "
                                  "values (?, ?, ?, ?, ?, 0)",
                                  {m_wknr, liste.akid, klasse, sort, matte})))
            return false;
        // Positions start at 1, so the first two entries, which fight first, get sort 1 and 2.
        for (int p = 0; p < liste.starter.size(); ++p)
            if (!kopieren(liste, liste.starter.at(p), p + 1, nicht_gefunden))
                return false;
        Listenerzeugung erzeugung(m_dm, m_wknr);
        QString ltyp = liste.listentyp();
        if (!erzeugung.schreiben_liste(liste.akid, klasse, ltyp, true)) {
            fehler = -1;  // generation showed its own message
            return false;
        }
        return true;
    });
    // This message is shown after the transaction, whatever its result.
    if (nicht_gefunden)
        meldung(31068);
    if (ok)
        return 0;
    // Only list generation sets fehler to -1; every other failure is reported as 19902.
    return fehler == -1 ? -1 : 19902;
}
